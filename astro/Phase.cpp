// SPDX-License-Identifier: GPL-3.0-or-later
// Phase angle, illuminated fraction and distances (adapted from J. Meeus,
// Astronomical Algorithms, 2nd ed., ch. 48).
#include <cmath>

#include "astro/Astro.h"
#include "astro/Internal.h"

namespace astro {

using namespace detail;

namespace {

// The phase angle i is the direction of (Cos, Sin) in the upper half plane.
struct PhaseTriangle {
  Extended Sin, Cos;   // R sin psi and Delta - R cos psi
  bool waning;         // the moon 180..360 degrees ahead of the sun
};

PhaseTriangle Phase(TDateTime t) {
  // Only the difference of the ecliptic longitudes counts: the nutation in
  // longitude, added to both, cancels and is left out, and the equatorial
  // step is skipped. The sun still needs the node's sine.
  const MoonArgs args = MoonArguments(JulianCenturies(t));
  TSkyPosition s, l;
  SolarEclipticFromMoon(s, args, SinOmegaFromMoon(args));
  LunarEcliptic(l, args, true);
  const Extended sunLon = s.EclipticLon;
  const Extended moonLon = Wrap360(l.EclipticLon);

  // cos psi is the product itself and sin psi its complement: no arc
  // cosine is needed to turn back and forth.
  const Extended R = s.Distance, Delta = l.Distance;
  const Extended cosPsi = DegRot(l.EclipticLat).c * DegRot(moonLon - sunLon).c;
  const Extended sinPsi = std::sqrt(1 - cosPsi * cosPsi);
  return {R * sinPsi, Delta - R * cosPsi, Wrap360(moonLon - sunLon) > 180};
}

}  // namespace

Extended LunarPhaseAngle(TDateTime t) {
  const PhaseTriangle p = Phase(t);
  Extended i;
  if (p.Cos == 0) {
    i = 90;
  } else {
    const Extended q = p.Sin / p.Cos;
    i = std::atan(q) * 180 * kInvPi;
    if (q < 0) i += 180;
  }
  return p.waning ? -i : i;
}

Extended LunarIlluminatedFraction(TDateTime t) {
  const PhaseTriangle p = Phase(t);
  const Extended hyp = std::sqrt(p.Sin * p.Sin + p.Cos * p.Cos);
  return (1 + p.Cos / hyp) / 2;  // (1 + cos i) / 2
}

Extended LunarDistanceKm(TDateTime t) {
  TSkyPosition l;
  LunarEcliptic(l, MoonArguments(JulianCenturies(t)), false);
  return l.Distance;
}

Extended SolarDistanceAu(TDateTime t) {
  const Extended T = JulianCenturies(t);
  TSkyPosition s;
  SolarEcliptic(s, T, 0);  // the distance does not depend on the nutation
  return s.Distance * (1 / kAuKm);
}

}  // namespace astro
