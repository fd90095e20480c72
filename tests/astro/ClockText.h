// SPDX-License-Identifier: GPL-3.0-or-later
// Day number and clock time of a date-time value, the time of day truncated
// to the second as the program shows it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/Astro.h"

inline std::string ClockText(astro::TDateTime t) {
  const double day = std::floor(t);
  const long seconds = static_cast<long>((t - day) * 86400);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// Days from 30 December 1899 to a date of the proleptic Gregorian calendar.
inline long SerialDay(long y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}
