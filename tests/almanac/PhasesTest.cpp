// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Phases.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/Astro.h"
#include "almanac/MonthFlags.h"
#include "almanac/Output.h"
#include "almanac/Passes.h"
#include "almanac/Texts.h"
#include "almanac/Zone.h"

using namespace almanac;

namespace {

// Checks the moon phase search, the pairing of each instant with the day the window lists, and the
// date and time texts of the output. At turns a civil date and time into a day number whose
// fraction is the time of day, so 22:27 adds 1347/1440. Year2025 supplies the phases of one year,
// which are compared with known instants, with the elongation at each root and with two searches
// over parts of the same year. The remaining tests feed fixed instants, offsets and day numbers to
// the pairing and text functions.
double At(int y, int m, int d, int hh, int mm) {
  return DayNumber({y, m, d}) + (hh * 60 + mm) / 1440.0;
}

std::vector<PhaseInstant> Year2025() {
  // The static runs the search once for all tests that need the year. Each caller gets a copy and
  // can't disturb the others.
  static const std::vector<PhaseInstant> v =
      FindPhaseInstants(DayNumber({2025, 1, 1}), DayNumber({2026, 1, 1}));
  return v;
}

TEST(AlmanacPhases, KnownInstantsOf2025ToTwoMinutes) {
  struct Case {
    PhaseKind kind;
    double expected;
  } cases[] = {
      {PhaseKind::FullMoon, At(2025, 1, 13, 22, 27)},
      {PhaseKind::LastQuarter, At(2025, 1, 21, 20, 31)},
      {PhaseKind::NewMoon, At(2025, 1, 29, 12, 36)},
      {PhaseKind::FirstQuarter, At(2025, 2, 5, 8, 2)},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const PhaseInstant& p : Year2025()) {
      // The same phase returns only after about 29.5 days, so a window of one day either side
      // picks out a single instant. The tight bound of two minutes is applied after that, which
      // separates a missing phase from an inaccurate one.
      if (p.kind != c.kind || std::fabs(p.utc - c.expected) > 1) continue;
      found = true;
      EXPECT_NEAR(p.utc, c.expected, 2.0 / 1440) << PhaseKindName(c.kind);
    }
    EXPECT_TRUE(found) << PhaseKindName(c.kind);
  }
}

TEST(AlmanacPhases, RootsAreExactAndInCycleOrder) {
  const auto v = Year2025();
  // A year holds about 12.4 lunations of four phases each, or roughly 49 to 50 instants.
  ASSERT_GE(v.size(), 48u);
  ASSERT_LE(v.size(), 52u);
  for (size_t i = 0; i < v.size(); ++i) {
    long double e = Elongation(v[i].utc);
    // The kind's value times 90 is its target elongation. Adding 180 before the wrap and taking it
    // off afterwards gives a signed difference, so a new moon at 359.9999 degrees is off by
    // -0.0001 and not by almost a full circle.
    long double off = astro::Wrap360(e - 90.0L * static_cast<int>(v[i].kind) + 180) - 180;
    EXPECT_LT(std::fabs(static_cast<double>(off)), 0.0002) << i;  // ~1 second of the moon's motion
    if (i > 0) {
      // The modulo lets a new moon (0) follow a last quarter (3).
      EXPECT_EQ(static_cast<int>(v[i].kind), (static_cast<int>(v[i - 1].kind) + 1) % 4) << i;
      const double gap = v[i].utc - v[i - 1].utc;
      // The quarters average about 7.4 days, but the moon's uneven speed spreads them, hence the
      // wide bounds. A skipped or doubled root would fall outside.
      EXPECT_GT(gap, 5.9) << i;
      EXPECT_LT(gap, 8.6) << i;
    }
  }
}

TEST(AlmanacPhases, RangeIsHalfOpenAndSplitsCleanly) {
  const double a = DayNumber({2025, 1, 1}), mid = DayNumber({2025, 5, 17}) + 0.3,
               b = DayNumber({2026, 1, 1});
  auto left = FindPhaseInstants(a, mid), right = FindPhaseInstants(mid, b);
  // With the bounds checked below, equal totals show that no instant is lost or reported twice at
  // the split.
  ASSERT_EQ(left.size() + right.size(), Year2025().size());
  for (const auto& p : left) EXPECT_LT(p.utc, mid);
  for (const auto& p : right) EXPECT_GE(p.utc, mid);
  EXPECT_TRUE(FindPhaseInstants(b, a).empty());
}

