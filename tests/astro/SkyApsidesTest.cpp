// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/SkyApsides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/astro/ClockText.h"
#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Tests the moon's apsides, its nearest and farthest points, in three ways: against published
// times and distances, against the distance series evaluated around each apsis, and at the edges
// of the search interval. The last test builds on them, taking full and new moons from the phase
// search and checking the supermoon verdict together with the apsides and the distance limit
// behind it. Instants are day counts in universal time and distances are in kilometres.
TEST(SkyApsides, PublishedTableOf2001To2005) {
  const auto rows = usno::ReadCsv("moon_apsides_sample.csv");
  ASSERT_EQ(rows.size(), 132u);
  const std::vector<Apsis> mine = ApsidesUT(SerialDay(2001, 1, 1), SerialDay(2006, 1, 1));
  // Rows are compared by index, so the counts must match first. Five years hold about 1826 / 27.55
  // = 66 perigees and as many apogees, hence 132.
  ASSERT_EQ(mine.size(), rows.size());
  std::vector<double> minutes;
  double worstKm = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TDateTime published = usno::ParseUtc(rows[i][2]);
    EXPECT_EQ(mine[i].kind == ApsisKind::Perigee, rows[i][0] == "perigee") << rows[i][2];
    // The difference is in days; 1440 turns it into minutes.
    minutes.push_back(std::fabs(mine[i].ut - published) * 1440);
    const double km = std::fabs(static_cast<double>(mine[i].distanceKm) - std::stod(rows[i][3]));
    worstKm = std::max(worstKm, km);
    EXPECT_LE(minutes.back(), 1.0) << rows[i][2] << " found " << ClockText(mine[i].ut);
    EXPECT_LE(km, 3.0) << rows[i][2];
  }
  const usno::Stats s = usno::Summarise(minutes);
  // The median catches an offset shared by most rows that the one-minute limit on single rows
  // would let through.
  EXPECT_LE(s.median, 0.5);
  std::printf(
      "[          ] apsides 2001-2005: median %.3f min, max %.3f min, distance max %.2f km\n",
      s.median, s.max, worstKm);
}

// The moon's own series must agree: nearer (or farther) at the apsis than
// half a day either side, and about as far as the apsis says.
TEST(SkyApsides, ExtremesOfTheMoonSeries) {
  const std::vector<Apsis> all = ApsidesUT(SerialDay(1990, 1, 1), SerialDay(2030, 1, 1));
  // Forty years are 14610 days; with two apsides per 27.55 days that makes about 1060.
  ASSERT_GT(all.size(), 1050u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Apsis& a = all[i];
    // A perigee is a minimum and an apogee a maximum. The sign flips the apogee's differences, so
    // both checks below ask for a positive value.
    const double sign = a.kind == ApsisKind::Perigee ? 1 : -1;
    const Extended here = MoonDistanceKm(a.ut);
    EXPECT_GT(sign * (MoonDistanceKm(a.ut - 0.5) - here), 0) << a.ut;
    EXPECT_GT(sign * (MoonDistanceKm(a.ut + 0.5) - here), 0) << a.ut;
    // The apsis distance and the position series are separate calculations, so they agree to 60 km
    // and not exactly.
    EXPECT_NEAR(static_cast<double>(here), static_cast<double>(a.distanceKm), 60) << a.ut;
    // The first apsis has no predecessor to compare with.
    if (i == 0) continue;
    EXPECT_NE(a.kind, all[i - 1].kind) << a.ut;
    // Perigee and apogee must alternate. Their mean spacing is about 13.8 days but uneven, hence
    // the wide 10 to 18.
    const double gap = a.ut - all[i - 1].ut;
    EXPECT_GT(gap, 10) << a.ut;
    EXPECT_LT(gap, 18) << a.ut;
  }
}

