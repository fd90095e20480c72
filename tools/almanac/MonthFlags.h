// The window's month scan as flags of single days: whether the window lists
// a day as a new moon, first quarter, full moon or last quarter, and whether
// it marks it as a best fishing day. The scan of the last month asked for is
// kept, since the days of a block come in date order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/MonthScan.h"
#include "tools/almanac/Args.h"
#include "tools/almanac/Phases.h"

namespace almanac {

class MonthFlags {
 public:
  bool Listed(const CivilDate& d, PhaseKind kind);
  bool Fishing(const CivilDate& d);

 private:
  void Load(int year, int month);

  int year_ = 0;
  int month_ = 0;
  std::array<std::vector<int>, 4> listed_;  // by PhaseKind
  std::array<selvane::TDayMark, 32> marks_{};
};

// The day numbers of one of the scan's texts ("5, 30" -> {5, 30}).
std::vector<int> ListedDays(const std::string& text);

}  // namespace almanac
