// SPDX-License-Identifier: GPL-3.0-or-later
// Shared internals of the astronomy library: not part of the public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "astro/Astro.h"

namespace astro::detail {

inline constexpr Extended kPi = 3.14159265358979323846L;
inline constexpr Extended kInvPi = 1.0L / kPi;
inline constexpr Extended kHalfPi = kPi / 2;
inline constexpr Extended kInv180 = 1.0L / 180.0L;
inline constexpr Extended kAuKm = 149597869.0L;

// Cosine and sine of one angle; the product of two is the rotation by the
// sum of their angles, which lets a series get every term's sine and cosine
// from its base angles without a trigonometric call per term.
// No default member values: scratch arrays of these stay uninitialised.
template <class Real>
struct BasicRot {
  Real c, s;
};

using Rot = BasicRot<Extended>;
// The periodic series run on these. The weights of a sum add up to at most
// 3e7 of its units and no sum has more than 66 terms: the few units of
// 2^-53 that each product of double rotations adds stay below 2e-13 degree
// in longitude and latitude and 5e-10 km in distance, far inside what the
// extended results need (the series precision tests hold them to that).
using SeriesRot = BasicRot<double>;

inline constexpr Rot kNoTurn{1, 0};

template <class Real>
inline BasicRot<Real> operator*(const BasicRot<Real>& a, const BasicRot<Real>& b) {
  return {a.c * b.c - a.s * b.s, a.c * b.s + a.s * b.c};
}

template <class Real>
inline BasicRot<Real> Inverse(const BasicRot<Real>& a) {
  return {a.c, -a.s};
}

inline Rot ToExtended(const SeriesRot& r) { return {r.c, r.s}; }

Rot DegRot(Extended a);  // the angle in degrees, reduced as DegSin does
// The same reduction in extended precision, the rest in double: for angles
// that only enter the series.
SeriesRot DegSeriesRot(Extended a);

// An angle of at most about 0.01 radian (first omitted terms below 1e-23).
inline Rot SmallRot(Extended x) {
  const Extended z = x * x;
  const Extended s = x * (1 + z * (-1.0L / 6 + z * (1.0L / 120 + z * (-1.0L / 5040))));
  const Extended c = 1 + z * (-1.0L / 2 + z * (1.0L / 24 + z * (-1.0L / 720 + z * (1.0L / 40320))));
  return {c, s};
}

// The same in double, for angles of at most 0.04 radian (first omitted
// terms below 2e-17 of the result).
inline SeriesRot SmallSeriesRot(double x) {
  const double z = x * x;
  const double s = x * (1 + z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040))));
  const double c = 1 + z * (-1.0 / 2 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320))));
  return {c, s};
}

// e^{ikx} for k = -N..N from e^{ix}, by the recurrence
// e^{ikx} = 2 cos x e^{i(k-1)x} - e^{i(k-2)x}: two products a step where a
// complex product takes four.
template <int N>
struct Powers {
  explicit Powers(const SeriesRot& r) {
    const double twoCos = 2 * r.c;
    p[N] = {1, 0};
    p[N + 1] = r;
    for (int k = 2; k <= N; ++k)
      p[N + k] = {twoCos * p[N + k - 1].c - p[N + k - 2].c,
                  twoCos * p[N + k - 1].s - p[N + k - 2].s};
    for (int k = 1; k <= N; ++k) p[N - k] = Inverse(p[N + k]);
  }
  const SeriesRot& operator[](int k) const { return p[N + k]; }
  SeriesRot p[2 * N + 1];
};

// Multipliers of the base angles D, M, M', F, Omega of one series row.
struct Multipliers {
  std::int8_t d, m, mp, f, om;
};

// A row's argument is split into a (D, M) part and a (M', F, Omega) part;
// each distinct part is built once per evaluation and every row then costs
// one complex product.
template <std::size_t N>
struct TermPlan {
  std::size_t nA = 0, nB = 0;
  std::array<std::int8_t, N> aD{}, aM{}, bMp{}, bF{}, bOm{};
  std::array<std::uint8_t, N> ia{}, ib{};
};

