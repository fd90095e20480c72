// SPDX-License-Identifier: GPL-3.0-or-later
// The month scan: the days of new moon, first quarter, full moon and last
// quarter of a month, and the best fishing days, all from the moon-age scale
// (PhaseValue) of each day compared with the next day of the same month.
#pragma once

#include <array>
#include <string>

namespace selvane {

enum TDayMark : signed char {
  dmUnchanged = -1,  // PhaseValue 10000: the day keeps the mark it has
  dmUnmarked = 0,
  dmMarked = 1,
};

// Fishing mark of a day with value p whose next day has value q.
TDayMark FishingMark(int p, int q);

// The days of one principal phase in a month: at most two.
struct TPhaseDays {
  int Count = 0;
  std::array<int, 2> Days{};

  bool Contains(int day) const;
  bool operator==(const TPhaseDays&) const = default;
};

// Enters day d into one of the four phase lists: at most two days, never the
// day after the listed one, and for the quarters a second day only when it
// lies more than 20 days after the first.
void EnterPhaseDay(TPhaseDays& days, int day, bool quarter);

// The window's text of a phase list: "9", "1, 31", or "" for none.
std::string PhaseDaysText(const TPhaseDays& days);

struct TMonthScan {
  int Length = 0;
  TPhaseDays NewMoon;
  TPhaseDays FirstQ;
  TPhaseDays FullMoon;
  TPhaseDays LastQ;
  std::array<TDayMark, 32> Marks{};  // index 1..Length
};

// The scan over the days 1..datetime::DaysPerMonth(year, month); the last day is
// compared with itself.
TMonthScan ScanMonth(int year, int month);

}  // namespace selvane
