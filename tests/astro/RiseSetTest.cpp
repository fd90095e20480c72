// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "astro/Astro.h"
#include "astro/Internal.h"
#include "tests/astro/ClockText.h"

using namespace astro;

namespace {

// Checks the library's rise, set and transit times against stored times for three places, then
// probes the edges: a sun that never sets, times of day, days before the epoch, corrections that
// leave the day, and arithmetic faults. Further tests cover the two building blocks beneath, the
// shift to the observer's place and the three-point interpolation, and call the internal
// correction step directly with values that make it fail. Days are TDateTime counts in universal
// time, and 45829 is 21 June 2025.
constexpr TDateTime kOneSecond = 1.0 / 86400;

// At(45829, 3, 47, 0) adds 13620 / 86400 and gives about 45829.15764.
TDateTime At(TDateTime day, int h, int m, int s) { return day + (h * 3600 + m * 60 + s) / 86400.0; }

// Longitudes are positive to the west, so Paris is negative and Boston positive.
struct PlaceCase {
  const char* name;
  Extended latitude, longitude;
  int sun[3][3];   // rise, set, transit: h, m, s
  int moon[3][3];
};

// Each time belongs to the universal day, so a set can precede its rise: Boston's sunset at
// 0:24:30 is the previous local evening's.
const PlaceCase kPlaces[] = {
    {"Paris", 48.85L, -2.35L, {{3, 47, 0}, {19, 57, 53}, {11, 52, 27}}, {{0, 38, 0}, {15, 27, 20}, {7, 54, 16}}},
    {"Boston", 42.3333L, 71.0833L, {{9, 7, 44}, {0, 24, 30}, {16, 46, 14}}, {{5, 47, 27}, {20, 16, 2}, {12, 55, 18}}},
    {"Quito", -0.22L, 78.51L, {{11, 12, 38}, {23, 19, 15}, {17, 15, 56}}, {{7, 13, 32}, {19, 37, 51}, {13, 25, 17}}},
};

using EventFn = TDateTime (*)(TDateTime, Extended, Extended);
// The index order rise, set, transit must match the rows of PlaceCase, kEventNames and the values
// of TSkyEvent, since the tests use one index for all of them, cast included.
const EventFn kSunEvents[] = {SolarRiseTime, SolarSetTime, SolarTransitTime};
const EventFn kMoonEvents[] = {LunarRiseTime, LunarSetTime, LunarTransitTime};
const char* const kEventNames[] = {"rise", "set", "transit"};

TEST(RiseSetTransit, GoldenTimesOn21June2025) {
  const TDateTime day = 45829;
  for (const auto& p : kPlaces) {
    for (int e = 0; e < 3; ++e) {
      const TDateTime sun = kSunEvents[e](day, p.latitude, p.longitude);
      const TDateTime moon = kMoonEvents[e](day, p.latitude, p.longitude);
      EXPECT_NEAR(sun, At(day, p.sun[e][0], p.sun[e][1], p.sun[e][2]), kOneSecond)
          << p.name << " sun " << kEventNames[e] << " " << ClockText(sun);
      EXPECT_NEAR(moon, At(day, p.moon[e][0], p.moon[e][1], p.moon[e][2]), kOneSecond)
          << p.name << " moon " << kEventNames[e] << " " << ClockText(moon);
      // The named functions must return exactly what BodyEventTime returns, so this is an equality
      // without tolerance.
      EXPECT_EQ(sun, BodyEventTime(true, static_cast<TSkyEvent>(e), day, p.latitude, p.longitude));
      EXPECT_EQ(moon, BodyEventTime(false, static_cast<TSkyEvent>(e), day, p.latitude, p.longitude));
    }
  }
}

// At latitude 69.65 with the sun near declination 23.44, the cosine of the hour angle at sunset
// would be about -1.21, so there is no crossing. Rise and set then share one estimate and one
// correction.
TEST(RiseSetTransit, MidnightSunGivesEqualRiseAndSet) {
  const TDateTime rise = SolarRiseTime(45829, 69.65L, -18.96L);
  const TDateTime set = SolarSetTime(45829, 69.65L, -18.96L);
  EXPECT_EQ(rise, set);
  // 0.4486 of a day is about 10:46, and 5e-5 of a day is 4.3 seconds.
  EXPECT_NEAR(SolarTransitTime(45829, 69.65L, -18.96L), 45829.4486, 5e-5);
}

// Daily positions are taken at 0h, so the time of day enters only through the moon's parallax,
// which sets the target altitude for moonrise and moonset.
TEST(RiseSetTransit, TimeOfDayMovesOnlyMoonriseAndMoonset) {
  const Extended lat = 48.85L, lon = -2.35L;
  const TDateTime midnight = 45829, evening = 45829.8;
  EXPECT_EQ(LunarTransitTime(midnight, lat, lon), LunarTransitTime(evening, lat, lon));
  for (const EventFn f : kSunEvents) EXPECT_EQ(f(midnight, lat, lon), f(evening, lat, lon));
  for (const EventFn f : {LunarRiseTime, LunarSetTime}) {
    const TDateTime a = f(midnight, lat, lon), b = f(evening, lat, lon);
    // The inequality proves that the time of day is really used; the next check keeps its effect
    // under a minute.
    EXPECT_NE(a, b);
    EXPECT_NEAR(a, b, 60 * kOneSecond);
  }
}

TEST(RiseSetTransit, DaysBefore1900UseTheWholeDayBelow) {
  // 1 January 1700 at 18:00: the day is -73046, not the -73045 a cast would give.
  const TDateTime t = -73046 + 0.75;
  const TDateTime transit = SolarTransitTime(t, 48.85L, -2.35L);
  EXPECT_GE(transit, -73046);
  EXPECT_LT(transit, -73045);
  EXPECT_EQ(ClockText(transit).substr(0, 2), "11");
  const TDateTime rise = SolarRiseTime(t, 48.85L, -2.35L);
  const TDateTime set = SolarSetTime(t, 48.85L, -2.35L);
  // Rise and set are bracketed by half a day around the transit, not by the calendar day, because
  // corrected times may leave it.
  EXPECT_TRUE(transit - 0.5 < rise && rise < transit) << rise;
  EXPECT_TRUE(transit < set && set < transit + 0.5) << set;
}

TEST(RiseSetTransit, CorrectedTimesAreNotReducedToTheDay) {
  // A transit estimated just after 0h (or just before 24h) whose correction
  // carries it into the neighbouring day stays there.
  int before = 0, after = 0;
  for (TDateTime day = 45800; day < 45830; ++day) {
    // Steps of 15 degrees shift the transit by about an hour, so each day's sweep places some
    // estimates close to midnight.
    for (Extended lon = -180; lon < 180; lon += 15) {
      const TDateTime transit = LunarTransitTime(day, 40, lon);
      if (transit < day) ++before;
      if (transit >= day + 1) ++after;
      ASSERT_TRUE(transit > day - 0.1 && transit < day + 1.1) << day << " " << lon;
    }
  }
  // Without a transit outside its day the loop would prove nothing, so at least one must turn up.
  EXPECT_GT(before + after, 0);
}

TEST(ToTopocentric, MoonFromParisAt0h21June2025) {
  TSkyPosition p = LunarPosition(45829);
  EXPECT_NEAR(static_cast<double>(p.RightAscension), 25.71939, 5e-6);
  EXPECT_NEAR(static_cast<double>(p.Declination), 13.87705, 5e-6);
  const Extended distance = p.Distance;
  // The observer stands above the Earth's centre and sees the moon lower: the declination drops by
  // about 0.79 degrees, while the distance stays geocentric.
  ToTopocentric(p, 45829, 48.85L, -2.35L, 0);
  EXPECT_NEAR(static_cast<double>(p.Parallax), 0.99794, 5e-6);
  EXPECT_NEAR(static_cast<double>(p.RightAscension), 26.33702, 5e-6);
  EXPECT_NEAR(static_cast<double>(p.Declination), 13.08846, 5e-6);
  EXPECT_EQ(p.Distance, distance);
}

TEST(ToTopocentric, ParallaxComesFromTheMoonsDistanceAtTheInstant) {
  // Even for a position that is not the moon's the parallax is the moon's.
  TSkyPosition sun = SolarPosition(45829);
  TSkyPosition moon = LunarPosition(45829);
  ToTopocentric(sun, 45829, 10, 20, 0);
  ToTopocentric(moon, 45829, 10, 20, 0);
  // Exact equality holds because both calls derive the parallax from the same instant alone.
  EXPECT_EQ(sun.Parallax, moon.Parallax);
  // A height raises the observer: the declination shift grows.
  TSkyPosition low = LunarPosition(45829), high = LunarPosition(45829);
  ToTopocentric(low, 45829, 48.85L, -2.35L, 0);
  ToTopocentric(high, 45829, 48.85L, -2.35L, 4000);
  EXPECT_LT(high.Declination, low.Declination);
}

// n runs from -1 at y1 through 0 at y2 to 1 at y3. In the first case 8 is read as 368, so the
// halfway value is 359 + 4.5 = 363.5, left above 360. In the second 269 is read as -91, giving
// -88.
TEST(InterpolateThree, BridgesTheJumpAndDoesNotReduce) {
  const struct {
    Extended y1, y2, y3, n, expected;
  } cases[] = {{350, 359, 8, 0.5L, 363.5L}, {269, -89, -87, 0.5L, -88}, {10, 20, 30, 0, 20},
               {10, 20, 30, 1, 30},         {10, 20, 30, -1, 10},       {0, 1, 4, 0.5L, 2.25L},
               {-89, 269, 267, 0.5L, 268}};
  // Near 363.5 neighbouring doubles are about 5.7e-14 apart, so a tolerance of 1e-15 demands an
  // exact match there.
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(InterpolateThree(c.y1, c.y2, c.y3, c.n)), static_cast<double>(c.expected), 1e-15)
        << c.y1 << " " << c.y2 << " " << c.y3 << " " << c.n;
}

