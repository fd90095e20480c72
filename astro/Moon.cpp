// SPDX-License-Identifier: GPL-3.0-or-later
// Position of the moon (adapted from J. Meeus, Astronomical Algorithms,
// 2nd ed., ch. 47): 60 + 60 periodic terms and the additive terms.
#include <cmath>

#include "astro/Astro.h"
#include "astro/Internal.h"
#include "astro/Tables.h"

namespace astro {

using namespace detail;

namespace {

constexpr std::size_t kA = tables::kMoonLonDistRows;
constexpr std::size_t kB = tables::kMoonLatRows;

// Both tables share one plan: rows of 47.A first, then those of 47.B.
constexpr std::array<Multipliers, kA + kB> MoonMultipliers() {
  std::array<Multipliers, kA + kB> out{};
  for (std::size_t i = 0; i < kA; ++i) {
    const auto& r = tables::kMoonLonDist[i];
    out[i] = {r.d, r.m, r.mp, r.f, 0};
  }
  for (std::size_t i = 0; i < kB; ++i) {
    const auto& r = tables::kMoonLat[i];
    out[kA + i] = {r.d, r.m, r.mp, r.f, 0};
  }
  return out;
}

constexpr auto kMoonPlan = MakeTermPlan(MoonMultipliers());

}  // namespace

namespace detail {

MoonArgs MoonArguments(Extended T) {
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  MoonArgs a;
  a.T = T;
  a.Lp = 218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841 - T4 / 65194000;
  a.d = DegSeriesRot(297.8502042L + 445267.1115168L * T - 0.00163L * T2 + T3 / 545868 - T4 / 113065000);
  a.m = DegSeriesRot(357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000);
  a.mp = DegSeriesRot(134.9634114L + 477198.8676313L * T + 0.008997L * T2 + T3 / 69699 - T4 / 14712000);
  a.f = DegSeriesRot(93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000 + T4 / 863310000);
  a.lp = DegSeriesRot(a.Lp);
  return a;
}

void LunarEcliptic(TSkyPosition& pos, const MoonArgs& args, bool lonLat) {
  const Extended T = args.T;
  const double E = static_cast<double>(1 - 0.002516L * T - 0.0000074L * T * T);
  const SeriesRot& rF = args.f;
  const SeriesRot& rMp = args.mp;
  const Powers<4> pD(args.d), pMp(rMp);
  const Powers<3> pF(rF);
  // The weights E for |m| = 1 and E^2 for |m| = 2 ride on the powers of M.
  Powers<2> pM(args.m);
  const double E2 = E * E;
  for (int k : {-1, 1}) {
    pM.p[2 + k].c *= E;
    pM.p[2 + k].s *= E;
    pM.p[2 + 2 * k].c *= E2;
    pM.p[2 + 2 * k].s *= E2;
  }

  constexpr const auto& plan = kMoonPlan;
  SeriesRot a[plan.nA], b[plan.nB];
  for (std::size_t k = 0; k < plan.nA; ++k) a[k] = pD[plan.aD[k]] * pM[plan.aM[k]];
  for (std::size_t k = 0; k < plan.nB; ++k) b[k] = pMp[plan.bMp[k]] * pF[plan.bF[k]];

  double sumR = 0, sumL = 0;
  for (std::size_t i = 0; i < kA; ++i) {
    const auto& r = tables::kMoonLonDist[i];
    const SeriesRot z = a[plan.ia[i]] * b[plan.ib[i]];
    sumR += r.sigmaR * z.c;
    if (lonLat) sumL += r.sigmaL * z.s;
  }
  pos.Distance = 385000.56L + static_cast<Extended>(sumR) * 0.001L;
  if (!lonLat) return;

  double sumB = 0;
  for (std::size_t i = 0; i < kB; ++i) {
    const auto& r = tables::kMoonLat[i];
    const SeriesRot& x = a[plan.ia[kA + i]];
    const SeriesRot& y = b[plan.ib[kA + i]];
    sumB += r.sigmaB * (x.c * y.s + x.s * y.c);
  }

  const SeriesRot a1 = DegSeriesRot(119.75L + 131.849L * T);
  const SeriesRot a2 = DegSeriesRot(53.09L + 479264.29L * T);
  const SeriesRot a3 = DegSeriesRot(313.45L + 481266.484L * T);
  const SeriesRot& lp = args.lp;

  // sin(A1 - F) + sin(A1 + F) = 2 sin A1 cos F, and the two terms in
  // L' -+ M' share their products.
  sumL += 3958 * a1.s + 1962 * (lp.s * rF.c - lp.c * rF.s) + 318 * a2.s;
  sumB += -2235 * lp.s + 382 * a3.s + 350 * (a1.s * rF.c) + (127 - 115) * (lp.s * rMp.c) -
          (127 + 115) * (lp.c * rMp.s);

  pos.EclipticLon = args.Lp + static_cast<Extended>(sumL) * 0.000001L;
  pos.EclipticLat = static_cast<Extended>(sumB) * 0.000001L;
}

}  // namespace detail

TSkyPosition LunarPosition(TDateTime t) {
  const MoonArgs args = MoonArguments(JulianCenturies(t));
  TSkyPosition pos;
  LunarEcliptic(pos, args, true);
  FinishApparent(pos, args.T, NutationFromMoon(args));
  return pos;
}

}  // namespace astro
