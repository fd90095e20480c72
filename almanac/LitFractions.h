// SPDX-License-Identifier: GPL-3.0-or-later
// The moon's lit fraction at the hourly instants of the calendar's trend
// (whole day + h / 24 for h = 0..23), each computed once per thread: the
// trend of a day reads the hours of the day before, the day and the day
// after, so consecutive days share two thirds of them. Any other instant is
// computed afresh. A value read back is the one the library gave for that
// exact instant, so that nothing shown differs from the window.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace almanac {

class LitFractions {
 public:
  long double At(double instant);

  // Evaluations of the library since construction, for the benchmark.
  std::uint64_t Computed() const { return computed_; }

 private:
  // Days kept: the three of a day's trend and the next, so that a block's
  // days in order, and the next block on the same thread, find theirs.
  static constexpr int kDays = 4;
  struct Day {
    double day = -1e300;  // the whole-day number held, none at first
    std::array<long double, 24> value{};
    std::bitset<24> known;
  };

  long double Compute(double instant);

  std::array<Day, kDays> days_;
  std::uint64_t computed_ = 0;
};

}  // namespace almanac
