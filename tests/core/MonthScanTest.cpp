// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MonthScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/DateTime.h"
#include "core/MoonAge.h"

namespace selvane {
namespace {

struct EnterCase {
  std::vector<int> before;
  int day;
  bool quarter;
  const char* after;
};

TEST(EnterPhaseDay, Rules) {
  const EnterCase cases[] = {
      {{}, 1, false, "1"},
      {{1}, 30, false, "1, 30"},     // two new moons in one month
      {{14}, 15, false, "14"},       // the day after a listed day is never listed
      {{14}, 15, true, "14"},
      {{2}, 20, true, "2"},          // quarters: 18 days apart is not more than 20
      {{2}, 22, true, "2"},          // 20 apart: still not
      {{2}, 23, true, "2, 23"},
      {{2}, 20, false, "2, 20"},     // new and full moons take any later day
      {{1, 30}, 31, false, "1, 30"},  // two days listed: full
      {{12}, 31, false, "12, 31"},
      {{12, 31}, 5, false, "12, 31"},
  };
  for (const EnterCase& c : cases) {
    TPhaseDays days;
    for (int d : c.before) EnterPhaseDay(days, d, false);
    ASSERT_EQ(days.Count, static_cast<int>(c.before.size()));
    EnterPhaseDay(days, c.day, c.quarter);
    EXPECT_EQ(PhaseDaysText(days), c.after)
        << "'" << ::testing::PrintToString(c.before) << "' + " << c.day << (c.quarter ? " (quarter)" : "");
  }
}

TEST(PhaseDays, ContainsOnlyTheListedDays) {
  TPhaseDays days;
  EXPECT_FALSE(days.Contains(0));  // an empty list holds no day, not even the zeros it stores
  EnterPhaseDay(days, 1, false);
  EnterPhaseDay(days, 30, false);
  EXPECT_TRUE(days.Contains(1));
  EXPECT_TRUE(days.Contains(30));
  EXPECT_FALSE(days.Contains(0));
  EXPECT_FALSE(days.Contains(2));
  EXPECT_FALSE(days.Contains(31));
}

struct MarkCase {
  int p;
  int q;
  TDayMark mark;
};

TEST(FishingMark, Thresholds) {
  const MarkCase cases[] = {
      {0, 1, dmMarked},          {3494, 3500, dmMarked},   {3495, 3500, dmUnmarked},
      {8413, 8500, dmUnmarked},  {8414, 8500, dmMarked},   {9999, 10000, dmMarked},
      {0, 0, dmUnmarked},        {1734, 1000, dmUnmarked}, {1735, 1000, dmMarked},
      {3494, 3000, dmMarked},    {3495, 3000, dmUnmarked}, {8413, 8000, dmUnmarked},
      {8414, 8000, dmMarked},    {9999, 9000, dmMarked},   {10000, 9900, dmUnchanged},
      {10000, 10000, dmUnchanged},
      {2000, 2000, dmMarked},  // equal values count as waning
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(FishingMark(c.p, c.q), c.mark) << "p " << c.p << " q " << c.q;
  }
}

struct MonthCase {
  int year;
  int month;
  const char* newmoon;
  const char* firstq;
  const char* fullmoon;
  const char* lastq;
};

TEST(ScanMonth, PrincipalPhaseTexts) {
  const MonthCase cases[] = {
      {2000, 1, "6", "13", "21", "28"},
      {2014, 1, "1, 30", "8", "16", "23"},  // two new moons, on the 1st and the 30th
      {2026, 12, "9", "16", "24", "1, 31"},
  };
  for (const MonthCase& c : cases) {
    const TMonthScan scan = ScanMonth(c.year, c.month);
    EXPECT_EQ(PhaseDaysText(scan.NewMoon), c.newmoon) << c.year << "-" << c.month;
    EXPECT_EQ(PhaseDaysText(scan.FirstQ), c.firstq) << c.year << "-" << c.month;
    EXPECT_EQ(PhaseDaysText(scan.FullMoon), c.fullmoon) << c.year << "-" << c.month;
    EXPECT_EQ(PhaseDaysText(scan.LastQ), c.lastq) << c.year << "-" << c.month;
  }
}

TEST(ScanMonth, MarksFollowTheDayAndTheNextDayWithinTheMonth) {
  for (const auto& [year, month] : {std::pair{2024, 2}, std::pair{2023, 2}, std::pair{2014, 1}}) {
    const TMonthScan scan = ScanMonth(year, month);
    ASSERT_EQ(scan.Length, datetime::DaysPerMonth(year, month));
    const auto value = [&](int d) {
      return PhaseValue(TPhaseDate{static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(month),
                                   static_cast<std::uint16_t>(year)});
    };
    for (int d = 1; d <= scan.Length; ++d) {
      const int q = d < scan.Length ? value(d + 1) : value(d);  // the last day with itself
      EXPECT_EQ(scan.Marks[static_cast<std::size_t>(d)], FishingMark(value(d), q))
          << year << "-" << month << "-" << d;
    }
  }
}

}  // namespace
}  // namespace selvane

namespace selvane {
namespace {

// The last day is compared with itself, so a waxing moon whose value is
// still below 5000 enters it as a first quarter; against the real next day
// (1 November, closer to 5000) it would not be entered.
TEST(ScanMonth, LastDayComparedWithItselfEntersAQuarter) {
  const auto value = [](int y, int m, int d) {
    return PhaseValue(TPhaseDate{static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(m),
                                 static_cast<std::uint16_t>(y)});
  };
  const int p = value(2003, 10, 31);
  const int next = value(2003, 11, 1);
  ASSERT_GT(p, 4000);
  ASSERT_LT(p, next);
  ASSERT_GT(std::abs(p - 5000), std::abs(next - 5000));
  const TMonthScan scan = ScanMonth(2003, 10);
  EXPECT_EQ(PhaseDaysText(scan.FirstQ), "3, 31");
  EXPECT_EQ(PhaseDaysText(scan.LastQ), "18");  // 13 days after the 18th: not entered
}

}  // namespace
}  // namespace selvane
