// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the value labels: the time of day of a date-time in the user's
// long time format (without a time-zone part, since the times shown are in
// the zone chosen in the window), the moon-cycle percentage and the moon's
// distance.
#pragma once

#include <array>

#include <QLocale>
#include <QString>

namespace core {

// The locale's long time format with its time-zone part removed; a fixed
// "HH:mm:ss" where nothing usable is left.
QString LongTimeFormat(const QLocale& locale = QLocale());

// Milliseconds since the start of the day of the date-time's time of day
// (value minus its whole-day number, also before 1900), rounded; a value that
// rounds to the end of the day counts as the start of the day.
int TimeOfDayMsecs(double dateTime);

QString TimeText(double dateTime, const QLocale& locale = QLocale());

// Moonrise, moonset, moon's highest point, sunrise, sunset, sun's highest
// point, in this order.
using TTimeTexts = std::array<QString, 6>;
inline const QString kNoEventText = QStringLiteral("-");

// 0.873 -> "87%", halves to even, judged on the calendar's extended value.
QString CycleText(long double moonCycleValue);
// 384400.5 -> "384400 km", halves to even.
QString DistanceText(long double kilometres);

}  // namespace core
