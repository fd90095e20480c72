// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Texts.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "almanac/Zone.h"

namespace almanac {
namespace {

// Turns date-time values, counted in days, into ISO dates and clock texts. SplitValue and
// SplitMinutes first cut a value into a whole day and a rounded remainder, so that a time rounded
// up to midnight also moves the date; DateOfDay and the Append helpers then write the digits.
// Apart from LocalMinuteText, the local functions expect a value already shifted to local time and
// use the offset only for the suffix.
constexpr long long kMsPerDay = 86400000LL;

// Whole day and milliseconds of a date-time value, the milliseconds rounded
// as the window's texts round them and carried into the next day.
void SplitValue(double value, long long& day, long long& ms) {
  // Floor, not truncation, keeps the remainder positive before day 0: -0.25 is day -1 at 18:00.
  const double whole = std::floor(value);
  day = static_cast<long long>(whole);
  ms = std::llround((value - whole) * static_cast<double>(kMsPerDay));
  // A value a hair below midnight can round to 86400000 ms; without the carry its clock would read
  // 24:00:00 on the old date.
  if (ms >= kMsPerDay) {
    ++day;
    ms -= kMsPerDay;
  }
}

// Whole day and minutes of a date-time value rounded to the minute.
void SplitMinutes(double value, long long& day, int& minutes) {
  const long long total = std::llround(value * 1440.0);
  // Division rounded down for negatives too: a total of -1 gives day -1 and minute 1439, which is
  // 23:59.
  day = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
  minutes = static_cast<int>(total - day * 1440);
}

std::string DateOfDay(long long day) { return IsoDate(FromDayNumber(static_cast<int>(day))); }

// Appends v >= 0 with at least `width` digits, zeros first, as "%0*lld"
// does: the rows' texts are made by the million.
void AppendPadded(std::string& out, long long v, int width) {
  // Digits are collected lowest first and appended in reverse. 24 places hold any long long, and
  // `width` must not exceed them.
  char b[24];
  int n = 0;
  do {
    b[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n < width) b[n++] = '0';
  while (n > 0) out += b[--n];
}

// "hh:mm:ss" of the seconds of a day.
void AppendClock(std::string& out, long long s) {
  AppendPadded(out, s / 3600, 2);
  out += ':';
  AppendPadded(out, s / 60 % 60, 2);
  out += ':';
  AppendPadded(out, s % 60, 2);
}

}  // namespace

std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string HhMm(int minutes) {
  // Negative values go through printf, since AppendPadded takes its digits from remainders that
  // must not be negative.
  if (minutes < 0) return Format("%02d:%02d", minutes / 60, minutes % 60);
  std::string out;
  AppendPadded(out, minutes / 60, 2);
  out += ':';
  AppendPadded(out, minutes % 60, 2);
  return out;
}

std::string IsoDate(const CivilDate& d) {
  if (d.year < 0 || d.month < 0 || d.day < 0)
    return Format("%04d-%02d-%02d", d.year, d.month, d.day);
  std::string out;
  out.reserve(10);
  AppendPadded(out, d.year, 4);
  out += '-';
  AppendPadded(out, d.month, 2);
  out += '-';
  AppendPadded(out, d.day, 2);
  return out;
}

std::string LocalSecondText(double localValue, int offsetMinutes) {
  long long day = 0, ms = 0;
  SplitValue(localValue, day, ms);
  std::string out = DateOfDay(day);
  out += 'T';
  // Milliseconds are cut, not rounded again: 05:47:59.9 stays 05:47:59, while 05:47:59.9996 has
  // already become 05:48:00 in SplitValue.
  AppendClock(out, ms / 1000);
  out += OffsetText(offsetMinutes);
  return out;
}

std::string ClockSecondText(double localValue) {
  long long day = 0, ms = 0;
  SplitValue(localValue, day, ms);
  std::string out;
  AppendClock(out, ms / 1000);
  return out;
}

const char* TimeStatusText(TimeStatus status) {
  switch (status) {
    case TimeStatus::AlwaysAbove: return "above";
    case TimeStatus::AlwaysBelow: return "below";
    case TimeStatus::Event:
    case TimeStatus::None: break;
  }
  return "-";
}

const char* TimeStatusKey(TimeStatus status) {
  switch (status) {
    case TimeStatus::Event: return "event";
    case TimeStatus::None: return "none";
    case TimeStatus::AlwaysAbove: return "always_above";
    case TimeStatus::AlwaysBelow: return "always_below";
  }
  return "none";
}

std::string UtcMinuteText(double utc) {
  long long day = 0;
  int minutes = 0;
  SplitMinutes(utc, day, minutes);
  return DateOfDay(day) + "T" + HhMm(minutes) + "Z";
}

std::string LocalMinuteText(double utc, int offsetMinutes) {
  // Shifting before the split gives the local date: 23:30 UT at offset 60 prints as 00:30 of the
  // next day.
  return LocalValueMinuteText(utc + offsetMinutes / 1440.0, offsetMinutes);
}

std::string LocalValueMinuteText(double localValue, int offsetMinutes) {
  long long day = 0;
  int minutes = 0;
  SplitMinutes(localValue, day, minutes);
  return DateOfDay(day) + "T" + HhMm(minutes) + OffsetText(offsetMinutes);
}

}  // namespace almanac
