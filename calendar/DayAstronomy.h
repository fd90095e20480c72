// SPDX-License-Identifier: GPL-3.0-or-later
// One day's astronomy as the month calendar computes it on a refresh: the
// six events of the local date, the moon's lit fraction and distance, its
// trend, the sun's distance, and the day's place in the year (day of the
// year, season, zodiac sign). A plain value, computed from the date, the
// place and the zone alone, so that the window's calendar and the almanac
// compute it the same way.
//
// The events are those whose local instant falls on the date, from 00:00 to
// 24:00 of its clock. The library gives the events of a universal day; a
// local date overlaps two or three of them, so the events of the universal
// days before, of and after the date are each computed as the date's own
// would be (the same time of day), and those that fall on the local date
// are taken.
#pragma once

#include <array>
#include <functional>

#include "astro/Astro.h"
#include "calendar/DateTime.h"
#include "calendar/Holidays.h"

namespace calendar {

// The six events, in the order of the window's time labels.
enum TEventKind : int { ekMoonRise, ekMoonSet, ekMoonTransit, ekSunRise, ekSunSet, ekSunTransit };
inline constexpr int kEventKinds = 6;

// The events of one kind on the local date.
struct TDayEvent {
  bool Happens = false;  // the date holds such an event
  // The first event of the date as a local date-time value. Where the date
  // holds none, the figure of the date's own universal day plus the zone:
  // what the calendar held for it before dates were local, kept so that a
  // reader of the bare value sees what it always saw.
  double Time = 0;
  double OffsetDays = 0;   // the zone's offset at it (local = universal + this)
  bool HasSecond = false;  // a second event of the kind on the date
  double Second = 0;
  double SecondOffsetDays = 0;
};

struct TDayAstronomy {
  // The day's place in the year.
  int DayOfYear = 0;
  int Season = 0;      // 0 winter, 1 spring, 2 summer, 3 autumn (the north's)
  int ZodiacSign = 0;  // 0 Aquarius .. 11 Capricorn

  std::array<TDayEvent, kEventKinds> Events{};
  // The lit fraction (0..1) at the universal instant 0h + the zone's hours
  // of the date, the moon's distance (km) at the date itself.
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
// The lowest of the 24 hourly lit fractions (0h, 1h .. 23h) of the whole
// day of date, as the trend reads it; most days are asked for their first
// and last hours only.
long double LowestHourlyLitFraction(double date, const TLitFraction& lit);
// The three events of a body for the universal day of an instant, as
// astro::BodyEventTimes gives them (the same rule for values handed back).
using TBodyEvents = std::function<astro::TSkyEventTimes(bool isSun, double instant)>;
// The zone's offset in days at a universal instant.
using TZoneOffset = std::function<double(double ut)>;

// What a day's astronomy is computed from.
struct TDayQuery {
  TDateTime Date = 0;       // the local date, with the time of day
  float Latitude = 0;       // north positive
  float LongitudeWest = 0;  // west positive, as the calendar holds it
  // The zone's hours on the date: the lit fraction's instant, and the
  // offset of every event unless Offset is given.
  double ZoneHours = 0;
  TZoneOffset Offset;  // a zone whose offset changes within the date
  TLitFraction LitFraction;
  TBodyEvents BodyEvents;
};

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
void SkyOfDay(TDayAstronomy& day, const TDayQuery& query);

// Everything at once.
TDayAstronomy DayAstronomyOf(const TDayQuery& query, const TSeasonStarts& starts);

}  // namespace calendar
