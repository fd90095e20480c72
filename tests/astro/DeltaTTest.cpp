// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "astro/Sky.h"
#include "astro/SkyTables.h"
#include "tests/astro/ClockText.h"

using namespace astro;
using namespace astro::sky;

namespace {

struct DeltaTCase {
  double year;
  double seconds, tolerance;
  const char* source;
};

// Observed values inside the table; outside it the Espenak-Meeus expressions
// at points where their canon tabulates them.
const DeltaTCase kCases[] = {
    {1977.13, 48, 0.5, "Meeus example 10.a, February 1977: +48 s"},
    {1977.0, 47.521, 1e-9, "table row 1977"},
    {2000.0, 63.83, 1e-9, "table row 2000"},
    {2000.5, (63.83 + 64.09) / 2, 1e-9, "linear between the rows"},
    {1900.0, -2.70, 1e-9, "table row 1900"},
    {1820.0, 11.13, 1e-9, "table row 1820"},
    {1750.0, 13.7, 1e-9, "first row"},
    {1700.0, 8.83, 1e-9, "1700..1800 expression at its origin"},
    {2023.0, 69.17, 1e-9, "last row"},
    {1600.0, 120, 1e-9, "1600..1700 expression at its origin"},
    {1000.0, 1574.2, 1e-9, "500..1600 expression at its origin"},
    {0.0, 10583.6, 1e-9, "-500..500 expression at its origin"},
    {2030.0, 69.11 + (62.92 + 0.32217 * 30 + 0.005589 * 900 - 69.11) / 6, 1e-9,
     "a sixth of the way from the 2026 row into the 2005..2050 expression"},
    {2100.0, 202.7, 0.1, "2050..2150 expression (canon: 203)"},
    {2500.0, -20 + 32 * 6.8 * 6.8, 1e-9, "long-term parabola after 2150"},
    {-600.0, -20 + 32 * 24.2 * 24.2, 1e-9, "long-term parabola before -500"},
};

TEST(DeltaT, ValuesAtEpochs) {
  for (const auto& c : kCases)
    EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.tolerance) << c.year << ": " << c.source;
}

// Where one piece hands over to the next, Delta T may jump only by the
// disagreement of the two: under a second between the expressions and where
// the observed table begins; where it ends the blend into the 2005..2050
// expression starts from the last observed value, without a step.
TEST(DeltaT, PiecesMeetWithoutLargeJumps) {
  struct Joint {
    double year, limit;
  };
  const Joint kJoints[] = {{-500, 1},   {500, 1},  {1600, 1}, {1750, 0.5},
                           {2026, 0.5}, {2050, 1}, {2150, 1}};
  for (const auto& j : kJoints) {
    const double before = static_cast<double>(DeltaTSeconds(j.year - 1e-6));
    const double after = static_cast<double>(DeltaTSeconds(j.year + 1e-6));
    EXPECT_NEAR(before, after, j.limit) << j.year;
  }
  // Within the table each year joins the next: no row was shifted.
  for (int y = tables::kDeltaTFirstYear + 1; y < tables::kDeltaTLastYear; ++y)
    EXPECT_NEAR(DeltaTSeconds(y - 1e-9), DeltaTSeconds(y + 1e-9), 1e-6) << y;
}

// The table's rows against the Espenak-Meeus expressions, which follow the
// same observations to a few seconds: the table as a whole keeps to them
// (the next test holds each row to its neighbours).
TEST(DeltaT, TableFollowsTheExpressions) {
  for (int y = tables::kDeltaTFirstYear; y <= 2005; ++y) {
    for (const auto& p : tables::kDeltaTPieces) {
      if (y < p.from || y >= p.until) continue;
      Extended u = (y - p.origin) / p.scale, power = 1, sum = 0;
      for (int i = 0; i <= p.degree; ++i, power *= u) sum += p.c[i] * power;
      EXPECT_NEAR(DeltaTSeconds(y), sum, 3.5) << y;
    }
  }
}

