// SPDX-License-Identifier: GPL-3.0-or-later
// A month's eclipses and supermoons for the window's calendar: which events a
// place lists, on which local day, with which text; months with several
// events on a day, a zone that moves an event to the next day, an eclipse
// below the place's horizon, months with nothing, a year the sky cannot take.
#include "core/SpecialDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calendar/DateTime.h"

namespace {

using core::TSpecialKind;

// French groups thousands with a narrow no-break space.
const std::string kThin = "\u202f";

struct Place {
  double latitude, longitudeWest, zone;
};
constexpr Place kParis{48.85, -2.35, 2};
constexpr Place kParisWinter{48.85, -2.35, 1};
constexpr Place kZaragoza{41.65, 0.88, 2};
constexpr Place kTokyo{35.68, -139.69, 9};
constexpr Place kLosAngeles{34.05, 118.24, -8};

struct Expected {
  TSpecialKind kind;
  int day;
  std::string text;
};

struct Case {
  const char* name;
  int year, month;
  Place place;
  std::vector<Expected> events;
};

const Case kCases[] = {
    // Greatest at 11:33 UT: night in Tokyo, day in Paris.
    {"total lunar eclipse seen from Tokyo",
     2026,
     3,
     kTokyo,
     {{TSpecialKind::LunarEclipse, 3, "Éclipse totale de Lune, maximum 20:34"}}},
    {"the same eclipse below the horizon of Paris", 2026, 3, kParisWinter, {}},
    // The sun sets eclipsed in Paris; the new moon is a supermoon too.
    {"partial solar eclipse at sunset in Paris",
     2026,
     8,
     kParis,
     {{TSpecialKind::Supermoon, 12, "Super Lune (périgée 363" + kThin + "000 km)"},
      {TSpecialKind::SolarEclipse, 12, "Éclipse partielle de Soleil, maximum 20:17"},
      {TSpecialKind::LunarEclipse, 28, "Éclipse partielle de Lune, maximum 06:13"}}},
    {"total solar eclipse inside the path",
     2026,
     8,
     kZaragoza,
     {{TSpecialKind::Supermoon, 12, "Super Lune (périgée 363" + kThin + "000 km)"},
      {TSpecialKind::SolarEclipse, 12, "Éclipse totale de Soleil, maximum 20:30"},
      {TSpecialKind::LunarEclipse, 28, "Éclipse partielle de Lune, maximum 06:13"}}},
    // Night in Japan: the global type and instant, already on the 13th there.
    {"solar eclipse not seen from Tokyo",
     2026,
     8,
     kTokyo,
     {{TSpecialKind::Supermoon, 13, "Super Lune (périgée 363" + kThin + "000 km)"},
      {TSpecialKind::SolarEclipse, 13, "Éclipse totale de Soleil, maximum 02:46 (invisible ici)"}}},
    {"annular eclipse over Antarctica",
     2026,
     2,
     kParisWinter,
     {{TSpecialKind::SolarEclipse, 17,
       "Éclipse annulaire de Soleil, maximum 13:12 (invisible ici)"}}},
    {"December supermoon in Paris",
     2026,
     12,
     kParisWinter,
     {{TSpecialKind::Supermoon, 24, "Super Lune (périgée 357" + kThin + "000 km)"}}},
    {"the same full moon on the 23rd in Los Angeles",
     2026,
     12,
     kLosAngeles,
     {{TSpecialKind::Supermoon, 23, "Super Lune (périgée 357" + kThin + "000 km)"}}},
    {"a month with nothing", 2026, 10, kParis, {}},
    {"a year beyond the sky's", 3001, 1, kParis, {}},
    {"a place off the globe", 2026, 8, {150, 150, 2}, {}},
};

TEST(SpecialDaysTest, EventsOfAMonthAtAPlace) {
  const QLocale french(QLocale::French, QLocale::France);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<core::TSpecialEvent> events = core::SpecialEventsOf(
        c.year, c.month, {c.place.latitude, c.place.longitudeWest}, c.place.zone, french);
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].Kind, c.events[i].kind) << i;
      EXPECT_EQ(events[i].Day, c.events[i].day) << i;
      EXPECT_EQ(events[i].Text.toStdString(), c.events[i].text) << i;
      // The instant is a whole local minute of that day.
      int y = 0, m = 0, d = 0;
      ASSERT_TRUE(calendar::DecodeDate(events[i].Time, y, m, d));
      EXPECT_EQ(d, c.events[i].day);
      const double minutes = events[i].Time * 1440;
      EXPECT_NEAR(minutes, std::round(minutes), 1e-6);
      if (i > 0) {
        EXPECT_LE(events[i - 1].Time, events[i].Time);
      }
    }
  }
}

// Published instants (NASA's catalogues, UT): the events are the sky's own,
// only moved into the zone.
TEST(SpecialDaysTest, InstantsAreTheSkysInTheZone) {
  struct Published {
    int year, month, day, hour, minute;
    Place place;
    TSpecialKind kind;
  };
  const Published rows[] = {
      {2026, 3, 3, 11, 34, kTokyo, TSpecialKind::LunarEclipse},
      {2026, 8, 28, 4, 13, kParis, TSpecialKind::LunarEclipse},
      {2026, 2, 17, 12, 12, kParisWinter, TSpecialKind::SolarEclipse},
  };
  for (const Published& p : rows) {
    const auto events =
        core::SpecialEventsOf(p.year, p.month, {p.place.latitude, p.place.longitudeWest},
                              p.place.zone, QLocale(QLocale::French, QLocale::France));
    const double ut =
        calendar::EncodeDate(p.year, p.month, p.day) + (p.hour * 60 + p.minute) / 1440.0;
    int found = 0;
    for (const core::TSpecialEvent& e : events) {
      if (e.Kind != p.kind) continue;
      ++found;
      EXPECT_NEAR((e.Time - p.place.zone / 24 - ut) * 1440, 0, 2) << p.month << "/" << p.day;
    }
    EXPECT_EQ(found, 1) << p.month << "/" << p.day;
  }
}

TEST(SpecialDaysTest, NumbersAndTimesFollowTheLocale) {
  const auto events =
      core::SpecialEventsOf(2026, 8, {kParis.latitude, kParis.longitudeWest}, kParis.zone,
                            QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_EQ(events.size(), 3u);
  // No translation is loaded here: the French words with English figures,
  // and the time stays on the 24-hour clock.
  EXPECT_EQ(events[0].Text.toStdString(), "Super Lune (périgée 363,000 km)");
  EXPECT_EQ(events[1].Text.toStdString(), "Éclipse partielle de Soleil, maximum 20:17");
}

TEST(SpecialDaysTest, DayTextsHoldOneEventPerLine) {
  const auto events = core::SpecialEventsOf(2026, 8, {kParis.latitude, kParis.longitudeWest},
                                            kParis.zone, QLocale(QLocale::French, QLocale::France));
  const core::TSpecialDayTexts texts = core::SpecialDayTextsOf(events);
  EXPECT_EQ(texts[12], events[0].Text + "\n" + events[1].Text);
  EXPECT_EQ(texts[28], events[2].Text);
  for (int d = 0; d <= 31; ++d) {
    if (d != 12 && d != 28) {
      EXPECT_TRUE(texts[static_cast<std::size_t>(d)].isEmpty()) << d;
    }
  }
}

}  // namespace
