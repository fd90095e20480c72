// SPDX-License-Identifier: GPL-3.0-or-later
// One day's astronomy as the month calendar computes it on a refresh: the
// six events of the universal day of the date shifted into the zone, the
// moon's lit fraction and distance, its trend, the sun's distance, and the
// day's place in the year (day of the year, season, zodiac sign). A plain
// value, computed from the date, the place and the zone alone, so that the
// window's calendar and the almanac compute it the same way.
#pragma once

#include <functional>

#include "calendar/DateTime.h"
#include "calendar/Holidays.h"

namespace calendar {

struct TDayAstronomy {
  // The day's place in the year.
  int DayOfYear = 0;
  int Season = 0;      // 0 winter, 1 spring, 2 summer, 3 autumn (the north's)
  int ZodiacSign = 0;  // 0 Aquarius .. 11 Capricorn

  // Events: the universal day's events plus the zone, as date-time values.
  double MoonRise = 0;
  double MoonSet = 0;
  double MoonTransit = 0;
  double SunRise = 0;
  double SunSet = 0;
  double SunTransit = 0;
  // The lit fraction (0..1) at the zone's midnight of the date, the moon's
  // distance (km) at the date itself.
  long double MoonCycleValue = 0;
  long double MoonDistance = 0;
  // 0 the lowest lit fraction of the three days falls on this day (new
  // moon), 1 waxing, 2 the highest (full moon), 3 waning.
  int MoonTrend = 0;
  long double SunDistance = 0;  // km
};

// The lit fraction at an instant. A caller that computes many consecutive
// days may hand values it has already computed, as long as they are the ones
// astro::LunarIlluminatedFraction gives for the same instants.
using TLitFraction = std::function<long double(double instant)>;

// The equinox and solstice days of a year, as the calendar holds them.
TSeasonStarts SeasonStartsOf(int year);
// The season of a date by the start days: spring from the March equinox,
// summer from the June solstice, autumn from the September equinox, winter
// from the December solstice and before the March equinox.
int SeasonOf(TDateTime date, const TSeasonStarts& starts);
// The sign by the date's day of the year, each from a fixed first day.
int ZodiacSignOf(TDateTime date);

// Fills the day's place in the year.
void PlaceInYear(TDayAstronomy& day, TDateTime date, const TSeasonStarts& starts);
// Fills the events, the lit fraction, the distances and the trend.
// longitudeWest is positive west, as the calendar holds it.
void SkyOfDay(TDayAstronomy& day, TDateTime date, float latitude, float longitudeWest,
              double zoneHours, const TLitFraction& litFraction = {});

// Everything at once.
TDayAstronomy DayAstronomyOf(TDateTime date, float latitude, float longitudeWest, double zoneHours,
                             const TSeasonStarts& starts, const TLitFraction& litFraction = {});

}  // namespace calendar