// The context is all zeros but for the target altitude of -0.8333, so a test needs to change only
// the value it is about.
class GuardedBlock : public ::testing::Test {
 protected:
  detail::EventContext cx{{0, 0, 0}, {0, 0, 0}, 0, -0.8333L, 0, 0};
};

TEST_F(GuardedBlock, ZeroDivisorFailsRiseAndSetButNotTransit) {
  // Body on the meridian at m = 0: the hour angle is exactly 0, so is its sine.
  Extended c = 99;
  EXPECT_FALSE(detail::EventCorrection(cx, seRise, 0, c));
  EXPECT_FALSE(detail::EventCorrection(cx, seSet, 0, c));
  // A transit correction divides by a constant and not by the sine, so it succeeds. The starting
  // 99 shows that 0 was really written.
  ASSERT_TRUE(detail::EventCorrection(cx, seTransit, 0, c));
  EXPECT_EQ(c, 0);
}

TEST_F(GuardedBlock, NonFiniteValuesFail) {
  Extended c = 0;
  // A NaN declination must fail the transit as well, although the hour angle alone determines that
  // correction.
  cx.dec[1] = std::numeric_limits<Extended>::quiet_NaN();
  for (TSkyEvent e : {seRise, seSet, seTransit}) EXPECT_FALSE(detail::EventCorrection(cx, e, 0.3L, c)) << e;
  cx.dec[1] = 0;
  // The target altitude matters to rise and set only, so an infinite one leaves the transit valid.
  // The declination is restored first to isolate this cause.
  cx.h0 = std::numeric_limits<Extended>::infinity();
  EXPECT_FALSE(detail::EventCorrection(cx, seRise, 0.3L, c));
  EXPECT_TRUE(detail::EventCorrection(cx, seTransit, 0.3L, c));
}

// The fallback is the floor of the input, not the input: 45829.7 gives 45829 and -73045.25 gives
// -73046.
TEST(RiseSetTransit, ArithmeticFaultsGiveTheDayItself) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const struct {
    Extended lat, lon;
  } cases[] = {{nan, 0}, {45, nan}, {45, inf}, {-inf, 10}};
  for (const auto& c : cases) {
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(kSunEvents[e](45829.7, c.lat, c.lon), 45829) << c.lat << " " << c.lon << " " << e;
      EXPECT_EQ(kMoonEvents[e](-73045.25, c.lat, c.lon), -73046) << c.lat << " " << c.lon << " " << e;
    }
  }
}

}  // namespace
