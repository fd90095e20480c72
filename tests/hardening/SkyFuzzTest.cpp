// SPDX-License-Identifier: GPL-3.0-or-later
// The sky-accurate mode over random days of -500..3000, random places (the
// poles, the date line and the day's edges now and then) and random zones:
// no exception inside its years, only its range error outside them, and
// every day's answer consistent with itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "astro/Sky.h"
#include "calendar/DateTime.h"
#include "tests/hardening/Random.h"

namespace hardening {
namespace {

using astro::Extended;
using namespace astro::sky;

// Draws days, places and zones from a seeded generator, asks the sky mode for the Sun's and the
// Moon's events, and has CheckDay compare the parts of each answer with one another, so no table
// of expected times is needed. The same loop bounds the Moon's illuminated fraction and distance
// and checks the order of the phases near the day. A second test takes years on both sides of the
// range and accepts the range error only for those outside. Both loops stop after the first case
// that fails.
void CheckDay(const DayEvents& e, double from, const char* body) {
  SCOPED_TRACE(body);
  for (const DayEvent* x : {&e.rise, &e.set, &e.transit}) {
    EXPECT_EQ(x->status == EventStatus::Normal, x->count > 0);
    EXPECT_GE(x->count, 0);
    EXPECT_LE(x->count, 2);
    if (x->status == EventStatus::Normal) {
      // The day is half open: an event at exactly from + 1 belongs to the next day.
      EXPECT_GE(x->ut, from);
      EXPECT_LT(x->ut, from + 1);
    }
  }
  // A body crosses the meridian whatever its altitude, so a day without a transit must carry some
  // other status than these two.
  EXPECT_NE(e.transit.status, EventStatus::AlwaysAbove);
  EXPECT_NE(e.transit.status, EventStatus::AlwaysBelow);
  const bool always =
      e.rise.status == EventStatus::AlwaysAbove || e.rise.status == EventStatus::AlwaysBelow;
  if (always) {
    EXPECT_EQ(e.set.status, e.rise.status);
  } else {
    // A day without a rise has a set, and the reverse.
    EXPECT_TRUE(e.rise.count > 0 || e.set.count > 0);
  }
}

TEST(SkyFuzz, RandomDaysPlacesAndZones) {
  Rng rng(2006);
  const double first = calendar::EncodeDate(1600, 1, 1) - 2100 * 365.2425;  // about -500
  const double end = calendar::EncodeDate(3000, 12, 31);
  const int cases = Cases(1500);
  int always = 0;
  for (int i = 0; i < cases; ++i) {
    // The margins leave room for the zone shift: at zone -12 the last day still ends within 31
    // December 3000.
    const double date = std::floor(rng.Real(first + 2, end - 1));
    const Extended lat =
        rng.Chance(0.05) ? rng.Pick({-90.0, 90.0, 0.0, 89.999}) : rng.Real(-90, 90);
    const Extended lon = rng.Chance(0.05) ? rng.Pick({-180.0, 180.0, 0.0}) : rng.Real(-180, 180);
    const double zone = static_cast<double>(rng.Int(-48, 56)) / 4;
    SCOPED_TRACE("case " + std::to_string(i) + ": date=" + std::to_string(date) +
                 " lat=" + std::to_string(static_cast<double>(lat)) + " lon=" +
                 std::to_string(static_cast<double>(lon)) + " zone=" + std::to_string(zone));
    try {
      // Zones count positive to the east, so local midnight comes earlier in UT: with zone 6 the
      // day starts at date - 0.25.
      const double from = date - zone / 24;
      const DayEvents sun = RiseSetTransit(Body::Sun, date, zone, lat, lon);
      const DayEvents moon = RiseSetTransit(Body::Moon, date, zone, lat, lon);
      CheckDay(sun, from, "sun");
      CheckDay(moon, from, "moon");
      always += sun.rise.count == 0 && sun.set.count == 0;

      const Extended k = MoonIlluminatedFraction(date);
      EXPECT_TRUE(k >= 0 && k <= 1) << static_cast<double>(k);
      const Extended km = MoonDistanceKm(date);
      EXPECT_TRUE(km > 350000 && km < 410000) << static_cast<double>(km);

      // Near the upper edge the window slides back instead of shrinking: for date = end - 10 it
      // runs from end - 40 to end.
      const double phaseEnd = std::min(date + 40, end);
      const auto phases = PhaseInstantsUT(phaseEnd - 40, phaseEnd);
      // Quarters are about 7.4 days apart, so 40 days hold 5 or 6; the bounds leave one more on
      // either side.
      EXPECT_TRUE(phases.size() >= 4 && phases.size() <= 7) << phases.size();
      for (std::size_t p = 1; p < phases.size(); ++p) {
        EXPECT_GT(phases[p].ut, phases[p - 1].ut);
        // Kinds must run 0, 1, 2, 3, 0, so a skipped phase shows even where the times still rise.
        EXPECT_EQ(static_cast<int>(phases[p].kind), (static_cast<int>(phases[p - 1].kind) + 1) % 4);
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception " << e.what();
    }
    if (HasFailure()) break;
  }
  std::printf("sky mode: %d random days, places and zones (%d without sunrise or sunset)\n", cases,
              always);
}

// Outside its years only the library's own error leaves the sky mode.
TEST(SkyFuzz, RangeErrorOnlyOutsideItsYears) {
  Rng rng(3001);
  const int cases = Cases(600);
  for (int i = 0; i < cases; ++i) {
    const int year = rng.Chance(0.2) ? rng.Pick({-501, -500, 3000, 3001, -100000, 100000})
                                     : static_cast<int>(rng.Int(-1500, 4000));
    const bool inRange = year >= kFirstYear && year <= kLastYear;
    try {
      const SeasonInstants s = SeasonInstantsUT(year);
      // Reached only if the call did not throw: an outer year that gets an answer fails here, an
      // inner year that throws fails in the handler.
      EXPECT_TRUE(inRange) << year;
      EXPECT_TRUE(std::isfinite(s.marchEquinox) && std::isfinite(s.decemberSolstice)) << year;
      // A day in the middle of the year, away from the range's edges.
      const DayEvents d = RiseSetTransit(Body::Moon, s.juneSolstice, 0, 45, 0);
      EXPECT_EQ(d.transit.status == EventStatus::Normal, d.transit.count == 1);
    } catch (const astro::E_OutOfAlgorithRange& e) {
      EXPECT_FALSE(inRange) << year;
      EXPECT_STREQ(e.what(), "Out of range of the algorithm");
    } catch (const std::exception& e) {
      ADD_FAILURE() << year << ": " << e.what();
    }
    if (HasFailure()) break;
  }
  std::printf("sky season and day range: %d random years\n", cases);
}

}  // namespace
}  // namespace hardening
