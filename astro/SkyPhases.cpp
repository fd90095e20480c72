// SPDX-License-Identifier: GPL-3.0-or-later
// Instants of the principal phases of the moon (adapted from J. Meeus,
// Astronomical Algorithms, 2nd ed., ch. 49): the mean phase, the periodic
// terms in the sun's and moon's anomalies, the moon's argument of latitude
// and node, and the 14 planetary arguments; dynamical time, then UT.
#include <cmath>

#include "astro/SkyInternal.h"
#include "astro/SkyTables.h"

namespace astro::sky {

namespace {

constexpr Extended kSynodicMonth = 29.530588861L;
constexpr Extended kLunationsPerCentury = 1236.85L;
constexpr Extended kFirstNewMoonJde = 2451550.09766L;  // lunation 0, 6 January 2000

struct Arguments {
  Extended E, M, Mp, F, Om;  // eccentricity factor; angles in degrees
};

Extended Argument(const Arguments& a, int m, int mp, int f, int om) {
  return m * a.M + mp * a.Mp + f * a.F + om * a.Om;
}

Extended EPower(const Arguments& a, int power) {
  Extended r = 1;
  for (int i = 0; i < power; ++i) r *= a.E;
  return r;
}

}  // namespace

Extended PhaseInstantJDE(long lunation, PhaseKind kind) {
  const int quarter = static_cast<int>(kind);
  if (quarter < 0 || quarter > 3) throw E_OutOfAlgorithRange();
  const Extended k = static_cast<Extended>(lunation) + quarter * 0.25L;
  const Extended T = k / kLunationsPerCentury;
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;

  Extended jde = kFirstNewMoonJde + kSynodicMonth * k + 0.00015437L * T2 - 0.00000015L * T3 +
                 0.00000000073L * T4;  // 49.1

  Arguments a;
  a.E = 1 - 0.002516L * T - 0.0000074L * T2;
  a.M = 2.5534L + 29.1053567L * k - 0.0000014L * T2 - 0.00000011L * T3;
  a.Mp = 201.5643L + 385.81693528L * k + 0.0107582L * T2 + 0.00001238L * T3 - 0.000000058L * T4;
  a.F = 160.7108L + 390.67050284L * k - 0.0016118L * T2 - 0.00000227L * T3 + 0.000000011L * T4;
  a.Om = 124.7746L - 1.56375588L * k + 0.0020672L * T2 + 0.00000215L * T3;

  Extended periodic = 0;
  if (kind == PhaseKind::NewMoon || kind == PhaseKind::FullMoon) {
    const bool isNew = kind == PhaseKind::NewMoon;
    for (const auto& r : tables::kNewFullTerms)
      periodic += (isNew ? r.newMoon : r.fullMoon) * EPower(a, r.ePower) *
                  DegSin(Argument(a, r.m, r.mp, r.f, r.om));
  } else {
    for (const auto& r : tables::kQuarterTerms)
      periodic += r.coefficient * EPower(a, r.ePower) * DegSin(Argument(a, r.m, r.mp, r.f, r.om));
    Extended w = tables::kQuarterWConstant;
    for (const auto& r : tables::kQuarterWTerms)
      w += r.coefficient * EPower(a, r.ePower) * DegCos(Argument(a, r.m, r.mp, r.f, r.om));
    periodic += kind == PhaseKind::FirstQuarter ? w : -w;
  }

  Extended planetary = 0;
  for (std::size_t i = 0; i < std::size(tables::kPlanetaryTerms); ++i) {
    const auto& p = tables::kPlanetaryTerms[i];
    Extended A = p.constant + p.perLunation * k;
    if (i == 0) A += tables::kPlanetaryA1PerT2 * T2;
    planetary += p.amplitude * DegSin(A);
  }
  return jde + periodic + planetary;
}

TDateTime PhaseInstantUT(long lunation, PhaseKind kind) {
  const TDateTime tt = FromJulianDay(PhaseInstantJDE(lunation, kind));
  detail::CheckInstant(tt);
  return UniversalFromDynamical(tt);
}

std::vector<PhaseInstant> PhaseInstantsUT(TDateTime from, TDateTime to) {
  detail::CheckInstant(from);
  detail::CheckInstant(to);
  std::vector<PhaseInstant> out;
  if (!(to > from)) return out;
  // A true phase lies within a day of its mean one (and UT within half a
  // day of TT): the last quarter before the mean new moon at or before
  // `from` is over six days before it, so the search starts at that new moon.
  long k = static_cast<long>(std::floor((JulianDay(from) - kFirstNewMoonJde) / kSynodicMonth));
  for (;; ++k) {
    for (int q = 0; q < 4; ++q) {
      const PhaseKind kind = static_cast<PhaseKind>(q);
      const TDateTime ut = UniversalFromDynamical(FromJulianDay(PhaseInstantJDE(k, kind)));
      if (ut >= to) return out;
      if (ut >= from) out.push_back({kind, ut});
    }
  }
}

}  // namespace astro::sky
