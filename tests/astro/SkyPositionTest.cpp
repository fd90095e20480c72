// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "astro/Sky.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Meeus, Astronomical Algorithms, example 25.b, 13 October 1992, 0h TD, from
// the whole VSOP87 theory: apparent longitude 199 deg 54' 21.818", latitude
// +0.72", radius vector 0.99760853 au, right ascension 13h 13m 30.749s,
// declination -7 deg 47' 01.74". The abridged series come within 0.05" in
// longitude and 0.1" in latitude (the book's own abridged sum gives +0.62"
// too), 1e-5 au in distance. The book's right ascension and declination come
// from another reduction: its longitude, latitude and obliquity turn into
// them only to 0.25", hence the wider margin there. The low-accuracy sun
// (10" off), a wrong large term or the latitude left out show by more.
TEST(SkySun, MeeusExample25b) {
  const TSkyPosition sun = SunPosition(UniversalFromDynamical(FromJulianDay(2448908.5L)));
  const auto arcsec = [](Extended deg) { return deg * 3600; };
  EXPECT_NEAR(arcsec(sun.EclipticLon), arcsec(199 + 54 / 60.0L) + 21.818L, 0.1L);
  EXPECT_NEAR(arcsec(sun.EclipticLat), 0.72L, 0.15L);
  EXPECT_NEAR(sun.Distance / 149597869.0L, 0.99760853L, 1e-5L);
  // A second of time is 15".
  EXPECT_NEAR(arcsec(sun.RightAscension), 15 * (13 * 3600 + 13 * 60 + 30.749L), 0.35L);
  EXPECT_NEAR(arcsec(sun.Declination), -(7 * 3600 + 47 * 60 + 1.74L), 0.35L);
}

}  // namespace
