// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/Sky.h"
#include "tests/astro/ClockText.h"
#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Meeus, Astronomical Algorithms, example 49.a: the new moon of February
// 1977 is lunation -283, JDE 2443192.65118 (18 February, 3h37m42s TD);
// with Delta T of 48 s, 3h36m54s UT.
TEST(SkyPhases, MeeusExample49a) {
  EXPECT_NEAR(PhaseInstantJDE(-283, PhaseKind::NewMoon), 2443192.65118L, 0.6e-5);
  const TDateTime ut = PhaseInstantUT(-283, PhaseKind::NewMoon);
  EXPECT_EQ(std::floor(ut), SerialDay(1977, 2, 18));
  EXPECT_NEAR((ut - std::floor(ut)) * 1440, 3 * 60 + 36 + 54 / 60.0, 0.05) << ClockText(ut);
}

// Lunation 0 opens with the new moon of 6 January 2000 (published 18:14 UT).
TEST(SkyPhases, LunationZeroIsTheNewMoonOfJanuary2000) {
  const TDateTime ut = PhaseInstantUT(0, PhaseKind::NewMoon);
  EXPECT_NEAR((ut - SerialDay(2000, 1, 6)) * 1440, 18 * 60 + 14, 1.0) << ClockText(ut);
}

PhaseKind KindOf(const std::string& name) {
  if (name == "new") return PhaseKind::NewMoon;
  if (name == "first_quarter") return PhaseKind::FirstQuarter;
  if (name == "full") return PhaseKind::FullMoon;
  EXPECT_EQ(name, "last_quarter");
  return PhaseKind::LastQuarter;
}

// The published instants of 2000 and 2020: every one found, none added, and
// within the minute they are rounded to.
TEST(SkyPhases, PublishedInstantsOf2000And2020) {
  const auto rows = usno::ReadCsv("usno_moon_phases_sample.csv");
  ASSERT_EQ(rows.size(), 99u);
  std::vector<double> minutes;
  for (int year : {2000, 2020}) {
    const auto mine = PhaseInstantsUT(SerialDay(year, 1, 1), SerialDay(year + 1, 1, 1));
    std::vector<std::vector<std::string>> published;
    for (const auto& r : rows)
      if (usno::YearOf(r[1]) == year) published.push_back(r);
    ASSERT_EQ(mine.size(), published.size()) << year;
    for (std::size_t i = 0; i < mine.size(); ++i) {
      EXPECT_EQ(mine[i].kind, KindOf(published[i][0])) << published[i][1];
      const double d = std::fabs(mine[i].ut - usno::ParseUtc(published[i][1])) * 1440;
      EXPECT_LE(d, 1.0) << published[i][0] << " " << published[i][1] << " against " << ClockText(mine[i].ut);
      minutes.push_back(d);
    }
  }
  const usno::Stats s = usno::Summarise(minutes);
  EXPECT_LE(s.median, 0.35);
  EXPECT_LE(s.max, 1.0);
  std::printf("[          ] phases: %zu instants, median %.3f min, max %.3f min\n", minutes.size(), s.median, s.max);
}

// 1800..2100: each lunation holds its four phases in order; from one new
// moon to the next, and from full moon to full moon, 29.2..29.9 days pass
// (29.1..30.0 between quarters, on which the moon's anomaly weighs more) and
// 5.5..9 days from phase to phase; months cut the span without losing or
// repeating a phase.
TEST(SkyPhases, OrderAndSpacing1800To2100) {
  const TDateTime from = SerialDay(1800, 1, 1), to = SerialDay(2101, 1, 1);
  const auto all = PhaseInstantsUT(from, to);
  ASSERT_GT(all.size(), 4u * 3700);
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<int>(all[i].kind), (static_cast<int>(all[i - 1].kind) + 1) % 4) << i;
    const double quarter = all[i].ut - all[i - 1].ut;
    EXPECT_TRUE(quarter > 5.5 && quarter < 9) << ClockText(all[i].ut) << " day " << all[i].ut;
    if (i >= 4) {
      const double month = all[i].ut - all[i - 4].ut;
      const bool quarter = all[i].kind == PhaseKind::FirstQuarter || all[i].kind == PhaseKind::LastQuarter;
      const double shortest = quarter ? 29.1 : 29.2, longest = quarter ? 30.0 : 29.9;
      EXPECT_TRUE(month > shortest && month < longest) << month << " at day " << all[i].ut;
    }
  }
  EXPECT_GE(all.front().ut, from);
  EXPECT_LT(all.back().ut, to);

  std::size_t joined = 0;
  for (int year = 1800; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const TDateTime a = SerialDay(year, month, 1);
      const TDateTime b = month == 12 ? SerialDay(year + 1, 1, 1) : SerialDay(year, month + 1, 1);
      const auto part = PhaseInstantsUT(a, b);
      EXPECT_TRUE(part.size() >= 3 && part.size() <= 5) << year << "-" << month;
      for (const auto& p : part) {
        ASSERT_LT(joined, all.size());
        EXPECT_EQ(p.ut, all[joined].ut);
        EXPECT_EQ(p.kind, all[joined].kind);
        ++joined;
      }
    }
  }
  EXPECT_EQ(joined, all.size());
}

// The mean phase is corrected by at most 0.6 day at new and full moon and
// 0.85 day at the quarters.
TEST(SkyPhases, CorrectionsStaySmall) {
  for (long k = -1200; k <= 1200; k += 7) {
    for (int q = 0; q < 4; ++q) {
      const Extended mean = 2451550.09766L + 29.530588861L * (k + q * 0.25L);
      EXPECT_NEAR(PhaseInstantJDE(k, static_cast<PhaseKind>(q)), mean, q % 2 ? 0.85 : 0.6) << k << " " << q;
    }
  }
}

TEST(SkyPhases, OutsideTheYearsOfDeltaT) {
  // About 3100 and -600.
  EXPECT_THROW(PhaseInstantUT(13600, PhaseKind::FullMoon), E_OutOfAlgorithRange);
  EXPECT_THROW(PhaseInstantUT(-32000, PhaseKind::NewMoon), E_OutOfAlgorithRange);
  EXPECT_THROW(PhaseInstantsUT(SerialDay(-600, 1, 1), SerialDay(-599, 1, 1)), E_OutOfAlgorithRange);
  EXPECT_NO_THROW(PhaseInstantsUT(SerialDay(-500, 1, 1), SerialDay(-499, 1, 1)));
  EXPECT_NO_THROW(PhaseInstantsUT(SerialDay(3000, 1, 1), SerialDay(3000, 12, 1)));
  EXPECT_TRUE(PhaseInstantsUT(SerialDay(2000, 2, 1), SerialDay(2000, 1, 1)).empty());
}

}  // namespace
