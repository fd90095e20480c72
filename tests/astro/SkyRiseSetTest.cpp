// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "astro/Sky.h"
#include "astro/SkyTwilight.h"
#include "tests/astro/ClockText.h"
#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

constexpr long double kRad = 3.14159265358979323846L / 180;

// Straight from the formulas, with the public positions and the library's
// trigonometry left aside: where the body stands seen from the place.
struct Seen {
  long double hourAngle;  // degrees, -180..180
  long double height;     // altitude of the upper limb plus 34' of refraction
};

Seen Reference(Body body, TDateTime t, long double lat, long double lonWest) {
  const TSkyPosition p = body == Body::Sun ? SunPosition(t) : MoonPosition(t);
  const long double H = (ApparentSiderealDeg(t) - lonWest - p.RightAscension) * kRad;
  const long double d = p.Declination * kRad, phi = lat * kRad;
  if (body == Body::Sun) {
    const long double alt =
        std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(H));
    // Seen from the surface: lower by the solar parallax, 8.794" at 1 au;
    // the upper limb 959.63" at 1 au above the centre.
    const long double au = p.Distance / 149597869.0L;
    const long double parallax = 8.794L / 3600 / au * std::cos(alt);
    return {std::remainder(H / kRad, 360.0L),
            alt / kRad - parallax + 34.0L / 60 + 959.63L / 3600 / au};
  }
  const long double u = std::atan(0.99664719L * std::tan(phi));
  const long double r = p.Distance / 6378.14L;
  const long double x = r * std::cos(d) * std::cos(H) - std::cos(u);
  const long double y = r * std::cos(d) * std::sin(H);
  const long double z = r * std::sin(d) - 0.99664719L * std::sin(u);
  const long double dist = std::sqrt(x * x + y * y + z * z);
  const long double alt = std::asin((x * std::cos(phi) + z * std::sin(phi)) / dist);
  return {std::atan2(y, x) / kRad, alt / kRad + 34.0L / 60 + std::asin(0.2725076L / dist) / kRad};
}

const char* BodyName(Body b) { return b == Body::Sun ? "sun" : "moon"; }

// ---- the published table of 2019 at 29 N, 81 W --------------------------------

struct Published {
  Body body;
  bool rise;
  TDateTime ut;
};

std::vector<Published> ReadRiseSet() {
  std::vector<Published> out;
  for (const auto& r : usno::ReadCsv("usno_riseset_sample.csv")) {
    EXPECT_EQ(r[1], "-81");
    EXPECT_EQ(r[2], "29");
    out.push_back({r[0] == "sun" ? Body::Sun : Body::Moon, r[4] == "rise", usno::ParseUtc(r[3])});
  }
  return out;
}

constexpr long double kLat = 29, kLonWest = 81;
constexpr double kZone = -5;  // the place's standard time, for its days

class PublishedYear : public ::testing::Test {
 protected:
  void SetUp() override {
    published_ = ReadRiseSet();
    ASSERT_EQ(published_.size(), 1435u);
    for (int i = -1; i <= 365; ++i) {
      const TDateTime date = SerialDay(2019, 1, 1) + i;
      days_.push_back({date, RiseSetTransit(Body::Sun, date, kZone, kLat, kLonWest),
                       RiseSetTransit(Body::Moon, date, kZone, kLat, kLonWest)});
    }
  }

  struct Day {
    TDateTime date;
    DayEvents sun, moon;
  };
  const DayEvent& Of(const Day& d, Body body, bool rise) const {
    const DayEvents& e = body == Body::Sun ? d.sun : d.moon;
    return rise ? e.rise : e.set;
  }
  std::vector<TDateTime> Mine(Body body, bool rise) const {
    std::vector<TDateTime> out;
    for (const Day& d : days_) {
      const DayEvent& e = Of(d, body, rise);
      EXPECT_LE(e.count, 1) << "two in one day at 29 N, day " << d.date;
      if (e.status == EventStatus::Normal) out.push_back(e.ut);
    }
    return out;
  }

