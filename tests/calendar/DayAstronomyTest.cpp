// SPDX-License-Identifier: GPL-3.0-or-later
// The six times of a local date: the events of the universal days around
// it that fall on it, chosen from made-up universal days where the rule is
// the point, and from the sky where the date and the place are.
#include "calendar/DayAstronomy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astro/Astro.h"
#include "astro/Sky.h"
#include "calendar/DateTime.h"

namespace {

using calendar::TDayAstronomy;
using calendar::TDayEvent;
using calendar::TDayQuery;

constexpr double kDay0 = 46000;  // a whole-day number, 10 December 2025
constexpr double kMinute = 1.0 / 1440;

double Hours(double h) { return h / 24; }

// Universal days made up for the rule: each day's moon and sun events as
// day fractions (rise, set, transit), the same for every day unless given.
struct MadeUpSky {
  std::map<int, astro::TSkyEventTimes> moon, sun;  // by day - kDay0
  astro::TSkyEventTimes moonEveryDay{Hours(6), Hours(18), Hours(12)};
  astro::TSkyEventTimes sunEveryDay{Hours(7), Hours(17), Hours(12)};

  calendar::TBodyEvents Source() const {
    return [this](bool isSun, double instant) {
      const double day = std::floor(instant);
      const auto& days = isSun ? sun : moon;
      const auto it = days.find(static_cast<int>(day - kDay0));
      const astro::TSkyEventTimes f =
          it != days.end() ? it->second : (isSun ? sunEveryDay : moonEveryDay);
      return astro::TSkyEventTimes{day + f.Rise, day + f.Set, day + f.Transit};
    };
  }
};

TDayAstronomy Local(const MadeUpSky& sky, double zoneHours, double date = kDay0) {
  TDayQuery q;
  q.Date = date;
  q.ZoneHours = zoneHours;
  q.LitFraction = [](double) { return 0.5L; };
  q.BodyEvents = sky.Source();
  TDayAstronomy day;
  calendar::SkyOfDay(day, q);
  return day;
}

// The local clock of an event, "-" where the date has none.
std::string Clock(const TDayEvent& e) {
  if (!e.Happens) return "-";
  const int ms = calendar::ClockMsecs(e.Time);
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d", ms / 3600000, ms / 60000 % 60);
  return b;
}

std::string Clocks(const TDayAstronomy& d) {
  std::string s;
  for (const TDayEvent& e : d.Events) {
    if (!s.empty()) s += ' ';
    s += Clock(e);
  }
  return s;
}

TEST(LocalDateEvents, EachTimeIsTheLocalDatesEventOfItsKind) {
  struct Case {
    const char* what;
    double zoneHours;
    const char* clocks;  // moonrise, moonset, moon high, sunrise, sunset, sun high
  } cases[] = {
      {"universal time", 0, "06:00 18:00 12:00 07:00 17:00 12:00"},
      {"east: each event of the local date, from two universal days", 11,
       "17:00 05:00 23:00 18:00 04:00 23:00"},
      {"west", -10, "20:00 08:00 02:00 21:00 07:00 02:00"},
      {"fourteen hours east", 14, "20:00 08:00 02:00 21:00 07:00 02:00"},
      {"half an hour", 5.5, "11:30 23:30 17:30 12:30 22:30 17:30"},
      {"three quarters", 12.75, "18:45 06:45 00:45 19:45 05:45 00:45"},
  };
  const MadeUpSky sky;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TDayAstronomy d = Local(sky, c.zoneHours);
    EXPECT_EQ(Clocks(d), c.clocks);
    for (const TDayEvent& e : d.Events) {
      EXPECT_EQ(std::floor(e.Time), kDay0);
      EXPECT_EQ(e.OffsetDays, c.zoneHours / 24);
      EXPECT_FALSE(e.HasSecond);
    }
  }
}

TEST(LocalDateEvents, MidnightDecidesTheDate) {
  // Moonrises near the date's midnights in the zone: 00:00 is the date's,
  // 23:59 of the day before is not.
  struct Case {
    double riseBefore, riseOwn, riseAfter;  // universal fractions of days -1, 0, +1
    double zoneHours;
    const char* moonrise;
    const char* second;
  } cases[] = {
      {Hours(23), Hours(23) - kMinute, Hours(23.5), 1, "00:00", "23:59"},
      {Hours(23) - kMinute, Hours(23.5), Hours(23.75), 1, "-", ""},
      {Hours(1), Hours(0.5), Hours(1.0 / 3), -1, "23:20", ""},
      {Hours(1), Hours(1), Hours(1) - kMinute / 2, -1, "00:00", "23:59"},
  };
  for (const auto& c : cases) {
    MadeUpSky sky;
    sky.moon[-1] = {c.riseBefore, Hours(12), Hours(18)};
    sky.moon[0] = {c.riseOwn, Hours(12), Hours(18)};
    sky.moon[1] = {c.riseAfter, Hours(12), Hours(18)};
    const TDayAstronomy d = Local(sky, c.zoneHours);
    SCOPED_TRACE(c.moonrise);
    EXPECT_EQ(Clock(d.Events[calendar::ekMoonRise]), c.moonrise);
    const TDayEvent& rise = d.Events[calendar::ekMoonRise];
    std::string second;
    if (rise.HasSecond) {
      TDayEvent s = rise;
      s.Time = rise.Second;
      second = Clock(s);
    }
    EXPECT_EQ(second, c.second);
  }
}

