// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MoonAge.h"

#include <cmath>

namespace core {

// Derives the moon's phase from the calendar date alone: days are counted, divided by a mean lunar
// month, and the fraction of the cycle is folded to a scale from 0 at new moon to 10000 at full
// moon. PhaseScaleOf turns the values of a day and the next into a picture slot. SlotPicture maps
// a slot to its image number, and StepSlot moves a shown slot one place towards a target.
std::int32_t JulianDayNumber(int year, int month, int day) {
  std::int32_t y = year;
  std::int32_t m = month;
  // January and February count as the last months of the year before, so a leap day ends the
  // counted year. 1 January 2000 gives 693960 + 36159 + 306 + 1 + 1721119 = 2451545.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  m -= 3;
  const std::int32_t c = y / 100;
  const std::int32_t a = y % 100;
  return (146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + day + 1721119;
}

double RoundTo40Bits(double x) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(x), &exponent);  // [0.5, 1)
  const double scaled = std::ldexp(mantissa, 40);               // exact
  double whole = std::floor(scaled);
  // Halves round away from zero, as the sign is put back afterwards; a carry to 2^40 still scales
  // back correctly.
  if (scaled - whole >= 0.5) whole += 1.0;
  const double magnitude = std::ldexp(whole, exponent - 40);
  return x < 0 ? -magnitude : magnitude;
}

namespace {
// Reciprocal of the mean synodic month, 29.53058 days.
constexpr double kPerSynodicMonth = 0.033863202145030676676;
// Day offset of the epoch of the count.
constexpr double kEpochOffset = 4.867;
}  // namespace

double MoonAgeValue(const TPhaseDate& date) {
  const std::int32_t j = JulianDayNumber(date.Year, date.Month, date.Day);
  const double x = RoundTo40Bits((static_cast<double>(j) + kEpochOffset) * kPerSynodicMonth);
  const double f = x - std::trunc(x);
  const double twoFMinusOne = RoundTo40Bits(2.0 * f - 1.0);
  // A fraction of 0 gives 1, 0.25 gives 0.5 and 0.5 gives 0. Both quarters share 0.5, so callers
  // need the next day's value to tell them apart.
  return RoundTo40Bits(std::fabs(twoFMinusOne));
}

int PhaseValue(const TPhaseDate& date) {
  // The product needs up to 54 bits; long double holds it exactly, so the
  // halves-to-even rounding sees the true half.
  const long double scaled = static_cast<long double>(MoonAgeValue(date)) * 10000.0L;
  const long double whole = std::floor(scaled);
  const long double rest = scaled - whole;
  long double result = whole;
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) result += 1.0L;
  return static_cast<int>(result);
}

const std::array<int, SlotCount + 1> PhaseImages = {
    0,                                        // unused
    24,                                       // 1: new moon
    25, 1,  2,  3,  4,  5,  6,  7, 8, 9, 10,  // 2..12: waxing
    11, 12, 12,                               // 13..15
    13, 13,                                   // 16, 17: full moon
    14, 14, 15, 16, 17, 18, 19,               // 18..24: waning
    27, 20, 21, 22, 23, 26, 28,               // 25..31
};

// Equal values take the falling branch. Slots 13, 18 and 20 are never returned; StepSlot can still
// pass through them.
int TargetSlot(int p0, int p1) {
  if (p0 < 350) return 1;
  if (p0 < p1) {
    if (p0 < 500) return 2;
    if (p0 < 792) return 3;
    if (p0 < 7920) return 3 + p0 / 792;  // 792-wide steps: slots 4..12
    if (p0 < 8580) return 14;
    if (p0 < 9295) return 15;
    return 16;
  }
  if (p0 < 792) return 31;
  if (p0 < 8712) return 31 - p0 / 792;  // slots 30..21
  if (p0 < 9295) return 19;
  return 17;
}

TPhaseScale PhaseScaleOf(int year, int month, int day) {
  const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
  TPhaseScale scale;
  scale.Value = PhaseValue({u16(day), u16(month), u16(year)});
  // The day after the month's last needs no special case: JulianDayNumber simply adds the day, so
  // 32 January counts as 1 February.
  scale.Slot = TargetSlot(scale.Value, PhaseValue({u16(day + 1), u16(month), u16(year)}));
  return scale;
}

int SlotPicture(int slot) {
  if (slot < 1 || slot > SlotCount) return PhaseImages[1];
  return PhaseImages[static_cast<std::size_t>(slot)];
}

// Goes through the slots in between, not the shorter way round: from 31 to 1 it counts down
// through 30.
int StepSlot(int shown, int target) {
  if (shown < target) {
    ++shown;
  } else if (shown > target) {
    --shown;
  }
  if (shown > SlotCount) shown = 1;
  if (shown < 1) shown = SlotCount;
  return shown;
}

}  // namespace core
