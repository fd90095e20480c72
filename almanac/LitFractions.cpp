// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/LitFractions.h"

#include <cmath>

#include "astro/Astro.h"

namespace almanac {

long double LitFractions::Compute(double instant) {
  ++computed_;
  return astro::LunarIlluminatedFraction(instant);
}

long double LitFractions::At(double instant) {
  const double day = std::floor(instant);
  // NaN and the infinities belong to no day, and converting them to an integer further down would
  // be undefined.
  if (!std::isfinite(day)) return Compute(instant);
  const int hour = static_cast<int>(std::lround((instant - day) * 24));
  // Only an instant formed exactly as the calendar forms its hours.
  if (hour < 0 || hour > 23 || day + hour / 24.0 != instant) return Compute(instant);
  const long long whole = static_cast<long long>(day);
  // The second remainder keeps days before zero in range: -1 % 4 is -1, plus 4 gives 3, so slot 3.
  Day& d = days_[static_cast<size_t>(((whole % kDays) + kDays) % kDays)];
  // Days four apart share a slot, so the known bits must go with the old day or its values would
  // be returned for the new one.
  if (d.day != day) {
    d.day = day;
    d.known.reset();
  }
  const size_t h = static_cast<size_t>(hour);
  if (!d.known[h]) {
    d.value[h] = Compute(instant);
    d.known[h] = true;
  }
  return d.value[h];
}

}  // namespace almanac
