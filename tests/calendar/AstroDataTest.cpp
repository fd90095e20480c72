// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/Astro.h"

#include "CalendarFixture.h"

using namespace calendar;

namespace {

// Checks the model's sun and moon figures against direct calls of the astro library, and the
// season, zodiac and lowest-fraction rules against tables or a full scan. A test sets the place,
// moves the model with Show, refreshes with a zone in hours and reads the getters or the held
// TDayAstronomy. Figures from the same formula are compared with EXPECT_EQ, so a change in the
// order or width of the arithmetic can fail here by a single bit. A zone counts for one refresh,
// so a test that needs one has to refresh after its move.
class AstroDataTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    cal.SetLatitude(48.85f);
    cal.SetLongitude(-2.35f);
  }
};

TEST_F(AstroDataTest, ValuesAreTheLibrarysAndZoneShiftsTimesExactly) {
  // The 1750 date lies before day 0 of the count and is therefore negative, where rounding down
  // and cutting off the fraction give different days.
  const double dates[] = {D(2009, 5, 15, kTime), D(2009, 12, 21, 0.9), D(1750, 6, 15, 0.25)};
  for (double date : dates) {
    SCOPED_TRACE(date);
    Show(date);
    const double t = cal.CalendarDate();
    // The floats are widened, not written as long double literals: 48.85f and 48.85L are different
    // numbers, and the rise and set times would then differ in their last bits.
    const long double lat = 48.85f, lon = -2.35f;
    cal.RefreshMonthData(0);
    EXPECT_EQ(cal.MoonDistance(), astro::LunarDistanceKm(t));
    // The library answers in astronomical units and the model in kilometres. The factor has to be
    // the model's own, since the products are compared exactly.
    EXPECT_EQ(cal.SunDistance(), astro::SolarDistanceAu(t) * 149597869.0L);
    EXPECT_EQ(cal.MoonRise(), astro::LunarRiseTime(t, lat, lon));
    EXPECT_EQ(cal.MoonSet(), astro::LunarSetTime(t, lat, lon));
    EXPECT_EQ(cal.MoonTransit(), astro::LunarTransitTime(t, lat, lon));
    EXPECT_EQ(cal.SunRise(), astro::SolarRiseTime(t, lat, lon));
    EXPECT_EQ(cal.SunSet(), astro::SolarSetTime(t, lat, lon));
    EXPECT_EQ(cal.SunTransit(), astro::SolarTransitTime(t, lat, lon));
    // The cycle value belongs to the start of the day, not to the time shown: for 21 December at
    // 0.9 it is read at 0.0.
    EXPECT_EQ(cal.MoonCycleValue(), astro::LunarIlluminatedFraction(std::floor(t)));

    // Kept before the next refresh overwrites them; both arrays list the figures in the same
    // order, so index 3 is the sunrise.
    const double times0[6] = {cal.MoonRise(), cal.MoonSet(), cal.MoonTransit(),
                              cal.SunRise(),  cal.SunSet(),  cal.SunTransit()};
    cal.RefreshMonthData(2);
    const double times2[6] = {cal.MoonRise(), cal.MoonSet(), cal.MoonTransit(),
                              cal.SunRise(),  cal.SunSet(),  cal.SunTransit()};
    // A zone of 2 hours adds 2/24 of a day to each time. The events are not searched again for a
    // shifted day, or the sums would not match exactly.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(times2[i], times0[i] + 2.0 / 24) << i;
    // Here the zone moves the instant that is asked for, not the result: the fraction is read at
    // 2/24 after midnight.
    EXPECT_EQ(cal.MoonCycleValue(), astro::LunarIlluminatedFraction(std::floor(t) + 2.0 / 24));
    // The zone is not kept: the next internal refresh is universal again.
    cal.RefreshMonthData(0);
    EXPECT_EQ(cal.SunRise(), times0[3]);
  }
}

