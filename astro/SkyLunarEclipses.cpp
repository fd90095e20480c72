// SPDX-License-Identifier: GPL-3.0-or-later
// Eclipses of the moon: the moon's geocentric angular distance from the axis
// of the earth's shadow, which points away from the apparent sun, against the
// radii of the umbra and the penumbra. The radii take the atmosphere as
// Chauvenet's rule does, enlarging the geometric shadow by 1/50, with the
// moon's parallax reduced to the earth's radius at 45 degrees latitude
// (Explanatory Supplement to the Astronomical Ephemeris, 1961, ch. 9):
//   penumbra = 1.02 (0.998340 pi + s_sun + pi_sun),
//   umbra    = 1.02 (0.998340 pi - s_sun + pi_sun).
// Danjon's rule (1.01 pi' without enlarging the sun's terms) gives shadows
// some 15" to 55" smaller; NASA's catalogues of the twentieth century use the
// rule above. The moon's semidiameter is 0.272488 times its parallax.
#include <cmath>

#include "astro/SkyEclipseGeometry.h"
#include "astro/SkyEclipses.h"

namespace astro::sky {

namespace detail {

TDateTime Minimum(const std::function<Extended(TDateTime)>& f, TDateTime a, TDateTime b) {
  constexpr Extended kInvPhi = 0.6180339887498948482L;
  Extended lo = a, hi = b;
  Extended x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
  Extended f1 = f(static_cast<TDateTime>(x1)), f2 = f(static_cast<TDateTime>(x2));
  while (hi - lo > kTimeToleranceDays) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInvPhi * (hi - lo);
      f1 = f(static_cast<TDateTime>(x1));
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInvPhi * (hi - lo);
      f2 = f(static_cast<TDateTime>(x2));
    }
  }
  return static_cast<TDateTime>((lo + hi) / 2);
}

TDateTime Root(const std::function<Extended(TDateTime)>& f, TDateTime a, TDateTime b) {
  Extended lo = a, hi = b;
  Extended flo = f(a), fhi = f(b);
  bool secant = true;
  while (std::fabs(hi - lo) > kTimeToleranceDays) {
    // Alternate a false-position step with a halving so that a lopsided
    // function cannot stall the bracket.
    Extended mid = lo + (hi - lo) / 2;
    if (secant && fhi != flo) {
      const Extended s = lo - flo * (hi - lo) / (fhi - flo);
      if (s > std::fmin(lo, hi) && s < std::fmax(lo, hi)) mid = s;
    }
    secant = !secant;
    const Extended fm = f(static_cast<TDateTime>(mid));
    if (fm == 0) return static_cast<TDateTime>(mid);
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
      fhi = fm;
    }
  }
  return static_cast<TDateTime>((lo + hi) / 2);
}

Vec3 PlaceVector(Extended latitude, Extended localSiderealDeg) {
  const Extended b = 1 - kEarthFlattening;
  const Extended u = std::atan(b * std::tan(latitude / kDegPerRad));
  const Extended theta = localSiderealDeg / kDegPerRad;
  const Extended rhoCos = std::cos(u), rhoSin = b * std::sin(u);
  return {rhoCos * std::cos(theta), rhoCos * std::sin(theta), rhoSin};
}

Extended AltitudeDeg(const TSkyPosition& body, Extended siderealDeg, Extended latitude,
                     Extended longitudeWest) {
  const Extended h = (siderealDeg - longitudeWest - body.RightAscension) / kDegPerRad;
  const Extended phi = latitude / kDegPerRad, dec = body.Declination / kDegPerRad;
  const Extended s = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h);
  return std::asin(std::fmax(-1.0L, std::fmin(1.0L, s))) * kDegPerRad;
}

}  // namespace detail

namespace {

using detail::kContactDays;
using detail::kDegPerRad;
using detail::kSearchDays;

constexpr Extended kEnlargement = 1.02L;
constexpr Extended kMeanRadiusParallax = 0.998340L;
// Past this ecliptic latitude at full moon the moon misses the penumbra
// (whose reach is at most about 1.6 degrees from the axis).
constexpr Extended kLatitudeScreenDeg = 1.8L;

struct Shadow {
  Extended distance = 0;  // moon from the axis, degrees
  Extended penumbra = 0;  // radii, degrees
  Extended umbra = 0;
  Extended moonRadius = 0;
  Extended parallax = 0;  // the moon's, radians
  bool north = false;     // the moon north of the axis
};

Shadow ShadowAt(const detail::Frame& frame, TDateTime ut) {
  const TSkyPosition sun = detail::SunAt(frame, ut);
  const TSkyPosition moon = detail::MoonAt(frame, ut);
  const detail::Vec3 m = detail::Rectangular(moon);
  const detail::Vec3 s = detail::Rectangular(sun);
  Shadow r;
  r.distance = detail::AngleBetween(m, -1 * s) * kDegPerRad;
  const Extended piMoon = std::asin(detail::kEarthRadiusKm / moon.Distance);
  const Extended piSun = std::asin(detail::kEarthRadiusKm / sun.Distance);
  const Extended sSun = detail::kSunSemidiameterAtAu * detail::kAuKmEclipse / sun.Distance;
  const Extended piMean = kMeanRadiusParallax * piMoon;
  r.penumbra = kEnlargement * (piMean + sSun + piSun) * kDegPerRad;
  r.umbra = kEnlargement * (piMean - sSun + piSun) * kDegPerRad;
  r.moonRadius = std::asin(detail::kMoonRadiusK * std::sin(piMoon)) * kDegPerRad;
  r.parallax = piMoon;
  r.north = moon.Declination + sun.Declination > 0;
  return r;
}

// First and last instants at which the moon's distance from the axis equals
// the radius that `edge` gives, around the greatest instant.
void Contacts(const detail::Frame& frame, TDateTime greatest, Extended (*edge)(const Shadow&),
              std::optional<TDateTime>& first, std::optional<TDateTime>& last) {
  auto f = [&](TDateTime t) {
    const Shadow s = ShadowAt(frame, t);
    return s.distance - edge(s);
  };
  if (f(greatest) >= 0) return;
  const TDateTime a = greatest - kContactDays, b = greatest + kContactDays;
  if (f(a) <= 0 || f(b) <= 0) return;  // not a contact this geometry can reach
  first = detail::Root(f, a, greatest);
  last = detail::Root(f, greatest, b);
}

Extended Minutes(const std::optional<TDateTime>& a, const std::optional<TDateTime>& b) {
  return a && b ? (*b - *a) * 1440 / 2 : 0;
}

}  // namespace

