// SPDX-License-Identifier: GPL-3.0-or-later
// One local day's crossings of the sun's centre through the twilight
// altitudes (the crossings themselves are searched in SkyRiseSet.cpp).
#include "astro/SkyTwilight.h"

#include <cmath>

namespace astro::sky {

// Turns the sun's crossings of an altitude into one local day's dawn and dusk. The day becomes an
// interval of UT, the search returns its rises and sets, and each goes to its slot. TwilightOfDay
// repeats this for five altitudes.
DayCrossings SunCrossingsOfDay(TDateTime localDate, Extended zoneHours, Extended altitudeDeg,
                               Extended latitude, Extended longitudeWest) {
  // A NaN would pass the comparison with 24 alone.
  if (!std::isfinite(zoneHours) || std::fabs(zoneHours) > 24) throw E_OutOfAlgorithRange();
  // At zone +1 the day starts at 23:00 UT of the date before.
  const TDateTime from = static_cast<TDateTime>(std::floor(localDate) - zoneHours / 24);
  const EventSpan span = SunAltitudeCrossings(from, from + 1, altitudeDeg, latitude, longitudeWest);
  DayCrossings day;
  for (const BodyEvent& e : span.events) {
    DayEvent& slot = e.kind == EventKind::Rise ? day.dawn : day.dusk;
    // The first crossing gives the instant; a later one only raises the count.
    if (slot.count++ == 0) {
      slot.status = EventStatus::Normal;
      slot.ut = e.ut;
    }
  }
  if (day.dawn.count == 0 && day.dusk.count == 0)
    day.dawn.status = day.dusk.status =
        span.aboveAtStart ? EventStatus::AlwaysAbove : EventStatus::AlwaysBelow;
  return day;
}

DayTwilight TwilightOfDay(TDateTime localDate, Extended zoneHours, Extended latitude,
                          Extended longitudeWest) {
  const auto at = [&](Extended altitude) {
    return SunCrossingsOfDay(localDate, zoneHours, altitude, latitude, longitudeWest);
  };
  // Filled by position, so the order must be that of DayTwilight's fields.
  return {at(kAstronomicalTwilightDeg), at(kNauticalTwilightDeg), at(kCivilTwilightDeg),
          at(kGoldenLowDeg), at(kGoldenHighDeg)};
}

}  // namespace astro::sky
