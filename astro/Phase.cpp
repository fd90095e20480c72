// Phase angle, illuminated fraction and distances (adapted from J. Meeus,
// Astronomical Algorithms, 2nd ed., ch. 48).
#include <cmath>

#include "astro/Astro.h"
#include "astro/Internal.h"

namespace astro {

using namespace detail;

Extended LunarPhaseAngle(TDateTime t) {
  // Only the ecliptic longitudes are needed: the equatorial step is skipped,
  // and the one nutation in longitude serves sun and moon alike.
  const Extended T = JulianCenturies(t);
  const Nutation nut = ComputeNutation(T, false);
  TSkyPosition s, l;
  SolarEcliptic(s, T, nut);
  LunarEcliptic(l, T, true);
  const Extended sunLon = Wrap360(s.EclipticLon + nut.dpsi);
  const Extended moonLon = Wrap360(l.EclipticLon + nut.dpsi);

  const Extended R = s.Distance, Delta = l.Distance;
  const Extended psi = RadArcCos(DegCos(l.EclipticLat) * DegCos(moonLon - sunLon));
  const Extended num = R * std::sin(psi);
  const Extended den = Delta - R * std::cos(psi);
  Extended i;
  if (den == 0) {
    i = 90;
  } else {
    const Extended q = num / den;
    i = std::atan(q) * 180 * kInvPi;
    if (q < 0) i += 180;
  }
  return Wrap360(moonLon - sunLon) > 180 ? -i : i;
}

Extended LunarIlluminatedFraction(TDateTime t) { return (1 + DegCos(LunarPhaseAngle(t))) / 2; }

Extended LunarDistanceKm(TDateTime t) {
  TSkyPosition l;
  LunarEcliptic(l, JulianCenturies(t), false);
  return l.Distance;
}

Extended SolarDistanceAu(TDateTime t) {
  const Extended T = JulianCenturies(t);
  TSkyPosition s;
  SolarEcliptic(s, T, Nutation{});  // the distance does not depend on the nutation
  return s.Distance * (1 / kAuKm);
}

}  // namespace astro
