// SPDX-License-Identifier: GPL-3.0-or-later
// One day's figures from one day's astronomy: the texts the window shows for
// a table of dates, places and zones, and the times and values beside the
// plain evaluation of the series.
#include "core/DayFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "calendar/DayAstronomy.h"
#include "core/MonthScan.h"
#include "tests/astro/Reference.h"

namespace {

namespace ref = astro_reference;

struct Place {
  const char* name;
  int year, month, day;
  double timeOfDay;
  float latitude, longitudeWest;
  double zoneHours;
};

constexpr Place kPlaces[] = {
    {"Paris, midsummer", 2025, 6, 21, 0.5, 48.85f, -2.35f, 2},
    {"Paris, 2 January", 2026, 1, 2, 0, 48.85f, -2.35f, 1},
    {"Sydney, summer time", 2026, 12, 14, 0, -33.87f, -151.21f, 11},
    {"Tromso, midnight sun", 2025, 6, 21, 0, 69.65f, -18.96f, 2},
    {"Tromso, polar night", 2025, 12, 21, 0.75, 69.65f, -18.96f, 1},
    {"New Delhi, half hour", 2024, 3, 10, 0.25, 28.61f, -77.21f, 5.5},
    {"Los Angeles, summer time", 2027, 7, 15, 0, 34.05f, 118.24f, -7},
    {"first year", 1600, 1, 1, 0, 10.0f, -100.0f, 7},
    {"last day", 2999, 12, 31, 0, 63.61f, -75.60f, 0},
};

calendar::TDayAstronomy AstronomyOf(const Place& p) {
  const double date = calendar::EncodeDate(p.year, p.month, p.day) + p.timeOfDay;
  return calendar::DayAstronomyOf({date, p.latitude, p.longitudeWest, p.zoneHours, {}, {}, {}},
                                  calendar::SeasonStartsOf(p.year));
}

core::TDayFigures FiguresOf(const Place& p) {
  return core::DayFiguresOf(AstronomyOf(p), p.year, p.month, p.day,
                            core::ScanMonth(p.year, p.month), QLocale::c());
}

std::string Row(const core::TDayFigures& f) {
  std::string s;
  for (const QString& t : f.Texts) s += t.toStdString() + " ";
  char tail[160];
  std::snprintf(tail, sizeof tail, "%s %s trend %d season %d sign %d scale %d slot %d %d%d%d%d %d",
                f.CycleText.toStdString().c_str(), f.DistanceText.toStdString().c_str(),
                f.MoonTrend, f.Season, f.ZodiacSign, f.PhaseValue, f.PhaseSlot, f.NewMoon,
                f.FirstQuarter, f.FullMoon, f.LastQuarter, f.Fishing);
  return s + tail;
}

// Moonrise, moonset, moon's highest point, sunrise, sunset, sun's highest
// point; then lit fraction, distance, trend, season, sign, moon-age value and
// slot, the phase-day flags (new, first, full, last) and the fishing mark.
constexpr std::array<const char*, std::size(kPlaces)> kRows = {
    "02:38:01 17:27:19 09:54:16 05:47:00 21:57:53 13:52:27 25% 365042 km trend 3 season 2 sign 4 "
    "scale 2838 slot 28 0000 1",
    "15:38:48 08:10:55 - 08:43:57 17:05:29 12:54:37 97% 360357 km trend 1 season 0 sign 11 "
    "scale 9228 slot 15 0000 1",
    "09:54:14 23:39:58 16:50:58 05:38:03 20:01:15 12:49:35 24% 403235 km trend 1 season 3 sign 10 "
    "scale 3562 slot 7 0000 0",
    "00:03:09 18:21:10 08:44:26 - - 12:46:00 25% 366208 km trend 3 season 2 sign 4 scale 2838 slot "
    "28 0000 1",
    "- - - - - 11:42:18 1% 399693 km trend 1 season 0 sign 11 scale 1101 slot 4 0000 1",
    "06:41:49 18:33:30 12:33:45 06:36:16 18:26:46 12:31:18 0% 356896 km trend 0 season 0 sign 1 "
    "scale 202 slot 1 1000 1",
    "18:21:46 03:02:45 23:08:00 05:52:42 20:04:58 12:58:59 86% 399541 km trend 1 season 2 sign 5 "
    "scale 7819 slot 12 0000 0",
    "18:50:14 06:57:31 00:25:04 06:37:37 18:10:43 12:24:09 99% 383118 km trend 3 season 0 sign 11 "
    "scale 9671 slot 17 0010 1",
    "04:51:22 12:53:42 08:46:37 04:38:10 09:18:31 06:58:14 4% 404329 km trend 1 season 0 sign 11 "
    "scale 1848 slot 5 0000 1",
};

TEST(DayFigures, TheWindowsTextsForDatesPlacesAndZones) {
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    SCOPED_TRACE(kPlaces[i].name);
    EXPECT_EQ(Row(FiguresOf(kPlaces[i])), kRows[i]);
  }
}

// Each time shown is an event of the shown local date, and the plain
// evaluation of the series finds it again, to the second, on one of the
// universal days the date overlaps; the lit fraction and the distance agree
// far below a printed digit.
TEST(DayFigures, AgreeWithThePlainEvaluationOfTheSeries) {
  struct Event {
    bool sun;
    astro::TSkyEvent event;
  };
  constexpr Event kEvents[6] = {{false, astro::seRise},    {false, astro::seSet},
                                {false, astro::seTransit}, {true, astro::seRise},
                                {true, astro::seSet},      {true, astro::seTransit}};
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.name);
    const double date = calendar::EncodeDate(p.year, p.month, p.day) + p.timeOfDay;
    const core::TDayFigures f = FiguresOf(p);
    for (std::size_t i = 0; i < 6; ++i) {
      if (f.Texts[i] == core::kNoEventText) continue;
      EXPECT_EQ(std::floor(f.Times[i]), std::floor(date)) << "event " << i;
      double nearest = 1e9;
      for (int k = -1; k <= 1; ++k) {
        const double reference = ref::BodyEventTime(kEvents[i].sun, kEvents[i].event, date + k,
                                                    p.latitude, p.longitudeWest) +
                                 p.zoneHours / 24;
        nearest = std::min(nearest, std::fabs(f.Times[i] - reference));
      }
      EXPECT_LT(nearest, 1.0 / 86400) << "event " << i;
    }
    EXPECT_NEAR(
        static_cast<double>(f.MoonCycleValue),
        static_cast<double>(ref::LunarIlluminatedFraction(std::floor(date) + p.zoneHours / 24)),
        1e-12);
    EXPECT_NEAR(static_cast<double>(f.MoonDistance),
                static_cast<double>(ref::LunarDistanceKm(date)), 1e-6);
  }
}

}  // namespace
