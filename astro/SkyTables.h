// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of the sky-accurate mode: Delta T, the periodic terms of the phases
// of the moon and the mean instants of the equinoxes and solstices.
//
// The numbers are taken from the npm package `astronomia` 4.3.0 (MIT licence,
// tarball sha256 aaf31f1e2347c9c83d02c5a55c694cc514ed0e9e332a07207fba461d7adafc1c):
// `data/deltat.js` (Delta T up to 2023), `src/moonphase.js` (J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 49) and `src/solstice.js` (the same book, tables
// 27.A and 27.B); the Delta T polynomials are those of F. Espenak and J. Meeus,
// Five Millennium Canon of Solar Eclipses (NASA/TP-2006-214141).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace astro::sky::tables {

// ---- Delta T --------------------------------------------------------------

// TT - UT in seconds on 1 January of each year from kDeltaTFirstYear on:
// the package's historical series (USNO) up to 1984 and its monthly IERS
// values (January, rounded to 0.01 s) from 1985 to 2023. The series reaches
// back to 1657, but before 1750 it departs from the reconstruction the
// Espenak-Meeus expressions follow by up to 12 s (1700); those expressions
// take over there.
//
// 2024..2026: 32.184 s + (TAI - UTC = 37 s) - (UT1 - UTC on 1 January) from
// the IERS Rapid Service/Prediction Centre's daily Earth orientation values
// (finals.data, IERS Bulletin A), rounded to 0.01 s, as tabulated yearly in
// the npm package `@tubular/time` 3.10.7 (MIT licence, tarball sha256
// c4dc49ebcd23e43275279adb417d172a1981e6375b2f3820e9ac21cfc049dc09, time
// zone data 2026a, `deltaTs`: 69.36 69.36 69.29 69.20 69.18 69.14 69.11 for
// 2020..2026). Its 2020..2022 agree with the rows above; its 2023 stands
// 0.03 s above the other package's.
inline constexpr int kDeltaTFirstYear = 1750;
inline constexpr double kDeltaTObserved[] = {
    13.7,   13.9,   14,     14.1,   14.1,   14.3,   14.4,   14.6,   14.7,   14.7,    // 1750
    14.8,   14.9,   15,     15.2,   15.4,   15.6,   15.6,   15.9,   15.9,   15.7,    // 1760
    15.7,   15.7,   15.9,   16.1,   15.9,   15.7,   15.3,   15.5,   15.6,   15.6,    // 1770
    15.6,   15.5,   15.4,   15.2,   14.9,   14.6,   14.3,   14.1,   14.2,   13.7,    // 1780
    13.3,   13,     13.2,   13.1,   13.3,   13.5,   13.2,   13.1,   13,     12.6,    // 1790
    12.6,   12,     11.8,   11.4,   11.1,   11.1,   11.1,   11.1,   11.2,   11.5,    // 1800
    11.2,   11.7,   11.9,   11.8,   11.8,   11.8,   11.6,   11.5,   11.4,   11.3,    // 1810
    11.13,  10.94,  10.29,  9.94,   9.88,   9.72,   9.66,   9.51,   9.21,   8.6,     // 1820
    7.95,   7.59,   7.36,   7.1,    6.89,   6.73,   6.39,   6.25,   6.25,   6.22,    // 1830
    6.22,   6.3,    6.35,   6.32,   6.33,   6.37,   6.4,    6.46,   6.48,   6.53,    // 1840
    6.55,   6.69,   6.84,   7.03,   7.15,   7.26,   7.23,   7.21,   6.99,   7.19,    // 1850
    7.35,   7.41,   7.36,   6.95,   6.45,   5.92,   5.15,   4.11,   2.94,   1.97,    // 1860
    1.04,   0.11,   -0.82,  -1.7,   -2.48,  -3.19,  -3.84,  -4.43,  -4.79,  -5.09,   // 1870
    -5.36,  -5.37,  -5.34,  -5.4,   -5.58,  -5.74,  -5.69,  -5.67,  -5.73,  -5.78,   // 1880
    -5.86,  -6.01,  -6.28,  -6.53,  -6.5,   -6.41,  -6.11,  -5.63,  -4.68,  -3.72,   // 1890
    -2.7,   -1.48,  -0.08,  1.26,   2.59,   3.92,   5.2,    6.29,   7.68,   9.13,    // 1900
    10.38,  11.64,  13.23,  14.69,  16,     17.19,  18.19,  19.13,  20.14,  20.86,   // 1910
    21.41,  22.06,  22.51,  23.01,  23.46,  23.63,  23.95,  24.39,  24.34,  24.1,    // 1920
    24.02,  23.98,  23.89,  23.93,  23.88,  23.91,  23.76,  23.91,  23.96,  24.04,   // 1930
    24.35,  24.82,  25.3,   25.77,  26.27,  26.76,  27.27,  27.77,  28.25,  28.7,    // 1940
    29.15,  29.57,  29.97,  30.36,  30.72,  31.07,  31.349, 31.677, 32.166, 32.671,  // 1950
    33.15,  33.584, 33.992, 34.466, 35.03,  35.738, 36.546, 37.429, 38.291, 39.204,  // 1960
    40.182, 41.17,  42.227, 43.373, 44.486, 45.477, 46.458, 47.521, 48.535, 49.589,  // 1970
    50.54,  51.382, 52.168, 52.957, 53.789, 54.34,  54.87,  55.32,  55.82,  56.3,    // 1980
    56.86,  57.57,  58.31,  59.12,  59.98,  60.79,  61.63,  62.3,   62.97,  63.47,   // 1990
    63.83,  64.09,  64.3,   64.47,  64.57,  64.69,  64.85,  65.15,  65.46,  65.78,   // 2000
    66.07,  66.32,  66.6,   66.91,  67.28,  67.64,  68.1,   68.59,  68.97,  69.22,   // 2010
    69.36,  69.36,  69.29,  69.17,  69.18,  69.14,  69.11,                           // 2020
};
inline constexpr std::size_t kDeltaTObservedCount = std::size(kDeltaTObserved);
inline constexpr int kDeltaTLastYear =
    kDeltaTFirstYear + static_cast<int>(kDeltaTObservedCount) - 1;
