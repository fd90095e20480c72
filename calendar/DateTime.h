// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values: days since 30 December 1899 at 0h as a double, proleptic
// Gregorian calendar, local time. The whole-day number is the floor of the
// value (also before 1900, where values are negative) and the time of day is
// the non-negative rest. No Qt.
#pragma once

#include <functional>

namespace calendar {

using TDateTime = double;

// The years the window and the almanac offer.
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 2999;

bool IsLeapYear(int year);
// Days of month 1..12 of year (0 for a month outside 1..12).
int DaysPerMonth(int year, int month);

// Whole-day number for year/month/day; false when the combination does not
// exist or the year is outside 1..9999.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// As TryEncodeDate, but throws std::invalid_argument on failure.
TDateTime EncodeDate(int year, int month, int day);

// Splits the whole-day number of t; false (and zeros) when t is not finite or
// its year falls outside 1..9999.
bool DecodeDate(TDateTime t, int& year, int& month, int& day);

// Hours, minutes, seconds and milliseconds of the time of day of t.
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec);

// Milliseconds of the time of day of t as the window's clock texts read it,
// rounded; a value that rounds up to midnight, and one that is not finite,
// read 0.
int ClockMsecs(TDateTime t);

// Largest integer not above t.
int WholeDay(TDateTime t);
// t - WholeDay(t), 0 <= result < 1.
double TimeOfDay(TDateTime t);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime t);

// 1 for 1 January; 0 if the date cannot be split.
int DayOfTheYear(TDateTime date);
// Week number, weeks from Monday, week 1 the first with 4 days in the year.
int WeekOfTheYear(TDateTime date);

// The one clock of the program: returns the local date-time now. An empty
// function restores the system clock.
void SetClock(std::function<TDateTime()> clock);
TDateTime Now();
// Time-of-day fraction of Now().
double TimeOfDayNow();
// Whole-day number of Now().
TDateTime Today();

// Local date-time of the system clock (what the default clock returns).
TDateTime SystemNow();

}  // namespace calendar
