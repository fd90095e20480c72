// SPDX-License-Identifier: GPL-3.0-or-later
// Degree trigonometry, time-zone offset, Julian days and sidereal time.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

#include "astro/Astro.h"
#include "astro/Internal.h"

namespace astro {

using namespace detail;

namespace {
constexpr Extended kJulianDayOfZero = 2415018.5L;      // 30 December 1899, 0h
constexpr Extended kJulianDayOfGregorian = 2299160.5L;  // 15 October 1582, 0h
constexpr TDateTime kDateTimeOfGregorian = -115858.0;
}  // namespace

Extended RadTan(Extended x) { return std::sin(x) / std::cos(x); }

// Deliberately -pi/2 .. 3pi/2 rather than atan2's -pi .. pi: right
// ascensions keep this range downstream.
Extended RadArcTan2(Extended y, Extended x) {
  if (x == 0) {
    if (y == 0) return std::numeric_limits<Extended>::quiet_NaN();
    return y > 0 ? kHalfPi : -kHalfPi;
  }
  Extended r = std::atan(y / x);
  if (x < 0) r += kPi;
  return r;
}

Extended RadArcSin(Extended x) {
  if (x == 1) return kHalfPi;
  if (x == -1) return -kHalfPi;
  return std::atan(x / std::sqrt(1 - x * x));  // NaN beyond -1..1
}

Extended RadArcCos(Extended x) { return kHalfPi - RadArcSin(x); }

Extended Wrap360(Extended a) {
  // rint rounds halves to even like nearbyint in the default rounding mode,
  // without nearbyint's cost of saving and restoring the FPU state.
  Extended r = a - 360 * std::rint(a / 360);
  while (r < 0) r += 360;
  return r;
}

Extended DegSin(Extended a) { return std::sin(Wrap360(a) * kPi * kInv180); }
Extended DegCos(Extended a) { return std::cos(Wrap360(a) * kPi * kInv180); }
Extended DegTan(Extended a) { return RadTan(Wrap360(a) * kPi * kInv180); }
Extended DegArcTan2(Extended y, Extended x) { return RadArcTan2(y, x) * 180 * kInvPi; }
Extended DegArcSin(Extended x) { return RadArcSin(x) * 180 * kInvPi; }
Extended DegArcCos(Extended x) { return RadArcCos(x) * 180 * kInvPi; }
Extended DegArcTan(Extended x) { return std::atan(x) * 180 * kInvPi; }

int TimeZoneBiasMinutes() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<int>(-local.tm_gmtoff / 60);
}

TDateTime UniversalToLocal(TDateTime t) {
  return static_cast<TDateTime>(t - TimeZoneBiasMinutes() / 1440.0L);
}

Extended DateTimeToJulianDay(TDateTime t) {
  if (t >= kDateTimeOfGregorian) return t + kJulianDayOfZero;
  return 0;
}

TDateTime JulianDayToDateTime(Extended j) {
  if (j >= kJulianDayOfGregorian) return static_cast<TDateTime>(j - kJulianDayOfZero);
  return 0;
}

Extended GreenwichSiderealDeg(TDateTime t) {
  Extended d = DateTimeToJulianDay(t) - 2451545.0L;
  Extended T = d / 36525;
  Extended theta = 280.46061837L + 360.98564736629L * d + T * T * (0.000387933L - T / 38710000);
  return Wrap360(theta);
}

namespace detail {

namespace {

// 1/n! for the Taylor series of sine and cosine.
constexpr Extended InvFactorial(int n) {
  Extended f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1 / f;
}

// Sine and cosine on 0 <= x < pi/2 (first omitted terms below 1e-27); only
// used at compile time, to fill the table below.
constexpr Rot TaylorRot(Extended x) {
  const Extended z = x * x;
  Extended s = 0, c = 0;
  for (int n = 31; n >= 1; n -= 2) s = s * z + ((n / 2) % 2 ? -InvFactorial(n) : InvFactorial(n));
  for (int n = 30; n >= 0; n -= 2) c = c * z + ((n / 2) % 2 ? -InvFactorial(n) : InvFactorial(n));
  return {c, s * x};
}

constexpr int kSteps = 256;                   // table steps per turn
constexpr Extended kStepDeg = 360.0L / kSteps;  // 1.40625, exact in binary

struct RotTable {
  Rot r[kSteps];
};

constexpr RotTable MakeRotTable() {
  RotTable t{};
  for (int k = 0; k < kSteps; ++k) {
    const int quarter = k / (kSteps / 4);
    const Rot base = TaylorRot((k % (kSteps / 4)) * kStepDeg * kPi * kInv180);
    switch (quarter) {
      case 0: t.r[k] = base; break;
      case 1: t.r[k] = {-base.s, base.c}; break;
      case 2: t.r[k] = {-base.c, -base.s}; break;
      default: t.r[k] = {base.s, -base.c}; break;
    }
  }
  return t;
}

constexpr RotTable kRotTable = MakeRotTable();

struct SeriesRotTable {
  SeriesRot r[kSteps];
};

constexpr SeriesRotTable MakeSeriesRotTable() {
  SeriesRotTable t{};
  for (int k = 0; k < kSteps; ++k) t.r[k] = {static_cast<double>(kRotTable.r[k].c), static_cast<double>(kRotTable.r[k].s)};
  return t;
}

constexpr SeriesRotTable kSeriesRotTable = MakeSeriesRotTable();

struct TableStep {
  unsigned index;
  Extended restDeg;
};

// The long double sinl and cosl cost well over 100 ns each and the series
// need dozens per call: the angle goes to the nearest table step and the
// rest, at most 0.71 degree, through a short series. The step count is
// read from the significand after adding 1.5 * 2^63, which rounds to an
// integer without the costly change of the FPU control word a cast makes;
// a - k * step is exact, since step has six significant bits.
inline TableStep NearestStep(Extended a) {
  static_assert(std::numeric_limits<Extended>::digits == 64,
                "the step count is read from an x87 80-bit significand");
  constexpr Extended kShifter = 0x1.8p63L;
  const Extended shifted = a * (1 / kStepDeg) + kShifter;
  const Extended k = shifted - kShifter;
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  return {static_cast<unsigned>(significand & (kSteps - 1)), a - k * kStepDeg};
}

}  // namespace

Rot DegRot(Extended a) {
  const TableStep step = NearestStep(a);
  return kRotTable.r[step.index] * SmallRot(step.restDeg * kPi * kInv180);
}

// The rest is exact in extended precision; in double it is off by at most
// 2^-53 of at most 0.0123 radian.
SeriesRot DegSeriesRot(Extended a) {
  const TableStep step = NearestStep(a);
  constexpr double kRadPerDeg = static_cast<double>(kPi * kInv180);
  return kSeriesRotTable.r[step.index] * SmallSeriesRot(static_cast<double>(step.restDeg) * kRadPerDeg);
}

Extended JulianCenturies(TDateTime t) { return (DateTimeToJulianDay(t) - 2451545.0L) / 36525; }

}  // namespace detail
}  // namespace astro
