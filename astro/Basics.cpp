// Degree trigonometry, time-zone offset, Julian days and sidereal time.
#include <cmath>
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
  Extended r = a - 360 * std::nearbyint(a / 360);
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

Rot DegRot(Extended a) {
  Extended x = Wrap360(a) * kPi * kInv180;
  return {std::cos(x), std::sin(x)};
}

Extended JulianCenturies(TDateTime t) { return (DateTimeToJulianDay(t) - 2451545.0L) / 36525; }

}  // namespace detail
}  // namespace astro
