// SPDX-License-Identifier: GPL-3.0-or-later
// The sky's six times of a local date against the events the sky-accurate
// mode lists over that date's local day; polar days and nights, dates with
// two events of a kind, zones off the hour, dates the sky cannot compute,
// and the place the window's lists show.
#include "core/SkyTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "astro/Sky.h"
#include "calendar/DateTime.h"
#include "core/Place.h"

namespace {

namespace sky = astro::sky;
using core::TSkyStatus;

// Longitude is positive to the west, so Paris is -2.35. zoneHours is what is added to universal
// time to get local time, with summer time already in it: 11 for Sydney in December, -7 for Los
// Angeles in July.
struct Case {
  const char* name;
  int year, month, day;
  double latitude, longitudeWest, zoneHours;
};

// The zones stretch the local day far from the universal one: with +14, 3 March begins at 10:00
// universal time on 2 March, though the place lies 157 degrees west.
constexpr Case kCases[] = {
    {"Paris, 2 January", 2026, 1, 2, 48.85, -2.35, 1},
    {"Sydney, summer time", 2026, 12, 14, -33.87, -151.21, 11},
    {"Tromso, midnight sun", 2025, 6, 21, 69.65, -18.96, 2},
    {"Tromso, polar night", 2025, 12, 21, 69.65, -18.96, 1},
    {"Tromso, two moonrises", 2025, 6, 20, 69.65, -18.96, 2},
    {"Tromso, two sunsets", 2025, 7, 27, 69.65, -18.96, 2},
    {"New Delhi, half hour", 2024, 3, 10, 28.61, -77.21, 5.5},
    {"Marquesas, minus half hour", 2026, 8, 1, -9.0, 139.5, -9.5},
    {"Kiribati, plus 14", 2026, 3, 3, 1.87, 157.36, 14},
    {"Los Angeles, summer time", 2027, 7, 15, 34.05, 118.24, -7},
};

// Indices 0 to 2 are the moon's rise, set and transit, 3 to 5 the sun's, the same order as in
// TSkyTimes.
struct Expected {
  std::vector<double> times[6];  // local, in order
  TSkyStatus status[6];
};

// What the sky lists between the date's local midnight and the next.
Expected ListedEvents(const Case& c) {
  const double date = calendar::EncodeDate(c.year, c.month, c.day);
  // Dates count in days, so hours are divided by 24. Local midnight of 10 March in New Delhi, zone
  // 5.5, is 18:30 universal time on 9 March.
  const double from = date - c.zoneHours / 24;
  Expected e;
  for (const sky::Body body : {sky::Body::Moon, sky::Body::Sun}) {
    // Added to the event's kind, this gives the index among the six.
    const std::size_t first = body == sky::Body::Moon ? 0 : 3;
    const sky::EventSpan span =
        sky::EventsBetween(body, from, from + 1, c.latitude, c.longitudeWest);
    for (const sky::BodyEvent& event : span.events)
      e.times[first + static_cast<std::size_t>(event.kind)].push_back(event.ut + c.zoneHours / 24);
    // With neither rise nor set the body stays on one side of the horizon all day, and its
    // position at the start tells which. If just one of the two is missing, that one is None. A
    // missing transit is None in either case, since it says nothing about the horizon.
    const bool noRiseNoSet = e.times[first].empty() && e.times[first + 1].empty();
    for (std::size_t k = first; k < first + 3; ++k) {
      if (!e.times[k].empty())
        e.status[k] = TSkyStatus::Event;
      else if (k < first + 2 && noRiseNoSet)
        e.status[k] = span.aboveAtStart ? TSkyStatus::AlwaysAbove : TSkyStatus::AlwaysBelow;
      else
        e.status[k] = TSkyStatus::None;
    }
  }
  return e;
}

// Compares SkyTimesOf with a list built directly from EventsBetween, so both rest on the same sky
// and the test checks the choice of day, the order, the zone and the status, not the astronomy.
TEST(SkyTimesTest, TheDatesOwnEventsAsTheSkyListsThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double date = calendar::EncodeDate(c.year, c.month, c.day);
    // The time of day of the date does not matter.
    const core::TSkyTimes times =
        core::SkyTimesOf(date + 0.7, {c.latitude, c.longitudeWest}, c.zoneHours);
    const Expected e = ListedEvents(c);
    for (std::size_t k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(times[k].Status, e.status[k]);
      if (e.times[k].empty()) {
        EXPECT_FALSE(times[k].HasSecond);
        continue;
      }
      EXPECT_DOUBLE_EQ(times[k].Time, e.times[k][0]);
      // Time is a full local date and time, not a time of day, and must fall on the date asked for
      // even when the universal date differs.
      EXPECT_EQ(std::floor(times[k].Time), date);
      EXPECT_EQ(times[k].HasSecond, e.times[k].size() > 1);
      if (e.times[k].size() > 1) {
        EXPECT_DOUBLE_EQ(times[k].Second, e.times[k][1]);
        EXPECT_EQ(std::floor(times[k].Second), date);
      }
    }
  }
}