template <std::size_t N>
constexpr TermPlan<N> MakeTermPlan(const std::array<Multipliers, N>& rows) {
  TermPlan<N> plan;
  for (std::size_t i = 0; i < N; ++i) {
    const Multipliers& r = rows[i];
    std::size_t a = 0;
    while (a < plan.nA && !(plan.aD[a] == r.d && plan.aM[a] == r.m)) ++a;
    if (a == plan.nA) {
      plan.aD[a] = r.d;
      plan.aM[a] = r.m;
      ++plan.nA;
    }
    std::size_t b = 0;
    while (b < plan.nB && !(plan.bMp[b] == r.mp && plan.bF[b] == r.f && plan.bOm[b] == r.om)) ++b;
    if (b == plan.nB) {
      plan.bMp[b] = r.mp;
      plan.bF[b] = r.f;
      plan.bOm[b] = r.om;
      ++plan.nB;
    }
    plan.ia[i] = static_cast<std::uint8_t>(a);
    plan.ib[i] = static_cast<std::uint8_t>(b);
  }
  return plan;
}

Extended JulianCenturies(TDateTime t);

// A small angle in degrees (the difference of two nearly equal polynomials);
// beyond the reach of the short series it takes the table.
inline Rot NearRot(Extended deg) {
  if (deg > -0.5L && deg < 0.5L) return SmallRot(deg * kPi * kInv180);
  return DegRot(deg);
}

inline SeriesRot NearSeriesRot(Extended deg) {
  if (deg > -0.5L && deg < 0.5L) return SmallSeriesRot(static_cast<double>(deg * kPi * kInv180));
  return DegSeriesRot(deg);
}

struct Nutation {
  Extended dpsi = 0;      // degrees
  Extended deps = 0;      // degrees (only when asked for)
  Extended sinOmega = 0;  // sine of the moon's node, which the sun also needs
};

// The moon's mean elements of one instant, as angles and as rotations.
struct MoonArgs {
  Extended T, Lp;
  SeriesRot d, m, mp, f, lp;
};

MoonArgs MoonArguments(Extended T);

// Without the obliquity, deps stays 0.
Nutation ComputeNutation(Extended T, bool withObliquity = true);
// The same from the moon's elements: the nutation's own arguments differ from
// them by a fraction of a degree, so only that difference is turned.
Nutation NutationFromMoon(const MoonArgs& moon);
// Sine of the nutation's node argument, from the moon's elements.
Extended SinOmegaFromMoon(const MoonArgs& moon);
void FinishApparent(TSkyPosition& pos, Extended T, const Nutation& nut);

// Ecliptic longitude (before nutation) and distance of the sun.
void SolarEcliptic(TSkyPosition& pos, Extended T, Extended sinOmega);
void SolarEclipticFromMoon(TSkyPosition& pos, const MoonArgs& moon, Extended sinOmega);
// Ecliptic longitude (before nutation), latitude and distance of the moon;
// with lonLat false only the distance.
void LunarEcliptic(TSkyPosition& pos, const MoonArgs& moon, bool lonLat);

// The observer's place on the spheroid, rho sin phi' and rho cos phi'.
struct Geocentre {
  Extended rhoSin, rhoCos;
};

Geocentre ObserverGeocentre(Extended latitude, Extended heightMetres);
// The horizontal parallax of the moon at that distance, degrees.
Extended LunarParallax(Extended moonDistanceKm);
void TopocentricAtDistance(TSkyPosition& pos, TDateTime t, const Geocentre& place,
                           Extended longitude, Extended moonDistanceKm);

// The working values one BodyEventTime call shares with its corrections.
struct EventContext {
  Extended ra[3], dec[3];  // at 0h of the days d - 1, d, d + 1
  Extended theta0, h0, latitude, longitude;
};

// One refinement of the day fraction m; false where the arithmetic breaks
// down (arcsine argument beyond +-1, zero or non-finite divisor, non-finite
// result), which makes the caller fall back to 0h of the day.
bool EventCorrection(const EventContext& cx, TSkyEvent event, Extended m, Extended& correction);

}  // namespace astro::detail
