// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/SkyTwilight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/Sky.h"
#include "tests/astro/ClockText.h"
#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

// Checks twilight crossings, their statuses on polar days and the blue and golden intervals, then
// the moon's lit fraction. Two kinds of reference are used: published samples read from CSV files,
// and Altitude, which puts a found instant back into the sun's position and must return the
// altitude that was asked for. Longitudes are positive to the west throughout, and kRad turns
// degrees into radians.
constexpr long double kRad = 3.14159265358979323846L / 180;

// The sun's geometric altitude seen from the place, straight from the formulas.
long double Altitude(TDateTime t, long double lat, long double lonWest) {
  const TSkyPosition p = SunPosition(t);
  // The hour angle in radians. It needs no reduction to one turn, since only its cosine is used.
  const long double H = (ApparentSiderealDeg(t) - lonWest - p.RightAscension) * kRad;
  const long double d = p.Declination * kRad, phi = lat * kRad;
  const long double alt =
      std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(H));
  // The subtracted term is the parallax of an observer on the surface, in degrees. It shrinks with
  // distance and goes with the cosine of the altitude, so it is largest at the horizon and nil
  // overhead.
  return alt / kRad - 8.794L / 3600 * 149597869.0L / p.Distance * std::cos(alt);
}

TEST(SkyTwilight, PublishedDaysWithinTheMinute) {
  const auto rows = usno::ReadCsv("twilight_sample.csv");
  ASSERT_EQ(rows.size(), 2u);
  double worst = 0;
  for (const auto& r : rows) {
    // The sample gives longitude positive to the east, hence the change of sign.
    const long double lat = std::stold(r[0]), lonWest = -std::stold(r[1]);
    const TDateTime from = usno::ParseUtc(r[2]);
    // The published day starts at the search instant (3h local, UT-5).
    const DayTwilight tw = TwilightOfDay(std::floor(from), -5, lat, lonWest);
    // The order is that of the row's columns: entry i is compared with column 3 + i, from
    // astronomical dawn to astronomical dusk.
    const DayEvent* mine[] = {&tw.astronomical.dawn, &tw.nautical.dawn, &tw.civil.dawn,
                              &tw.civil.dusk,        &tw.nautical.dusk, &tw.astronomical.dusk};
    for (int i = 0; i < 6; ++i) {
      // A time is compared only for an event that happens, so any other status ends the test here.
      ASSERT_EQ(mine[i]->status, EventStatus::Normal) << r[2] << " column " << i;
      const double minutes = std::fabs(mine[i]->ut - usno::ParseUtc(r[3 + i])) * 1440;
      worst = std::max(worst, minutes);
      EXPECT_LT(minutes, 1.0) << r[3 + i] << " found " << ClockText(mine[i]->ut);
    }
  }
  std::printf("[          ] twilight: worst %.3f min from the published minute\n", worst);
}

// One date and latitude on the zero meridian, the altitude in degrees whose crossings are sought,
// and the status expected.
struct PolarCase {
  const char* what;
  long double lat;
  int y, m, d;
  long double altitude;
  EventStatus status;  // of dawn and dusk alike
};

// Days on which the sun stays on one side of an altitude, and days on which
// it only just reaches it (the lowest point 0.56 degree under -6 at 60 N).
TEST(SkyTwilight, StatusesOnPolarDays) {
  // With the sun 23.44 degrees north, its lowest point at 60 N is 60 + 23.44 - 90 = -6.56: below
  // -6, so civil twilight has crossings, but above -12, so the nautical case is AlwaysAbove. At 80
  // N in December the sun moves between about -33.4 and -13.4, which crosses -18 yet stays below
  // -12 and -4.
  const PolarCase cases[] = {
      {"white night, civil", 60, 2024, 6, 21, kCivilTwilightDeg, EventStatus::Normal},
      {"white night, nautical", 60, 2024, 6, 21, kNauticalTwilightDeg, EventStatus::AlwaysAbove},
      {"midnight sun, golden", 80, 2024, 6, 21, kGoldenHighDeg, EventStatus::AlwaysAbove},
      {"polar night, astronomical", 80, 2024, 12, 21, kAstronomicalTwilightDeg,
       EventStatus::Normal},
      {"polar night, nautical", 80, 2024, 12, 21, kNauticalTwilightDeg, EventStatus::AlwaysBelow},
      {"polar night, golden low", 80, 2024, 12, 21, kGoldenLowDeg, EventStatus::AlwaysBelow},
      {"south, midnight sun", -75, 2024, 12, 21, kCivilTwilightDeg, EventStatus::AlwaysAbove},
      {"equator", 0, 2024, 3, 20, kAstronomicalTwilightDeg, EventStatus::Normal},
  };
  for (const PolarCase& c : cases) {
    const TDateTime date = SerialDay(c.y, c.m, c.d);
    // Zone 0 and longitude 0 make the local day the UT day, so the bounds below can be date and
    // date + 1.
    const DayCrossings day = SunCrossingsOfDay(date, 0, c.altitude, c.lat, 0);
    EXPECT_EQ(day.dawn.status, c.status) << c.what;
    EXPECT_EQ(day.dusk.status, c.status) << c.what;
    for (const DayEvent* e : {&day.dawn, &day.dusk}) {
      if (e->status != EventStatus::Normal) continue;
      EXPECT_GE(e->ut, date);
      // The day is half open: an event at the next midnight belongs to the next day.
      EXPECT_LT(e->ut, date + 1);
      // The sun's altitude changes by at most about 15 degrees an hour, so 1e-3 degree is a
      // quarter of a second at the fastest and more where the sun moves at a slant.
      EXPECT_NEAR(static_cast<double>(Altitude(e->ut, c.lat, 0)), static_cast<double>(c.altitude),
                  1e-3)
          << c.what;
    }
  }
}

