// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/MonthFlags.h"

namespace almanac {

const core::TMonthScan& MonthFlags::Of(int year, int month) {
  if (year != year_ || month != month_) {
    const auto scan = [year, month] { return core::ScanMonth(year, month); };
    scan_ = shared_ ? shared_->Get(year * 12 + month, scan) : scan();
    year_ = year;
    month_ = month;
  }
  return scan_;
}

bool MonthFlags::Listed(const CivilDate& d, PhaseKind kind) {
  const core::TMonthScan& scan = Of(d.year, d.month);
  switch (kind) {
    case PhaseKind::NewMoon: return scan.NewMoon.Contains(d.day);
    case PhaseKind::FirstQuarter: return scan.FirstQ.Contains(d.day);
    case PhaseKind::FullMoon: return scan.FullMoon.Contains(d.day);
    case PhaseKind::LastQuarter: return scan.LastQ.Contains(d.day);
  }
  return false;
}

bool MonthFlags::Fishing(const CivilDate& d) {
  // A day at value 10000 keeps the mark it had; the calendar clears the
  // marks when its month changes, so such a day stays unmarked.
  return Of(d.year, d.month).Marks[static_cast<size_t>(d.day)] == core::dmMarked;
}

}  // namespace almanac
