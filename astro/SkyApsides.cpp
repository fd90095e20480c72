// SPDX-License-Identifier: GPL-3.0-or-later
// Perigee and apogee of the moon (adapted from J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 50). The coefficients are the book's, as carried by
// the npm package `astronomia` 4.3.0 (MIT licence, tarball sha256
// aaf31f1e2347c9c83d02c5a55c694cc514ed0e9e332a07207fba461d7adafc1c),
// `src/apsis.js`.
#include "astro/SkyApsides.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "astro/SkyInternal.h"

namespace astro::sky {

namespace {

// Finds the moon's perigees and apogees and tests a phase against them. ApsisNumbered does the
// astronomy: it takes the mean apsis for a number, adds a sine series to its instant, gets the
// distance from a cosine series for the parallax, and converts the instant to universal time.
// ApsidesUT and TestSupermoon only choose which numbers to ask for, starting from an estimate
// based on the mean month. Nothing is kept between calls; the tables are constant.
constexpr Extended kAnomalisticMonth = 27.55454989L;
constexpr Extended kApsidesPerCentury = 1325.55L;
constexpr Extended kFirstPerigeeJde = 2451534.6698L;  // k = 0, 22 December 1999
constexpr Extended kEarthRadiusKm = 6378.14L;

// amplitude (+ perT * T) times the sine (instant, days) or cosine (parallax,
// arc seconds) of d D + m M + f F.
struct Term {
  // Multiples of the three angles, small enough for eight bits; the largest in the tables is 24.
  std::int8_t d, m, f;
  double amplitude, perT;
};

// Table 50.A: perigee, then apogee, instant corrections in days.
constexpr Term kPerigeeTime[] = {
    {2, 0, 0, -1.6769, 0},   {4, 0, 0, 0.4589, 0},         {6, 0, 0, -0.1856, 0},
    {8, 0, 0, 0.0883, 0},    {2, -1, 0, -0.0773, 0.00019}, {0, 1, 0, 0.0502, -0.00013},
    {10, 0, 0, -0.0460, 0},  {4, -1, 0, 0.0422, -0.00011}, {6, -1, 0, -0.0256, 0},
    {12, 0, 0, 0.0253, 0},   {1, 0, 0, 0.0237, 0},         {8, -1, 0, 0.0162, 0},
    {14, 0, 0, -0.0145, 0},  {0, 0, 2, 0.0129, 0},         {3, 0, 0, -0.0112, 0},
    {10, -1, 0, -0.0104, 0}, {16, 0, 0, 0.0086, 0},        {12, -1, 0, 0.0069, 0},
    {5, 0, 0, 0.0066, 0},    {2, 0, 2, -0.0053, 0},        {18, 0, 0, -0.0052, 0},
    {14, -1, 0, -0.0046, 0}, {7, 0, 0, -0.0041, 0},        {2, 1, 0, 0.0040, 0},
    {20, 0, 0, 0.0032, 0},   {1, 1, 0, -0.0032, 0},        {16, -1, 0, 0.0031, 0},
    {4, 1, 0, -0.0029, 0},   {9, 0, 0, 0.0027, 0},         {4, 0, 2, 0.0027, 0},
    {2, -2, 0, -0.0027, 0},  {4, -2, 0, 0.0024, 0},        {6, -2, 0, -0.0021, 0},
    {22, 0, 0, -0.0021, 0},  {18, -1, 0, -0.0021, 0},      {6, 1, 0, 0.0019, 0},
    {11, 0, 0, -0.0018, 0},  {8, 1, 0, -0.0014, 0},        {4, 0, -2, -0.0014, 0},
    {6, 0, 2, -0.0014, 0},   {3, 1, 0, 0.0014, 0},         {5, 1, 0, -0.0014, 0},
    {13, 0, 0, 0.0013, 0},   {20, -1, 0, 0.0013, 0},       {3, 2, 0, 0.0011, 0},
    {4, -2, 2, -0.0011, 0},  {1, 2, 0, -0.0010, 0},        {22, -1, 0, -0.0009, 0},
    {0, 0, 4, -0.0008, 0},   {6, 0, -2, 0.0008, 0},        {2, 1, -2, 0.0008, 0},
    {0, 2, 0, 0.0007, 0},    {0, -1, 2, 0.0007, 0},        {2, 0, 4, 0.0007, 0},
    {0, -2, 2, -0.0006, 0},  {2, 2, -2, -0.0006, 0},       {24, 0, 0, 0.0006, 0},
    {4, 0, -4, 0.0005, 0},   {2, 2, 0, 0.0005, 0},         {1, -1, 0, -0.0004, 0},
};

// These amplitudes add up to about 0.7 days at T = 0, so an apogee strays less from its mean
// instant than a perigee, whose first term alone is 1.6769 days.
constexpr Term kApogeeTime[] = {
    {2, 0, 0, 0.4392, 0},         {4, 0, 0, 0.0684, 0},   {0, 1, 0, 0.0456, -0.00011},
    {2, -1, 0, 0.0426, -0.00011}, {0, 0, 2, 0.0212, 0},   {1, 0, 0, -0.0189, 0},
    {6, 0, 0, 0.0144, 0},         {4, -1, 0, 0.0113, 0},  {2, 0, 2, 0.0047, 0},
    {1, 1, 0, 0.0036, 0},         {8, 0, 0, 0.0035, 0},   {6, -1, 0, 0.0034, 0},
    {2, 0, -2, -0.0034, 0},       {2, -2, 0, 0.0022, 0},  {3, 0, 0, -0.0017, 0},
    {4, 0, 2, 0.0013, 0},         {8, -1, 0, 0.0011, 0},  {4, -2, 0, 0.0010, 0},
    {10, 0, 0, 0.0009, 0},        {3, 1, 0, 0.0007, 0},   {0, 2, 0, 0.0006, 0},
    {2, 1, 0, 0.0005, 0},         {2, 2, 0, 0.0005, 0},   {6, 0, 2, 0.0004, 0},
    {6, -2, 0, 0.0004, 0},        {10, -1, 0, 0.0004, 0}, {5, 0, 0, -0.0004, 0},
    {4, 0, -2, -0.0004, 0},       {0, 1, 2, 0.0003, 0},   {12, 0, 0, 0.0003, 0},
    {2, -1, 2, 0.0003, 0},        {1, -1, 0, -0.0003, 0},
};

// Table 50.B: equatorial horizontal parallax, arc seconds, after the constant.
constexpr Term kPerigeeParallax[] = {
    {2, 0, 0, 63.224, 0},      {4, 0, 0, -6.990, 0},   {2, -1, 0, 2.834, -0.0071},
    {6, 0, 0, 1.927, 0},       {1, 0, 0, -1.263, 0},   {8, 0, 0, -0.702, 0},
    {0, 1, 0, 0.696, -0.0017}, {0, 0, 2, -0.690, 0},   {4, -1, 0, -0.629, 0.0016},
    {2, 0, -2, -0.392, 0},     {10, 0, 0, 0.297, 0},   {6, -1, 0, 0.260, 0},
    {3, 0, 0, 0.201, 0},       {2, 1, 0, -0.161, 0},   {1, 1, 0, 0.157, 0},
    {12, 0, 0, -0.138, 0},     {8, -1, 0, -0.127, 0},  {2, 0, 2, 0.104, 0},
    {2, -2, 0, 0.104, 0},      {5, 0, 0, -0.079, 0},   {14, 0, 0, 0.068, 0},
    {10, -1, 0, 0.067, 0},     {4, 1, 0, 0.054, 0},    {12, -1, 0, -0.038, 0},
    {4, -2, 0, -0.038, 0},     {7, 0, 0, 0.037, 0},    {4, 0, 2, -0.037, 0},
    {16, 0, 0, -0.035, 0},     {3, 1, 0, -0.030, 0},   {1, -1, 0, 0.029, 0},
    {6, 1, 0, -0.025, 0},      {0, 2, 0, 0.023, 0},    {14, -1, 0, 0.023, 0},
    {2, 2, 0, -0.023, 0},      {6, -2, 0, 0.022, 0},   {2, -1, -2, -0.021, 0},
    {9, 0, 0, -0.020, 0},      {18, 0, 0, 0.019, 0},   {6, 0, 2, 0.017, 0},
    {0, -1, 2, 0.014, 0},      {16, -1, 0, -0.014, 0}, {4, 0, -2, 0.013, 0},
    {8, 1, 0, 0.012, 0},       {11, 0, 0, 0.011, 0},   {5, 1, 0, 0.010, 0},
    {20, 0, 0, -0.010, 0},
};
// The base value to which the perigee series is added, in arc seconds. Alone it corresponds to
// about 362500 km; a full first term of +63.224 raises the parallax to 3692.4 and brings the moon
// in to about 356300 km.
constexpr double kPerigeeParallaxConstant = 3629.215;

constexpr Term kApogeeParallax[] = {
    {2, 0, 0, -9.147, 0}, {1, 0, 0, -0.841, 0}, {0, 0, 2, 0.697, 0},  {0, 1, 0, -0.656, 0.0016},
    {4, 0, 0, 0.355, 0},  {2, -1, 0, 0.159, 0}, {1, 1, 0, 0.127, 0},  {4, -1, 0, 0.065, 0},
    {6, 0, 0, 0.052, 0},  {2, 1, 0, 0.043, 0},  {2, 0, 2, 0.031, 0},  {2, 0, -2, -0.023, 0},
    {2, -2, 0, 0.022, 0}, {2, 2, 0, 0.019, 0},  {0, 2, 0, -0.016, 0}, {6, -1, 0, 0.014, 0},
    {8, 0, 0, 0.010, 0},
};
// The same for apogee: a smaller parallax, corresponding to about 405400 km.
constexpr double kApogeeParallaxConstant = 3245.251;

// Adds up one table at the given angles, in degrees. Sine is fixed at compile time and must match
// the table: true for the instant tables, false for the parallax tables. The wrong choice would
// still compile.
template <std::size_t N, bool Sine>
Extended Sum(const Term (&terms)[N], Extended D, Extended M, Extended F, Extended T) {
  Extended sum = 0;
  for (const Term& t : terms) {
    const Extended arg = t.d * D + t.m * M + t.f * F;
    // The amplitude drifts with the centuries: -0.0773 with perT 0.00019 is -0.07692 at T = 2.
    sum += (t.amplitude + t.perT * T) * (Sine ? DegSin(arg) : DegCos(arg));
  }
  return sum;
}

}  // namespace

Apsis ApsisNumbered(long n) {
  // Also right for negative numbers: -3 % 2 is -1, not 0, so -3 is an apogee.
  const bool perigee = n % 2 == 0;
  // The cast comes before the division, since an apogee needs the half: n = 1 gives k = 0.5, and a
  // mean instant 13.777 days after the perigee of n = 0. Integer division would put it on that
  // perigee.
  const Extended k = static_cast<Extended>(n) / 2;
  const Extended T = k / kApsidesPerCentury;
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const Extended mean = kFirstPerigeeJde + kAnomalisticMonth * k - 0.0006691L * T2 -
                        0.000001098L * T3 + 0.0000000052L * T4;  // 50.1
  // The three angles in degrees, at the mean instant. They grow by hundreds of degrees with each
  // month and are not folded to 0..360 here.
  const Extended D =
      171.9179L + 335.9106046L * k - 0.0100383L * T2 - 0.00001156L * T3 + 0.000000055L * T4;
  const Extended M = 347.3477L + 27.1577721L * k - 0.0008130L * T2 - 0.0000010L * T3;
  const Extended F = 316.6109L + 364.5287911L * k - 0.0125053L * T2 - 0.0000148L * T3;

  const Extended jde =
      mean + (perigee ? Sum<std::size(kPerigeeTime), true>(kPerigeeTime, D, M, F, T)
                      : Sum<std::size(kApogeeTime), true>(kApogeeTime, D, M, F, T));
  const Extended parallaxSeconds =
      perigee ? kPerigeeParallaxConstant +
                    Sum<std::size(kPerigeeParallax), false>(kPerigeeParallax, D, M, F, T)
              : kApogeeParallaxConstant +
                    Sum<std::size(kApogeeParallax), false>(kApogeeParallax, D, M, F, T);

  // The series yields dynamical time. It is checked before the conversion, as a large n can lead
  // far outside the supported years.
  const TDateTime tt = FromJulianDay(jde);
  detail::CheckInstant(tt);
  // The parallax is the angle under which the equatorial radius appears from the moon, so radius
  // over sine gives the distance between centres. The seconds are divided by 3600 because DegSin
  // takes degrees.
  return {perigee ? ApsisKind::Perigee : ApsisKind::Apogee, UniversalFromDynamical(tt),
          kEarthRadiusKm / DegSin(parallaxSeconds / 3600)};
}

std::vector<Apsis> ApsidesUT(TDateTime from, TDateTime to) {
  detail::CheckInstant(from);
  detail::CheckInstant(to);
  std::vector<Apsis> out;
  // An empty or reversed interval gives an empty list.
  if (!(to > from)) return out;
  // A true apsis lies within about 2.5 days of its mean one (perigee terms
  // reach 1.7 days): start a month early.
  const Extended k = (JulianDay(from) - kFirstPerigeeJde) / kAnomalisticMonth;
  // floor keeps the start early for dates before the first perigee as well: k = -0.3 gives -1 and
  // n = -4, where a cast would give 0 and n = -2. For k = 10.7 the scan starts at n = 18. The
  // estimate mixes universal and dynamical time, a difference the spare month easily covers.
  for (long n = 2 * static_cast<long>(std::floor(k)) - 2;; ++n) {
    const Apsis a = ApsisNumbered(n);
    if (a.ut >= to) break;  // perigees and apogees alternate: the rest lie later still
    // With the start included and the end excluded, adjoining intervals list an apsis on their
    // common border once.
    if (a.ut >= from) out.push_back(a);
  }
  return out;
}

SupermoonTest TestSupermoon(PhaseKind kind, TDateTime phaseUt) {
  detail::CheckInstant(phaseUt);
  SupermoonTest r;
  r.distanceKm = MoonDistanceKm(phaseUt);
  const Extended k = (JulianDay(phaseUt) - kFirstPerigeeJde) / kAnomalisticMonth;
  // The number of the last mean perigee at or before the phase, even by construction.
  const long base = 2 * static_cast<long>(std::floor(k));
  bool havePerigee = false, haveApogee = false;
  // Six numbers in a row hold three perigees and three apogees on both sides of the phase, so the
  // nearest of each kind is among them even after the periodic terms have moved them. With base =
  // 0 the perigees are -2, 0 and 2, the apogees -1, 1 and 3.
  for (long n = base - 2; n <= base + 3; ++n) {
    const Apsis a = ApsisNumbered(n);
    // References, so that the assignments below write straight into the result and the matching
    // flag.
    Apsis& slot = a.kind == ApsisKind::Perigee ? r.perigee : r.apogee;
    bool& have = a.kind == ApsisKind::Perigee ? havePerigee : haveApogee;
    // The flag lets the first candidate in unconditionally; otherwise the empty slot, with instant
    // 0, would compete as a real apsis. On a tie the earlier one stays.
    if (!have || std::fabs(a.ut - phaseUt) < std::fabs(slot.ut - phaseUt)) slot = a;
    have = true;
  }
  // With a perigee at 357000 km and an apogee at 406000 km the limit is 361900 km, and a phase
  // exactly at the limit still counts. Both distances must be final here, hence after the loop.
  r.limitKm = r.perigee.distanceKm + (r.apogee.distanceKm - r.perigee.distanceKm) / 10;
  r.supermoon =
      (kind == PhaseKind::NewMoon || kind == PhaseKind::FullMoon) && r.distanceKm <= r.limitKm;
  return r;
}

}  // namespace astro::sky
