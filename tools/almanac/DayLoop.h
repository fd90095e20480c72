// SPDX-License-Identifier: GPL-3.0-or-later
// The per-day figures of a range of dates, computed through the window's own
// calendar model and month scan, one calendar model per thread.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "tools/almanac/Args.h"

namespace almanac {

// The place and zone as the calendar holds them.
struct Place {
  float latitude = 0;      // north positive
  float longitudeWest = 0; // WEST positive, the calendar's sign
  double zoneHours = 0;
};

// Converts the user's east-positive longitude to the calendar's convention.
inline float WestPositive(double longitudeEast) { return static_cast<float>(-longitudeEast); }

struct DayRecord {
  CivilDate date;
  double calendarDate = 0;  // the instant handed to the calendar
  // Moonrise, moon's highest point, moonset, sunrise, sun's highest point,
  // sunset: local date-time values in the zone, and their texts after the
  // window's dash rule.
  std::array<double, 6> times{};
  std::array<std::string, 6> texts;
  long double moonCycleValue = 0;
  std::string cycleText;     // "87%"
  long double moonDistance = 0;
  std::string distanceText;  // "384400 km"
  int moonTrend = 0;
  int season = 0;
  int zodiacSign = 0;
  int phaseValue = 0;
  int phaseSlot = 0;
  bool newMoon = false, firstQuarter = false, fullMoon = false, lastQuarter = false;
  bool fishing = false;
};

enum TimeIndex { tiMoonRise, tiMoonTransit, tiMoonSet, tiSunRise, tiSunTransit, tiSunSet };

struct LoopSettings {
  Place place;
  DayRange range;
  int timeOfDayMinutes = 0;
  int threads = 1;
};

// Computes every day of the range. `done` counts finished days for a progress
// display. The process clock must already be fixed to the first date plus the
// time of day (see FixClock). Throws std::runtime_error with the first
// failure of any day.
std::vector<DayRecord> ComputeDays(const LoopSettings& s, std::atomic<int>* done = nullptr);

// Makes "now" of the calendar the first date of the range at the given time
// of day, so that every model holds exactly date + time of day.
void FixClock(const DayRange& range, int timeOfDayMinutes);

}  // namespace almanac