TEST(LocalDateEvents, TheEqualTextRuleHoldsForEachUniversalDay) {
  MadeUpSky sky;
  // The day before: the moon neither rises nor sets (equal rise and set),
  // so its highest point goes too; the sun likewise, its highest point stays.
  sky.moon[-1] = {Hours(20), Hours(20), Hours(21)};
  sky.sun[-1] = {Hours(22), Hours(22), Hours(23)};
  // At +6 h the date holds the day before's evening and the day's own.
  const TDayAstronomy d = Local(sky, 6);
  // The day before's moon high at 21:00 would read 03:00 of the date; its
  // sun high at 23:00 reads 05:00 and stays, the date's own at 18:00 second.
  EXPECT_EQ(Clocks(d), "12:00 - 18:00 13:00 23:00 05:00");
  EXPECT_TRUE(d.Events[calendar::ekSunTransit].HasSecond);
  EXPECT_FALSE(d.Events[calendar::ekMoonTransit].HasSecond);
  // On the date's own universal day the same rule leaves only the sun's
  // highest point in universal time.
  MadeUpSky polar;
  polar.moon[0] = {Hours(3), Hours(3), Hours(9)};
  polar.sun[0] = {Hours(4), Hours(4), Hours(11)};
  EXPECT_EQ(Clocks(Local(polar, 0)), "- - - - - 11:00");
}

TEST(LocalDateEvents, OneEventFoundFromTwoDaysIsKeptOnce) {
  // The day before's moonset runs two minutes past its end; the date's own
  // day finds the same setting at 00:03: the date shows its own figure once.
  MadeUpSky sky;
  sky.moon[-1] = {Hours(12), 1 + 2 * kMinute, Hours(18)};
  sky.moon[0] = {Hours(13), 3 * kMinute, Hours(19)};
  const TDayAstronomy d = Local(sky, 0);
  EXPECT_EQ(Clock(d.Events[calendar::ekMoonSet]), "00:03");
  EXPECT_FALSE(d.Events[calendar::ekMoonSet].HasSecond);
  // Where the date's own day runs past its end, the next day's own figure
  // is kept for the next date, and the date has no such event.
  MadeUpSky late;
  late.moon[0] = {Hours(13), 1 + 4 * kMinute, Hours(19)};
  late.moon[1] = {Hours(13), 5 * kMinute, Hours(19)};
  late.moon[-1] = {Hours(13), Hours(23), Hours(19)};
  EXPECT_EQ(Clock(Local(late, 0).Events[calendar::ekMoonSet]), "-");
  EXPECT_EQ(Clock(Local(late, 0, kDay0 + 1).Events[calendar::ekMoonSet]), "00:05");
}

TEST(LocalDateEvents, AZoneWhoseClockChangesWithinTheDate) {
  // The clock goes forward from +1 to +2 at 01:00 universal time of the
  // date: each event reads the offset in force at it.
  const MadeUpSky sky;
  TDayQuery q;
  q.Date = kDay0;
  q.ZoneHours = 2;
  q.Offset = [](double ut) { return ut < kDay0 + Hours(1) ? Hours(1) : Hours(2); };
  q.LitFraction = [](double) { return 0.5L; };
  q.BodyEvents = sky.Source();
  TDayAstronomy d;
  calendar::SkyOfDay(d, q);
  EXPECT_EQ(Clocks(d), "08:00 20:00 14:00 09:00 19:00 14:00");
  EXPECT_EQ(d.Events[calendar::ekMoonRise].OffsetDays, Hours(2));
}

// ---- the sky's dates and places ----------------------------------------------------

TDayAstronomy AtPlace(int y, int m, int d, float latitude, float longitudeEast, double zoneHours) {
  TDayQuery q;
  q.Date = calendar::EncodeDate(y, m, d);
  q.Latitude = latitude;
  q.LongitudeWest = -longitudeEast;
  q.ZoneHours = zoneHours;
  TDayAstronomy day;
  calendar::SkyOfDay(day, q);
  return day;
}

TEST(LocalDateEvents, TheDatesOwnEventsWhereTheUniversalDayGaveAnother) {
  // Sydney, 14 December 2026: the universal day gave 15 December's moonrise.
  EXPECT_EQ(Clock(AtPlace(2026, 12, 14, -33.87f, 151.21f, 11).Events[calendar::ekMoonRise]),
            "09:54");
  // Paris, 2 January 2026: the moon's highest point falls on the 1st at
  // 23:22 and on the 3rd at 00:29; the 2nd has none.
  EXPECT_EQ(Clock(AtPlace(2026, 1, 2, 48.85f, 2.35f, 1).Events[calendar::ekMoonTransit]), "-");
  // 63.61N 75.60E, 18 February 2844 at zone 0: the universal day's moonset
  // is 19 February's 00:55; the 18th shows its own or none.
  const TDayEvent set = AtPlace(2844, 2, 18, 63.61f, 75.60f, 0).Events[calendar::ekMoonSet];
  if (set.Happens) {
    EXPECT_EQ(std::floor(set.Time), calendar::EncodeDate(2844, 2, 18));
  }
}

