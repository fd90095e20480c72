// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/Astro.h"
#include "astro/Sky.h"
#include "tests/astro/ClockText.h"
#include "tests/astro/TzGuard.h"
#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Checks computed season instants against a published sample, against the window's own
// calculation, and for order, usual dates and year length over 3500 years. Each published row is a
// name and a time: the name selects one field of the year's four instants through Pick, and the
// difference is gathered in minutes for the summary. A name outside the four fails the test but
// still yields the December instant, so the loop goes on.
TDateTime Pick(const SeasonInstants& s, const std::string& name) {
  if (name == "march_equinox") return s.marchEquinox;
  if (name == "june_solstice") return s.juneSolstice;
  if (name == "september_equinox") return s.septemberEquinox;
  EXPECT_EQ(name, "december_solstice");
  return s.decemberSolstice;
}

TEST(SkySeasons, PublishedInstants1990To2030) {
  const auto rows = usno::ReadCsv("usno_seasons_sample.csv");
  // 41 years of four instants make 164. The count also stops the test when the file could not be
  // read, as an empty list would otherwise compare nothing.
  ASSERT_EQ(rows.size(), 164u);
  std::vector<double> minutes;
  for (const auto& r : rows) {
    const TDateTime mine = Pick(SeasonInstantsUT(usno::YearOf(r[1])), r[0]);
    // Date-times count days, so 1440 gives minutes. A malformed published time is NaN, which fails
    // the comparison below.
    const double d = std::fabs(mine - usno::ParseUtc(r[1])) * 1440;
    EXPECT_LE(d, 2.5) << r[0] << " " << r[1] << " against " << ClockText(mine);
    minutes.push_back(d);
  }
  const usno::Stats s = usno::Summarise(minutes);
  EXPECT_LE(s.median, 0.35);
  EXPECT_GE(s.FractionWithin(1.0), 0.98);
  EXPECT_LE(s.max, 2.5);
  std::printf("[          ] seasons: %zu instants, median %.3f min, max %.3f min, %.1f%% within 1 min\n",
              minutes.size(), s.median, s.max, 100 * s.FractionWithin(1.0));
}

// The sky mode's dynamical instant is the window's figure (which takes it
// for universal time); its UT is earlier by Delta T.
TEST(SkySeasons, SameSeriesAsTheWindowThenDeltaT) {
  TzGuard tz(kTzUtc);
  // Steps of 31 years visit 46 years, 1583 to 2978, leap years among them.
  for (int year = 1583; year <= 3000; year += 31) {
    for (TSeasonPoint kind : {spMarchEquinox, spJuneSolstice, spSeptemberEquinox, spDecemberSolstice}) {
      const Extended jde = SeasonInstantJDE(year, kind);
      // 1e-8 day is just under a millisecond.
      EXPECT_NEAR(FromJulianDay(jde), EquinoxSolsticeInstant(year, kind), 1e-8) << year << " " << kind;
      const TDateTime ut = SeasonInstantUT(year, kind);
      EXPECT_NEAR((FromJulianDay(jde) - ut) * 86400, DeltaTSeconds(DecimalYear(ut)), 1e-3) << year;
    }
  }
}

// -500..3000, across the change of table at 1000: each instant on its usual
// dates of the proleptic Gregorian calendar, years of 365.24 +- 0.03 days.
TEST(SkySeasons, OrderAndYearLength) {
  // The year -500 only seeds the differences; its own order and dates are not checked.
  SeasonInstants previous = SeasonInstantsUT(-500);
  for (int year = -499; year <= 3000; ++year) {
    const SeasonInstants s = SeasonInstantsUT(year);
    EXPECT_TRUE(s.marchEquinox < s.juneSolstice && s.juneSolstice < s.septemberEquinox &&
                s.septemberEquinox < s.decemberSolstice)
        << year;
    EXPECT_TRUE(SerialDay(year, 3, 17) <= s.marchEquinox && s.marchEquinox < SerialDay(year, 3, 23)) << year;
    EXPECT_TRUE(SerialDay(year, 12, 19) <= s.decemberSolstice && s.decemberSolstice < SerialDay(year, 12, 25))
        << year;
    // 0.03 day is about 43 minutes.
    EXPECT_NEAR(s.marchEquinox - previous.marchEquinox, 365.2424, 0.03) << year;
    EXPECT_NEAR(s.juneSolstice - previous.juneSolstice, 365.2416, 0.03) << year;
    EXPECT_NEAR(s.septemberEquinox - previous.septemberEquinox, 365.2420, 0.03) << year;
    EXPECT_NEAR(s.decemberSolstice - previous.decemberSolstice, 365.2427, 0.03) << year;
    previous = s;
  }
}

TEST(SkySeasons, OutsideTheYearsOfDeltaT) {
  // -501 and 3001 lie one year beyond the range walked above.
  for (int year : {-501, 3001, -1000, 100000}) {
    EXPECT_THROW(SeasonInstantsUT(year), E_OutOfAlgorithRange) << year;
    EXPECT_THROW(SeasonInstantJDE(year, spMarchEquinox), E_OutOfAlgorithRange) << year;
  }
  // 2025 is an accepted year, so only the kind can cause this throw.
  EXPECT_THROW(SeasonInstantUT(2025, static_cast<TSeasonPoint>(7)), E_OutOfAlgorithRange);
}

}  // namespace