TEST(AlmanacPhases, PairedWithTheWindowsDay) {
  // The window's mean moon puts the full moon of 13 January 2025 (22:27 UT)
  // on the 14th; in zone +2 the instant itself falls on the 14th.
  const PhaseInstant full = {PhaseKind::FullMoon, At(2025, 1, 13, 22, 27)};
  MonthFlags months;
  const PhaseRow utc = PairWithWindowDay(full, ZoneRule(ZoneSpec::Fixed(0)), months);
  EXPECT_EQ(utc.localDate, (CivilDate{2025, 1, 13}));
  EXPECT_EQ(utc.offsetMinutes, 0);
  EXPECT_EQ(LocalMinuteText(utc.instant.utc, utc.offsetMinutes), "2025-01-13T22:27+00:00");
  ASSERT_TRUE(utc.windowDay.has_value());
  EXPECT_EQ(*utc.windowDay, (CivilDate{2025, 1, 14}));
  // The difference is the window's day minus the local date: 14 - 13 = 1 here, and 0 in zone +2,
  // where 22:27 plus 120 minutes is already 00:27 on the 14th.
  EXPECT_EQ(utc.daysOff, 1);
  const PhaseRow east = PairWithWindowDay(full, ZoneRule(ZoneSpec::Fixed(120)), months);
  EXPECT_EQ(east.localDate, (CivilDate{2025, 1, 14}));
  EXPECT_EQ(LocalMinuteText(east.instant.utc, east.offsetMinutes), "2025-01-14T00:27+02:00");
  EXPECT_EQ(east.daysOff, 0);
  // A named zone takes the offset in force at the instant: Paris in January.
  const PhaseRow paris = PairWithWindowDay(full, ZoneRule(ZoneSpec::Named("Europe/Paris")), months);
  // One hour gives 23:27, still on the 13th, so the local date differs from that of zone +2.
  EXPECT_EQ(paris.offsetMinutes, 60);
  EXPECT_EQ(paris.localDate, (CivilDate{2025, 1, 13}));
}

}  // namespace

namespace {

TEST(AlmanacOutput, OffsetTextKeepsEveryMinute) {
  // Offsets may be a quarter hour (Nepal, Chatham) or half an hour west.
  const struct {
    int minutes;
    const char* text;
  } cases[] = {{0, "+00:00"},    {120, "+02:00"}, {-300, "-05:00"}, {330, "+05:30"},
               {-210, "-03:30"}, {345, "+05:45"}, {765, "+12:45"},  {-570, "-09:30"},
               {840, "+14:00"},  {-1, "-00:01"}};
  // The sign belongs to the whole offset and the digits to its magnitude: -210 gives -03:30, and
  // -1 keeps its minus although the hour is zero.
  for (const auto& c : cases) EXPECT_EQ(OffsetText(c.minutes), c.text) << c.minutes;
}

// The texts of a day row: every field zero-padded to its width, the
// milliseconds rounded and carried into the next day as the window does.
TEST(AlmanacOutput, RowTextsArePaddedAndCarried) {
  const double day = DayNumber({2025, 1, 9});
  const struct {
    double value;
    int offset;
    const char* text;
  } cases[] = {{day, 60, "2025-01-09T00:00:00+01:00"},
               {day + 0.5 + 1 / 86400.0, -210, "2025-01-09T12:00:01-03:30"},
               {day + (86399.9995 / 86400.0), 0, "2025-01-10T00:00:00+00:00"},
               {day + (86399.4 / 86400.0), 840, "2025-01-09T23:59:59+14:00"},
               {DayNumber({1600, 1, 1}) + 9 / 24.0, 9, "1600-01-01T09:00:00+00:09"}};
  for (const auto& c : cases) {
    // The value is local time already. The offset is only appended as text and doesn't shift the
    // clock, so midnight with offset 60 stays 00:00:00.
    EXPECT_EQ(LocalSecondText(c.value, c.offset), c.text) << c.text;
    // Characters 11 to 18 of the expected text are the clock part, after the ten of the date and
    // the T.
    EXPECT_EQ(ClockSecondText(c.value), std::string(c.text).substr(11, 8)) << c.text;
  }
  EXPECT_EQ(IsoDate({987, 3, 4}), "0987-03-04");
  EXPECT_EQ(HhMm(0), "00:00");
  EXPECT_EQ(HhMm(23 * 60 + 59), "23:59");
  // Hours aren't wrapped at 24 and may grow past two digits: 6005 minutes print as 100:05.
  EXPECT_EQ(HhMm(100 * 60 + 5), "100:05");
}

}  // namespace