  std::vector<Published> published_;
  std::vector<Day> days_;
};

TEST_F(PublishedYear, EveryEventWithinTheMinute) {
  for (Body body : {Body::Sun, Body::Moon}) {
    std::vector<double> minutes;
    for (bool rise : {true, false}) {
      const std::vector<TDateTime> mine = Mine(body, rise);
      for (const Published& p : published_) {
        if (p.body != body || p.rise != rise) continue;
        double best = std::numeric_limits<double>::infinity();
        for (TDateTime t : mine) best = std::min(best, std::fabs(t - p.ut) * 1440);
        minutes.push_back(best);
        EXPECT_LE(best, body == Body::Sun ? 1.0 : 2.0)
            << BodyName(body) << (rise ? " rise " : " set ") << p.ut << " " << ClockText(p.ut);
      }
      // Nothing the table does not have (inside the span it covers).
      for (TDateTime t : mine) {
        if (t < SerialDay(2019, 1, 1) || t >= SerialDay(2020, 1, 1) - 1.0 / 1440) continue;
        double best = std::numeric_limits<double>::infinity();
        for (const Published& p : published_)
          if (p.body == body && p.rise == rise) best = std::min(best, std::fabs(t - p.ut) * 1440);
        EXPECT_LE(best, 2.0) << BodyName(body) << " found at " << t << " " << ClockText(t);
      }
    }
    const usno::Stats s = usno::Summarise(minutes);
    if (body == Body::Sun) {
      EXPECT_LE(s.max, 1.0);
    } else {
      EXPECT_GE(s.FractionWithin(2.0), 0.99);
      EXPECT_LE(s.median, 0.5);
    }
    std::printf("[          ] %s rise/set 2019: %zu events, median %.3f min, max %.3f min\n",
                BodyName(body), minutes.size(), s.median, s.max);
  }
}

// The days on which the table has no moonrise or no moonset are the days on
// which RiseSetTransit says so (save an event within half a minute of
// midnight, which the table's rounding may move to the other day).
TEST_F(PublishedYear, DaysWithoutAnEventAgree) {
  int moonDaysWithout = 0;
  for (const Day& d : days_) {
    const TDateTime from = d.date - kZone / 24, to = from + 1;
    if (from < SerialDay(2019, 1, 1) || to > SerialDay(2020, 1, 1)) continue;
    for (Body body : {Body::Sun, Body::Moon}) {
      for (bool rise : {true, false}) {
        int count = 0;
        bool nearMidnight = false;
        for (const Published& p : published_) {
          if (p.body != body || p.rise != rise) continue;
          if (p.ut >= from && p.ut < to) ++count;
          if (std::fabs(p.ut - from) < 0.75 / 1440 || std::fabs(p.ut - to) < 0.75 / 1440)
            nearMidnight = true;
        }
        const DayEvent& e = Of(d, body, rise);
        if (nearMidnight) continue;
        EXPECT_EQ(e.count, count) << BodyName(body) << (rise ? " rise" : " set") << " on day "
                                  << d.date;
        EXPECT_EQ(e.status, count ? EventStatus::Normal : EventStatus::NoEventThisDay)
            << BodyName(body) << " day " << d.date;
        if (body == Body::Moon && count == 0) ++moonDaysWithout;
      }
    }
  }
  EXPECT_GE(moonDaysWithout, 22);  // about one moonrise and one moonset a month
}

TEST_F(PublishedYear, TransitsAndTheirAbsence) {
  int moonMissing = 0;
  for (const Day& d : days_) {
    const TDateTime from = d.date - kZone / 24;
    ASSERT_EQ(d.sun.transit.status, EventStatus::Normal) << d.date;
    if (d.moon.transit.status != EventStatus::Normal) {
      EXPECT_EQ(d.moon.transit.status, EventStatus::NoEventThisDay);
      ++moonMissing;
      continue;
    }
    for (const DayEvents* e : {&d.sun, &d.moon}) {
      EXPECT_GE(e->transit.ut, from);
      EXPECT_LT(e->transit.ut, from + 1);
    }
    // The sun crosses the meridian near 12:00 local mean time, 17:24 UT.
    EXPECT_NEAR((d.sun.transit.ut - std::floor(d.sun.transit.ut)) * 24, 12 + 81 / 15.0, 0.3);
  }
  EXPECT_TRUE(moonMissing == 12 || moonMissing == 13) << moonMissing;
}

