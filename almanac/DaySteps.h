// SPDX-License-Identifier: GPL-3.0-or-later
// The per-day step of the day loop: what fills one DayRecord. Each thread
// holds its own step and hands it the days of a block in date order, so a
// step may keep what the next day can use again. The window's step computes
// every figure as the window's calendar does; the sky step the
// astronomy's figures in the library's sky-accurate mode, the rest by the
// window's rules; the scan step only the phase days and fishing marks (for
// an iCalendar file when no day table is printed).
#pragma once

#include <functional>
#include <memory>

#include "almanac/Records.h"
#include "almanac/Zone.h"

namespace almanac {

// The place and zone as the calendar holds them, and the place as given.
struct DaySettings {
  float latitude = 0;       // north positive
  float longitudeWest = 0;  // WEST positive, the calendar's sign
  double placeLatitude = 0;
  double placeLongitudeWest = 0;
  ZoneSpec zone;
  int timeOfDayMinutes = 0;
  bool twilight = true;  // the sky step's twilight crossings, which only some outputs show
};

class DayStep {
 public:
  virtual ~DayStep() = default;
  virtual void Compute(int dayNumber, DayRecord& out) = 0;
};

using DayStepFactory = std::function<std::unique_ptr<DayStep>()>;

DayStepFactory WindowDaySteps(const DaySettings& s);
DayStepFactory SkyDaySteps(const DaySettings& s);
// The window's listed phase days, or the local dates of the sky's instants.
DayStepFactory ScanDaySteps(const DaySettings& s, Precision precision);

}  // namespace almanac
