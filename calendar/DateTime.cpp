// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace calendar {
namespace {

// Day 0 of the date-time scale (30 December 1899) counted from 1 January 1970.
constexpr long kUnixEpochOffset = 25569;

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
long DaysFromCivil(long y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end.
  y -= m <= 2;
  // The shift by 399 makes the division round down for negative years too, which keeps yoe within
  // 0..399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // (153 * n + 2) / 5 is the number of days before the n-th month after March: for April, n = 1,
  // 155 / 5 = 31.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the days in 400 years; 719468 is the days from 1 March of year 0 to 1 January 1970.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, on the same March-based years and 400-year eras.
void CivilFromDays(long z, long& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives 145999 /
  // 365 = 399, not 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// Holds the one clock that SetClock replaces and Now reads; it starts empty, which means the
// system clock.
std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> clock;
  return clock;
}

// Whole-day numbers of 1 January 0001 and 31 December 9999.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysPerMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // DaysPerMonth gives 0 for a bad month, so the day test rejects that as well. On failure result
  // is left untouched.
  if (year < 1 || year > 9999 || day < 1 || day > DaysPerMonth(year, month)) return false;
  result = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixEpochOffset);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime t = 0;
  if (!TryEncodeDate(year, month, day, t)) throw std::invalid_argument("invalid date");
  return t;
}

bool DecodeDate(TDateTime t, int& year, int& month, int& day) {
  year = month = day = 0;
  if (!std::isfinite(t)) return false;
  const double whole = std::floor(t);
  // The range is checked before the cast to long, which is undefined for values that don't fit.
  if (whole < kFirstDay || whole > kLastDay) return false;
  long y = 0;
  CivilFromDays(static_cast<long>(whole) - kUnixEpochOffset, y, month, day);
  year = static_cast<int>(y);
  return true;
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec) {
  long ms = std::lround(TimeOfDay(t) * 86400000.0);
  // A time within half a millisecond of midnight rounds up to a full day; it is held at
  // 23:59:59.999, whereas ClockMsecs turns it into 0.
  if (ms >= 86400000L) ms = 86400000L - 1;
  hour = static_cast<int>(ms / 3600000L);
  minute = static_cast<int>(ms / 60000L % 60);
  second = static_cast<int>(ms / 1000L % 60);
  msec = static_cast<int>(ms % 1000L);
}

int ClockMsecs(TDateTime t) {
  constexpr long long kMsecsPerDay = 86400000LL;
  if (!std::isfinite(t)) return 0;
  const double fraction = t - std::floor(t);
  long long msecs = std::llround(fraction * static_cast<double>(kMsecsPerDay));
  if (msecs >= kMsecsPerDay || msecs < 0) msecs = 0;
  return static_cast<int>(msecs);
}

int WholeDay(TDateTime t) { return static_cast<int>(std::floor(t)); }

double TimeOfDay(TDateTime t) { return t - std::floor(t); }

int DayOfWeek(TDateTime t) {
  const long n = static_cast<long>(std::floor(t));
  // Day 0 was a Saturday: (0 + 6) % 7 + 1 = 7. The second + 7 and % 7 keep days before it in
  // range: -1 gives 6, Friday.
  return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

void SetClock(std::function<TDateTime()> clock) { Clock() = std::move(clock); }

TDateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff is the zone's offset in seconds at this very instant, summer time included.
  const double localMs = static_cast<double>(ms) + static_cast<double>(local.tm_gmtoff) * 1000.0;
  return kUnixEpochOffset + localMs / 86400000.0;
}

TDateTime Now() {
  const auto& clock = Clock();
  return clock ? clock() : SystemNow();
}

double TimeOfDayNow() { return TimeOfDay(Now()); }

TDateTime Today() { return std::floor(Now()); }

int DayOfTheYear(TDateTime date) {
  int y = 0, m = 0, d = 0;
  TDateTime jan1 = 0;
  if (!DecodeDate(date, y, m, d) || !TryEncodeDate(y, 1, 1, jan1)) return 0;
  return WholeDay(date - jan1 + 1);
}

int WeekOfTheYear(TDateTime date) {
  constexpr int kWeekStart = 2;  // Monday
  constexpr int kDaysInFirstWeek = 4;
  const int w = DayOfWeek(date);
  // The Thursday of the Monday-based week decides which year the week belongs to. Friday 1 January
  // 2021 (w = 6) moves by -4 + 3 to 31 December 2020, 365 days after that year's 1 January, hence
  // week 365 / 7 + 1 = 53.
  const TDateTime thursday = date - (w - kWeekStart + 7) % 7 + (7 - kDaysInFirstWeek);
  int y = 0, m = 0, d = 0;
  TDateTime jan1 = 0;
  if (!DecodeDate(thursday, y, m, d) || !TryEncodeDate(y, 1, 1, jan1)) return 0;
  return WholeDay(thursday - jan1) / 7 + 1;
}

}  // namespace calendar
