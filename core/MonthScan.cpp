// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MonthScan.h"

#include <cstdlib>
#include <string>

#include "calendar/DateTime.h"
#include "core/MoonAge.h"

namespace selvane {

// Sorts a month's days into phase lists and fishing marks by the moon-age value, which runs from 0
// at new moon to 10000 at full moon. ScanMonth walks the days in ascending order and compares each
// value with the next day's to tell rising from falling. EnterPhaseDay relies on that order to
// drop repeats.
TDayMark FishingMark(int p, int q) {
  if (p >= 10000) return dmUnchanged;
  if (p >= 8414) return dmMarked;
  if (p >= 3495) return dmUnmarked;
  if (p < q) return dmMarked;  // waxing, 0..3494
  return p >= 1735 ? dmMarked : dmUnmarked;
}

bool TPhaseDays::Contains(int day) const {
  for (int i = 0; i < Count; ++i)
    if (Days[static_cast<std::size_t>(i)] == day) return true;
  return false;
}

void EnterPhaseDay(TPhaseDays& days, int day, bool quarter) {
  if (days.Count >= 2) return;
  if (days.Count == 1) {
    const int listed = days.Days[0];
    if (day == listed + 1) return;
    // A true repeat comes about 29.5 days later. The month's last day passes both direction tests,
    // and this gap keeps it out of the opposite quarter's list: first quarter on 16, last quarter
    // on 31, gap 15, refused.
    if (quarter && day - listed <= 20) return;
  }
  days.Days[static_cast<std::size_t>(days.Count++)] = day;
}

std::string PhaseDaysText(const TPhaseDays& days) {
  std::string text;
  for (int i = 0; i < days.Count; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(days.Days[static_cast<std::size_t>(i)]);
  }
  return text;
}

TMonthScan ScanMonth(int year, int month) {
  TMonthScan scan;
  scan.Length = datetime::DaysPerMonth(year, month);
  scan.Marks.fill(dmUnchanged);
  const auto value = [&](int d) {
    return PhaseValue(TPhaseDate{static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(month),
                                 static_cast<std::uint16_t>(year)});
  };
  int p = value(1);
  for (int d = 1; d <= scan.Length; ++d) {
    const int q = d < scan.Length ? value(d + 1) : p;
    scan.Marks[static_cast<std::size_t>(d)] = FishingMark(p, q);
    // Picks the day nearer 5000: with 4023, 4700, 5377 rising, 4023 fails (977 > 300) and 4700
    // passes; 5377 passes too, but EnterPhaseDay drops it as the following day.
    const bool quarterCandidate = p > 4000 && p < 6000 && std::abs(p - 5000) <= std::abs(q - 5000);
    if (p < 500 && p <= q) EnterPhaseDay(scan.NewMoon, d, false);
    if (quarterCandidate && p <= q) EnterPhaseDay(scan.FirstQ, d, true);
    if (p > 9500 && p >= q) EnterPhaseDay(scan.FullMoon, d, false);
    if (quarterCandidate && p >= q) EnterPhaseDay(scan.LastQ, d, true);
    p = q;
  }
  return scan;
}

}  // namespace selvane