// Each row against the straight line through its two nearest rows (one on
// each side; at an end the next two). The rows before 1820, given to 0.1 s,
// leave it by up to 0.40 s (1810), the later ones by up to 0.25 s: a row
// mistyped by 1 s leaves it by 0.6 s or more.
TEST(DeltaT, EachRowFollowsItsNeighbours) {
  constexpr int first = tables::kDeltaTFirstYear, last = tables::kDeltaTLastYear;
  for (int y = first; y <= last; ++y) {
    const int a = y == first ? y + 1 : y == last ? y - 2 : y - 1;
    const int b = y == first ? y + 2 : y == last ? y - 1 : y + 1;
    const Extended line =
        DeltaTSeconds(a) + (DeltaTSeconds(b) - DeltaTSeconds(a)) * (y - a) / (b - a);
    EXPECT_NEAR(DeltaTSeconds(y), line, 0.5) << y;
  }
}

// The years after the older table: IERS's values (TT - UT1 from Bulletin A's
// UT1 - UTC on 1 January), and the year after the last of them, over which
// Delta T has kept within 0.3 s since 2019.
const DeltaTCase kRecent[] = {
    {2024.0, 69.18, 0.005, "IERS, 1 January 2024"},
    {2025.0, 69.14, 0.005, "IERS, 1 January 2025"},
    {2025.5, 69.125, 0.02, "between the IERS values of 2025 and 2026"},
    {2026.0, 69.11, 0.005, "IERS, 1 January 2026"},
    {2026.5, 69.11, 1.0, "within 1 s of IERS's last value"},
    {2027.0, 69.11, 1.0, "within 1 s of IERS's last value"},
};

TEST(DeltaT, RecentYearsFollowIers) {
  for (const auto& c : kRecent)
    EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.tolerance) << c.year << ": " << c.source;
}

// Where the observed values end and the expressions take over, Delta T runs
// on without a step: from day to day it moves by no more than its fastest
// growth there (about 2 s a year, 0.006 s a day), and from one phase of the
// moon to the next by well under the 0.5 s that would move a phase's minute.
TEST(DeltaT, NoStepWhereTheObservationsEnd) {
  for (auto [first, last] : {std::pair{2015, 2060}, std::pair{2140, 2160}}) {
    for (TDateTime t = SerialDay(first, 1, 1); t < SerialDay(last, 1, 1); t += 1) {
      const Extended step = DeltaTSeconds(DecimalYear(t + 1)) - DeltaTSeconds(DecimalYear(t));
      ASSERT_LT(std::fabs(step), 0.01) << "day " << t << " (" << DecimalYear(t) << ")";
    }
  }
  const auto phases = PhaseInstantsUT(SerialDay(2015, 1, 1), SerialDay(2060, 1, 1));
  ASSERT_GT(phases.size(), 2000u);
  Extended largest = 0;
  for (std::size_t i = 1; i < phases.size(); ++i)
    largest = std::max(largest, std::fabs(DeltaTSeconds(DecimalYear(phases[i].ut)) -
                                          DeltaTSeconds(DecimalYear(phases[i - 1].ut))));
  EXPECT_LT(largest, 0.1);
  // The blend reaches the 2050..2150 expression where the 2005..2050 one ends.
  EXPECT_NEAR(DeltaTSeconds(2050 - 1e-9), DeltaTSeconds(2050 + 1e-9), 0.01);
  EXPECT_NEAR(DeltaTSeconds(tables::kDeltaTLastYear - 1e-9),
              DeltaTSeconds(tables::kDeltaTLastYear + 1e-9), 1e-6);
}

TEST(DeltaT, TimeScalesAreInverse) {
  for (TDateTime t : {-200000.0, -115858.25, 0.0, 28172.6, 45829.5, 80000.0, 400000.0}) {
    const TDateTime tt = DynamicalFromUniversal(t);
    EXPECT_NEAR((tt - t) * 86400, DeltaTSeconds(DecimalYear(t)), 1e-3) << t;
    EXPECT_NEAR(UniversalFromDynamical(tt), t, 1e-9) << t;
  }
}

TEST(DeltaT, DecimalYearAndJulianDay) {
  EXPECT_DOUBLE_EQ(static_cast<double>(DecimalYear(SerialDay(2000, 1, 1))), 2000.0);
  EXPECT_NEAR(DecimalYear(SerialDay(1977, 2, 18)), 1977.13, 0.005);
  EXPECT_NEAR(DecimalYear(SerialDay(-500, 1, 1)), -500.0, 0.01);
  EXPECT_EQ(JulianDay(0), 2415018.5L);
  // No cut-off at the Gregorian reform, unlike DateTimeToJulianDay.
  EXPECT_EQ(JulianDay(-115858.5), 2299160.0L);
  EXPECT_EQ(FromJulianDay(2299160.0L), -115858.5);
}

}  // namespace
