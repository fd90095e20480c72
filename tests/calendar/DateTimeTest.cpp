// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CalendarFixture.h"

using namespace calendar;

namespace {

// Tests the conversion between calendar dates and a count of days in which 0 is 30 December 1899,
// the fraction is the time of day and earlier days are negative. A table of known values checks
// encoding, decoding and weekdays, and a sweep over five centuries checks that each step follows
// from the last. The other tests cover rounding before 1900, refused dates, leap years and the
// clock that can be replaced.
struct KnownDate {
  int y, m, d;
  double value;
  int weekday;  // 1 = Sunday
};

// Holds both ends of the range, the days around zero and leap day cases: 1 March 1900 is 61, as 1
// January is 2 and 59 days follow without a 29 February.
const KnownDate kKnownDates[] = {
    {1899, 12, 30, 0, 7},   {1899, 12, 29, -1, 6},      {1899, 12, 31, 1, 1},
    {1900, 1, 1, 2, 2},     {1900, 3, 1, 61, 5},        {2000, 1, 1, 36526, 7},
    {2009, 5, 1, 39934, 6}, {1600, 1, 1, -109571, 7},   {1752, 9, 14, -53797, 5},
    {1, 1, 1, -693593, 2},  {9999, 12, 31, 2958465, 6}, {2000, 2, 29, 36585, 3},
};

TEST(DateTime, EncodesDecodesAndNamesWeekdaysOfKnownDates) {
  for (const auto& k : kKnownDates) {
    SCOPED_TRACE(testing::Message() << k.y << "-" << k.m << "-" << k.d);
    // Starts at a value no entry has, because 0 is itself a valid date.
    double t = 12345;
    ASSERT_TRUE(TryEncodeDate(k.y, k.m, k.d, t));
    EXPECT_EQ(t, k.value);
    int y = 0, m = 0, d = 0;
    // A time of day must not change the day, also for negative values.
    ASSERT_TRUE(DecodeDate(k.value + 0.25, y, m, d));
    EXPECT_EQ(y, k.y);
    EXPECT_EQ(m, k.m);
    EXPECT_EQ(d, k.d);
    EXPECT_EQ(DayOfWeek(k.value + 0.25), k.weekday);
    EXPECT_EQ(DayOfWeek(k.value + 0.99), k.weekday);
  }
}

TEST(DateTime, RoundTripsEveryDayFrom1600To2100) {
  const double first = EncodeDate(1600, 1, 1);
  const double last = EncodeDate(2100, 12, 31);
  int prevWeekday = DayOfWeek(first - 1);
  for (double t = first; t <= last; t += 1) {
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(DecodeDate(t + 0.75, y, m, d));
    ASSERT_EQ(EncodeDate(y, m, d), t);
    const int w = DayOfWeek(t + 0.75);
    // Weekdays run from 1 to 7 and wrap: 7 % 7 + 1 is 1.
    ASSERT_EQ(w, prevWeekday % 7 + 1);
    prevWeekday = w;
  }
}

TEST(DateTime, WholeDayIsTheFloorAlsoBefore1900) {
  // 06:00 on a day of 1750: a truncating cast would give the next day and 18:00.
  const double t = EncodeDate(1750, 6, 15) + 0.25;
  ASSERT_LT(t, 0);
  EXPECT_EQ(WholeDay(t), EncodeDate(1750, 6, 15));
  EXPECT_DOUBLE_EQ(TimeOfDay(t), 0.25);
  int h = 0, mi = 0, s = 0, ms = 0;
  DecodeTime(t, h, mi, s, ms);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(mi, 0);
  // Noon of 29 December 1899 belongs to day -1; cutting off the fraction would give 0.
  EXPECT_EQ(WholeDay(-0.5), -1);
  EXPECT_EQ(WholeDay(0.5), 0);
}

TEST(DateTime, RefusesCombinationsThatAreNoDate) {
  struct Case {
    int y, m, d;
  } cases[] = {
      {2009, 2, 29}, {1900, 2, 29}, {2009, 4, 31}, {2009, 13, 1}, {2009, 0, 1},
      {2009, 1, 0},  {0, 1, 1},     {10000, 1, 1}, {2009, 1, 32},
  };
  for (const auto& c : cases) {
    double t = 42;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, t)) << c.y << "-" << c.m << "-" << c.d;
    // A refused date must leave the caller's value untouched.
    EXPECT_EQ(t, 42);
  }
  EXPECT_THROW(EncodeDate(2009, 2, 29), std::invalid_argument);
  int y = 0, m = 0, d = 0;
  // One day beyond each end of the range.
  EXPECT_FALSE(DecodeDate(-693594, y, m, d));
  EXPECT_FALSE(DecodeDate(2958466, y, m, d));
  EXPECT_FALSE(DecodeDate(std::nan(""), y, m, d));
}

TEST(DateTime, LeapYears) {
  EXPECT_TRUE(IsLeapYear(1600));
  EXPECT_FALSE(IsLeapYear(1700));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2008));
  EXPECT_FALSE(IsLeapYear(2009));
  EXPECT_FALSE(IsLeapYear(2100));
}

TEST(DateTime, NowAndTimeOfDayComeFromTheReplaceableClock) {
  {
    // The guard puts the system clock back when this block ends, which the checks after it rely
    // on.
    ClockGuard clock(EncodeDate(1750, 6, 15) + 0.25);
    EXPECT_EQ(Now(), EncodeDate(1750, 6, 15) + 0.25);
    EXPECT_DOUBLE_EQ(TimeOfDayNow(), 0.25);
    EXPECT_EQ(Today(), EncodeDate(1750, 6, 15));
  }
  // Back on the system clock: some day of this century.
  EXPECT_GT(Now(), EncodeDate(2000, 1, 1));
  // The two readings are taken one after the other, so they may differ by up to a second.
  EXPECT_NEAR(Now(), SystemNow(), 1.0 / 86400);
}

}  // namespace