// Fixed texts to the second, unlike the comparison above, so a change in the computed sky itself
// shows here.
TEST(SkyTimesTest, PolarDaysTwoEventDaysAndTheirTexts) {
  const core::TSkyPlace tromso{69.65, -18.96};
  // The C locale keeps the texts independent of the machine's settings.
  const QLocale c = QLocale::c();
  struct Row {
    const char* name;
    int year, month, day;
    double zoneHours;
    std::array<TSkyStatus, 6> status;
    core::TTimeTexts texts, seconds;
  };
  constexpr TSkyStatus E = TSkyStatus::Event, Up = TSkyStatus::AlwaysAbove,
                       Down = TSkyStatus::AlwaysBelow;
  // A second event fits when the event comes earlier from day to day: the moonrises at 00:21:37
  // and 23:48:27 are 23 h 26 min 50 s apart. The slots are by kind, not by time: on 27 July the
  // first sunset, 00:09:09, precedes the sunrise, 01:33:09.
  const Row rows[] = {
      {"midnight sun",
       2025,
       6,
       21,
       2,
       {E, E, E, Up, Up, E},
       {"22:49:25", "19:08:23", "08:43:28", "-", "-", "12:46:00"},
       {}},
      {"two moonrises",
       2025,
       6,
       20,
       2,
       {E, E, E, Up, Up, E},
       {"00:21:37", "16:18:23", "07:52:27", "-", "-", "12:45:47"},
       {"23:48:27", "", "", "", "", ""}},
      {"two sunsets",
       2025,
       7,
       27,
       2,
       {E, E, E, E, E, E},
       {"06:42:45", "22:37:42", "15:05:03", "01:33:09", "00:09:09", "12:50:42"},
       {"", "", "", "", "23:55:57", ""}},
      // The moon near new moon stays down as well.
      {"polar night",
       2025,
       12,
       21,
       1,
       {Down, Down, E, Down, Down, E},
       {"-", "-", "12:53:08", "-", "-", "11:42:19"},
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const core::TSkyTimes times =
        core::SkyTimesOf(calendar::EncodeDate(r.year, r.month, r.day), tromso, r.zoneHours);
    // Checked apart from the texts because "-" stands for both a body always above and one always
    // below.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(times[k].Status, r.status[k]) << k;
    EXPECT_EQ(core::SkyTimeTextsOf(times, c), r.texts);
    // Where there is no second event the text is empty, not "-".
    EXPECT_EQ(core::SkySecondTimeTextsOf(times, c), r.seconds);
  }
}

// Input out of range must neither throw nor pass for a polar day or night: the six statuses are
// None, not AlwaysAbove or AlwaysBelow.
TEST(SkyTimesTest, WhatTheSkyCannotComputeHasNoEvents) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double june = calendar::EncodeDate(2025, 6, 21);
  struct Row {
    const char* name;
    double date;
    core::TSkyPlace place;
    double zoneHours;
  } rows[] = {
      {"after the sky's years", calendar::EncodeDate(3001, 1, 1), {48.85, -2.35}, 1},
      {"before them", calendar::EncodeDate(1, 1, 1) - 200000, {48.85, -2.35}, 1},
      {"latitude past the pole", june, {91, 0}, 0},
      {"longitude not a number", june, {48.85, nan}, 0},
      {"zone past a day", june, {48.85, -2.35}, 25},
      {"date not a number", nan, {48.85, -2.35}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Declared outside the macro, whose statement has a scope of its own, because the checks below
    // read it.
    core::TSkyTimes times;
    ASSERT_NO_THROW(times = core::SkyTimesOf(r.date, r.place, r.zoneHours));
    for (const core::TSkyTime& t : times) {
      EXPECT_EQ(t.Status, TSkyStatus::None);
      EXPECT_FALSE(t.HasSecond);
    }
    const core::TTimeTexts texts = core::SkyTimeTextsOf(times);
    for (const QString& text : texts) EXPECT_EQ(text, core::kNoEventText);
  }
}

// The place is the plain decimal the lists spell, 69.65, without the extra thousandth that
// PlaceLatitude and PlaceLongitude add.
TEST(SkyTimesTest, ThePlaceTheListsShow) {
  struct Row {
    const char* entries;
    int latIndex, latHundredths, longIndex, longHundredths;
    double latitude, longitudeWest;
  } rows[] = {
      {"69N.65 18E.96", core::LatitudeIndexOfDegrees(69), 65, core::LongitudeIndexOfDegrees(-18),
       96, 69.65, -18.96},
      {"33S.87 151E.21", core::LatitudeIndexOfDegrees(-33), 87, core::LongitudeIndexOfDegrees(-151),
       21, -33.87, -151.21},
      {"00N.05 00W.99", 89, 5, 180, 99, 0.05, 0.99},
      {"00S.05 00E.99", 90, 5, 181, 99, -0.05, -0.99},
      {"00S.00 00E.00", 90, 0, 181, 0, 0, 0},
      {"89N.99 180W.00", 0, 99, 0, 0, 89.99, 180},
      {"89S.99 180E.99", 179, 99, 361, 99, -89.99, -180.99},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.entries);
    // Two entries show zero degrees on each axis, so the sign must come from the index: latitude
    // 89 with 05 is 0.05 and 90 with 05 is -0.05; longitude does the same at 180 and 181.
    const core::TSkyPlace place =
        core::SkyPlaceOf(r.latIndex, r.latHundredths, r.longIndex, r.longHundredths);
    // Exact equality: the sum must be the very double that the decimal literal gives. Longitudes
    // beyond 180 pass through unwrapped, as -180.99 does.
    EXPECT_EQ(place.Latitude, r.latitude);
    EXPECT_EQ(place.LongitudeWest, r.longitudeWest);
  }
}

}  // namespace
