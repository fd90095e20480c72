// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run of selvane-almanac, from the arguments to the printed result.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/almanac/Args.h"
#include "tools/almanac/DayLoop.h"
#include "tools/almanac/Ics.h"
#include "tools/almanac/Output.h"

namespace almanac {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

// Place and zone from a saved preferences file, as the window's start-up
// reads it. A value the file does not give is missing, with the reason.
struct PrefsPlace {
  std::string readError;  // the file itself could not be read
  std::optional<double> latitude, longitudeWest, zoneHours;
  std::string latitudeError, longitudeError, zoneError;
};
PrefsPlace ReadPrefsPlace(const std::string& path);

// The iCalendar events of a run: the window's phase days (or, with exact
// instants, those instants) and optionally the best fishing days.
std::vector<IcsEvent> BuildIcsEvents(const std::vector<DayRecord>& days,
                                     const std::vector<PhaseRow>* exact, bool fishing,
                                     double zoneHours);

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace almanac
