// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "astro/Sky.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Meeus, Astronomical Algorithms, example 25.a, 13 October 1992, 0h TD: true
// longitude 199.90988 degrees, radius vector 0.99766 au. The apparent
// longitude adds the nutation of example 25.b (+15.908") and the aberration
// 20.4898" / R. The book's longitude is the sum of two rounded parts: good
// to 1e-5 degree.
TEST(SkySun, MeeusExample25a) {
  const TSkyPosition sun = SunPosition(UniversalFromDynamical(FromJulianDay(2448908.5L)));
  const Extended au = sun.Distance / 149597869.0L;
  EXPECT_NEAR(au, 0.99766L, 1e-5L);
  EXPECT_NEAR(sun.EclipticLon, 199.90988L + (15.908L - 20.4898L / 0.99766L) / 3600, 1e-5L);
  EXPECT_EQ(sun.EclipticLat, 0);
}

}  // namespace
