// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run of selvane-almanac, from the arguments to the printed result.
#pragma once

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "almanac/Ics.h"
#include "almanac/Records.h"

namespace almanac {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

// Place and zone from a saved preferences file, as the window's start-up
// reads it. A value the file does not give is missing, with the reason.
struct PrefsPlace {
  std::string readError;  // the file itself could not be read, and why
  std::optional<double> latitude, longitudeWest, zoneHours;
  std::string latitudeError, longitudeError, zoneError;
};
PrefsPlace ReadPrefsPlace(const std::string& path);

// The preferences file that the launcher's window keeps:
// ${XDG_CONFIG_HOME:-~/.config}/selvane/ovpref.ini; empty without a home.
std::string SavedPrefsPath();

// The iCalendar events of one day: its phase days (unless exact instants
// stand for them), the window's or the local dates of the sky's instants,
// and, if asked, the window's best fishing day.
void AddDayEvents(const DayRecord& d, Precision precision, bool phaseDays, bool fishing,
                  std::vector<IcsEvent>& out);
// The window lists a phase that falls at a month's turn in both months (the
// last quarter on 28 February and 1 March); a calendar file holds one event
// per phase, on the listed day nearest the sky-accurate instant (of the
// days that exist in the zone). These are the other listed days, the ones a
// file for the range leaves out; a day just outside the range may be the
// nearest, and then the phase is left to the file of that day.
using ListedPhaseDay = std::pair<int, PhaseKind>;  // day number, kind
std::set<ListedPhaseDay> RepeatedPhaseDays(const DayRange& range, const ZoneSpec& zone);
// The event of an exact phase instant.
IcsEvent PhaseEvent(const PhaseRow& p);
// An all-day event on the local date of a supermoon.
IcsEvent SupermoonEvent(const PhaseRow& row);

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace almanac