// ---- against a plain sampling of the sky ------------------------------------

struct Place {
  const char* name;
  long double latitude, longitudeWest;
  double zone;
};

// Every day of 2025 at a place: where the reference height changes sign
// between samples 4 minutes apart, the day holds an event of that kind near
// there, and the reverse; a day without a change has the status its sign
// gives. Each instant found puts the height at 0 and each transit the hour
// angle at 0.
void CheckYearAgainstSampling(const Place& place, Body body) {
  SCOPED_TRACE(std::string(place.name) + " " + BodyName(body));
  const TDateTime first = SerialDay(2025, 1, 1);
  constexpr double kStep = 4.0 / 1440;
  int always[2] = {0, 0}, eventDays = 0;
  for (int i = 0; i < 365; ++i) {
    const TDateTime date = first + i;
    const DayEvents e = RiseSetTransit(body, date, place.zone, place.latitude, place.longitudeWest);
    const TDateTime from = date - place.zone / 24;
    std::vector<TDateTime> rises, sets;
    long double previous = Reference(body, from, place.latitude, place.longitudeWest).height;
    const bool upAtStart = previous >= 0;
    for (int k = 1; k <= 360; ++k) {
      const TDateTime t = from + k * kStep;
      const long double h = Reference(body, t, place.latitude, place.longitudeWest).height;
      if ((previous >= 0) != (h >= 0)) (h >= 0 ? rises : sets).push_back(t);
      previous = h;
    }
    for (auto [mine, seen, what] :
         {std::tuple{&e.rise, &rises, "rise"}, std::tuple{&e.set, &sets, "set"}}) {
      EXPECT_EQ(mine->count, static_cast<int>(seen->size())) << what << " on day " << date;
      if (!seen->empty() && mine->status == EventStatus::Normal) {
        EXPECT_LE(mine->ut, seen->front());
        EXPECT_GT(mine->ut, seen->front() - kStep) << what << " on day " << date;
        EXPECT_NEAR(Reference(body, mine->ut, place.latitude, place.longitudeWest).height, 0, 2e-3)
            << what << " on day " << date;
      }
    }
    if (rises.empty() && sets.empty()) {
      const EventStatus expected = upAtStart ? EventStatus::AlwaysAbove : EventStatus::AlwaysBelow;
      EXPECT_EQ(e.rise.status, expected) << date;
      EXPECT_EQ(e.set.status, expected) << date;
      ++always[upAtStart];
    } else {
      ++eventDays;
      EXPECT_EQ(e.rise.status, rises.empty() ? EventStatus::NoEventThisDay : EventStatus::Normal)
          << date;
      EXPECT_EQ(e.set.status, sets.empty() ? EventStatus::NoEventThisDay : EventStatus::Normal)
          << date;
    }
    if (e.transit.status == EventStatus::Normal) {
      EXPECT_GE(e.transit.ut, from);
      EXPECT_LT(e.transit.ut, from + 1);
      EXPECT_NEAR(Reference(body, e.transit.ut, place.latitude, place.longitudeWest).hourAngle, 0,
                  2e-3)
          << date;
    }
  }
  std::printf("[          ] %s %s 2025: %d days with events, %d always above, %d always below\n",
              place.name, BodyName(body), eventDays, always[1], always[0]);
  if (std::fabs(place.latitude) >= 70) {
    EXPECT_GT(always[0], 0);
    EXPECT_GT(always[1], 0);
  }
}

