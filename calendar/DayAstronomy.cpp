// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DayAstronomy.h"

#include <cmath>

#include "astro/Astro.h"

namespace calendar {
namespace {

constexpr long double kKmPerAu = 149597869.0L;

// The lowest of the 24 hourly lit fractions of the whole day of date.
long double LowestIllumination(double date, const TLitFraction& lit) {
  const double day = std::floor(date);
  long double lowest = lit(day);
  for (int h = 1; h < 24; ++h) {
    const long double v = lit(day + h / 24.0);
    if (v < lowest) lowest = v;
  }
  return lowest;
}

}  // namespace

TSeasonStarts SeasonStartsOf(int year) {
  TSeasonStarts s;
  s.Winter = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spDecemberSolstice));
  s.Spring = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spMarchEquinox));
  s.Summer = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spJuneSolstice));
  s.Autumn = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spSeptemberEquinox));
  return s;
}

int SeasonOf(TDateTime date, const TSeasonStarts& starts) {
  const double c = std::floor(date);
  if (c >= starts.Spring && c < starts.Summer) return 1;
  if (c >= starts.Summer && c < starts.Autumn) return 2;
  if (c >= starts.Autumn && c < starts.Winter) return 3;
  return 0;
}

int ZodiacSignOf(TDateTime date) {
  // First day of the year of signs 0..10; sign 11 wraps round the new year.
  static constexpr int kStarts[11] = {21, 50, 80, 112, 142, 173, 204, 236, 267, 297, 327};
  const int n = DayOfTheYear(date);
  if (n >= 355 || n < kStarts[0]) return 11;
  int sign = 0;
  while (sign < 10 && n >= kStarts[sign + 1]) ++sign;
  return sign;
}

void PlaceInYear(TDayAstronomy& day, TDateTime date, const TSeasonStarts& starts) {
  day.DayOfYear = DayOfTheYear(date);
  day.Season = SeasonOf(date, starts);
  day.ZodiacSign = ZodiacSignOf(date);
}

void SkyOfDay(TDayAstronomy& day, TDateTime date, float latitude, float longitudeWest,
              double zoneHours, const TLitFraction& litFraction) {
  const TLitFraction lit = litFraction ? litFraction : [](double instant) {
    return astro::LunarIlluminatedFraction(instant);
  };
  day.MoonDistance = astro::LunarDistanceKm(date);
  const long double before = LowestIllumination(date - 1, lit);
  const long double today = LowestIllumination(date, lit);
  const long double after = LowestIllumination(date + 1, lit);
  if (before > today)
    day.MoonTrend = after > today ? 0 : 3;
  else
    day.MoonTrend = after >= today ? 1 : 2;
  const double t = zoneHours / 24.0;
  const astro::Extended lat = latitude;
  const astro::Extended lon = longitudeWest;
  // One pass gives the three events of a body, each as LunarRiseTime etc.
  // would.
  const astro::TSkyEventTimes moon = astro::BodyEventTimes(false, date, lat, lon);
  day.MoonRise = moon.Rise + t;
  day.MoonSet = moon.Set + t;
  day.MoonTransit = moon.Transit + t;
  day.MoonCycleValue = lit(std::floor(date) + t);

  day.SunDistance = astro::SolarDistanceAu(date) * kKmPerAu;
  const astro::TSkyEventTimes sun = astro::BodyEventTimes(true, date, lat, lon);
  day.SunRise = sun.Rise + t;
  day.SunSet = sun.Set + t;
  day.SunTransit = sun.Transit + t;
}

TDayAstronomy DayAstronomyOf(TDateTime date, float latitude, float longitudeWest, double zoneHours,
                             const TSeasonStarts& starts, const TLitFraction& litFraction) {
  TDayAstronomy day;
  PlaceInYear(day, date, starts);
  SkyOfDay(day, date, latitude, longitudeWest, zoneHours, litFraction);
  return day;
}

}  // namespace calendar
