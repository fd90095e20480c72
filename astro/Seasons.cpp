// SPDX-License-Identifier: GPL-3.0-or-later
// Equinox and solstice instants (adapted from J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 27), years 1000..3000.
#include "astro/Astro.h"
#include "astro/Internal.h"
#include "astro/Tables.h"

namespace astro {

TDateTime EquinoxSolsticeInstant(int year, TSeasonPoint kind) {
  if (year < -1000 || year > 3000) throw E_OutOfAlgorithRange();
  // Every instant of these years lies before the Gregorian reform, where
  // date-time values are not defined and 0 stands in.
  if (year <= 999) return UniversalToLocal(0);

  const Extended Y = (year - 2000) / 1000.0L;
  const Extended Y2 = Y * Y, Y3 = Y2 * Y, Y4 = Y3 * Y;
  Extended jde0 = 0;
  switch (kind) {
    case spDecemberSolstice:
      jde0 = 2451900.05952L + 365242.74049L * Y - 0.06223L * Y2 - 0.00823L * Y3 + 0.00032L * Y4;
      break;
    case spMarchEquinox:
      jde0 = 2451623.80984L + 365242.37404L * Y + 0.05169L * Y2 - 0.00411L * Y3 - 0.00057L * Y4;
      break;
    case spJuneSolstice:
      jde0 = 2451716.56767L + 365241.62603L * Y + 0.00325L * Y2 + 0.00888L * Y3 - 0.00030L * Y4;
      break;
    case spSeptemberEquinox:
      jde0 = 2451810.21715L + 365242.01767L * Y - 0.11575L * Y2 + 0.00337L * Y3 + 0.00078L * Y4;
      break;
    default:
      return UniversalToLocal(0);
  }

  const Extended T = (jde0 - 2451545) / 36525;
  const Extended W = 35999.373L * T - 2.47L;
  const Extended dLambda = 1 + 0.0334L * DegCos(W) + 0.0007L * DegCos(2 * W);
  Extended S = 0;
  for (const auto& r : tables::kSeasons) S += r.a * DegCos(r.b + r.c * T);
  const Extended jde = jde0 + 0.00001L * S / dLambda;
  return UniversalToLocal(JulianDayToDateTime(jde));
}

}  // namespace astro