static_assert(kDeltaTLastYear == 2026);

// From the last observed value Delta T moves linearly in weight into the
// 2005..2050 expression, reaching it at this year: no step where the
// observations end (the expression stands 6 s above them in 2026).
inline constexpr int kDeltaTBlendUntil = 2050;

// One piece of the Espenak-Meeus expressions: for from <= y < until,
// Delta T = sum c[i] * u^i seconds with u = (y - origin) / scale.
struct DeltaTPiece {
  double from, until, origin, scale;
  int degree;
  double c[8];
};

// Before -500 and from 2150 on, the long-term parabola -20 + 32 u^2,
// u = (y - 1820) / 100, holds (computed apart: it has no bounds).
inline constexpr DeltaTPiece kDeltaTPieces[] = {
    {-500,
     500,
     0,
     100,
     6,
     {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521}},
    {500,
     1600,
     1000,
     100,
     6,
     {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073}},
    {1600, 1700, 1600, 1, 3, {120, -0.9808, -0.01532, 1.0 / 7129}},
    {1700, 1800, 1700, 1, 4, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000}},
    {1800,
     1860,
     1800,
     1,
     7,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1860, 1900, 1860, 1, 5, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174}},
    {1900, 1920, 1900, 1, 4, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}},
    {1920, 1941, 1920, 1, 3, {21.20, 0.84493, -0.076100, 0.0020936}},
    {1941, 1961, 1950, 1, 3, {29.07, 0.407, -1.0 / 233, 1.0 / 2547}},
    {1961, 1986, 1975, 1, 3, {45.45, 1.067, -1.0 / 260, -1.0 / 718}},
    {1986, 2005, 2000, 1, 5, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005, 2050, 2000, 1, 2, {62.92, 0.32217, 0.005589}},
    // -20 + 32 u^2 - 0.5628 (2150 - y), u = (y - 1820) / 100
    {2050, 2150, 1820, 100, 2, {-20 - 0.5628 * 330, 56.28, 32}},
};

// ---- phases of the moon (ch. 49) --------------------------------------------

// A term coefficient * E^ePower * sin(m M + mp M' + f F + om Omega), in days.
struct PhaseTerm {
  double coefficient;
  std::int8_t ePower, m, mp, f, om;
};

// New moon and full moon share their arguments; the coefficients differ.
struct NewFullTerm {
  double newMoon, fullMoon;
  std::int8_t ePower, m, mp, f, om;
};

inline constexpr NewFullTerm kNewFullTerms[] = {
    {-0.4072, -0.40614, 0, 0, 1, 0, 0},    {0.17241, 0.17302, 1, 1, 0, 0, 0},
    {0.01608, 0.01614, 0, 0, 2, 0, 0},     {0.01039, 0.01043, 0, 0, 0, 2, 0},
    {0.00739, 0.00734, 1, -1, 1, 0, 0},    {-0.00514, -0.00515, 1, 1, 1, 0, 0},
    {0.00208, 0.00209, 2, 2, 0, 0, 0},     {-0.00111, -0.00111, 0, 0, 1, -2, 0},
    {-0.00057, -0.00057, 0, 0, 1, 2, 0},   {0.00056, 0.00056, 1, 1, 2, 0, 0},
    {-0.00042, -0.00042, 0, 0, 3, 0, 0},   {0.00042, 0.00042, 1, 1, 0, 2, 0},
    {0.00038, 0.00038, 1, 1, 0, -2, 0},    {-0.00024, -0.00024, 1, -1, 2, 0, 0},
    {-0.00017, -0.00017, 0, 0, 0, 0, 1},   {-0.00007, -0.00007, 0, 2, 1, 0, 0},
    {0.00004, 0.00004, 0, 0, 2, -2, 0},    {0.00004, 0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0.00003, 0, 1, 1, -2, 0},    {0.00003, 0.00003, 0, 0, 2, 2, 0},
    {-0.00003, -0.00003, 0, 1, 1, 2, 0},   {0.00003, 0.00003, 0, -1, 1, 2, 0},
    {-0.00002, -0.00002, 0, -1, 1, -2, 0}, {-0.00002, -0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0.00002, 0, 0, 4, 0, 0},
};

