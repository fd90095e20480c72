// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DayAstronomy.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>

#include "astro/Astro.h"

namespace calendar {
namespace {

constexpr long double kKmPerAu = 149597869.0L;

// The lowest hourly lit fraction k = (1 + cos i) / 2 of a day, from few of
// its hours. i = 180 - psi to within 0.2 degrees (the sun is over 350 times
// as far as the moon), psi the moon's angular distance from the sun:
// cos psi = cos b cos dl, b the moon's latitude (|b| < 5.4 degrees), dl the
// difference of the longitudes, with 10.7 < dl' < 15.5 degrees a day,
// |b'| < 1.3, |b''| < 0.28 and |dl''| < 0.33 degrees a day squared.
//
// A day whose end hours both lie in [kMonotonicLow, kMonotonicHigh] runs one
// way: k in [0.05, 0.95] puts i in [25.8, 154.2]. In
// dpsi/dt = (cos b sin dl dl' + sin b cos dl b') / sin psi the first term
// wins wherever 10 < psi < 170 (there |sin dl| > 0.146, so the numerator
// exceeds 1.4 degrees a day); psi moves by less than 16 degrees a day, so
// from an end hour at psi > 25.6 (or below 154.4) it stays within (10, 170)
// for the day's 23 hours. There k moves by more than 5e-5 an hour, far above
// the rounding of the series (1e-15): the computed hours are monotonic too,
// and the lower end is the lowest.
//
// Any other day stays within 42 degrees of a new or a full moon, where
// |cos psi| > 0.74, so the term -cos b cos dl (b'^2 + dl'^2) of
// d2(cos psi)/dt2, above 0.74 * 0.187^2 = 0.026 (radians a day) in size,
// outweighs the others (below 0.007), and the correction of i from the
// sun's distance (below 4e-4 in the second derivative of k): k is strictly
// concave all day about a full moon, and strictly convex about a new one,
// its hourly differences growing by more than 1.5e-5 an hour, again far
// above the rounding. About a full moon the lowest hour is therefore an end
// one; about a new moon the hours fall, then rise, and halving the span by
// the sign of a difference finds the lowest.
constexpr long double kMonotonicLow = 0.05L, kMonotonicHigh = 0.95L;

}  // namespace

long double LowestHourlyLitFraction(double date, const TLitFraction& lit) {
  const double day = std::floor(date);
  const long double first = lit(day);
  const long double last = lit(day + 23 / 24.0);
  if (first >= kMonotonicLow && last >= kMonotonicLow) return std::min(first, last);
  std::array<long double, 24> value{};
  std::bitset<24> known;
  value[0] = first;
  value[23] = last;
  known[0] = known[23] = true;
  const auto at = [&](int h) {
    if (!known[static_cast<size_t>(h)]) {
      value[static_cast<size_t>(h)] = lit(day + h / 24.0);
      known[static_cast<size_t>(h)] = true;
    }
    return value[static_cast<size_t>(h)];
  };
  int lo = 0, hi = 23;  // the lowest hour lies in [lo, hi]
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (at(mid + 1) < at(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return at(lo);
}

namespace {

// The same event found from two neighbouring universal days: the one day's
// figure runs past its end, the other's starts its day. Distinct events of
// one kind lie about a day apart.
constexpr double kSameEventDays = 3.0 / 24;

// An event of a universal day, where it lies.
struct Candidate {
  double ut = 0;
  double offsetDays = 0;
  double outside = 0;  // how far it lies outside its own universal day, days
};

// The candidates of one kind: each of the three universal days gives at
// most one, so they are held in place rather than on the heap (the almanac
// asks for every day of centuries, from many threads).
class Candidates {
 public:
  void push_back(const Candidate& c) {
    if (size_ < items_.size()) items_[size_++] = c;
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  Candidate* begin() { return items_.data(); }
  Candidate* end() { return items_.data() + size_; }
  const Candidate* begin() const { return items_.data(); }
  const Candidate* end() const { return items_.data() + size_; }
  Candidate& back() { return items_[size_ - 1]; }
  const Candidate& operator[](std::size_t i) const { return items_[i]; }

 private:
  std::array<Candidate, 3> items_{};
  std::size_t size_ = 0;
};

// The window's texts show the time of day to the second: two values with
// the same text are the same clock second.
bool SameClockSecond(double a, double b) { return ClockMsecs(a) / 1000 == ClockMsecs(b) / 1000; }

// Fills each kind's events of the local date from the universal days
// before, of and after it.
void LocalEvents(TDayAstronomy& day, const TDayQuery& query, const TBodyEvents& events) {
  const double whole = std::floor(query.Date);
  const double timeOfDay = query.Date - whole;
  const double zoneDays = query.ZoneHours / 24.0;
  const auto offsetAt = [&](double ut) { return query.Offset ? query.Offset(ut) : zoneDays; };
  std::array<Candidates, kEventKinds> found;
  for (int k = -1; k <= 1; ++k) {
    const double utDay = whole + k;
    for (const bool isSun : {false, true}) {
      const astro::TSkyEventTimes e = events(isSun, utDay + timeOfDay);
      const double values[3] = {e.Rise, e.Set, e.Transit};
      const int first = isSun ? ekSunRise : ekMoonRise;
      // Equal rise and set texts stand for a universal day on which the body
      // neither rises nor sets: for the moon its highest point goes with them.
      const bool neither = SameClockSecond(e.Rise + offsetAt(e.Rise), e.Set + offsetAt(e.Set));
      for (int j = 0; j < 3; ++j) {
        TDayEvent& shown = day.Events[static_cast<std::size_t>(first + j)];
        if (k == 0) {
          shown = TDayEvent();
          shown.Time = values[j] + zoneDays;
          shown.OffsetDays = zoneDays;
        }
        if (!std::isfinite(values[j]) || (neither && (!isSun || j < 2))) continue;
        const double outside = std::max({utDay - values[j], values[j] - (utDay + 1), 0.0});
        found[static_cast<std::size_t>(first + j)].push_back(
            {values[j], offsetAt(values[j]), outside});
      }
    }
  }
  for (std::size_t kind = 0; kind < found.size(); ++kind) {
    Candidates& list = found[kind];
    std::sort(list.begin(), list.end(),
              [](const Candidate& a, const Candidate& b) { return a.ut < b.ut; });
    // Of one event found twice, the figure of the day that holds it stays.
    Candidates kept;
    for (const Candidate& c : list) {
      if (!kept.empty() && c.ut - kept.back().ut < kSameEventDays &&
          (c.outside > 0 || kept.back().outside > 0)) {
        if (c.outside < kept.back().outside) kept.back() = c;
        continue;
      }
      kept.push_back(c);
    }
    // A universal day speaks for its own hours: a figure that runs past its
    // day is an extrapolation, taken only where no day holds such an event
    // of the date in its own hours.
    Candidates own, past;
    for (const Candidate& c : kept) {
      if (std::floor(c.ut + c.offsetDays) != whole) continue;
      (c.outside > 0 ? past : own).push_back(c);
    }
    const Candidates& onDate = own.empty() ? past : own;
    TDayEvent& shown = day.Events[kind];
    if (!onDate.empty()) {
      shown.Happens = true;
      shown.Time = onDate[0].ut + onDate[0].offsetDays;
      shown.OffsetDays = onDate[0].offsetDays;
    }
    if (onDate.size() > 1) {
      shown.HasSecond = true;
      shown.Second = onDate[1].ut + onDate[1].offsetDays;
      shown.SecondOffsetDays = onDate[1].offsetDays;
    }
  }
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

void SkyOfDay(TDayAstronomy& day, const TDayQuery& query) {
  const TLitFraction lit = query.LitFraction ? query.LitFraction : [](double instant) {
    return astro::LunarIlluminatedFraction(instant);
  };
  const TBodyEvents events =
      query.BodyEvents ? query.BodyEvents : [&query](bool isSun, double instant) {
        return astro::BodyEventTimes(isSun, instant, query.Latitude, query.LongitudeWest);
      };
  const double date = query.Date;
  day.MoonDistance = astro::LunarDistanceKm(date);
  const long double before = LowestHourlyLitFraction(date - 1, lit);
  const long double today = LowestHourlyLitFraction(date, lit);
  const long double after = LowestHourlyLitFraction(date + 1, lit);
  if (before > today)
    day.MoonTrend = after > today ? 0 : 3;
  else
    day.MoonTrend = after >= today ? 1 : 2;
  day.MoonCycleValue = lit(std::floor(date) + query.ZoneHours / 24.0);
  day.SunDistance = astro::SolarDistanceAu(date) * kKmPerAu;
  LocalEvents(day, query, events);
}

TDayAstronomy DayAstronomyOf(const TDayQuery& query, const TSeasonStarts& starts) {
  TDayAstronomy day;
  PlaceInYear(day, query.Date, starts);
  SkyOfDay(day, query);
  return day;
}

}  // namespace calendar
