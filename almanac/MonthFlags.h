// SPDX-License-Identifier: GPL-3.0-or-later
// The window's month scan for single days: whether the window lists a day as
// a new moon, first quarter, full moon or last quarter, and whether it marks
// it as a best fishing day. The scan of the last month asked for is kept,
// since the days of a block come in date order.
#pragma once

#include <memory>
#include <utility>

#include "core/MonthScan.h"
#include "almanac/Dates.h"
#include "almanac/Phases.h"
#include "almanac/SharedMemo.h"

namespace almanac {

class MonthFlags {
 public:
  // The scans the threads of a run share, by year * 12 + month.
  using Shared = SharedMemo<core::TMonthScan>;
  explicit MonthFlags(std::shared_ptr<Shared> shared = nullptr) : shared_(std::move(shared)) {}

  const core::TMonthScan& Of(int year, int month);
  bool Listed(const CivilDate& d, PhaseKind kind);
  bool Fishing(const CivilDate& d);

 private:
  std::shared_ptr<Shared> shared_;
  int year_ = 0;
  int month_ = 0;
  core::TMonthScan scan_;
};

}  // namespace almanac
