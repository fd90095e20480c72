// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Dates.h"

#include "calendar/DateTime.h"

namespace almanac {

// Turns civil dates into whole day numbers and back, so stepping days is integer addition.
int DayNumber(const CivilDate& d) {
  return static_cast<int>(calendar::EncodeDate(d.year, d.month, d.day));
}

CivilDate FromDayNumber(int n) {
  CivilDate d;
  // Writes all three fields through references; n = 2 gives 1 January 1900.
  calendar::DecodeDate(n, d.year, d.month, d.day);
  return d;
}

}  // namespace almanac
