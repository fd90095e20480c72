// SPDX-License-Identifier: GPL-3.0-or-later
// The dates of the almanac: a civil date, its day number on the date-time
// scale, the range of days asked for, and whose figures fill it.
#pragma once

namespace almanac {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date-time scale's day numbers (0 is 30 December 1899), through the
// calendar's date arithmetic.
int DayNumber(const CivilDate& d);
CivilDate FromDayNumber(int n);

// First date and number of days of the range asked for.
struct DayRange {
  CivilDate first;
  int count = 1;
};

// Whose figures: the window's own (its calendar's algorithms, to the last
// digit) or the sky-accurate mode of the astronomy library.
enum class Precision { Window, Sky };

// "window" or "sky", as --precision takes it.
inline const char* PrecisionKey(Precision p) { return p == Precision::Sky ? "sky" : "window"; }

}  // namespace almanac
