// SPDX-License-Identifier: GPL-3.0-or-later
// Apparent positions of the sun and the moon in the sky-accurate mode (J.
// Meeus, Astronomical Algorithms, 2nd ed.): the sun from the Earth's VSOP87
// terms of Appendix III taken to the FK5 frame (ch. 25, 32), the moon from the
// library's series of ch. 47, the nutation from ch. 22, all in dynamical time;
// both longitudes corrected for nutation, the sun's also for aberration,
// sidereal time with the nutation.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astro/SkyEarthTables.h"
#include "astro/SkyInternal.h"

namespace astro::sky {

namespace {

using astro::detail::DegRot;
using astro::detail::Rot;

constexpr Extended kAuKm = 149597869.0L;
constexpr Extended kAberration = 20.4898L / 3600;  // degrees at 1 au
constexpr Extended kSecondsPerDay = 86400;

Extended MeanObliquityDeg(Extended T) {
  const Extended seconds = 84381.448L - 46.815L * T - 0.00059L * T * T + 0.001813L * T * T * T;
  return seconds / 3600;
}

// Greenwich mean sidereal time (Meeus 12.4) on UT, without a calendar cut-off.
Extended MeanSiderealDeg(TDateTime ut) {
  const Extended d = JulianDay(ut) - 2451545.0L;
  const Extended T = d / 36525;
  return 280.46061837L + 360.98564736629L * d + T * T * (0.000387933L - T / 38710000);
}

// One of the Earth's series at tau millennia. The terms run in double: their
// weights are known to 1e-8 of the unit and add up to 2e8 units, so double's
// rounding stays some 1e-7 units (1e-15 rad) away from the sum.
// A term of no phase and no frequency is its weight: cos(0) is exactly 1.
template <std::size_t N>
Extended EarthSeries(const tables::EarthTerm (&terms)[N], double tau) {
  Extended sum = 0;
  for (const tables::EarthTerm& t : terms)
    sum += t.b == 0 && t.c == 0 ? t.a : t.a * std::cos(t.b + t.c * tau);
  return sum;
}

std::uint64_t Bits(TDateTime t) { return std::bit_cast<std::uint64_t>(t); }

// The frames last made on this thread: a date's searches all ask for the one
// of its middle, and its lit fraction for the one of its hour.
struct KnownFrames {
  static constexpr int kCount = 2;
  std::uint64_t instant[kCount] = {};
  bool known[kCount] = {};
  detail::Frame frame[kCount];
  int next = 0;
};
thread_local KnownFrames knownFrames;

// The moon's distance from the last lit fraction on this thread: the same
// series at the same instant, asked next for the distance.
struct KnownDistance {
  std::uint64_t instant = 0;
  bool known = false;
  Extended km = 0;
};
thread_local KnownDistance knownDistance;

struct Geometric {
  Extended lon, lat;  // degrees, FK5 ecliptic and mean equinox of date
  Extended au;
};

// The sun as seen from the Earth's centre: the Earth's heliocentric place
// turned half round (Meeus 25.b), then from the VSOP87 frame to FK5 (32.3).
Geometric SunGeometric(Extended T) {
  using namespace tables;
  const Extended tau = T / 10;
  const double t = static_cast<double>(tau);
  const Extended L =
      EarthSeries(kL0, t) +
      tau * (EarthSeries(kL1, t) +
             tau * (EarthSeries(kL2, t) +
                    tau * (EarthSeries(kL3, t) +
                           tau * (EarthSeries(kL4, t) + tau * EarthSeries(kL5, t)))));
  const Extended B = EarthSeries(kB0, t);
  const Extended R =
      EarthSeries(kR0, t) +
      tau * (EarthSeries(kR1, t) + tau * (EarthSeries(kR2, t) + tau * EarthSeries(kR3, t)));
  constexpr Extended kUnit = 1e-8L;
  constexpr Extended kDegPerRad = 180 / astro::detail::kPi;
  Geometric g;
  const Extended latRad = -B * kUnit;
  g.lon = Wrap360(L * kUnit * kDegPerRad + 180);
  const Extended T2 = T * T;
  const Rot shifted = DegRot(g.lon - 1.397L * T - 0.00031L * T2);
  g.lon += (-0.09033L + 0.03916L * (shifted.c + shifted.s) * latRad) / 3600;
  g.lat = latRad * kDegPerRad + 0.03916L * (shifted.c - shifted.s) / 3600;
  g.au = R * kUnit;
  return g;
}

}  // namespace

namespace detail {

void CheckInstant(TDateTime t) {
  const Extended y = DecimalYear(t);
  if (!(y >= kFirstYear && y < kLastYear + 1)) throw E_OutOfAlgorithRange();
}

void CheckYear(int year) {
  if (year < kFirstYear || year > kLastYear) throw E_OutOfAlgorithRange();
}

Frame FrameAt(TDateTime ut) {
  KnownFrames& k = knownFrames;
  for (int i = 0; i < KnownFrames::kCount; ++i)
    if (k.known[i] && k.instant[i] == Bits(ut)) return k.frame[i];
  Frame f;
  f.deltaTDays = DeltaTSeconds(DecimalYear(ut)) / kSecondsPerDay;
  const Extended T = DynamicalCenturies(f, ut);
  f.nutation = astro::detail::ComputeNutation(T, true);
  const Extended eps = MeanObliquityDeg(T) + f.nutation.deps;
  f.equationOfEquinoxes = f.nutation.dpsi * DegRot(eps).c;
  k.instant[k.next] = Bits(ut);
  k.known[k.next] = true;
  k.frame[k.next] = f;
  k.next = (k.next + 1) % KnownFrames::kCount;
  return f;
}

Extended DynamicalCenturies(const Frame& frame, TDateTime ut) {
  return (JulianDay(ut) + frame.deltaTDays - 2451545.0L) / 36525;
}

TSkyPosition SunAt(const Frame& frame, TDateTime ut) {
  const Extended T = DynamicalCenturies(frame, ut);
  const Geometric g = SunGeometric(T);
  TSkyPosition pos;
  // The aberration here; FinishApparent adds the nutation.
  pos.EclipticLon = g.lon - kAberration / g.au;
  pos.EclipticLat = g.lat;
  pos.Distance = g.au * kAuKm;
  astro::detail::FinishApparent(pos, T, frame.nutation);
  return pos;
}

TSkyPosition MoonAt(const Frame& frame, TDateTime ut) {
  const Extended T = DynamicalCenturies(frame, ut);
  TSkyPosition pos;
  astro::detail::LunarEcliptic(pos, astro::detail::MoonArguments(T), true);
  astro::detail::FinishApparent(pos, T, frame.nutation);
  return pos;
}

Extended ApparentSiderealAt(const Frame& frame, TDateTime ut) {
  return Wrap360(MeanSiderealDeg(ut) + frame.equationOfEquinoxes);
}

}  // namespace detail

TSkyPosition SunPosition(TDateTime ut) {
  detail::CheckInstant(ut);
  return detail::SunAt(detail::FrameAt(ut), ut);
}

TSkyPosition MoonPosition(TDateTime ut) {
  detail::CheckInstant(ut);
  return detail::MoonAt(detail::FrameAt(ut), ut);
}

Extended ApparentSiderealDeg(TDateTime ut) {
  detail::CheckInstant(ut);
  return detail::ApparentSiderealAt(detail::FrameAt(ut), ut);
}

Extended MoonIlluminatedFraction(TDateTime ut) {
  detail::CheckInstant(ut);
  const detail::Frame frame = detail::FrameAt(ut);
  const TSkyPosition sun = detail::SunAt(frame, ut);
  const TSkyPosition moon = detail::MoonAt(frame, ut);
  knownDistance = {Bits(ut), true, moon.Distance};
  // Phase angle i from the elongation psi (Meeus 48.2, 48.3), as the
  // direction of (Delta - R cos psi, R sin psi); lit fraction (1 + cos i) / 2.
  const Extended cosPsi = DegRot(moon.EclipticLat).c * DegRot(moon.EclipticLon - sun.EclipticLon).c;
  const Extended sinPsi = std::sqrt(1 - cosPsi * cosPsi);
  const Extended x = moon.Distance - sun.Distance * cosPsi, y = sun.Distance * sinPsi;
  return (1 + x / std::hypot(x, y)) / 2;
}

Extended MoonDistanceKm(TDateTime ut) {
  detail::CheckInstant(ut);
  if (knownDistance.known && knownDistance.instant == Bits(ut)) return knownDistance.km;
  detail::Frame frame;  // the distance needs no nutation: Delta T alone
  frame.deltaTDays = DeltaTSeconds(DecimalYear(ut)) / kSecondsPerDay;
  TSkyPosition pos;
  astro::detail::LunarEcliptic(
      pos, astro::detail::MoonArguments(detail::DynamicalCenturies(frame, ut)), false);
  return pos.Distance;
}

}  // namespace astro::sky
