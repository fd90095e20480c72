// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic series run in double on rotations taken from the extended
// arguments. Against a long double evaluation on exactly reduced angles,
// the error must stay inside a bound worked out from the tables: each term
// carries at most kTermUlps units of 2^-53 of its weight (base rotations
// within 3, the recurrence up to the fourth multiple within 16, the two
// products within 6), and the running sum adds at most one unit of each
// partial sum per term.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "astro/Astro.h"
#include "astro/Internal.h"
#include "astro/Tables.h"
#include "tests/astro/Reference.h"

using namespace astro;
namespace ref = astro_reference;

namespace {

constexpr double kUnit = 0x1p-53;
constexpr double kTermUlps = 30;

// kTermUlps on every term plus the sum's rounding, for weights whose
// magnitudes add up to `weights`, over `terms` terms.
Extended Bound(Extended weights, int terms) { return (kTermUlps + terms) * kUnit * weights; }

struct Sums {
  Extended lon, lat, dist;  // in the tables' units
};

struct Weights {
  Extended lon = 0, lat = 0, dist = 0;
};

Weights TableWeights(Extended E) {
  Weights w;
  const Extended maxWeight = std::max<Extended>(1, E * E);
  for (const auto& r : tables::kMoonLonDist) {
    w.lon += std::abs(r.sigmaL) * maxWeight;
    w.dist += std::abs(r.sigmaR) * maxWeight;
  }
  for (const auto& r : tables::kMoonLat) w.lat += std::abs(r.sigmaB) * maxWeight;
  w.lon += 3958 + 1962 + 318;
  w.lat += 2235 + 382 + 175 + 175 + 127 + 115;
  return w;
}

Extended Weight(int m, Extended E) {
  if (m == 1 || m == -1) return E;
  if (m == 2 || m == -2) return E * E;
  return 1;
}

// Every base angle reduced to 0..360 first, so that no argument exceeds a
// few thousand degrees and its sine is good to a few units of 2^-64.
Sums ExtendedSums(Extended T) {
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const Extended Lp = Wrap360(218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841 - T4 / 65194000);
  const Extended D = Wrap360(297.8502042L + 445267.1115168L * T - 0.00163L * T2 + T3 / 545868 - T4 / 113065000);
  const Extended M = Wrap360(357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000);
  const Extended Mp = Wrap360(134.9634114L + 477198.8676313L * T + 0.008997L * T2 + T3 / 69699 - T4 / 14712000);
  const Extended F = Wrap360(93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000 + T4 / 863310000);
  const Extended A1 = 119.75L + 131.849L * T, A2 = 53.09L + 479264.29L * T, A3 = 313.45L + 481266.484L * T;
  const Extended E = 1 - 0.002516L * T - 0.0000074L * T2;
  Sums s{0, 0, 0};
  for (const auto& r : tables::kMoonLonDist) {
    const Extended arg = r.d * D + r.m * M + r.mp * Mp + r.f * F;
    s.dist += Weight(r.m, E) * r.sigmaR * DegCos(arg);
    s.lon += Weight(r.m, E) * r.sigmaL * DegSin(arg);
  }
  for (const auto& r : tables::kMoonLat) {
    const Extended arg = r.d * D + r.m * M + r.mp * Mp + r.f * F;
    s.lat += Weight(r.m, E) * r.sigmaB * DegSin(arg);
  }
  s.lon += 3958 * DegSin(A1) + 1962 * DegSin(Lp - F) + 318 * DegSin(A2);
  s.lat += -2235 * DegSin(Lp) + 382 * DegSin(A3) + 175 * DegSin(A1 - F) + 175 * DegSin(A1 + F) +
           127 * DegSin(Lp - Mp) - 115 * DegSin(Lp + Mp);
  return s;
}

std::vector<Extended> Centuries(int count) {
  // 1 January 1600 .. 31 December 2999, and the reach of the season table.
  std::vector<Extended> out = {-4, 0, 10, -10, 9.99L, 0.2555L};
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> dist(-4.0, 10.0);
  while (static_cast<int>(out.size()) < count) out.push_back(dist(rng));
  return out;
}

TEST(SeriesPrecision, MoonSumsStayInsideTheirBound) {
  for (Extended T : Centuries(4000)) {
    const detail::MoonArgs args = detail::MoonArguments(T);
    TSkyPosition fast;
    detail::LunarEcliptic(fast, args, true);
    const Sums exact = ExtendedSums(T);
    const Weights w = TableWeights(1 - 0.002516L * T - 0.0000074L * T * T);
    // The positions add the sums in their units to extended values.
    const Extended lonDeg = fast.EclipticLon - args.Lp;
    EXPECT_LE(std::fabs(lonDeg - exact.lon * 0.000001L),
              Bound(w.lon, 63) * 0.000001L + 4 * std::fabs(args.Lp) * 0x1p-64L)
        << static_cast<double>(T);
    EXPECT_LE(std::fabs(fast.EclipticLat - exact.lat * 0.000001L), Bound(w.lat, 66) * 0.000001L + 1e-20L)
        << static_cast<double>(T);
    EXPECT_LE(std::fabs(fast.Distance - (385000.56L + exact.dist * 0.001L)), Bound(w.dist, 60) * 0.001L + 1e-13L)
        << static_cast<double>(T);
  }
}

TEST(SeriesPrecision, BoundsAreFarInsideTheExtendedResults) {
  // Worst case over the years the window offers: 1e-13 degree is 2e-15 of
  // a radian's worth of the phase angle, and 4e-10 km is 1e-15 of the
  // distance, against the 1e-12 the positions are held to.
  const Weights w = TableWeights(1.03L);
  EXPECT_LT(Bound(w.lon, 63) * 0.000001L, 2e-13L);
  EXPECT_LT(Bound(w.lat, 66) * 0.000001L, 1e-13L);
  EXPECT_LT(Bound(w.dist, 60) * 0.001L, 5e-10L);
}

TEST(SeriesPrecision, NutationAgreesWithExtendedSeries) {
  // About 2.1e5 units of 1e-4 arc second of weights: the bound is below
  // 1e-16 degree.
  for (Extended T : Centuries(2000)) {
    const TDateTime t = static_cast<TDateTime>(T * 36525 + 2451545 - 2415018.5L);
    const detail::Nutation fast = detail::ComputeNutation(detail::JulianCenturies(t));
    const ref::Nutation plain = ref::NutationAt(t);
    EXPECT_LE(std::fabs(fast.dpsi - plain.dpsi), 1e-16L) << t;
    EXPECT_LE(std::fabs(fast.deps - plain.deps), 1e-16L) << t;
  }
}

TEST(SeriesPrecision, SeriesRotationsAgreeWithDegreeSineAndCosine) {
  std::vector<Extended> angles = {0, 90, 180, 270, 360, -90, -0.703125L, 0.703125L, 1.40625L * 17.5L, 4.8e6L * 10};
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> wide(-5e6, 5e6), narrow(-720, 720);
  for (int i = 0; i < 4000; ++i) angles.push_back(i % 2 ? wide(rng) : narrow(rng));
  for (Extended a : angles) {
    const detail::SeriesRot r = detail::DegSeriesRot(a);
    // The reference reduces 5e6 degrees with an error near 1e-15.
    const Extended tol = 3 * kUnit + (std::fabs(a) > 1e5L ? 1e-15L : 1e-18L);
    EXPECT_LE(std::fabs(r.s - DegSin(a)), tol) << static_cast<double>(a);
    EXPECT_LE(std::fabs(r.c - DegCos(a)), tol) << static_cast<double>(a);
  }
  for (Extended a : {-1.2L, -0.49L, -1e-9L, 0.0L, 0.3L, 0.49L, 0.51L, 3.0L}) {
    const detail::SeriesRot r = detail::NearSeriesRot(a);
    EXPECT_LE(std::fabs(r.s - DegSin(a)), 2 * kUnit) << static_cast<double>(a);
    EXPECT_LE(std::fabs(r.c - DegCos(a)), 2 * kUnit) << static_cast<double>(a);
  }
}

TEST(SeriesPrecision, PhaseWithoutNutationMatchesTheFullPositions) {
  // The nutation in longitude is added to sun and moon alike; leaving it out
  // of the difference changes the illuminated fraction by rounding only.
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> dist(-109571.0, 401768.0);
  for (int i = 0; i < 2000; ++i) {
    const TDateTime t = dist(rng);
    const TSkyPosition s = SolarPosition(t), l = LunarPosition(t);
    const Extended cosPsi = DegCos(l.EclipticLat) * DegCos(l.EclipticLon - s.EclipticLon);
    const Extended sinPsi = std::sqrt(1 - cosPsi * cosPsi);
    const Extended y = s.Distance * sinPsi, x = l.Distance - s.Distance * cosPsi;
    const Extended full = (1 + x / std::sqrt(x * x + y * y)) / 2;
    EXPECT_LE(std::fabs(LunarIlluminatedFraction(t) - full), 1e-14L) << t;
  }
}

}  // namespace
