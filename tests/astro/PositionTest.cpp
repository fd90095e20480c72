// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "astro/Astro.h"

using namespace astro;

namespace {

// NaN marks a field the case does not check.
constexpr Extended kNo = NAN;

struct PositionCase {
  const char* name;
  TDateTime t;
  Extended lon, lat, distanceKm, ra, dec;
  Extended angleTol, distanceTol;
};

void ExpectPosition(const TSkyPosition& p, const PositionCase& c) {
  auto check = [&](const char* field, Extended actual, Extended expected, Extended tol) {
    if (std::isnan(expected)) return;
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected), static_cast<double>(tol))
        << c.name << " " << field;
  };
  check("EclipticLon", p.EclipticLon, c.lon, c.angleTol);
  check("EclipticLat", p.EclipticLat, c.lat, c.angleTol);
  check("Distance", p.Distance, c.distanceKm, c.distanceTol);
  // Compared as they stand, not modulo 360: the range -90..270 is part of the result.
  check("RightAscension", p.RightAscension, c.ra, c.angleTol);
  check("Declination", p.Declination, c.dec, c.angleTol);
}

TEST(SolarPosition, GoldenInstants) {
  const PositionCase cases[] = {
      {"1992-10-13", 33890, 199.9076L, 0, 149248102, 198.3796L, -7.7846L, 5e-5L, 1},
      {"2025-03-19 negative RA", 45735, 358.634L, 0, kNo, -1.253L, kNo, 5e-4L, 0},
  };
  for (const auto& c : cases) ExpectPosition(SolarPosition(c.t), c);
}

TEST(SolarPosition, LatitudeIsZeroAndDeclinationFollowsFromTrueObliquity) {
  // 10 April 1987, 0h: true obliquity 23.443569 (mean one plus +9.442").
  const TSkyPosition s = SolarPosition(31877);
  EXPECT_EQ(s.EclipticLat, 0);
  const Extended eps = DegArcSin(DegSin(s.Declination) / DegSin(s.EclipticLon));
  EXPECT_NEAR(static_cast<double>(eps), 23.443569, 5e-7);
}

TEST(Nutation, TenthOfApril1987) {
  // The nutation shows in the apparent longitude of any position handed in.
  TSkyPosition p;
  p.EclipticLon = 100;
  FinishApparentPosition(p, 31877);
  EXPECT_NEAR(static_cast<double>((p.EclipticLon - 100) * 3600), -3.791, 5e-4);

  // And the obliquity in the declination of a point of longitude 90, latitude 0.
  TSkyPosition q;
  q.EclipticLon = 90 + 3.791L / 3600;  // lands on 90 after the nutation
  FinishApparentPosition(q, 31877);
  EXPECT_NEAR(static_cast<double>(q.Declination), 23.443569, 5e-7);
  EXPECT_EQ(q.Distance, 0);
  EXPECT_EQ(q.Parallax, 0);
}

TEST(LunarPosition, GoldenInstants) {
  const PositionCase cases[] = {
      {"1992-04-12", 33706, 133.16727L, -3.22913L, 368409.7L, 134.68847L, kNo, 5e-6L, 0.05L},
      {"2025-01-13", 45670, kNo, 4.93808L, 378022.7L, kNo, kNo, 5e-6L, 0.05L},
  };
  for (const auto& c : cases) ExpectPosition(LunarPosition(c.t), c);
  // The book's worked example, made with fuller series, gives 13.76837; our
  // formulas give 13.7683649.
  EXPECT_NEAR(static_cast<double>(LunarPosition(33706).Declination), 13.76837, 1e-5);
}

TEST(LunarPosition, DistanceAndLongitudeStayInRange1900To2100) {
  for (TDateTime t = 0; t < 73415; t += 0.73) {  // 1900 .. 2100, not a whole number of days
    const TSkyPosition p = LunarPosition(t);
    ASSERT_GT(p.Distance, 356000) << t;
    ASSERT_LT(p.Distance, 407000) << t;
    ASSERT_GE(p.EclipticLon, 0) << t;
    ASSERT_LT(p.EclipticLon, 360) << t;
    ASSERT_GE(p.RightAscension, -90) << t;
    ASSERT_LT(p.RightAscension, 270) << t;
  }
}

}  // namespace