// The trend is 0 on the day of new moon, 1 while waxing, 2 on the day of full moon and 3 while
// waning. It describes the whole day: at the noon shown, the full moon of the 9th is already past
// and the new moon of the 24th is still to come, yet both days get their phase.
TEST_F(AstroDataTest, MoonTrendAroundThePhasesOfMay2009) {
  // Full moon 9 May 2009 04:01 UT, new moon 24 May 2009 12:11 UT.
  struct Case {
    int day;
    int trend;
  } cases[] = {
      {1, 1}, {8, 1}, {9, 2}, {10, 3}, {15, 3}, {23, 3}, {24, 0}, {25, 1}, {31, 1},
  };
  for (const auto& c : cases) {
    Show(D(2009, 5, c.day, 0.5));
    EXPECT_EQ(cal.MoonTrend(), c.trend) << "day " << c.day;
  }
}

// The model's refresh holds the day's astronomy of its date, place and zone,
// field by field to the bit, and without coCalcAstroData only the day's
// place in the year follows the date.
TEST_F(AstroDataTest, TheRefreshHoldsTheDaysAstronomyOfItsDatePlaceAndZone) {
  for (double date :
       {D(2009, 5, 15, kTime), D(2009, 5, 24, 0.25), D(1750, 6, 15), D(2999, 12, 31)}) {
    // Zones on both sides of zero, one with a half hour, so that a lost sign or a rounding to
    // whole hours shows.
    for (double zoneHours : {0.0, 2.0, -9.5}) {
      SCOPED_TRACE(testing::Message() << date << " zone " << zoneHours);
      cal.SetLatitude(-33.87f);
      cal.SetLongitude(-151.21f);
      Show(date);
      cal.RefreshMonthData(zoneHours);
      // Computed apart from the model from the same date, place and zone. The season starts must
      // be those of the shown year, because Season is derived from them.
      const calendar::TDayAstronomy day =
          calendar::DayAstronomyOf({cal.CalendarDate(), -33.87f, -151.21f, zoneHours, {}, {}, {}},
                                   calendar::SeasonStartsOf(cal.Year()));
      const calendar::TDayAstronomy& held = cal.Astronomy();
      EXPECT_EQ(held.DayOfYear, day.DayOfYear);
      EXPECT_EQ(held.Season, day.Season);
      EXPECT_EQ(held.ZodiacSign, day.ZodiacSign);
      for (std::size_t k = 0; k < held.Events.size(); ++k) {
        EXPECT_EQ(held.Events[k].Happens, day.Events[k].Happens) << k;
        EXPECT_EQ(held.Events[k].Time, day.Events[k].Time) << k;
        EXPECT_EQ(held.Events[k].HasSecond, day.Events[k].HasSecond) << k;
      }

      EXPECT_EQ(held.MoonCycleValue, day.MoonCycleValue);
      EXPECT_EQ(held.MoonDistance, day.MoonDistance);
      EXPECT_EQ(held.MoonTrend, day.MoonTrend);
      EXPECT_EQ(held.SunDistance, day.SunDistance);
    }
  }
  // A copy, not a reference: Astronomy() returns the model's own record, which the next refresh
  // changes. It holds the last round of the loops, 31 December 2999 at zone -9.5.
  const calendar::TDayAstronomy before = cal.Astronomy();
  cal.SetCalendarOptions(cal.CalendarOptions() - coCalcAstroData);
  Show(D(2009, 8, 1));
  cal.RefreshMonthData(0);
  EXPECT_EQ(cal.MoonRise(), before.Events[ekMoonRise].Time);
  EXPECT_EQ(cal.MoonCycleValue(), before.MoonCycleValue);
  // 1 August 2009 follows 212 days (31+28+31+30+31+30+31), so it is day 213. Day and sign follow
  // the date although the rise times above stay at those of 2999.
  EXPECT_EQ(cal.DayOfYear(), 213);
  EXPECT_EQ(cal.ZodiacSign(), 6);
}