TEST(SkyApsides, IntervalIsHalfOpen) {
  const Apsis p = ApsisNumbered(0);  // 22 December 1999
  EXPECT_EQ(p.kind, ApsisKind::Perigee);
  EXPECT_EQ(ApsisNumbered(1).kind, ApsisKind::Apogee);
  EXPECT_NEAR(p.ut, SerialDay(1999, 12, 22), 1.0);
  // Starting exactly at the perigee must include it, which works only if the search reproduces the
  // same instant bit for bit.
  const std::vector<Apsis> from = ApsidesUT(p.ut, p.ut + 1);
  ASSERT_EQ(from.size(), 1u);
  EXPECT_EQ(from[0].ut, p.ut);
  // The same instant as the end is excluded, so adjoining intervals neither lose nor repeat an
  // apsis.
  EXPECT_TRUE(ApsidesUT(p.ut - 1, p.ut).empty());
  EXPECT_TRUE(ApsidesUT(p.ut, p.ut).empty());
  // A reversed interval gives an empty list, not an exception; only years out of range throw.
  EXPECT_TRUE(ApsidesUT(p.ut + 1, p.ut).empty());
  EXPECT_THROW(ApsidesUT(SerialDay(3001, 6, 1), SerialDay(3002, 1, 1)), E_OutOfAlgorithRange);
}

// The date is the universal day on which the phase falls, and the test looks the exact instant up
// from it.
struct SupermoonCase {
  int y, m, d;
  PhaseKind kind;
  bool supermoon;
};

// Full and new moons near and far from perigee; a quarter never counts.
TEST(SkyApsides, SupermoonRule) {
  const SupermoonCase cases[] = {
      {2025, 11, 5, PhaseKind::FullMoon, true},  // 4 h from a 356 800 km perigee
      {2025, 10, 7, PhaseKind::FullMoon, true},
      {2025, 12, 4, PhaseKind::FullMoon, true},
      {2026, 1, 3, PhaseKind::FullMoon, true},
      {2025, 4, 13, PhaseKind::FullMoon, false},  // near apogee
      {2025, 9, 7, PhaseKind::FullMoon, false},   // a month too early
      {2025, 3, 29, PhaseKind::NewMoon, true},
      {2025, 10, 21, PhaseKind::NewMoon, false},
      {2025, 11, 28, PhaseKind::FirstQuarter, false},
  };
  // The search runs to 1 February 2026 so that it includes the full moon of 3 January.
  const std::vector<PhaseInstant> phases =
      PhaseInstantsUT(SerialDay(2025, 1, 1), SerialDay(2026, 2, 1));
  for (const SupermoonCase& c : cases) {
    const TDateTime day = SerialDay(c.y, c.m, c.d);
    const PhaseInstant* phase = nullptr;
    // Kind and whole day together pick the phase. The pointer refers into the vector, which must
    // stay unchanged while it is used.
    for (const PhaseInstant& p : phases)
      if (p.kind == c.kind && std::floor(p.ut) == day) phase = &p;
    ASSERT_NE(phase, nullptr) << c.y << "-" << c.m << "-" << c.d;
    const SupermoonTest t = TestSupermoon(phase->kind, phase->ut);
    EXPECT_EQ(t.supermoon, c.supermoon)
        << c.y << "-" << c.m << "-" << c.d << " at " << t.distanceKm << " km, limit " << t.limitKm;
    // The nearest apsides of each kind, and the limit between them.
    EXPECT_EQ(t.perigee.kind, ApsisKind::Perigee);
    EXPECT_EQ(t.apogee.kind, ApsisKind::Apogee);
    // Perigees recur about every 27.55 days, so the nearest is at most about half that away; 15
    // leaves room for uneven spacing.
    EXPECT_LE(std::fabs(t.perigee.ut - phase->ut), 15.0);
    EXPECT_LE(std::fabs(t.apogee.ut - phase->ut), 15.0);
    // Eighty days span nearly three cycles, so several apsides of each kind are candidates. The
    // nearest one is among them and meets the check as an equality.
    for (const Apsis& a : ApsidesUT(phase->ut - 40, phase->ut + 40)) {
      const Apsis& nearest = a.kind == ApsisKind::Perigee ? t.perigee : t.apogee;
      EXPECT_GE(std::fabs(a.ut - phase->ut), std::fabs(nearest.ut - phase->ut));
    }
    // The limit lies nine tenths of the way from apogee to perigee: 356 800 and 406 000 km give
    // 321 120 + 40 600 = 361 720 km.
    EXPECT_NEAR(static_cast<double>(t.limitKm),
                static_cast<double>(0.9L * t.perigee.distanceKm + 0.1L * t.apogee.distanceKm),
                1e-6);
    // The distance that is judged is the moon's at the phase itself, not at the perigee.
    EXPECT_NEAR(static_cast<double>(t.distanceKm), static_cast<double>(MoonDistanceKm(phase->ut)),
                1e-6);
  }
}

}  // namespace