std::vector<LunarEclipse> LunarEclipsesBetween(TDateTime from, TDateTime to) {
  std::vector<LunarEclipse> out;
  if (!(to > from)) return out;
  detail::CheckInstant(from);
  detail::CheckInstant(to);
  constexpr Extended kSynodic = 29.530588861L;
  const Extended lunation0 = JulianDay(from) - 2451550.09766L;
  const long first = static_cast<long>(std::floor(lunation0 / kSynodic)) - 1;
  const long last = static_cast<long>(std::ceil((JulianDay(to) - 2451550.09766L) / kSynodic)) + 1;
  for (long k = first; k <= last; ++k) {
    TDateTime full = 0;
    try {
      full = PhaseInstantUT(k, PhaseKind::FullMoon);
    } catch (const E_OutOfAlgorithRange&) {
      continue;  // a margin lunation past the library's years
    }
    if (full < from - 1 || full > to + 1) continue;
    const detail::Frame frame = detail::FrameAt(full);
    if (std::fabs(detail::MoonAt(frame, full).EclipticLat) > kLatitudeScreenDeg) continue;

    const TDateTime greatest =
        detail::Minimum([&](TDateTime t) { return ShadowAt(frame, t).distance; },
                        full - kSearchDays, full + kSearchDays);
    const Shadow s = ShadowAt(frame, greatest);
    LunarEclipse e;
    e.greatest = greatest;
    e.penumbralMagnitude = (s.penumbra + s.moonRadius - s.distance) / (2 * s.moonRadius);
    e.umbralMagnitude = (s.umbra + s.moonRadius - s.distance) / (2 * s.moonRadius);
    if (!(e.penumbralMagnitude > 0) || greatest < from || greatest >= to) continue;
    e.gamma = std::sin(s.distance / kDegPerRad) / std::sin(s.parallax) * (s.north ? 1 : -1);
    e.kind = e.umbralMagnitude >= 1  ? LunarEclipseKind::Total
             : e.umbralMagnitude > 0 ? LunarEclipseKind::Partial
                                     : LunarEclipseKind::Penumbral;
    Contacts(
        frame, greatest, [](const Shadow& x) { return x.penumbra + x.moonRadius; }, e.p1, e.p4);
    Contacts(
        frame, greatest, [](const Shadow& x) { return x.umbra + x.moonRadius; }, e.u1, e.u4);
    Contacts(
        frame, greatest, [](const Shadow& x) { return x.umbra - x.moonRadius; }, e.u2, e.u3);
    e.semiDurationPenumbralMin = Minutes(e.p1, e.p4);
    e.semiDurationPartialMin = Minutes(e.u1, e.u4);
    e.semiDurationTotalMin = Minutes(e.u2, e.u3);
    out.push_back(e);
  }
  return out;
}

LunarEclipseLocal LunarEclipseAt(const LunarEclipse& e, Extended latitude, Extended longitudeWest) {
  if (!(latitude >= -90 && latitude <= 90) || !std::isfinite(longitudeWest))
    throw E_OutOfAlgorithRange();
  const detail::Frame frame = detail::FrameAt(e.greatest);
  auto altitude = [&](TDateTime t) {
    const TSkyPosition moon = detail::MoonAt(frame, t);
    const Extended h =
        detail::AltitudeDeg(moon, detail::ApparentSiderealAt(frame, t), latitude, longitudeWest);
    // Topocentric: the moon's parallax in altitude.
    const Extended parallax = std::asin(detail::kEarthRadiusKm / moon.Distance) * kDegPerRad;
    return h - parallax * std::cos(h / kDegPerRad);
  };
  LunarEclipseLocal r;
  auto at = [&](const std::optional<TDateTime>& t) -> std::optional<Extended> {
    if (!t) return std::nullopt;
    return altitude(*t);
  };
  r.p1 = at(e.p1);
  r.u1 = at(e.u1);
  r.u2 = at(e.u2);
  r.u3 = at(e.u3);
  r.u4 = at(e.u4);
  r.p4 = at(e.p4);
  r.greatest = altitude(e.greatest);
  const TDateTime start = e.p1.value_or(e.greatest), end = e.p4.value_or(e.greatest);
  constexpr int kSamples = 48;
  for (int i = 0; i <= kSamples && !r.visible; ++i)
    r.visible = altitude(start + (end - start) * i / kSamples) > 0;
  return r;
}

}  // namespace astro::sky