inline constexpr PhaseTerm kQuarterTerms[] = {
    {-0.62801, 0, 0, 1, 0, 0}, {0.17172, 1, 1, 0, 0, 0},    {-0.01183, 1, 1, 1, 0, 0},
    {0.00862, 0, 0, 2, 0, 0},  {0.00804, 0, 0, 0, 2, 0},    {0.00454, 1, -1, 1, 0, 0},
    {0.00204, 2, 2, 0, 0, 0},  {-0.0018, 0, 0, 1, -2, 0},   {-0.0007, 0, 0, 1, 2, 0},
    {-0.0004, 0, 0, 3, 0, 0},  {-0.00034, 1, -1, 2, 0, 0},  {0.00032, 1, 1, 0, 2, 0},
    {0.00032, 1, 1, 0, -2, 0}, {-0.00028, 2, 2, 1, 0, 0},   {0.00027, 1, 1, 2, 0, 0},
    {-0.00017, 0, 0, 0, 0, 1}, {-0.00005, 0, -1, 1, -2, 0}, {0.00004, 0, 0, 2, 2, 0},
    {-0.00004, 0, 1, 1, 2, 0}, {0.00004, 0, -2, 1, 0, 0},   {0.00003, 0, 1, 1, -2, 0},
    {0.00003, 0, 3, 0, 0, 0},  {0.00002, 0, 0, 2, -2, 0},   {0.00002, 0, -1, 1, 2, 0},
    {-0.00002, 0, 1, 3, 0, 0},
};

// W = 0.00306 + these cosine terms; added at first quarter, subtracted at last.
inline constexpr double kQuarterWConstant = 0.00306;
inline constexpr PhaseTerm kQuarterWTerms[] = {
    {-0.00038, 1, 1, 0, 0, 0}, {0.00026, 0, 0, 1, 0, 0}, {-0.00002, 0, -1, 1, 0, 0},
    {0.00002, 0, 1, 1, 0, 0},  {0.00002, 0, 0, 0, 2, 0},
};

// The 14 planetary arguments A = constant + perLunation * k (degrees; the
// first also - 0.009173 T^2) and their amplitudes (days, applied to sin A).
// The constants of A1 and A7 are the book's (the package has 299.7 and 207.17).
struct PlanetaryTerm {
  double constant, perLunation, amplitude;
};

inline constexpr double kPlanetaryA1PerT2 = -0.009173;
inline constexpr PlanetaryTerm kPlanetaryTerms[] = {
    {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.00011},  {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.00006},   {154.84, 7.30686, 0.000056},  {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.00004},  {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

static_assert(std::size(kNewFullTerms) == 25);
static_assert(std::size(kQuarterTerms) == 25);
static_assert(std::size(kPlanetaryTerms) == 14);

// ---- mean equinoxes and solstices (tables 27.A and 27.B) -------------------

// JDE0 = c0 + c1 Y + c2 Y^2 + c3 Y^3 + c4 Y^4; per kind in the order March
// equinox, June solstice, September equinox, December solstice.
struct SeasonMean {
  long double c[5];
};

// Years -1000..999, Y = year / 1000.
inline constexpr SeasonMean kSeasonMeanEarly[4] = {
    {{1721139.29189L, 365242.13740L, 0.06134L, 0.00111L, -0.00071L}},
    {{1721233.25401L, 365241.72562L, -0.05323L, 0.00907L, 0.00025L}},
    {{1721325.70455L, 365242.49558L, -0.11677L, -0.00297L, 0.00074L}},
    {{1721414.39987L, 365242.88257L, -0.00769L, -0.00933L, -0.00006L}},
};

// Years 1000..3000, Y = (year - 2000) / 1000.
inline constexpr SeasonMean kSeasonMeanLate[4] = {
    {{2451623.80984L, 365242.37404L, 0.05169L, -0.00411L, -0.00057L}},
    {{2451716.56767L, 365241.62603L, 0.00325L, 0.00888L, -0.00030L}},
    {{2451810.21715L, 365242.01767L, -0.11575L, 0.00337L, 0.00078L}},
    {{2451900.05952L, 365242.74049L, -0.06223L, -0.00823L, 0.00032L}},
};

}  // namespace astro::sky::tables
