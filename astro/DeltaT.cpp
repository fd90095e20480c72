// SPDX-License-Identifier: GPL-3.0-or-later
// Delta T (TT - UT) and the conversions between the two time scales.
#include <cmath>

#include "astro/Sky.h"
#include "astro/SkyTables.h"

namespace astro::sky {

namespace {

constexpr Extended kJulianDayOfZero = 2415018.5L;  // 30 December 1899, 0h
constexpr TDateTime kDateTimeOf2000 = 36526;       // 1 January 2000, 0h
constexpr Extended kDaysPerYear = 365.2425L;       // mean Gregorian year
constexpr Extended kSecondsPerDay = 86400;

Extended LongTermParabola(Extended y) {
  const Extended u = (y - 1820) / 100;
  return -20 + 32 * u * u;
}

Extended Piece(const tables::DeltaTPiece& p, Extended y) {
  const Extended u = (y - p.origin) / p.scale;
  Extended sum = 0;
  for (int i = p.degree; i >= 0; --i) sum = sum * u + p.c[i];
  return sum;
}

}  // namespace

Extended JulianDay(TDateTime t) { return t + kJulianDayOfZero; }

TDateTime FromJulianDay(Extended jd) { return static_cast<TDateTime>(jd - kJulianDayOfZero); }

Extended DecimalYear(TDateTime t) { return 2000 + (t - kDateTimeOf2000) / kDaysPerYear; }

Extended DeltaTSeconds(Extended y) {
  if (!std::isfinite(y)) return y;
  if (y >= tables::kDeltaTFirstYear && y <= tables::kDeltaTLastYear) {
    const Extended x = y - tables::kDeltaTFirstYear;
    std::size_t i = static_cast<std::size_t>(x);
    if (i >= tables::kDeltaTObservedCount - 1) i = tables::kDeltaTObservedCount - 2;
    const Extended f = x - static_cast<Extended>(i);
    return tables::kDeltaTObserved[i] +
           f * (tables::kDeltaTObserved[i + 1] - tables::kDeltaTObserved[i]);
  }
  Extended expression = LongTermParabola(y);
  for (const auto& p : tables::kDeltaTPieces)
    if (y >= p.from && y < p.until) {
      expression = Piece(p, y);
      break;
    }
  if (y > tables::kDeltaTLastYear && y < tables::kDeltaTBlendUntil) {
    const Extended observed = tables::kDeltaTObserved[tables::kDeltaTObservedCount - 1];
    const Extended w =
        (y - tables::kDeltaTLastYear) / (tables::kDeltaTBlendUntil - tables::kDeltaTLastYear);
    return observed + w * (expression - observed);
  }
  return expression;
}

TDateTime DynamicalFromUniversal(TDateTime ut) {
  return static_cast<TDateTime>(ut + DeltaTSeconds(DecimalYear(ut)) / kSecondsPerDay);
}

TDateTime UniversalFromDynamical(TDateTime tt) {
  // Delta T is a function of UT: one step from its value at the TT instant
  // is exact to well under a millisecond even where it grows fastest.
  const Extended first = tt - DeltaTSeconds(DecimalYear(tt)) / kSecondsPerDay;
  return static_cast<TDateTime>(tt - DeltaTSeconds(DecimalYear(static_cast<TDateTime>(first))) /
                                         kSecondsPerDay);
}

}  // namespace astro::sky