// At mid-latitudes every crossing lies on its altitude, and the intervals
// follow each other: night, blue hour, golden hour, day, and back.
TEST(SkyTwilight, CrossingsAndIntervalsInOrder) {
  struct Place {
    long double lat, lonWest;
    double zone;
  };
  // Longitude counts west as positive but the zone counts hours east: 2.35 east is -2.35 with zone
  // 1, and 81.379 west goes with zone -5.
  const Place places[] = {{48.85L, -2.35L, 1}, {-33.9L, -18.4L, 2}, {28.538L, 81.379L, -5}};
  for (const Place& p : places) {
    for (int month = 1; month <= 12; month += 3) {
      const TDateTime date = SerialDay(2023, month, 15);
      const DayTwilight tw = TwilightOfDay(date, p.zone, p.lat, p.lonWest);
      const DayEvent* morning[] = {&tw.astronomical.dawn, &tw.nautical.dawn, &tw.civil.dawn,
                                   &tw.goldenLow.dawn, &tw.goldenHigh.dawn};
      const DayEvent* evening[] = {&tw.goldenHigh.dusk, &tw.goldenLow.dusk, &tw.civil.dusk,
                                   &tw.nautical.dusk, &tw.astronomical.dusk};
      // In morning order, rising from -18 to 6. The evening list runs the other way and reads it
      // from the end: evening[0], the golden hour's upper limit, is held to altitudes[4] = 6.
      const long double altitudes[] = {-18, -12, -6, -4, 6};
      for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(morning[i]->status, EventStatus::Normal) << p.lat << " " << month;
        ASSERT_EQ(evening[i]->status, EventStatus::Normal) << p.lat << " " << month;
        EXPECT_NEAR(static_cast<double>(Altitude(morning[i]->ut, p.lat, p.lonWest)),
                    static_cast<double>(altitudes[i]), 1e-3);
        EXPECT_NEAR(static_cast<double>(Altitude(evening[i]->ut, p.lat, p.lonWest)),
                    static_cast<double>(altitudes[4 - i]), 1e-3);
        if (i > 0) {
          EXPECT_LT(morning[i - 1]->ut, morning[i]->ut);
          EXPECT_LT(evening[i - 1]->ut, evening[i]->ut);
        }
      }
      EXPECT_LT(tw.goldenHigh.dawn.ut, tw.goldenHigh.dusk.ut);
      // Equality is exact here and below: neighbouring intervals must share the very same instant,
      // leaving neither gap nor overlap.
      EXPECT_EQ(tw.MorningBlue().start.ut, tw.civil.dawn.ut);
      EXPECT_EQ(tw.MorningBlue().end.ut, tw.MorningGolden().start.ut);
      EXPECT_EQ(tw.EveningGolden().end.ut, tw.EveningBlue().start.ut);
      EXPECT_EQ(tw.EveningBlue().end.ut, tw.civil.dusk.ut);
      // Rise and set (upper limb, refraction) lie inside the golden hours.
      const DayEvents sun = RiseSetTransit(Body::Sun, date, p.zone, p.lat, p.lonWest);
      EXPECT_GT(sun.rise.ut, tw.goldenLow.dawn.ut);
      EXPECT_LT(sun.rise.ut, tw.goldenHigh.dawn.ut);
      EXPECT_GT(sun.set.ut, tw.goldenHigh.dusk.ut);
      EXPECT_LT(sun.set.ut, tw.goldenLow.dusk.ut);
    }
  }
}

TEST(SkyTwilight, RefusesWhatItCannotAnswer) {
  const TDateTime d = SerialDay(2024, 1, 1);
  // Each call spoils one argument and keeps the others ordinary: altitude 90, altitude NaN,
  // latitude 91, zone 25. NaN needs its own case because it compares false with both ends of a
  // range.
  EXPECT_THROW(SunCrossingsOfDay(d, 0, 90, 45, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(SunCrossingsOfDay(d, 0, std::nanl(""), 45, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(SunCrossingsOfDay(d, 0, -6, 91, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(SunCrossingsOfDay(d, 25, -6, 45, 0), E_OutOfAlgorithRange);
}

// NASA's hourly figures of January 2021: the lit fraction in per cent to two
// decimals.
TEST(SkyIllumination, NasaHourlyFigures) {
  const auto rows = usno::ReadCsv("moonlit_sample.csv");
  // 31 days of 24 hours.
  ASSERT_EQ(rows.size(), 744u);
  double worst = 0;
  for (const auto& r : rows) {
    const TDateTime t = usno::ParseUtc(r[0]);
    const double mine = static_cast<double>(MoonIlluminatedFraction(t)) * 100;
    worst = std::max(worst, std::fabs(mine - std::stod(r[1])));
    // The tolerance is one unit of the last published decimal.
    EXPECT_NEAR(mine, std::stod(r[1]), 0.01) << r[0];
  }
  std::printf("[          ] lit fraction: worst %.4f percentage point\n", worst);
}

}  // namespace