TEST(SkyRiseSetSampling, Tromso70North) {
  const Place p{"70 N 19 E", 70, -19, 1};
  CheckYearAgainstSampling(p, Body::Sun);
  CheckYearAgainstSampling(p, Body::Moon);
}

TEST(SkyRiseSetSampling, SouthernMidLatitude) {
  const Place p{"45 S 170 E", -45, -170, 12};
  CheckYearAgainstSampling(p, Body::Moon);
}

// ---- short spells at high latitude -------------------------------------------

// Days on which the moon is up (or down) only for a while, between two
// culminations that both find it on the other side of the horizon: where the
// declination moves fast against the daily circle the height turns away from
// the meridian. Figures: where the reference height changes sign, sampled
// every 10 s (the first as reported: up from about 11:59 to 12:35 UT).
struct Spell {
  const char* what;
  long double latitude, longitudeWest;
  long year;
  int month, day;
  bool up;                     // above the horizon (a rise, then a set), or below
  int startMinute, endMinute;  // of the UT day
};

const Spell kSpells[] = {
    {"Svalbard as reported", 78.22L, -15.65L, 2026, 9, 13, true, 11 * 60 + 59, 12 * 60 + 35},
    {"Svalbard, 78.215 N", 78.215L, -15.65L, 2026, 9, 13, true, 11 * 60 + 58, 12 * 60 + 36},
    {"70 s below, 81.5 N", 81.5L, -15.65L, 2025, 8, 13, false, 13 * 60 + 54, 13 * 60 + 55},
    {"4.5 min up, 71.5 S", -71.5L, -15.65L, 2025, 3, 31, true, 12 * 60 + 33, 12 * 60 + 37},
    {"5.5 min below, 63.5 N", 63.5L, -15.65L, 2026, 8, 7, false, 18 * 60 + 3, 18 * 60 + 9},
    {"up after midnight, its culmination before", 86.5L, -15.65L, 2025, 2, 16, true, 20, 45},
    {"below after midnight, 87.75 S", -87.75L, -15.65L, 2025, 3, 1, false, 101, 158},
};

TEST(SkyRiseSet, ShortSpellsAtHighLatitude) {
  for (const Spell& c : kSpells) {
    SCOPED_TRACE(c.what);
    const TDateTime day = SerialDay(c.year, c.month, c.day);
    const DayEvents e = RiseSetTransit(Body::Moon, day, 0, c.latitude, c.longitudeWest);
    EXPECT_EQ(e.rise.status, EventStatus::Normal);
    EXPECT_EQ(e.set.status, EventStatus::Normal);
    const EventKind first = c.up ? EventKind::Rise : EventKind::Set;
    const EventKind second = c.up ? EventKind::Set : EventKind::Rise;
    double start = -1, end = -1;
    for (const BodyEvent& ev :
         EventsBetween(Body::Moon, day, day + 1, c.latitude, c.longitudeWest).events) {
      const double minute = (ev.ut - day) * 1440;
      if (ev.kind == first && std::fabs(minute - c.startMinute) <= 1) start = minute;
      if (ev.kind == second && std::fabs(minute - c.endMinute) <= 1) end = minute;
      if (ev.kind != EventKind::Transit) {
        EXPECT_NEAR(Reference(Body::Moon, ev.ut, c.latitude, c.longitudeWest).height, 0, 2e-3)
            << ClockText(ev.ut);
      }
    }
    ASSERT_GE(start, 0) << "no event near minute " << c.startMinute;
    ASSERT_GT(end, start) << "no event near minute " << c.endMinute;
    const long double middle =
        Reference(Body::Moon, day + (start + end) / 2880, c.latitude, c.longitudeWest).height;
    EXPECT_EQ(middle > 0, c.up) << middle;
  }
}

