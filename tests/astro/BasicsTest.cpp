// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "astro/Astro.h"
#include "tests/astro/TzGuard.h"

using namespace astro;

namespace {

// Holds the angle helpers, Julian day conversions, sidereal time and time-zone functions to known
// values, largely by running a table of inputs through one function and comparing each result with
// its row's expectation. Extended values are cast to double for EXPECT_NEAR, which takes doubles.
// The time-zone tests rely on shared state instead of arguments: a TzGuard has to be alive while
// the bias is read, and its scope decides which zone applies.
constexpr Extended kPi = 3.14159265358979323846L;

struct Case1 {
  Extended in, expected;
};

TEST(Wrap360, ReducesIntoHalfOpenTurn) {
  const Case1 cases[] = {{-30, 330}, {360, 0},   {540, 180},          {-180, 180},
                         {720, 0},   {180, 180}, {359.9999L, 359.9999L}, {-720.5L, 359.5L},
                         {1e6L, 280}};
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(Wrap360(c.in)), static_cast<double>(c.expected), 1e-9) << c.in;
    // The bounds catch what the tolerance lets through: -1e-10 for an input of 360 would pass the
    // line above, yet lies outside 0 <= x < 360.
    EXPECT_GE(Wrap360(c.in), 0) << c.in;
    EXPECT_LT(Wrap360(c.in), 360) << c.in;
  }
}

// The quadrant comes from both signs, so (-1, -1) gives 225 and not 45. The last row lies just
// past 180 and must not jump to -180.
TEST(DegArcTan2, RangeIsMinus90To270) {
  struct Case {
    Extended y, x, expected;
  } const cases[] = {{1, -1, 135}, {-1, -1, 225}, {-1, 1, -45}, {1, 1, 45},
                     {1, 0, 90},   {-1, 0, -90},  {0, -1, 180}, {-1e-9L, -1, 180}};
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(DegArcTan2(c.y, c.x)), static_cast<double>(c.expected), 1e-6)
        << c.y << ", " << c.x;
}

TEST(RadArcSin, EndpointsAreExactAndBeyondIsNotANumber) {
  EXPECT_EQ(RadArcSin(1), kPi / 2);
  EXPECT_EQ(RadArcSin(-1), -kPi / 2);
  EXPECT_EQ(RadArcCos(1), 0);
  EXPECT_NEAR(static_cast<double>(RadArcCos(-1)), static_cast<double>(kPi), 1e-15);
  EXPECT_TRUE(std::isnan(RadArcSin(1.0000001L)));
  EXPECT_TRUE(std::isnan(DegArcCos(-1.0000001L)));
}

TEST(DegreeFunctions, AgreeWithRadianOnes) {
  const Case1 sines[] = {{30, 0.5L}, {-330, 0.5L}, {390, 0.5L}, {270, -1}, {180, 0}};
  for (const auto& c : sines) EXPECT_NEAR(static_cast<double>(DegSin(c.in)), static_cast<double>(c.expected), 1e-15) << c.in;
  EXPECT_NEAR(static_cast<double>(DegCos(60)), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(DegTan(45)), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(DegTan(-135)), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(DegArcSin(0.5L)), 30.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(DegArcCos(0.5L)), 60.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(DegArcTan(-1)), -45.0, 1e-12);
}

TEST(JulianDay, ConversionsAndGregorianCutOff) {
  const struct {
    TDateTime t;
    // Day 0 is Julian day 2415018.5, so 36526 gives 2451544.5. Below -115858 the result is a plain
    // 0.
    Extended j;
  } toJulian[] = {{0, 2415018.5L}, {36526, 2451544.5L}, {-115858, 2299160.5L}, {-115858.5, 0}};
  for (const auto& c : toJulian) EXPECT_EQ(DateTimeToJulianDay(c.t), c.j) << c.t;

  const struct {
    Extended j;
    // A result of 0 is ambiguous: 2299160.4 gives it for lying before the cut-off, 2415018.5
    // because it really is day 0.
    TDateTime t;
  } toDateTime[] = {{2299160.5L, -115858}, {2299160.4L, 0}, {2451544.5L, 36526}, {2415018.5L, 0}};
  for (const auto& c : toDateTime) EXPECT_EQ(JulianDayToDateTime(c.j), c.t) << static_cast<double>(c.j);
}

TEST(GreenwichSiderealDeg, MeanSiderealTimeIncludingTimeOfDay) {
  const Case1 cases[] = {{36526.5L, 280.46061837L}, {31877, 197.693195L}};
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(GreenwichSiderealDeg(static_cast<TDateTime>(c.in))),
                static_cast<double>(c.expected), 5e-7)
        << c.in;
  // Six hours later the sky has turned by a quarter and a little more.
  const Extended diff = Wrap360(GreenwichSiderealDeg(31877.25) - GreenwichSiderealDeg(31877));
  EXPECT_NEAR(static_cast<double>(diff), 90.2464, 1e-4);
}

TEST(TimeZone, BiasIsUniversalMinusLocalWithDaylightSaving) {
  const struct {
    const char* tz;
    int bias;
  } cases[] = {{kTzUtc, 0},
               {"EST5", 300},
               {"<+0530>-5:30", -330},
               {kTzPermanentCest, -120},
               {"NZST-12NZDT,0/0,J365/25", -780}};
  for (const auto& c : cases) {
    // Declared inside the loop so that one zone is dropped before the next is set.
    TzGuard tz(c.tz);
    EXPECT_EQ(TimeZoneBiasMinutes(), c.bias) << c.tz;
    // The bias is subtracted: EST5 has 300 minutes, so 45000.5 becomes 45000.5 - 300/1440, about
    // 45000.2917.
    EXPECT_DOUBLE_EQ(UniversalToLocal(45000.5), 45000.5 - c.bias / 1440.0) << c.tz;
  }
}

TEST(TimeZone, ChangeOfZoneShowsAtNextCall) {
  TzGuard outer(kTzUtc);
  EXPECT_EQ(UniversalToLocal(1000.25), 1000.25);
  {
    TzGuard inner("EST5");
    EXPECT_EQ(TimeZoneBiasMinutes(), 300);
  }
  EXPECT_EQ(TimeZoneBiasMinutes(), 0);
}

}  // namespace
