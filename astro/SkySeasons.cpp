// SPDX-License-Identifier: GPL-3.0-or-later
// Equinox and solstice instants (adapted from J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 27): mean instant, 24 periodic terms, then UT.
#include "astro/SkyInternal.h"
#include "astro/SkyTables.h"
#include "astro/Tables.h"

namespace astro::sky {

// Evaluates a season's mean instant as a polynomial in the year and adds a periodic correction,
// giving a Julian day in dynamical time that the two UT functions convert and gather by year.
Extended SeasonInstantJDE(int year, TSeasonPoint kind) {
  detail::CheckYear(year);
  int row = 0;
  switch (kind) {
    case spMarchEquinox: row = 0; break;
    case spJuneSolstice: row = 1; break;
    case spSeptemberEquinox: row = 2; break;
    case spDecemberSolstice: row = 3; break;
    default: throw E_OutOfAlgorithRange();
  }
  const bool early = year < 1000;
  // The long double divisors keep the fraction int division would drop: 999 gives 0.999, 1000
  // gives -1 with the late table.
  const Extended Y = early ? year / 1000.0L : (year - 2000) / 1000.0L;
  const auto& c = (early ? tables::kSeasonMeanEarly : tables::kSeasonMeanLate)[row].c;
  const Extended jde0 = c[0] + Y * (c[1] + Y * (c[2] + Y * (c[3] + Y * c[4])));

  const Extended T = (jde0 - 2451545) / 36525;
  const Extended W = 35999.373L * T - 2.47L;
  const Extended dLambda = 1 + 0.0334L * DegCos(W) + 0.0007L * DegCos(2 * W);
  Extended S = 0;
  for (const auto& r : astro::tables::kSeasons) S += r.a * DegCos(r.b + r.c * T);
  // S is in units of 0.00001 day, so S = 100 shifts the instant by about 86 seconds.
  return jde0 + 0.00001L * S / dLambda;
}

TDateTime SeasonInstantUT(int year, TSeasonPoint kind) {
  // Conversion comes last because the series runs on dynamical time.
  return UniversalFromDynamical(FromJulianDay(SeasonInstantJDE(year, kind)));
}

SeasonInstants SeasonInstantsUT(int year) {
  return {SeasonInstantUT(year, spMarchEquinox), SeasonInstantUT(year, spJuneSolstice),
          SeasonInstantUT(year, spSeptemberEquinox), SeasonInstantUT(year, spDecemberSolstice)};
}

}  // namespace astro::sky
