// SPDX-License-Identifier: GPL-3.0-or-later
// Nutation, apparent equatorial coordinates and the position of the sun
// (adapted from J. Meeus, Astronomical Algorithms, 2nd ed., ch. 22, 13, 25).
#include <cmath>

#include "astro/Astro.h"
#include "astro/Internal.h"
#include "astro/Tables.h"

namespace astro {

using namespace detail;

namespace {

// Computes the nutation, the sun's ecliptic longitude and distance, and the turn from ecliptic to
// equatorial coordinates. The angles enter either from T alone or from the moon's arguments,
// already held as sine and cosine, turned by a small difference; both ways end in the same
// NutationSeries and SolarEclipticWith. The nutation comes first, since the sun's longitude takes
// its sinOmega, and FinishApparent comes last, since it needs the finished ecliptic coordinates
// and overwrites the longitude.
constexpr std::array<Multipliers, tables::kNutationRows> NutationMultipliers() {
  std::array<Multipliers, tables::kNutationRows> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto& r = tables::kNutation[i];
    out[i] = {r.d, r.m, r.mp, r.f, r.om};
  }
  return out;
}

constexpr auto kNutationPlan = MakeTermPlan(NutationMultipliers());

}  // namespace

namespace detail {

namespace {

Nutation NutationSeries(Extended T, const SeriesRot& rD, const SeriesRot& rM, const SeriesRot& rMp,
                        const SeriesRot& rF, const SeriesRot& rOm, bool withObliquity) {
  const Powers<2> pD(rD), pM(rM), pMp(rMp), pF(rF), pOm(rOm);

  // Each row's angle is split into a part of D and M and a part of M', F and the node. The plan
  // lists the different parts, so that each is built once and a row costs one product: 2F + 2Om -
  // 2D is a(-2D) times b(2F + 2Om).
  constexpr const auto& plan = kNutationPlan;
  SeriesRot a[plan.nA], b[plan.nB];
  for (std::size_t k = 0; k < plan.nA; ++k) a[k] = pD[plan.aD[k]] * pM[plan.aM[k]];
  for (std::size_t k = 0; k < plan.nB; ++k) b[k] = pMp[plan.bMp[k]] * pF[plan.bF[k]] * pOm[plan.bOm[k]];

  double lon = 0, obl = 0;
  // The change per century is stored in tenths of the constant's unit: -1742 at T = 1 adds -174.2.
  const double tenthT = static_cast<double>(T * 0.1L);
  for (std::size_t i = 0; i < tables::kNutationRows; ++i) {
    const auto& r = tables::kNutation[i];
    const SeriesRot z = a[plan.ia[i]] * b[plan.ib[i]];
    lon += z.s * (r.lonConst + r.lonPerCenturyTenths * tenthT);
    if (withObliquity) obl += z.c * (r.oblConst + r.oblPerCenturyTenths * tenthT);
  }
  Nutation n;
  // The sums are in 0.0001 arcseconds, the results in degrees: 171996 is 17.1996 arcseconds, or
  // about 0.00478 degrees. Without the obliquity, deps comes out as 0.
  n.dpsi = static_cast<Extended>(lon) * 0.0001L / 3600;
  n.deps = static_cast<Extended>(obl) * 0.0001L / 3600;
  n.sinOmega = rOm.s;
  return n;
}

// The nutation's arguments minus the moon's, coefficient by coefficient
// (the node is the moon's L' - F).
Extended OmegaMinusMoonNode(Extended T) {
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  return (125.04452L - (218.3164591L - 93.2720993L)) + (-1934.136261L - (481267.88134236L - 483202.0175273L)) * T +
         (0.0020708L - (-0.0013268L + 0.0034029L)) * T2 + T3 / 450000 - (T3 / 538841 + T3 / 3526000) +
         (T4 / 65194000 + T4 / 863310000);
}

SeriesRot OmegaFromMoon(const MoonArgs& moon) {
  // Products of turns add their angles and the inverse subtracts, so this is L' - F plus the small
  // rest, about 0.00016 degrees at T = 0.
  return moon.lp * Inverse(moon.f) * NearSeriesRot(OmegaMinusMoonNode(moon.T));
}

}  // namespace

Nutation ComputeNutation(Extended T, bool withObliquity) {
  const Extended T2 = T * T, T3 = T2 * T;
  const Extended D = 297.85036L + 445267.11148L * T - 0.0019142L * T2 + T3 / 189474;
  const Extended M = 357.52772L + 35999.05034L * T - 0.0001603L * T2 - T3 / 300000;
  const Extended Mp = 134.96298L + 477198.867398L * T + 0.0086972L * T2 + T3 / 56250;
  const Extended F = 93.27191L + 483202.017538L * T - 0.0036825L * T2 + T3 / 327270;
  const Extended Om = 125.04452L - 1934.136261L * T + 0.0020708L * T2 + T3 / 450000;
  return NutationSeries(T, DegSeriesRot(D), DegSeriesRot(M), DegSeriesRot(Mp), DegSeriesRot(F),
                        DegSeriesRot(Om), withObliquity);
}

Nutation NutationFromMoon(const MoonArgs& moon) {
  const Extended T = moon.T, T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  // Each difference is this series' polynomial minus the moon's, so a changed coefficient on
  // either side must be changed here too. At T = 0 dD is 0.0001558 degrees, small enough for
  // NearSeriesRot.
  const Extended dD = (297.85036L - 297.8502042L) + (445267.11148L - 445267.1115168L) * T +
                      (-0.0019142L + 0.00163L) * T2 + T3 / 189474 - T3 / 545868 + T4 / 113065000;
  const Extended dM = (357.52772L - 357.5291092L) + (35999.05034L - 35999.0502909L) * T +
                      (-0.0001603L + 0.0001536L) * T2 - T3 / 300000 - T3 / 24490000;
  const Extended dMp = (134.96298L - 134.9634114L) + (477198.867398L - 477198.8676313L) * T +
                       (0.0086972L - 0.008997L) * T2 + T3 / 56250 - T3 / 69699 + T4 / 14712000;
  const Extended dF = (93.27191L - 93.2720993L) + (483202.017538L - 483202.0175273L) * T +
                      (-0.0036825L + 0.0034029L) * T2 + T3 / 327270 + T3 / 3526000 - T4 / 863310000;
  return NutationSeries(T, moon.d * NearSeriesRot(dD), moon.m * NearSeriesRot(dM), moon.mp * NearSeriesRot(dMp),
                        moon.f * NearSeriesRot(dF), OmegaFromMoon(moon), true);
}

Extended SinOmegaFromMoon(const MoonArgs& moon) { return OmegaFromMoon(moon).s; }

void FinishApparent(TSkyPosition& pos, Extended T, const Nutation& nut) {
  // Mean obliquity in arcseconds; 84381.448 is about 23.4393 degrees at T = 0.
  const Extended eps0 = 84381.448L - 46.815L * T - 0.00059L * T * T + 0.001813L * T * T * T;
  const Extended eps = eps0 / 3600 + nut.deps;
  // The nutation is added to the stored longitude, so a second call on the same position would add
  // it twice.
  const Extended lambda = Wrap360(pos.EclipticLon + nut.dpsi);
  const Extended beta = pos.EclipticLat;
  pos.EclipticLon = lambda;

  const Rot l = DegRot(lambda), e = DegRot(eps);
  // The sun's latitude is exactly 0: its sine and cosine need no call.
  const Rot b = beta == 0 ? kNoTurn : DegRot(beta);
  const Extended tanBeta = b.s / b.c;
  // The usual formula divided through by cos(beta), which must not be 0. Both arguments are kept
  // apart for the quadrant: at longitude 90 and latitude 0 the second is 0 and the right ascension
  // is 90 degrees.
  pos.RightAscension = DegArcTan2(l.s * e.c - tanBeta * e.s, l.c);
  pos.Declination = DegArcSin(b.s * e.c + b.c * e.s * l.s);
}

namespace {

void SolarEclipticWith(TSkyPosition& pos, Extended T, const Rot& m, Extended sinOmega) {
  const Extended T2 = T * T;
  const Extended L0 = 280.46645L + 36000.76983L * T + 0.0003032L * T2;
  const Extended e = 0.016708617L - 0.000042037L * T - 0.0000001236L * T2;
  // The double and triple angles come from the sine and cosine at hand, without further calls.
  const Extended sin2M = 2 * m.s * m.c;
  const Extended sin3M = m.s * (3 - 4 * m.s * m.s);
  const Extended C = (1.9146L - 0.004817L * T - 0.000014L * T2) * m.s +
                     (0.019993L - 0.000101L * T) * sin2M + 0.00029L * sin3M;
  const Extended sun = Wrap360(L0 + C);
  // C is at most 1.92 degrees, within the short series' reach; the distance
  // needs cos v only to a part in 1e-16.
  const SeriesRot c = SmallSeriesRot(static_cast<double>(C * kPi * kInv180));
  // The true anomaly is M + C, so its cosine follows from the sum formula.
  const Extended cosV = m.c * c.c - m.s * c.s;
  // Distance on the ellipse, in km. With cosV = 1 and T = 0 it is about 0.98329 astronomical
  // units, the nearest point.
  const Extended R = 1.000001018L * (1 - e * e) / (1 + e * cosV) * kAuKm;
  pos.EclipticLon = Wrap360(sun - 0.00569L - 0.00478L * sinOmega - (20.4898L / 3600) / (R / kAuKm));
  pos.EclipticLat = 0;
  pos.Distance = R;
}

}  // namespace

void SolarEcliptic(TSkyPosition& pos, Extended T, Extended sinOmega) {
  const Extended M = 357.5291L + 35999.0503L * T - 0.0001559L * T * T - 0.00000048L * T * T * T;
  SolarEclipticWith(pos, T, DegRot(M), sinOmega);
}

void SolarEclipticFromMoon(TSkyPosition& pos, const MoonArgs& moon, Extended sinOmega) {
  const Extended T = moon.T, T2 = T * T, T3 = T2 * T;
  // The sun's own M differs slightly from the moon's, by -0.0000092 degrees at T = 0; the turn by
  // dM keeps this result in step with SolarEcliptic.
  const Extended dM = (357.5291L - 357.5291092L) + (35999.0503L - 35999.0502909L) * T +
                      (-0.0001559L + 0.0001536L) * T2 - 0.00000048L * T3 - T3 / 24490000;
  SolarEclipticWith(pos, T, ToExtended(moon.m * NearSeriesRot(dM)), sinOmega);
}

}  // namespace detail

void FinishApparentPosition(TSkyPosition& pos, TDateTime t) {
  const Extended T = JulianCenturies(t);
  FinishApparent(pos, T, ComputeNutation(T));
}

TSkyPosition SolarPosition(TDateTime t) {
  const Extended T = JulianCenturies(t);
  const Nutation nut = ComputeNutation(T);
  TSkyPosition pos;
  SolarEcliptic(pos, T, nut.sinOmega);
  FinishApparent(pos, T, nut);
  return pos;
}

}  // namespace astro
