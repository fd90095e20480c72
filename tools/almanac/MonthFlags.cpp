/*
 * Answers questions about single days from a scan of the whole month. Both queries first load the
 * month of the given date, then look the day up in the parsed day lists or the mark array. One
 * month is held at a time, so alternating between months rescans on every call.
 */
#include "tools/almanac/MonthFlags.h"

#include <algorithm>

namespace almanac {

std::vector<int> ListedDays(const std::string& text) {
  std::vector<int> out;
  int value = 0;
  bool inNumber = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      out.push_back(value);
      value = 0;
      inNumber = false;
    }
  }
  // A number at the very end has no separator to close it: in "5, 30" the comma stores 5, and 30
  // is stored here.
  if (inNumber) out.push_back(value);
  return out;
}

void MonthFlags::Load(int year, int month) {
  // The initial month 0 matches no real date, so the first query always scans.
  if (year == year_ && month == month_) return;
  const selvane::TMonthScan scan = selvane::ScanMonth(year, month);
  listed_[static_cast<size_t>(PhaseKind::NewMoon)] = ListedDays(scan.NewMoon);
  listed_[static_cast<size_t>(PhaseKind::FirstQuarter)] = ListedDays(scan.FirstQ);
  listed_[static_cast<size_t>(PhaseKind::FullMoon)] = ListedDays(scan.FullMoon);
  listed_[static_cast<size_t>(PhaseKind::LastQuarter)] = ListedDays(scan.LastQ);
  marks_ = scan.Marks;
  year_ = year;
  month_ = month;
}

bool MonthFlags::Listed(const CivilDate& d, PhaseKind kind) {
  Load(d.year, d.month);
  const std::vector<int>& days = listed_[static_cast<size_t>(kind)];
  return std::find(days.begin(), days.end(), d.day) != days.end();
}

bool MonthFlags::Fishing(const CivilDate& d) {
  Load(d.year, d.month);
  // A day at value 10000 keeps the mark it had; the calendar clears the
  // marks when its month changes, so such a day stays unmarked.
  return marks_[static_cast<size_t>(d.day)] == selvane::dmMarked;
}

}  // namespace almanac
