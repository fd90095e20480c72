// SPDX-License-Identifier: GPL-3.0-or-later
// What the lunar and the solar eclipse searches share: small vectors, a
// minimum and a root finder on an interval of time, and the constants of
// the earth and the sun.
#pragma once

#include <cmath>
#include <functional>

#include "astro/SkyInternal.h"

namespace astro::sky::detail {

// Earth's equatorial radius and flattening (IAU 1976, as the eclipse
// canons use them), the astronomical unit in km.
inline constexpr Extended kEarthRadiusKm = 6378.137L;
inline constexpr Extended kEarthFlattening = 1 / 298.257L;
inline constexpr Extended kAuKmEclipse = 149597870.7L;
// The sun's semidiameter at 1 au, 959.63" (Auwers), in radians.
inline constexpr Extended kSunSemidiameterAtAu = 959.63L / 3600 / 57.29577951308232088L;
inline constexpr Extended kDegPerRad = 57.29577951308232088L;

struct Vec3 {
  Extended x = 0, y = 0, z = 0;
};
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Extended k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline Extended Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Extended Norm(Vec3 a) { return std::sqrt(Dot(a, a)); }

// Equatorial rectangular coordinates of an apparent position, in km.
inline Vec3 Rectangular(const TSkyPosition& p) {
  const Extended ra = p.RightAscension / kDegPerRad, dec = p.Declination / kDegPerRad;
  return {p.Distance * std::cos(dec) * std::cos(ra), p.Distance * std::cos(dec) * std::sin(ra),
          p.Distance * std::sin(dec)};
}

// Angle between two directions, radians (stable for small angles).
inline Extended AngleBetween(Vec3 a, Vec3 b) {
  const Vec3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(Norm(c), Dot(a, b));
}

// The moon's radius in earth radii (the IAU's k, as the canons use it for
// the penumbra and the earth's shadow).
inline constexpr Extended kMoonRadiusK = 0.272488L;
// An eclipse's greatest instant lies within hours of its syzygy, and no
// contact is farther than a few hours from the greatest: the search spans.
inline constexpr Extended kSearchDays = 0.25L;
inline constexpr Extended kContactDays = 0.3L;

// Times within a fraction of a second are one instant for eclipses.
inline constexpr Extended kTimeToleranceDays = 0.02L / 86400;

// The instant of the least value of f on [a, b] (golden-section search; f
// has a single minimum there).
TDateTime Minimum(const std::function<Extended(TDateTime)>& f, TDateTime a, TDateTime b);

// A root of f between a and b, where f(a) and f(b) differ in sign
// (bisection with false-position steps).
TDateTime Root(const std::function<Extended(TDateTime)>& f, TDateTime a, TDateTime b);

// Geodetic latitude (degrees) of the place and its geocentric position in
// earth radii at a local sidereal angle (degrees).
Vec3 PlaceVector(Extended latitude, Extended localSiderealDeg);

// Altitude of a geocentric direction seen from a place, degrees, without
// refraction (the place's own geodetic vertical).
Extended AltitudeDeg(const TSkyPosition& body, Extended siderealDeg, Extended latitude,
                     Extended longitudeWest);

}  // namespace astro::sky::detail