// A year of moon events far north and far south, where such spells come a
// few times a year, against the reference height sampled every 2 minutes:
// each change of its sign has its event, and each event lies on the horizon
// with a change of sign beside it, or pairs with the next into a spell too
// short for the sampling to see.
void CheckSpellsAgainstSampling(long double latitude, long double longitudeWest, int year) {
  SCOPED_TRACE(std::to_string(static_cast<double>(latitude)));
  constexpr double kStep = 2.0 / 1440;
  const TDateTime from = SerialDay(year, 1, 1), to = SerialDay(year + 1, 1, 1);
  std::vector<BodyEvent> seen;
  long double previous = Reference(Body::Moon, from, latitude, longitudeWest).height;
  for (TDateTime t = from + kStep; t < to; t += kStep) {
    const long double h = Reference(Body::Moon, t, latitude, longitudeWest).height;
    if ((previous >= 0) != (h >= 0)) seen.push_back({h >= 0 ? EventKind::Rise : EventKind::Set, t});
    previous = h;
  }
  std::vector<BodyEvent> mine;
  for (const BodyEvent& e : EventsBetween(Body::Moon, from, to, latitude, longitudeWest).events)
    if (e.kind != EventKind::Transit && e.ut < seen.back().ut) mine.push_back(e);
  const auto near = [](const std::vector<BodyEvent>& list, const BodyEvent& e, double before,
                       double after) {
    return std::any_of(list.begin(), list.end(), [&](const BodyEvent& o) {
      return o.kind == e.kind && o.ut >= e.ut - before && o.ut <= e.ut + after;
    });
  };
  for (const BodyEvent& s : seen)
    EXPECT_TRUE(near(mine, s, kStep, 0)) << "sampled change at " << s.ut << " " << ClockText(s.ut);
  int unseenSpells = 0;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    EXPECT_NEAR(Reference(Body::Moon, mine[i].ut, latitude, longitudeWest).height, 0, 2e-3)
        << mine[i].ut;
    if (near(seen, mine[i], 0, kStep)) continue;
    const bool pairsNext = i + 1 < mine.size() && mine[i + 1].ut - mine[i].ut < kStep &&
                           !near(seen, mine[i + 1], 0, kStep);
    EXPECT_TRUE(pairsNext) << "event without a change at " << mine[i].ut << " "
                           << ClockText(mine[i].ut);
    if (pairsNext) ++unseenSpells, ++i;
  }
  EXPECT_EQ(mine.size(), seen.size() + 2 * unseenSpells);
  std::printf("[          ] moon %.2f %d: %zu events, %d spells under 2 min\n",
              static_cast<double>(latitude), year, mine.size(), unseenSpells);
}

TEST(SkyRiseSetSampling, ShortSpellsFarNorthAndSouth) {
  CheckSpellsAgainstSampling(84.75L, -15.65L, 2025);
  CheckSpellsAgainstSampling(-87.5L, -15.65L, 2025);
}

// ---- the sun at the pole -------------------------------------------------------

// The sun at the North Pole in 2022, as published (UT, to the minute): it
// rises once in March and sets once in September, as its declination passes
// -(34' + its semidiameter of the day) plus its parallax. The declination
// moves by 1" a minute then, so each arcsecond of the sun's place, of its
// semidiameter (15'57" in September, not the standard 16') or of its parallax
// (9") is a minute there.
struct PoleEvent {
  bool rise;
  long year;
  int month, day, hour, minute;
};

const PoleEvent kNorthPole2022[] = {
    {true, 2022, 3, 18, 13, 2},
    {false, 2022, 9, 25, 4, 13},
};

