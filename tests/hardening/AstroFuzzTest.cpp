// SPDX-License-Identifier: GPL-3.0-or-later
// The astronomy library over random instants of 1600-2999 and random places:
// no exception but the season instants' own range error, a lit fraction in
// 0..1, the moon's distance within its known bounds, and rise and set either
// both real instants or equal (the no-event mark).
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>

#include "astro/Astro.h"
#include "calendar/DateTime.h"
#include "tests/hardening/Random.h"

namespace hardening {
namespace {

using astro::Extended;

// Draws an instant and a place from a seeded generator, passes them through the library's moon,
// sun and season calls, and checks the results against ranges instead of exact values. The draws
// of a test come from one stream, so adding or moving a draw changes the cases after it. Both
// loops stop at the first failing case. The second test takes the season call alone and pairs its
// outcome, a value or an exception, with whether the year lies in range.
TEST(AstroFuzz, RandomInstantsAndPlaces) {
  Rng rng(1600);
  const double first = calendar::EncodeDate(1600, 1, 1);
  const double end = calendar::EncodeDate(3000, 1, 1);
  const double from1900 = calendar::EncodeDate(1900, 1, 1);
  // The end is exclusive, so the first day of 2101 keeps the whole of 2100 inside the distance
  // check.
  const double to2100 = calendar::EncodeDate(2101, 1, 1);
  const int cases = Cases(3000);
  int distanceChecked = 0, noEvent = 0;
  for (int i = 0; i < cases; ++i) {
    const double t = rng.Real(first, end);
    // Now and then the poles, the date line and the day's edges exactly.
    const Extended lat = rng.Chance(0.05) ? rng.Pick({-90.0, 90.0, 0.0}) : rng.Real(-90, 90);
    const Extended lon = rng.Chance(0.05) ? rng.Pick({-180.0, 180.0, 0.0}) : rng.Real(-180, 180);
    const double when = rng.Chance(0.05) ? std::floor(t) : t;
    // Declared outside the try block so that the trace is still in force when the handler reports
    // an exception. Six decimals of a day are about 0.09 seconds, so an exact replay comes from
    // the seed and the case number, not from the printed value.
    SCOPED_TRACE("case " + std::to_string(i) + ": t=" + std::to_string(when) +
                 " lat=" + std::to_string(static_cast<double>(lat)) +
                 " lon=" + std::to_string(static_cast<double>(lon)));
    try {
      const Extended k = astro::LunarIlluminatedFraction(when);
      // A NaN fails both comparisons, so this also rejects a result that is no number.
      EXPECT_TRUE(k >= 0 && k <= 1) << static_cast<double>(k);
      const Extended angle = astro::LunarPhaseAngle(when);
      EXPECT_TRUE(angle >= -180 && angle <= 180) << static_cast<double>(angle);
      const Extended km = astro::LunarDistanceKm(when);
      EXPECT_TRUE(std::isfinite(km));
      if (when >= from1900 && when < to2100) {
        EXPECT_GE(km, 356000) << static_cast<double>(km);
        EXPECT_LE(km, 407000) << static_cast<double>(km);
        ++distanceChecked;
      }
      const Extended au = astro::SolarDistanceAu(when);
      EXPECT_TRUE(au > 0.98 && au < 1.02) << static_cast<double>(au);

      struct Body {
        const char* name;
        astro::TDateTime (*rise)(astro::TDateTime, Extended, Extended);
        astro::TDateTime (*set)(astro::TDateTime, Extended, Extended);
        astro::TDateTime (*transit)(astro::TDateTime, Extended, Extended);
      };
      const Body bodies[] = {
          {"sun", astro::SolarRiseTime, astro::SolarSetTime, astro::SolarTransitTime},
          {"moon", astro::LunarRiseTime, astro::LunarSetTime, astro::LunarTransitTime}};
      for (const Body& b : bodies) {
        const double rise = b.rise(when, lat, lon);
        const double set = b.set(when, lat, lon);
        const double transit = b.transit(when, lat, lon);
        // Equality is the no-event mark. Two NaNs compare unequal, so a pair of NaNs fails here
        // instead of passing as a day without an event.
        EXPECT_TRUE((std::isfinite(rise) && std::isfinite(set)) || rise == set)
            << b.name << " rise " << rise << " set " << set;
        EXPECT_TRUE(std::isfinite(transit)) << b.name << " transit " << transit;
        // Counted per body, so one instant can add two, one for the sun and one for the moon.
        if (rise == set) ++noEvent;
      }

      const int year = static_cast<int>(rng.Int(1600, 2999));
      const auto kind = static_cast<astro::TSeasonPoint>(rng.Int(0, 3));
      EXPECT_TRUE(std::isfinite(astro::EquinoxSolsticeInstant(year, kind)));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception " << e.what();
    }
    if (HasFailure()) break;
  }
  std::printf("astronomy: %d random instants and places (%d distance checks, %d no-event days)\n",
              cases, distanceChecked, noEvent);
}

// Only a year outside -1000..3000 raises, and only the library's own error.
TEST(AstroFuzz, SeasonRangeErrorOnlyOutsideItsYears) {
  Rng rng(3000);
  const int cases = Cases(4000);
  for (int i = 0; i < cases; ++i) {
    // One case in ten takes the edges: -1000 and 3000 are the last years accepted, -1001 and 3001
    // the first refused. The lowest int is written as a subtraction because 2147483648 does not
    // fit an int, and the list needs one element type.
    const int year = rng.Chance(0.1)
                         ? rng.Pick({-1001, -1000, 3000, 3001, -2147483647 - 1, 2147483647})
                         : static_cast<int>(rng.Int(-3000, 5000));
    // The enumeration holds 0..3 only; another value cannot be formed.
    const auto kind = static_cast<astro::TSeasonPoint>(rng.Int(0, 3));
    const bool inRange = year >= -1000 && year <= 3000;
    try {
      const double t = astro::EquinoxSolsticeInstant(year, kind);
      // Reaching this line means that nothing was thrown, so a year out of range fails here, just
      // as a year in range fails in the handler below.
      EXPECT_TRUE(inRange) << year;
      EXPECT_TRUE(std::isfinite(t)) << year << " " << kind;
    } catch (const astro::E_OutOfAlgorithRange& e) {
      EXPECT_FALSE(inRange) << year;
      EXPECT_STREQ(e.what(), "Out of range of the algorithm");
    } catch (const std::exception& e) {
      ADD_FAILURE() << year << " " << kind << ": " << e.what();
    }
    if (HasFailure()) break;
  }
  std::printf("season instants: %d random years and kinds\n", cases);
}

}  // namespace
}  // namespace hardening
