// SPDX-License-Identifier: GPL-3.0-or-later
// Twilight in the sky-accurate mode: the instants at which the sun's centre
// crosses a given altitude, geometric (no refraction) and seen from the place
// (the sun's parallax counted, as for rise and set). Dawn is the crossing
// upward, dusk downward; a day without one says why, with the statuses of
// rise and set.
#pragma once

#include "astro/Sky.h"

namespace astro::sky {

inline constexpr Extended kCivilTwilightDeg = -6;
inline constexpr Extended kNauticalTwilightDeg = -12;
inline constexpr Extended kAstronomicalTwilightDeg = -18;
// The golden hour runs with the sun from -4 to +6 degrees, the blue hour from
// -6 to -4 degrees.
inline constexpr Extended kGoldenLowDeg = -4;
inline constexpr Extended kGoldenHighDeg = 6;

// Every crossing of the altitude (-90 < altitude < 90) in an interval of UT:
// Rise when the sun climbs through it, Set when it sinks; no transits.
// aboveAtStart: the centre above that altitude at `from`.
EventSpan SunAltitudeCrossings(TDateTime from, TDateTime to, Extended altitudeDeg,
                               Extended latitude, Extended longitudeWest);

struct DayCrossings {
  // Normal, NoEventThisDay, or for both when neither happens AlwaysAbove /
  // AlwaysBelow (the centre stays above or below the altitude all day).
  DayEvent dawn, dusk;
};

// One local day (as RiseSetTransit takes it) at one altitude.
DayCrossings SunCrossingsOfDay(TDateTime localDate, Extended zoneHours, Extended altitudeDeg,
                               Extended latitude, Extended longitudeWest);

// An interval of the day: from `start` to `end`, each with its own status.
struct DayInterval {
  DayEvent start, end;
};

struct DayTwilight {
  DayCrossings astronomical, nautical, civil;  // -18, -12, -6 degrees
  DayCrossings goldenLow, goldenHigh;          // -4 and +6 degrees

  DayInterval MorningBlue() const { return {civil.dawn, goldenLow.dawn}; }
  DayInterval MorningGolden() const { return {goldenLow.dawn, goldenHigh.dawn}; }
  DayInterval EveningGolden() const { return {goldenHigh.dusk, goldenLow.dusk}; }
  DayInterval EveningBlue() const { return {goldenLow.dusk, civil.dusk}; }
};

DayTwilight TwilightOfDay(TDateTime localDate, Extended zoneHours, Extended latitude,
                          Extended longitudeWest);

}  // namespace astro::sky
