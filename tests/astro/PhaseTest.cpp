// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "astro/Astro.h"

using namespace astro;

namespace {

// Checks the moon's phase angle and illuminated fraction at dated instants and through a whole
// lunation, then the distances of moon and sun. The angle is signed, positive while waxing and
// negative while waning, near 0 at full moon and near 180 either way at new moon. The expected
// pairs fit fraction = (1 + cos angle) / 2: 89.86 degrees gives 0.5012.
struct PhaseCase {
  const char* name;
  TDateTime t;
  Extended angle, fraction;
};

TEST(LunarPhase, AngleAndFractionAtPrincipalPhases) {
  const PhaseCase cases[] = {
      {"first quarter 2025-02-05 08:02", 45693 + 8 / 24.0 + 2 / 1440.0, 89.86L, 0.5012L},
      {"last quarter 2025-01-21 20:31", 45678 + 20 / 24.0 + 31 / 1440.0, -89.84L, 0.5014L},
      {"full moon 2025-01-13 22:27", 45670.93542, 4.58L, 0.9984L},
      {"new moon 2025-01-29 12:36", 45686.525, -176.15L, 0.0011L},
      {"2025-06-21 0h", 45829, -118.80L, 0.2591L},
  };
  for (const auto& c : cases) {
    // The tolerances are half a unit in the last decimal of the tabulated values.
    EXPECT_NEAR(static_cast<double>(LunarPhaseAngle(c.t)), static_cast<double>(c.angle), 0.005) << c.name;
    EXPECT_NEAR(static_cast<double>(LunarIlluminatedFraction(c.t)), static_cast<double>(c.fraction), 0.00005)
        << c.name;
  }
}

TEST(LunarPhase, SignFollowsWaxingAndWaning) {
  // Through one synodic month the angle falls from near +180 to near -180
  // and the fraction stays in 0..1.
  int signChanges = 0;
  Extended previous = LunarPhaseAngle(45686.6);  // just after a new moon: waxing
  EXPECT_GT(previous, 0);
  // The end, 45717, has to lie beyond the next new moon, or the second sign change would be
  // missed.
  for (TDateTime t = 45686.6; t < 45717; t += 0.25) {
    const Extended a = LunarPhaseAngle(t);
    ASSERT_GE(a, -180);
    ASSERT_LE(a, 180);
    const Extended f = LunarIlluminatedFraction(t);
    ASSERT_GE(f, 0);
    ASSERT_LE(f, 1);
    // The first pass compares the starting angle with itself and so counts nothing.
    if ((a < 0) != (previous < 0)) ++signChanges;
    previous = a;
  }
  EXPECT_EQ(signChanges, 2);  // at the full moon and at the new moon of 28 February
}

TEST(Distances, MoonKilometresAndSunAstronomicalUnits) {
  EXPECT_NEAR(static_cast<double>(LunarDistanceKm(45829)), 366208.0, 0.05);
  EXPECT_EQ(LunarDistanceKm(45829), LunarPosition(45829).Distance);
  const struct {
    const char* name;
    TDateTime t;
    Extended au;
  } cases[] = {{"perihelion 2025-01-04 13:28", 45661 + 13 / 24.0 + 28 / 1440.0, 0.98331L},
               {"aphelion 2025-07-03 19:54", 45841 + 19 / 24.0 + 54 / 1440.0, 1.01669L}};
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(SolarDistanceAu(c.t)), static_cast<double>(c.au), 5e-6) << c.name;
    // Multiplying by 149597869 km per unit ties this function to the kilometres in SolarPosition,
    // here to within a millimetre.
    EXPECT_NEAR(static_cast<double>(SolarDistanceAu(c.t) * 149597869), static_cast<double>(SolarPosition(c.t).Distance),
                1e-6)
        << c.name;
  }
}

}  // namespace