// At zone 0 a date keeps its universal day's own figure wherever that figure
// is an event of the date, over a century of dates up to the polar circle.
TEST(LocalDateEvents, AtZoneZeroTheUniversalDaysOwnEventsStay) {
  const struct {
    float latitude, longitudeWest;
  } places[] = {{48.85f, -2.35f}, {-33.87f, -151.21f}, {63.61f, -75.60f}, {0.0f, 100.0f}};
  int kept = 0;
  for (const auto& p : places) {
    for (double date = calendar::EncodeDate(1950, 1, 1); date < calendar::EncodeDate(2050, 1, 1);
         date += 17.25) {
      TDayQuery q;
      q.Date = date;
      q.Latitude = p.latitude;
      q.LongitudeWest = p.longitudeWest;
      TDayAstronomy day;
      calendar::SkyOfDay(day, q);
      for (const bool isSun : {false, true}) {
        const astro::TSkyEventTimes e =
            astro::BodyEventTimes(isSun, date, p.latitude, p.longitudeWest);
        if (calendar::ClockMsecs(e.Rise) / 1000 == calendar::ClockMsecs(e.Set) / 1000) continue;
        const double values[3] = {e.Rise, e.Set, e.Transit};
        for (int j = 0; j < 3; ++j) {
          if (std::floor(values[j]) != std::floor(date)) continue;
          const TDayEvent& shown = day.Events[static_cast<std::size_t>((isSun ? 3 : 0) + j)];
          EXPECT_TRUE(shown.Happens) << date;
          EXPECT_EQ(shown.Time, values[j]) << date << " kind " << (isSun ? 3 : 0) + j;
          ++kept;
        }
      }
    }
  }
  EXPECT_GT(kept, 10000);
}

// A year of dates at each of six places: no time on another local date, and
// the window's events agree with the sky's on the dates that hold them.
TEST(LocalDateEvents, AYearAtSixPlacesAgreesWithTheSky) {
  struct Place {
    const char* name;
    float latitude, longitudeEast;
    double zoneHours;
  } places[] = {
      {"Sydney", -33.87f, 151.21f, 10},      {"Tokyo", 35.68f, 139.69f, 9},
      {"Los Angeles", 34.05f, -118.24f, -8}, {"Auckland", -36.85f, 174.76f, 12},
      {"Honolulu", 21.31f, -157.86f, -10},   {"Paris", 48.85f, 2.35f, 1},
  };
  const astro::sky::Body bodies[2] = {astro::sky::Body::Moon, astro::sky::Body::Sun};
  const astro::sky::EventKind kinds[3] = {astro::sky::EventKind::Rise, astro::sky::EventKind::Set,
                                          astro::sky::EventKind::Transit};
  int dateEvents = 0, disagree = 0;
  std::vector<double> minutesOff;
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    const double first = calendar::EncodeDate(2026, 1, 1);
    for (int n = 0; n < 365; ++n) {
      const double date = first + n;
      TDayQuery q;
      q.Date = date;
      q.Latitude = p.latitude;
      q.LongitudeWest = -p.longitudeEast;
      q.ZoneHours = p.zoneHours;
      TDayAstronomy day;
      calendar::SkyOfDay(day, q);
      const double from = date - p.zoneHours / 24;
      for (int b = 0; b < 2; ++b) {
        const astro::sky::EventSpan span =
            astro::sky::EventsBetween(bodies[b], from, from + 1, p.latitude, -p.longitudeEast);
        for (int k = 0; k < 3; ++k) {
          const TDayEvent& e = day.Events[static_cast<std::size_t>(b * 3 + k)];
          if (e.Happens) {
            EXPECT_EQ(std::floor(e.Time), date) << n << " kind " << b * 3 + k;
          }
          double nearest = 1e9;
          bool sky = false;
          for (const astro::sky::BodyEvent& s : span.events) {
            if (s.kind != kinds[k]) continue;
            sky = true;
            if (e.Happens)
              nearest = std::min(nearest, std::fabs(s.ut + p.zoneHours / 24 - e.Time) * 1440);
          }
          ++dateEvents;
          if (sky != e.Happens) ++disagree;
          if (sky && e.Happens) minutesOff.push_back(nearest);
        }
      }
    }
  }
  std::sort(minutesOff.begin(), minutesOff.end());
  const double p99 = minutesOff[minutesOff.size() * 99 / 100];
  EXPECT_LE(disagree, dateEvents / 100) << disagree << " of " << dateEvents;
  EXPECT_LE(p99, 15) << "99th percentile, minutes";
  RecordProperty("disagree", disagree);
  RecordProperty("p99_minutes", std::to_string(p99));
  std::printf("events %d, disagree %d, 99th percentile %.2f min, largest %.2f min\n", dateEvents,
              disagree, p99, minutesOff.back());
}

}  // namespace
