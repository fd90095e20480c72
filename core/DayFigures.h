// SPDX-License-Identifier: GPL-3.0-or-later
// One day's figures as the window shows them: the six event times and their
// texts, the lit fraction and the distance with their texts, the moon's
// trend, the season, the zodiac sign, the moon-age value and picture slot,
// and the day's place in the month scan. Made from the day's astronomy.
#pragma once

#include <array>

#include <QLocale>
#include <QString>

#include "calendar/DayAstronomy.h"
#include "core/MonthScan.h"
#include "core/TimeText.h"

namespace core {

// Moonrise, moonset, moon's highest point, sunrise, sunset, sun's highest
// point (the order of TTimeTexts): local date-time values of the first
// events of the date.
using TEventTimes = std::array<double, 6>;

TEventTimes EventTimesOf(const calendar::TDayAstronomy& day);

// The texts of the six time labels: each the time of the date's first event
// of its kind, or "-" where the date has none.
TTimeTexts TimeTextsOf(const calendar::TDayAstronomy& day, const QLocale& locale = QLocale());
// The time of each kind's second event on the date, empty where there is none.
TTimeTexts SecondTimeTextsOf(const calendar::TDayAstronomy& day, const QLocale& locale = QLocale());

struct TDayFigures {
  TEventTimes Times{};
  TTimeTexts Texts;
  TTimeTexts SecondTexts;  // empty but where a kind happens twice on the date
  long double MoonCycleValue = 0;
  QString CycleText;  // "87%"
  long double MoonDistance = 0;
  QString DistanceText;  // "384400 km"
  int MoonTrend = 0;
  int Season = 0;
  int ZodiacSign = 0;
  int PhaseValue = 0;  // moon-age scale of the day, 0..10000
  int PhaseSlot = 0;   // phase-picture slot from the day and the next day
  bool NewMoon = false;
  bool FirstQuarter = false;
  bool FullMoon = false;
  bool LastQuarter = false;
  bool Fishing = false;
};

// The figures of day (year, month, day) from its astronomy and the month
// scan of its month.
TDayFigures DayFiguresOf(const calendar::TDayAstronomy& astronomy, int year, int month, int day,
                         const TMonthScan& scan, const QLocale& locale = QLocale());

}  // namespace core