// Every lit fraction of a day's astronomy comes through the caller's source,
// at the hours the trend reads and the instant of the cycle value.
TEST_F(AstroDataTest, EveryLitFractionOfADayGoesThroughTheSource) {
  struct Case {
    double date;
    double zoneHours;
  } cases[] = {{D(2009, 5, 9, 0.5), 0},
               {D(2009, 5, 24, 0.25), 2},
               {D(1750, 6, 15), -5},
               {D(2025, 6, 21), 5.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::vector<double> asked;
    bool complement = false;
    // Records each instant and answers from the library. It captures by reference, so setting
    // complement later changes the answers of the second run without a new source.
    const calendar::TLitFraction source = [&](double instant) {
      asked.push_back(instant);
      const long double v = astro::LunarIlluminatedFraction(instant);
      return complement ? 1 - v : v;
    };
    cal.SetLatitude(48.85f);
    cal.SetLongitude(-2.35f);
    Show(c.date);
    // The refresh with the same zone gives the figures that the separate computation is compared
    // with below.
    cal.RefreshMonthData(c.zoneHours);
    const calendar::TDayAstronomy day = calendar::DayAstronomyOf(
        {c.date, 48.85f, -2.35f, c.zoneHours, {}, source, {}}, cal.SeasonStarts());
    // The trend's hours of the day before, the day and the day after, then
    // the cycle value's instant.
    // A day whose ends show it monotonic is asked for its ends alone.
    const double whole = std::floor(c.date);
    // The 72 permitted instants. They are looked up by exact equality, so the sum has to be formed
    // as (day) + h / 24.0; another grouping could round differently.
    std::vector<double> hours;
    for (int d = -1; d <= 1; ++d)
      for (int h = 0; h < 24; ++h) hours.push_back((whole + d) + h / 24.0);
    ASSERT_FALSE(asked.empty());
    // The cycle value is asked for last, at midnight plus the zone: 5.5 hours give 5.5/24. It need
    // not be a full hour, so the loop below leaves out the last entry.
    EXPECT_EQ(asked.back(), whole + c.zoneHours / 24.0);
    for (size_t i = 0; i + 1 < asked.size(); ++i)
      EXPECT_NE(std::find(hours.begin(), hours.end(), asked[i]), hours.end()) << asked[i];
    // Hours 0 and 23 of each of the three days must be asked for in every case, whether or not the
    // hours between are skipped.
    for (int d = -1; d <= 1; ++d)
      for (double end : {whole + d, whole + d + 23 / 24.0})
        EXPECT_NE(std::find(asked.begin(), asked.end(), end), asked.end()) << end;
    // The library's values give the calendar's figures to the bit.
    EXPECT_EQ(day.MoonCycleValue, cal.MoonCycleValue());
    EXPECT_EQ(day.MoonTrend, cal.MoonTrend());
    // And what the source gives is what the day holds.
    complement = true;
    const calendar::TDayAstronomy other = calendar::DayAstronomyOf(
        {c.date, 48.85f, -2.35f, c.zoneHours, {}, source, {}}, cal.SeasonStarts());
    EXPECT_EQ(other.MoonCycleValue, 1 - cal.MoonCycleValue());
  }
}

// The earth is nearest the sun in early January and farthest in early July. Absolute bounds in
// kilometres also catch a wrong unit, which the comparison with the library's own figures could
// share.
TEST_F(AstroDataTest, SunDistanceIsSmallestInJanuaryAndLargestInJuly) {
  Show(D(2009, 1, 4));
  const long double january = cal.SunDistance();
  Show(D(2009, 7, 4));
  const long double july = cal.SunDistance();
  Show(D(2009, 4, 4));
  const long double april = cal.SunDistance();
  EXPECT_LT(january, april);
  EXPECT_LT(april, july);
  EXPECT_NEAR(static_cast<double>(january), 147.1e6, 0.2e6);
  EXPECT_NEAR(static_cast<double>(july), 152.1e6, 0.2e6);
}

TEST_F(AstroDataTest, ValuesStayWhileAstronomyIsOff) {
  // Read before the option is switched off, so these are the figures of 15 May.
  const long double distance = cal.MoonDistance();
  const double rise = cal.SunRise();
  cal.SetCalendarOptions(cal.CalendarOptions() - coCalcAstroData);
  cal.SetDay(25);
  EXPECT_EQ(cal.MoonDistance(), distance);
  EXPECT_EQ(cal.SunRise(), rise);
  EXPECT_EQ(cal.DayOfYear(), 145);  // the calendar facts still follow
}

// A season starts with the whole day that contains its equinox or solstice, whatever the hour.
// Each start is tested with the day before it, and winter, 0, covers both ends of the calendar
// year.
TEST_F(AstroDataTest, SeasonBoundaries) {
  for (int year : {2009, 2012, 1750}) {
    SCOPED_TRACE(year);
    Show(D(year, 6, 1));
    // WholeDay drops the time of the instant. Without it the cases would test the moment of the
    // equinox and not the day.
    const int spring = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spMarchEquinox));
    const int summer = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spJuneSolstice));
    const int autumn = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spSeptemberEquinox));
    const int winter = WholeDay(astro::EquinoxSolsticeInstant(year, astro::spDecemberSolstice));
    struct Case {
      double day;
      int season;
    } cases[] = {
        {spring - 1.0, 0},    {spring + 0.0, 1},  {summer - 1.0, 1}, {summer + 0.0, 2},
        {autumn - 1.0, 2},    {autumn + 0.0, 3},  {winter - 1.0, 3}, {winter + 0.0, 0},
        {D(year, 12, 31), 0}, {D(year, 1, 1), 0},
    };
    for (const auto& c : cases) {
      // Asked at noon, which can lie before the instant itself. The free function and the model
      // must agree.
      EXPECT_EQ(calendar::SeasonOf(c.day + 0.5, cal.SeasonStarts()), c.season) << c.day;
      Show(c.day + 0.5);
      EXPECT_EQ(cal.Season(), c.season) << c.day;
    }
  }
}

