// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimeText.h"

#include <gtest/gtest.h>

#include <QTime>

#include "calendar/DateTime.h"

namespace core {
namespace {

TEST(LongTimeFormat, DropsTheZonePart) {
  EXPECT_EQ(LongTimeFormat(QLocale::c()), QStringLiteral("HH:mm:ss"));
  EXPECT_EQ(LongTimeFormat(QLocale(QLocale::French, QLocale::France)), QStringLiteral("HH:mm:ss"));
  const QString us = LongTimeFormat(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_FALSE(us.contains(QLatin1Char('t'))) << us.toStdString();
  EXPECT_TRUE(us.contains(QLatin1String("ss"))) << us.toStdString();
}

TEST(TimeText, TimeOfDayByTheContinuousDayCount) {
  const QLocale c = QLocale::c();
  const double day2024 = calendar::EncodeDate(2024, 3, 1);
  const double day1750 = calendar::EncodeDate(1750, 6, 1);
  ASSERT_LT(day1750, 0);
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {day2024 + 0.25, "06:00:00"},
      {day1750 + 0.25, "06:00:00"},  // before 1900 as after
      {day2024 + 0.5 + 1.0 / 86400, "12:00:01"},
      {day2024 + (86399.9994 / 86400), "23:59:59"},
      {day2024 + (86399.9996 / 86400), "00:00:00"},  // rounds to the end of the day
      {day1750 + (86399.9996 / 86400), "00:00:00"},
      {day2024, "00:00:00"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(TimeText(k.value, c), QString::fromLatin1(k.text)) << k.value;
  }
  EXPECT_LT(TimeOfDayMsecs(day2024 + (86399.9996 / 86400)), 86400000);
}

// The texts are Qt's own formatting of the locale's long time format, for
// the locales whose format is plain hours, minutes and seconds and for
// those whose is not (12 hours, other digits), whatever locale came before.
TEST(TimeText, AsTheLocaleFormatsIt) {
  const QLocale locales[] = {QLocale::c(),
                             QLocale(QLocale::French, QLocale::France),
                             QLocale(QLocale::English, QLocale::UnitedKingdom),
                             QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::Arabic, QLocale::Egypt),
                             QLocale(QLocale::Finnish, QLocale::Finland),
                             QLocale::c()};
  const double day = calendar::EncodeDate(2024, 3, 1);
  for (const QLocale& locale : locales) {
    for (int msecs : {0, 999, 1000, 3599000, 43200000, 46427000, 86399000, 86399499}) {
      const double value = day + msecs / 86400000.0;
      const QTime time = QTime::fromMSecsSinceStartOfDay(TimeOfDayMsecs(value));
      EXPECT_EQ(TimeText(value, locale), locale.toString(time, LongTimeFormat(locale)))
          << locale.name().toStdString() << " " << msecs;
    }
  }
}

TEST(ValueTexts, HalvesToEven) {
  EXPECT_EQ(CycleText(0.873), QStringLiteral("87%"));
  EXPECT_EQ(CycleText(0.125), QStringLiteral("12%"));
  EXPECT_EQ(CycleText(0.135), QStringLiteral("14%"));
  EXPECT_EQ(DistanceText(384400.5), QStringLiteral("384400 km"));
  EXPECT_EQ(DistanceText(384401.5), QStringLiteral("384402 km"));
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// The calendar's values are extended reals: the halves are judged on them,
// not on a double that a value just below a half rounds up to.
TEST(ValueTexts, HalvesJudgedOnTheExtendedValue) {
  EXPECT_EQ(DistanceText(384401.4999999999999L), QStringLiteral("384401 km"));
  EXPECT_EQ(DistanceText(384400.5000000000001L), QStringLiteral("384401 km"));
  EXPECT_EQ(CycleText(0.13499999999999999999L), QStringLiteral("13%"));
  EXPECT_EQ(CycleText(0.5L), QStringLiteral("50%"));
}

}  // namespace
}  // namespace core