TEST(SkyRiseSet, TheSunAtTheNorthPole) {
  for (const PoleEvent& c : kNorthPole2022) {
    const TDateTime day = SerialDay(c.year, c.month, c.day);
    SCOPED_TRACE(c.rise ? "sunrise" : "sunset");
    std::vector<BodyEvent> events;
    for (const BodyEvent& e : EventsBetween(Body::Sun, day - 7, day + 7, 90, 0).events)
      if (e.kind != EventKind::Transit) events.push_back(e);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.rise ? EventKind::Rise : EventKind::Set);
    EXPECT_NEAR((events[0].ut - day) * 1440, c.hour * 60 + c.minute, 1.0)
        << ClockText(events[0].ut);

    const DayEvents on = RiseSetTransit(Body::Sun, day, 0, 90, 0);
    EXPECT_EQ((c.rise ? on.rise : on.set).status, EventStatus::Normal);
    EXPECT_EQ((c.rise ? on.set : on.rise).status, EventStatus::NoEventThisDay);
    const EventStatus before = c.rise ? EventStatus::AlwaysBelow : EventStatus::AlwaysAbove;
    const EventStatus after = c.rise ? EventStatus::AlwaysAbove : EventStatus::AlwaysBelow;
    EXPECT_EQ(RiseSetTransit(Body::Sun, day - 1, 0, 90, 0).rise.status, before);
    EXPECT_EQ(RiseSetTransit(Body::Sun, day + 1, 0, 90, 0).set.status, after);
  }
}

// Midsummer and midwinter at 70 N: the sun neither rises nor sets, and says
// which; its highest point is still there (below the horizon in December).
TEST(SkyRiseSet, PolarDayAndNight) {
  const DayEvents june = RiseSetTransit(Body::Sun, SerialDay(2025, 6, 21), 1, 70, -19);
  EXPECT_EQ(june.rise.status, EventStatus::AlwaysAbove);
  EXPECT_EQ(june.set.status, EventStatus::AlwaysAbove);
  EXPECT_EQ(june.rise.count + june.set.count, 0);
  ASSERT_EQ(june.transit.status, EventStatus::Normal);
  EXPECT_NEAR((june.transit.ut - SerialDay(2025, 6, 21)) * 24, 12 - 19 / 15.0 + 0.03, 0.1);

  const DayEvents december = RiseSetTransit(Body::Sun, SerialDay(2025, 12, 21), 1, 70, -19);
  EXPECT_EQ(december.rise.status, EventStatus::AlwaysBelow);
  EXPECT_EQ(december.set.status, EventStatus::AlwaysBelow);
  ASSERT_EQ(december.transit.status, EventStatus::Normal);
  EXPECT_LT(Reference(Body::Sun, december.transit.ut, 70, -19).height, 0);

  // The same dates in the far south, the other way round.
  EXPECT_EQ(RiseSetTransit(Body::Sun, SerialDay(2025, 6, 21), 0, -75, 0).rise.status,
            EventStatus::AlwaysBelow);
  EXPECT_EQ(RiseSetTransit(Body::Sun, SerialDay(2025, 12, 21), 0, -75, 0).set.status,
            EventStatus::AlwaysAbove);
}

// A long span gives the same events as its days one by one.
TEST(SkyRiseSet, SpanAgreesWithDays) {
  const TDateTime from = SerialDay(2024, 3, 1) + 0.3;
  const EventSpan span = EventsBetween(Body::Moon, from, from + 40, 48.85, -2.35);
  std::vector<BodyEvent> byDay;
  for (int i = 0; i < 40; ++i) {
    const EventSpan d = EventsBetween(Body::Moon, from + i, from + i + 1, 48.85, -2.35);
    byDay.insert(byDay.end(), d.events.begin(), d.events.end());
  }
  ASSERT_EQ(span.events.size(), byDay.size());
  for (std::size_t i = 0; i < byDay.size(); ++i) {
    EXPECT_EQ(span.events[i].kind, byDay[i].kind);
    EXPECT_NEAR(span.events[i].ut, byDay[i].ut, 1e-7);
    if (i > 0) {
      EXPECT_GT(span.events[i].ut, span.events[i - 1].ut);
    }
  }
  EXPECT_GT(span.events.size(), 110u);  // three events most days
}

