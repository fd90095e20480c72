// SPDX-License-Identifier: GPL-3.0-or-later
// Eclipses of the sun on the fundamental plane: the plane through the earth's
// centre square to the axis of the moon's shadow, which runs from the moon to
// the apparent sun. At each instant the Besselian elements come straight from
// the two positions (the method of the Explanatory Supplement to the
// Astronomical Almanac, 1961, ch. 9, and J. Meeus, Elements of Solar
// Eclipses): x, y of the axis, the half-angles f1, f2 of the penumbral and
// umbral cones and their radii l1, l2 on the plane. The moon's radius is
// k = 0.272488 earth radii for the penumbra and 0.272281 for the umbra (the
// values of F. Espenak and J. Meeus, Five Millennium Canon of Solar Eclipses,
// NASA/TP-2006-214141); the earth is the IAU 1976 ellipsoid.
#include <cmath>

#include "astro/SkyEclipseGeometry.h"
#include "astro/SkyEclipses.h"

namespace astro::sky {

namespace {

using detail::Dot;
using detail::kContactDays;
using detail::kDegPerRad;
using detail::kSearchDays;
using detail::Vec3;

// The moon's radius for the umbra, the mean of its limb valleys rather than
// of its mountains, as the canons take it for central eclipses.
constexpr Extended kUmbralK = 0.272281L;
// Past this ecliptic latitude at new moon the penumbra misses the earth.
constexpr Extended kLatitudeScreenDeg = 1.8L;
constexpr int kCentralSamples = 24;

struct Elements {
  Extended x = 0, y = 0, z = 0;
  Extended l1 = 0, l2 = 0;
  Extended tanF1 = 0, tanF2 = 0;
  Vec3 i, j, k;           // the plane's axes in equatorial coordinates
  Extended sidereal = 0;  // Greenwich apparent sidereal time, degrees
  Extended rho1 = 1;      // the earth's outline on the plane: x^2 + (y/rho1)^2 = 1
  TSkyPosition sun;
};

Elements ElementsAt(const detail::Frame& frame, TDateTime ut) {
  Elements e;
  e.sun = detail::SunAt(frame, ut);
  const TSkyPosition moon = detail::MoonAt(frame, ut);
  const Vec3 s = (1 / detail::kEarthRadiusKm) * detail::Rectangular(e.sun);
  const Vec3 m = (1 / detail::kEarthRadiusKm) * detail::Rectangular(moon);
  const Vec3 g = s - m;
  const Extended gLength = detail::Norm(g);
  e.k = (1 / gLength) * g;
  const Extended cosD = std::hypot(e.k.x, e.k.y);
  const Extended cosA = e.k.x / cosD, sinA = e.k.y / cosD, sinD = e.k.z;
  e.i = {-sinA, cosA, 0};
  e.j = {-sinD * cosA, -sinD * sinA, cosD};
  e.x = Dot(m, e.i);
  e.y = Dot(m, e.j);
  e.z = Dot(m, e.k);
  const Extended sunRadius =
      detail::kSunSemidiameterAtAu * detail::kAuKmEclipse / detail::kEarthRadiusKm;
  const Extended sinF1 = (sunRadius + detail::kMoonRadiusK) / gLength;
  const Extended sinF2 = (sunRadius - kUmbralK) / gLength;
  const Extended cosF1 = std::sqrt(1 - sinF1 * sinF1), cosF2 = std::sqrt(1 - sinF2 * sinF2);
  e.tanF1 = sinF1 / cosF1;
  e.tanF2 = sinF2 / cosF2;
  e.l1 = e.z * e.tanF1 + detail::kMoonRadiusK / cosF1;
  e.l2 = e.z * e.tanF2 - kUmbralK / cosF2;
  const Extended ecc2 = detail::kEarthFlattening * (2 - detail::kEarthFlattening);
  e.rho1 = std::sqrt(1 - ecc2 * cosD * cosD);
  e.sidereal = detail::ApparentSiderealAt(frame, ut);
  return e;
}

// x^2 + (y/rho1)^2 - 1: negative while the axis meets the earth.
Extended AxisOutside(const Elements& e) {
  const Extended y1 = e.y / e.rho1;
  return e.x * e.x + y1 * y1 - 1;
}

// Where the line p0 + s k, parallel to the axis, meets the ellipsoid on the
// sun's side (s is then the point's height zeta above the plane); for a
// point on the outline the line only grazes it.
Extended SurfaceHeight(const Elements& e, Vec3 p0, bool grazing) {
  const Extended b2 = (1 - detail::kEarthFlattening) * (1 - detail::kEarthFlattening);
  const Vec3 k = e.k;
  const Extended A = k.x * k.x + k.y * k.y + k.z * k.z / b2;
  const Extended B = 2 * (p0.x * k.x + p0.y * k.y + p0.z * k.z / b2);
  const Extended C = p0.x * p0.x + p0.y * p0.y + p0.z * p0.z / b2 - 1;
  const Extended disc = B * B - 4 * A * C;
  if (grazing || disc < 0) return -B / (2 * A);
  return (-B + std::sqrt(disc)) / (2 * A);
}

void Geodetic(const Elements& e, Vec3 p, Extended& latitude, Extended& longitudeWest) {
  const Extended b2 = (1 - detail::kEarthFlattening) * (1 - detail::kEarthFlattening);
  latitude = std::atan2(p.z, b2 * std::hypot(p.x, p.y)) * kDegPerRad;
  Extended west = e.sidereal - std::atan2(p.y, p.x) * kDegPerRad;
  west = std::fmod(west, 360.0L);
  if (west > 180) west -= 360;
  if (west <= -180) west += 360;
  longitudeWest = west;
}

// The point of the earth's outline nearest the axis, on the plane, and the
// axis's distance from it.
Vec3 NearestLimbPoint(const Elements& e, Extended& distance) {
  const Extended tau = std::atan2(e.y / e.rho1, e.x);
  const Extended xi = std::cos(tau), eta = e.rho1 * std::sin(tau);
  distance = std::hypot(e.x - xi, e.y - eta);
  return xi * e.i + eta * e.j;
}

// The umbra's radius at the surface point under the axis (negative: total).
Extended CentralUmbra(const Elements& e) {
  const Vec3 p0 = e.x * e.i + e.y * e.j;
  const Extended zeta = SurfaceHeight(e, p0, false);
  return e.l2 - zeta * e.tanF2;
}

Extended OverlapFraction(Extended sunRadius, Extended moonRadius, Extended distance) {
  // Area of the sun's disc under the moon's, as a fraction of the sun's.
  const Extended R = sunRadius, r = moonRadius, d = distance;
  if (d >= R + r) return 0;
  if (d <= std::fabs(R - r)) return r >= R ? 1 : (r * r) / (R * R);
  const Extended a =
      std::acos(std::fmax(-1.0L, std::fmin(1.0L, (d * d + R * R - r * r) / (2 * d * R))));
  const Extended b =
      std::acos(std::fmax(-1.0L, std::fmin(1.0L, (d * d + r * r - R * R) / (2 * d * r))));
  const Extended area = R * R * (a - std::sin(2 * a) / 2) + r * r * (b - std::sin(2 * b) / 2);
  return area / (3.14159265358979323846L * R * R);
}

}  // namespace

std::vector<SolarEclipse> SolarEclipsesBetween(TDateTime from, TDateTime to) {
  std::vector<SolarEclipse> out;
  if (!(to > from)) return out;
  detail::CheckInstant(from);
  detail::CheckInstant(to);
  constexpr Extended kSynodic = 29.530588861L;
  const long first =
      static_cast<long>(std::floor((JulianDay(from) - 2451550.09766L) / kSynodic)) - 1;
  const long last = static_cast<long>(std::ceil((JulianDay(to) - 2451550.09766L) / kSynodic)) + 1;
  for (long n = first; n <= last; ++n) {
    TDateTime newMoon = 0;
    try {
      newMoon = PhaseInstantUT(n, PhaseKind::NewMoon);
    } catch (const E_OutOfAlgorithRange&) {
      continue;
    }
    if (newMoon < from - 1 || newMoon > to + 1) continue;
    const detail::Frame frame = detail::FrameAt(newMoon);
    if (std::fabs(detail::MoonAt(frame, newMoon).EclipticLat) > kLatitudeScreenDeg) continue;

    const TDateTime greatest = detail::Minimum(
        [&](TDateTime t) {
          const Elements e = ElementsAt(frame, t);
          return e.x * e.x + e.y * e.y;
        },
        newMoon - kSearchDays, newMoon + kSearchDays);
    if (greatest < from || greatest >= to) continue;
    const Elements e = ElementsAt(frame, greatest);
    SolarEclipse s;
    s.greatest = greatest;
    const Extended m = std::hypot(e.x, e.y);
    s.gamma = e.y < 0 ? -m : m;
    s.central = AxisOutside(e) < 0;
    if (s.central) {
      const Vec3 p0 = e.x * e.i + e.y * e.j;
      const Extended zeta = SurfaceHeight(e, p0, false);
      const Extended L1 = e.l1 - zeta * e.tanF1, L2 = e.l2 - zeta * e.tanF2;
      s.magnitude = (L1 - L2) / (L1 + L2);
      Geodetic(e, p0 + zeta * e.k, s.latitude, s.longitudeWest);
      // Total, annular or both along the central line, from its start to its
      // end (where the axis grazes the earth).
      auto outside = [&](TDateTime t) { return AxisOutside(ElementsAt(frame, t)); };
      const TDateTime begin = detail::Root(outside, greatest - kContactDays, greatest);
      const TDateTime end = detail::Root(outside, greatest, greatest + kContactDays);
      int total = 0, annular = 0;
      for (int i = 0; i <= kCentralSamples; ++i) {
        const TDateTime t = begin + (end - begin) * i / kCentralSamples;
        (CentralUmbra(ElementsAt(frame, t)) < 0 ? total : annular) += 1;
      }
      s.kind = annular == 0 ? SolarEclipseKind::Total
               : total == 0 ? SolarEclipseKind::Annular
                            : SolarEclipseKind::Hybrid;
    } else {
      Extended distance = 0;
      const Vec3 p0 = NearestLimbPoint(e, distance);
      if (!(distance < e.l1)) continue;  // the penumbra misses the earth
      Geodetic(e, p0 + SurfaceHeight(e, p0, true) * e.k, s.latitude, s.longitudeWest);
      s.magnitude = (e.l1 - distance) / (e.l1 + e.l2);
      if (distance < std::fabs(e.l2))
        s.kind = e.l2 < 0 ? SolarEclipseKind::Total : SolarEclipseKind::Annular;
      else
        s.kind = SolarEclipseKind::Partial;
    }
    out.push_back(s);
  }
  return out;
}

SolarEclipseLocal SolarEclipseAt(const SolarEclipse& eclipse, Extended latitude,
                                 Extended longitudeWest) {
  if (!(latitude >= -90 && latitude <= 90) || !std::isfinite(longitudeWest))
    throw E_OutOfAlgorithRange();
  const detail::Frame frame = detail::FrameAt(eclipse.greatest);
  struct Seen {
    Extended delta, L1, L2;
    Elements e;
  };
  auto seen = [&](TDateTime t) {
    Seen r;
    r.e = ElementsAt(frame, t);
    const Vec3 o = detail::PlaceVector(latitude, r.e.sidereal - longitudeWest);
    const Extended xi = Dot(o, r.e.i), eta = Dot(o, r.e.j), zeta = Dot(o, r.e.k);
    r.delta = std::hypot(r.e.x - xi, r.e.y - eta);
    r.L1 = r.e.l1 - zeta * r.e.tanF1;
    r.L2 = r.e.l2 - zeta * r.e.tanF2;
    return r;
  };
  auto altitude = [&](TDateTime t) {
    const Seen s = seen(t);
    return detail::AltitudeDeg(s.e.sun, s.e.sidereal, latitude, longitudeWest);
  };

  SolarEclipseLocal r;
  const TDateTime g = eclipse.greatest;
  r.greatest =
      detail::Minimum([&](TDateTime t) { return seen(t).delta; }, g - kSearchDays, g + kSearchDays);
  const Seen at = seen(r.greatest);
  r.greatestAltitude = altitude(r.greatest);
  if (!(at.delta < at.L1)) return r;
  r.eclipsed = true;
  // Inside the umbra or the antumbra the magnitude is the ratio of the
  // discs' diameters, elsewhere the fraction of the sun's diameter covered.
  r.magnitude = at.delta < std::fabs(at.L2) ? (at.L1 - at.L2) / (at.L1 + at.L2)
                                            : (at.L1 - at.delta) / (at.L1 + at.L2);
  r.obscuration = OverlapFraction((at.L1 + at.L2) / 2, (at.L1 - at.L2) / 2, at.delta);
  auto outer = [&](TDateTime t) {
    const Seen s = seen(t);
    return s.delta - s.L1;
  };
  const TDateTime a = r.greatest - kContactDays, b = r.greatest + kContactDays;
  if (outer(a) > 0) r.c1 = detail::Root(outer, a, r.greatest);
  if (outer(b) > 0) r.c4 = detail::Root(outer, r.greatest, b);
  if (at.delta < std::fabs(at.L2)) {
    r.kind = at.L2 < 0 ? SolarEclipseKind::Total : SolarEclipseKind::Annular;
    auto inner = [&](TDateTime t) {
      const Seen s = seen(t);
      return s.delta - std::fabs(s.L2);
    };
    r.c2 = detail::Root(inner, r.greatest - 0.01, r.greatest);
    r.c3 = detail::Root(inner, r.greatest, r.greatest + 0.01);
  }
  auto alt = [&](const std::optional<TDateTime>& t) -> std::optional<Extended> {
    if (!t) return std::nullopt;
    return altitude(*t);
  };
  r.c1Altitude = alt(r.c1);
  r.c2Altitude = alt(r.c2);
  r.c3Altitude = alt(r.c3);
  r.c4Altitude = alt(r.c4);
  const TDateTime start = r.c1.value_or(a), end = r.c4.value_or(b);
  constexpr int kSamples = 48;
  for (int i = 0; i <= kSamples && !r.visible; ++i)
    r.visible = altitude(start + (end - start) * i / kSamples) > 0;
  return r;
}

}  // namespace astro::sky