// The sign follows the day's number in the year, not day and month. 21 December 2009 and 20
// December 2008 are both day 355 and give 11, while 20 December 2009 is day 354 and gives 10. Sign
// 11 runs over the new year until 20 January.
TEST(ZodiacSign, BoundariesByDayOfTheYear) {
  struct Case {
    double date;
    int sign;
  } cases[] = {
      {D(2009, 1, 1), 11},   {D(2009, 1, 20), 11},      {D(2009, 1, 21), 0},
      {D(2009, 2, 18), 0},   {D(2009, 2, 19), 1},       {D(2009, 3, 20), 1},
      {D(2009, 3, 21), 2},   {D(2009, 4, 22), 3},       {D(2009, 5, 22), 4},
      {D(2009, 6, 22), 5},   {D(2009, 7, 23), 6},       {D(2009, 8, 24), 7},
      {D(2009, 9, 24), 8},   {D(2009, 10, 24), 9},      {D(2009, 11, 23), 10},
      {D(2009, 12, 20), 10}, {D(2009, 12, 21), 11},     {D(2008, 12, 20), 11},
      {D(2008, 3, 20), 2},   {D(1750, 1, 21, 0.25), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(calendar::ZodiacSignOf(c.date), c.sign) << c.date;
}

// Where only a day's end hours are asked for, they still hold the lowest of
// all 24: every day of a year in three eras, against a scan of every hour.
TEST(LowestHourlyLitFraction, IsTheLowestOfAllTwentyFourHours) {
  const TLitFraction lit = [](double t) { return astro::LunarIlluminatedFraction(t); };
  int shortcuts = 0;
  for (int year : {1600, 2025, 2999}) {
    const double first = EncodeDate(year, 1, 1);
    // In 2025 and 2999, which have 365 days, the last round is 1 January of the next year; it is a
    // valid day like the others.
    for (int i = 0; i < 366; ++i) {
      const double day = first + i;
      long double low = lit(day);
      for (int h = 1; h < 24; ++h) low = std::min(low, lit(day + h / 24.0));
      int asked = 0;
      // Passed with a time of day, 0.75, to show that the function goes back to the start of the
      // day itself.
      const long double got = LowestHourlyLitFraction(day + 0.75, [&](double t) {
        ++asked;
        return lit(t);
      });
      EXPECT_EQ(got, low) << year << " day " << i;
      // Two calls mean that the end hours were enough. Counting them proves that the shortcut is
      // really taken, as a full scan would pass the comparison too.
      if (asked == 2) ++shortcuts;
    }
  }
  // Most days run one way: two thirds of them.
  EXPECT_GT(shortcuts, 3 * 366 / 2);
}

}  // namespace
