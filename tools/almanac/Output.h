// SPDX-License-Identifier: GPL-3.0-or-later
// The three printed forms of the almanac: an aligned table, CSV and JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/almanac/DayLoop.h"
#include "tools/almanac/Phases.h"

namespace almanac {

// An exact phase instant beside the day on which the window lists the same
// event (nearest listed day within four days, if any).
struct PhaseRow {
  PhaseInstant instant;
  CivilDate localDate;     // in the zone
  int localMinutes = 0;    // time of day in the zone, rounded to the minute
  std::optional<CivilDate> windowDay;
  int daysOff = 0;         // windowDay - localDate
};

std::vector<PhaseRow> PairWithWindowDays(const std::vector<PhaseInstant>& instants,
                                         double zoneHours);

struct Report {
  Place place;
  double longitudeEast = 0;  // as the user gave it
  int timeOfDayMinutes = 0;
  const std::vector<DayRecord>* days = nullptr;
  const std::vector<PhaseRow>* phases = nullptr;  // null without --phases
};

std::string FormatTable(const Report& r);
std::string FormatCsv(const Report& r);
std::string FormatJson(const Report& r);

std::string IsoDate(const CivilDate& d);            // 2025-06-21
std::string ZoneText(double zoneHours);             // "+5.5", "-5", "0"
// "%.17g": enough digits to give back the same double.
std::string ExactNumber(double v);
std::string ExactNumber(long double v);
const char* SeasonName(int season);
const char* TrendName(int trend);
// "new", "first", "full", "last" joined by '+', or empty.
std::string PhaseDayKeys(const DayRecord& r);

}  // namespace almanac
