// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/Astro.h"
#include "tests/astro/ClockText.h"
#include "tests/astro/TzGuard.h"

using namespace astro;

namespace {

// Checks the instants of equinoxes and solstices against a table of expected values, under a time
// zone fixed by TzGuard because results come back in local time. The same table serves universal
// time and a zone two hours ahead. Further tests cover the oldest instant in the table, the ends
// of the accepted years and the calendar windows of all four seasons over many centuries.
struct SeasonCase {
  int year;
  TSeasonPoint kind;
  TDateTime expected;  // in universal time
  const char* clock;   // nullptr where the result is the stand-in 0
};

// Fractions and clock texts describe the same instant: 0.113558 * 86400 is 9811.4 seconds, or
// 02:43:31. Seasons before December 1582 give 0 instead of an instant, without throwing.
const SeasonCase kCases[] = {
    {1962, spJuneSolstice, 22818.892448, "21:25:07"},
    {2025, spMarchEquinox, 45736.376917, "09:02:45"},
    {2025, spJuneSolstice, 45829.113558, "02:43:31"},
    {2025, spSeptemberEquinox, 45922.764383, "18:20:42"},
    {2025, spDecemberSolstice, 46012.627997, "15:04:18"},
    {1582, spDecemberSolstice, -115789.919642, nullptr},
    {1582, spMarchEquinox, 0, nullptr},
    {1582, spJuneSolstice, 0, nullptr},
    {1582, spSeptemberEquinox, 0, nullptr},
    {1581, spDecemberSolstice, 0, nullptr},
    {1581, spMarchEquinox, 0, nullptr},
    {1000, spJuneSolstice, 0, nullptr},
    {999, spSeptemberEquinox, 0, nullptr},
    {-1000, spMarchEquinox, 0, nullptr},
};

TEST(EquinoxSolsticeInstant, UniversalTimeZone) {
  TzGuard tz(kTzUtc);
  for (const auto& c : kCases) {
    const TDateTime r = EquinoxSolsticeInstant(c.year, c.kind);
    // 5e-7 of a day is about 0.04 seconds.
    EXPECT_NEAR(r, c.expected, 5e-7) << c.year << " kind " << c.kind;
    if (c.clock) {
      EXPECT_EQ(ClockText(r), c.clock) << c.year << " kind " << c.kind;
    }
  }
}

TEST(EquinoxSolsticeInstant, CentralEuropeanSummerTimeIsTwoHoursLater) {
  TzGuard tz(kTzPermanentCest);
  for (const auto& c : kCases)
    EXPECT_NEAR(EquinoxSolsticeInstant(c.year, c.kind), c.expected + 2 / 24.0, 5e-7)
        << c.year << " kind " << c.kind;
}

TEST(EquinoxSolsticeInstant, DecemberSolsticeOf1582IsAPlainDayCount) {
  TzGuard tz(kTzUtc);
  const TDateTime r = EquinoxSolsticeInstant(1582, spDecemberSolstice);
  // The fraction counts forward from the floor, also for negative days: -115790 + 0.080358 =
  // -115789.919642, not -115790.080358.
  EXPECT_EQ(std::floor(r), -115790);
  EXPECT_EQ(SerialDay(1582, 12, 22), -115790);
  EXPECT_NEAR(r - std::floor(r), 0.080358, 5e-7);
}

TEST(EquinoxSolsticeInstant, RangeEnds) {
  TzGuard tz(kTzUtc);
  const TDateTime march3000 = EquinoxSolsticeInstant(3000, spMarchEquinox);
  EXPECT_EQ(std::floor(march3000), SerialDay(3000, 3, 20));
  EXPECT_EQ(ClockText(march3000), "17:28:13");
  // 3001 and -1001 lie one year beyond the limits; 3000 succeeds above, and -1000 in the table
  // gives 0 without an exception.
  for (int year : {3001, -1001, 100000, -5000}) {
    EXPECT_THROW(EquinoxSolsticeInstant(year, spJuneSolstice), E_OutOfAlgorithRange) << year;
    try {
      EquinoxSolsticeInstant(year, spMarchEquinox);
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Out of range of the algorithm");
    }
  }
  // A kind outside the enumeration gives 0 and does not throw. That it is exactly 0 relies on the
  // UTC guard.
  EXPECT_EQ(EquinoxSolsticeInstant(2025, static_cast<TSeasonPoint>(7)), 0);
}

TEST(EquinoxSolsticeInstant, SeasonsFollowInOrderThroughTheCenturies) {
  TzGuard tz(kTzUtc);
  // 1583 is the first year with all four seasons. A step of 7 shares no factor with 4, so the
  // sweep meets every position in the leap year cycle.
  for (int year = 1583; year <= 3000; year += 7) {
    const TDateTime march = EquinoxSolsticeInstant(year, spMarchEquinox);
    const TDateTime june = EquinoxSolsticeInstant(year, spJuneSolstice);
    const TDateTime september = EquinoxSolsticeInstant(year, spSeptemberEquinox);
    const TDateTime december = EquinoxSolsticeInstant(year, spDecemberSolstice);
    // Each window is four days, open at its end: for March, from 0h on the 18th up to but
    // excluding 0h on the 22nd.
    EXPECT_TRUE(SerialDay(year, 3, 18) <= march && march < SerialDay(year, 3, 22)) << year;
    EXPECT_TRUE(SerialDay(year, 6, 19) <= june && june < SerialDay(year, 6, 23)) << year;
    EXPECT_TRUE(SerialDay(year, 9, 21) <= september && september < SerialDay(year, 9, 25)) << year;
    EXPECT_TRUE(SerialDay(year, 12, 20) <= december && december < SerialDay(year, 12, 24)) << year;
  }
}

}  // namespace