// Positions worked out for one question are kept for the next ones of the
// same date: whatever was asked before, on whichever thread, every answer is
// the one given alone, to the bit.
TEST(SkyRiseSet, AnswersDoNotDependOnWhatWasAskedBefore) {
  using Answer = std::vector<long double>;
  const auto events = [](const EventSpan& span) {
    Answer a{span.aboveAtStart ? 1.0L : 0.0L};
    for (const BodyEvent& e : span.events) {
      a.push_back(static_cast<int>(e.kind));
      a.push_back(e.ut);
    }
    return a;
  };
  struct Place {
    long double latitude, longitudeWest;
  };
  // Each place next to one on its parallel or on its meridian.
  const Place places[] = {{48.85L, -2.35L}, {-33.9L, -2.35L}, {-33.9L, 71.0L}, {70, 71.0L}};
  const TDateTime from = SerialDay(2024, 6, 20) - 1.0 / 12;
  std::vector<std::function<Answer()>> questions;
  for (int day = 0; day < 2; ++day) {
    const TDateTime a = from + day, b = a + 1;
    // From the same instant, a shorter stretch: a frame of another middle.
    questions.push_back(
        [=] { return events(EventsBetween(Body::Sun, a, a + 0.75, 48.85L, -2.35L)); });
    for (Body body : {Body::Sun, Body::Moon})
      for (const Place& p : places)
        questions.push_back(
            [=] { return events(EventsBetween(body, a, b, p.latitude, p.longitudeWest)); });
    for (long double altitude : {-18.0L, -6.0L, 6.0L})
      for (const Place& p : places)
        questions.push_back([=] {
          return events(SunAltitudeCrossings(a, b, altitude, p.latitude, p.longitudeWest));
        });
    const TDateTime noon = a + 0.5, evening = a + 0.8;
    questions.push_back([=] { return Answer{MoonIlluminatedFraction(noon)}; });
    questions.push_back([=] { return Answer{MoonDistanceKm(noon)}; });
    questions.push_back([=] { return Answer{MoonDistanceKm(evening)}; });
    questions.push_back([=] { return Answer{MoonIlluminatedFraction(evening)}; });
    questions.push_back([=] {
      return Answer{SunPosition(noon).RightAscension, SunPosition(noon).Distance};
    });
  }

  std::vector<Answer> alone(questions.size());
  for (std::size_t i = 0; i < questions.size(); ++i)
    std::thread([&, i] { alone[i] = questions[i](); }).join();

  const auto askAll = [&](bool backwards) {
    for (std::size_t k = 0; k < questions.size(); ++k) {
      const std::size_t i = backwards ? questions.size() - 1 - k : k;
      const Answer got = questions[i]();
      ASSERT_EQ(got.size(), alone[i].size()) << "question " << i;
      for (std::size_t j = 0; j < got.size(); ++j)
        EXPECT_EQ(got[j], alone[i][j]) << "question " << i << ", figure " << j;
    }
  };
  askAll(false);
  askAll(true);
  askAll(false);
  EXPECT_EQ(alone[1].size(), 7u);  // Paris: a sunrise, a transit and a sunset
}

TEST(SkyRiseSet, RejectsWhatIsNoPlaceOrDay) {
  const TDateTime day = SerialDay(2025, 6, 21);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(RiseSetTransit(Body::Sun, day, 0, 91, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(RiseSetTransit(Body::Moon, day, 0, nan, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(RiseSetTransit(Body::Moon, day, 0, 45, nan), E_OutOfAlgorithRange);
  EXPECT_THROW(RiseSetTransit(Body::Moon, day, nan, 45, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(RiseSetTransit(Body::Moon, nan, 0, 45, 0), E_OutOfAlgorithRange);
  EXPECT_THROW(RiseSetTransit(Body::Sun, SerialDay(3500, 1, 1), 0, 45, 0), E_OutOfAlgorithRange);
  EXPECT_NO_THROW(RiseSetTransit(Body::Moon, day, 0, 90, 0));
  EXPECT_NO_THROW(RiseSetTransit(Body::Moon, day, 0, -90, 180));
  EXPECT_NO_THROW(RiseSetTransit(Body::Sun, SerialDay(-500, 3, 1), 0, 30, 0));
}

}  // namespace
