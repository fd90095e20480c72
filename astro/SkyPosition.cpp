// SPDX-License-Identifier: GPL-3.0-or-later
// Apparent positions of the sun and the moon in the sky-accurate mode (J.
// Meeus, Astronomical Algorithms, 2nd ed.): the sun from eq. 25.2-25.5, the
// moon from the library's series of ch. 47, the nutation from ch. 22, all in
// dynamical time; the sun's longitude corrected once for nutation and once for
// aberration, sidereal time with the nutation.
#include <cmath>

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

// The sun's true longitude and distance: mean longitude, mean anomaly and
// eccentricity of eq. 25.2-25.4, the equation of the centre that follows
// them, the radius vector of eq. 25.5.
void SunGeometric(Extended T, Extended& trueLongitude, Extended& distanceKm) {
  const Extended T2 = T * T;
  const Extended L0 = 280.46646L + 36000.76983L * T + 0.0003032L * T2;
  const Rot m = DegRot(357.52911L + 35999.05029L * T - 0.0001537L * T2);
  const Extended e = 0.016708634L - 0.000042037L * T - 0.0000001267L * T2;
  const Extended sin2M = 2 * m.s * m.c;
  const Extended sin3M = m.s * (3 - 4 * m.s * m.s);
  const Extended C = (1.914602L - 0.004817L * T - 0.000014L * T2) * m.s +
                     (0.019993L - 0.000101L * T) * sin2M + 0.000289L * sin3M;
  const Rot c = DegRot(C);
  const Extended cosV = m.c * c.c - m.s * c.s;
  trueLongitude = L0 + C;
  distanceKm = 1.000001018L * (1 - e * e) / (1 + e * cosV) * kAuKm;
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
  Frame f;
  f.deltaTDays = DeltaTSeconds(DecimalYear(ut)) / kSecondsPerDay;
  const Extended T = DynamicalCenturies(f, ut);
  f.nutation = astro::detail::ComputeNutation(T, true);
  const Extended eps = MeanObliquityDeg(T) + f.nutation.deps;
  f.equationOfEquinoxes = f.nutation.dpsi * DegRot(eps).c;
  return f;
}

Extended DynamicalCenturies(const Frame& frame, TDateTime ut) {
  return (JulianDay(ut) + frame.deltaTDays - 2451545.0L) / 36525;
}

TSkyPosition SunAt(const Frame& frame, TDateTime ut) {
  const Extended T = DynamicalCenturies(frame, ut);
  Extended lon = 0, distance = 0;
  SunGeometric(T, lon, distance);
  TSkyPosition pos;
  // The aberration here; FinishApparent adds the nutation.
  pos.EclipticLon = lon - kAberration / (distance / kAuKm);
  pos.EclipticLat = 0;
  pos.Distance = distance;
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
  // Phase angle i from the elongation psi (Meeus 48.2, 48.3), as the
  // direction of (Delta - R cos psi, R sin psi); lit fraction (1 + cos i) / 2.
  const Extended cosPsi = DegRot(moon.EclipticLat).c * DegRot(moon.EclipticLon - sun.EclipticLon).c;
  const Extended sinPsi = std::sqrt(1 - cosPsi * cosPsi);
  const Extended x = moon.Distance - sun.Distance * cosPsi, y = sun.Distance * sinPsi;
  return (1 + x / std::hypot(x, y)) / 2;
}

Extended MoonDistanceKm(TDateTime ut) {
  detail::CheckInstant(ut);
  detail::Frame frame;  // the distance needs no nutation: Delta T alone
  frame.deltaTDays = DeltaTSeconds(DecimalYear(ut)) / kSecondsPerDay;
  TSkyPosition pos;
  astro::detail::LunarEcliptic(
      pos, astro::detail::MoonArguments(detail::DynamicalCenturies(frame, ut)), false);
  return pos.Distance;
}

}  // namespace astro::sky
