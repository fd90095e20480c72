// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac --precision sky as a process: the figures are the
// library's sky-accurate ones for the local day, a day without an event says
// so, every format names its precision, --phases and --seasons are
// sky-accurate by default beside the window's day, and --ics follows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astro/Sky.h"
#include "calendar/DateTime.h"
#include "tests/almanac/AlmanacProcess.h"
#include "tests/almanac/CsvRows.h"
#include "tests/almanac/IcsCheck.h"

namespace {

namespace sky = astro::sky;

// Runs the almanac program as a process and compares its JSON, CSV, table and calendar output with
// the sky library called directly, or with fixed texts and instants. Json runs the program with a
// list of arguments and returns the parsed object, while Lines splits the output of a run for
// checks on titles and columns. The tests go from the figures of each day, through days without an
// event and the naming of the precision, to phases, seasons and calendar files. Several of them
// run the same period with different precision options and check where the results must agree and
// where they must differ.
class SkyAlmanac : public Almanac {
 protected:
  // Adds the format options itself, so callers pass only what they want to vary. A failed run or
  // bad JSON is recorded without stopping the test, and the caller then gets an empty object whose
  // fields fail their own checks.
  QJsonObject Json(const std::vector<std::string>& args, const char* tz = "UTC") {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--format", "json", "--no-progress"});
    const Result r = Run(all, tz);
    EXPECT_EQ(r.status, 0) << r.err;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &pe);
    EXPECT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
    return doc.object();
  }

  // A newline at the end of the output adds no empty last line, so counts and back() refer to
  // printed lines.
  std::vector<std::string> Lines(const Result& r) {
    std::vector<std::string> out;
    std::stringstream s(r.out);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
  }
};

// Maps the library's status to the word the JSON uses. The final "?" is none of those words, so an
// unexpected status fails the comparison instead of passing unnoticed.
const char* StatusKey(sky::EventStatus s) {
  switch (s) {
    case sky::EventStatus::Normal: return "event";
    case sky::EventStatus::NoEventThisDay: return "none";
    case sky::EventStatus::AlwaysAbove: return "always_above";
    case sky::EventStatus::AlwaysBelow: return "always_below";
  }
  return "?";
}

// Every day of a month at a place, field by field against the library
// called directly for the same local day, and the days without an event.
TEST_F(SkyAlmanac, EveryFigureOfTheDayIsTheLibrarysForTheLocalDay) {
  const struct {
    const char* name;
    const char* lat;
    const char* lon;
    // The library counts longitude positive to the west, while the command line counts it positive
    // to the east unless a letter says otherwise. Paris is therefore "2.35" as an argument and
    // -2.35 here, and "71.0833W" is 71.0833.
    double latitude, longitudeWest;
    const char* zone;
    const char* month;
    // The moon rises and sets some 50 minutes later each day, so about once a month a local day
    // has no moonrise and another no moonset, which gives 2. In Tromso the moon can also stay up
    // or down all day, which has a status of its own and isn't counted, so nothing is demanded
    // there.
    int minNone;            // days with no moonrise or no moonset at least
    const char* sunAlways;  // sunrise/sunset status of every day, or null
  } cases[] = {
      {"Paris, winter time", "48.85", "2.35", 48.85, -2.35, "Europe/Paris", "2025-01", 2, nullptr},
      {"Boston, summer time", "42.3333", "71.0833W", 42.3333, 71.0833, "America/New_York",
       "2025-07", 2, nullptr},
      {"Quito", "-0.22", "-78.51", -0.22, 78.51, "-05:00", "2025-03", 2, nullptr},
      {"Kathmandu", "27.7", "85.3", 27.7, -85.3, "Asia/Kathmandu", "2025-02", 2, nullptr},
      {"Tromso, midnight sun", "69.65", "18.96", 69.65, -18.96, "Europe/Oslo", "2025-06", 0,
       "always_above"},
      {"Tromso, polar night", "69.65", "18.96", 69.65, -18.96, "Europe/Oslo", "2025-12", 0,
       "always_below"},
  };
  // The order must match the events array below, since one index reads both. The moonrise and
  // moonset must stay first, because the count of missing events takes them as indexes 0 and 1.
  constexpr const char* kKeys[] = {"moonrise", "moonset", "moon_high",
                                   "sunrise",  "sunset",  "sun_high"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject o = Json({"--month", c.month, "--lat", c.lat, "--lon", c.lon, "--zone",
                                c.zone, "--precision", "sky"});
    EXPECT_EQ(o["precision"].toString(), "sky");
    const QJsonArray days = o["days"].toArray();
    // Keeps the loop from passing on an empty or short list; 28 is the shortest month in the
    // cases.
    ASSERT_GE(days.size(), 28);
    int none = 0;
    for (const QJsonValue& v : days) {
      const QJsonObject d = v.toObject();
      const std::string date = d["date"].toString().toStdString();
      SCOPED_TRACE(date);
      // The expected day is rebuilt from the printed date, whose year, month and day stand at
      // fixed positions in YYYY-MM-DD.
      const double day = calendar::EncodeDate(
          std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
      // The library is asked with the offset the program printed for that very day, so both work
      // on the same local day.
      const int offset = d["utc_offset_minutes"].toInt();
      // Dividing by 60.0 keeps part hours: 345 minutes for Kathmandu become 5.75 hours.
      const sky::DayEvents moon =
          sky::RiseSetTransit(sky::Body::Moon, day, offset / 60.0, c.latitude, c.longitudeWest);
      const sky::DayEvents sun =
          sky::RiseSetTransit(sky::Body::Sun, day, offset / 60.0, c.latitude, c.longitudeWest);
      const sky::DayEvent* events[] = {&moon.rise, &moon.set, &moon.transit,
                                       &sun.rise,  &sun.set,  &sun.transit};
      for (int i = 0; i < 6; ++i) {
        const std::string key = kKeys[i];
        const sky::DayEvent& e = *events[i];
        EXPECT_EQ(d[QString::fromStdString(key + "_status")].toString().toStdString(),
                  StatusKey(e.status))
            << key;
        if (e.status == sky::EventStatus::Normal) {
          // The program gives Unix seconds and the library a day number, so the latter is
          // converted first. A millisecond of tolerance leaves room for rounding in the
          // conversions only.
          EXPECT_NEAR(d[QString::fromStdString(key + "_unix_seconds")].toDouble(), UnixOf(e.ut),
                      1e-3)
              << key;
        } else {
          // isNull holds for an explicit JSON null and not for an absent key, so the field has to
          // be present even on a day without the event.
          EXPECT_TRUE(d[QString::fromStdString(key)].isNull()) << key;
          EXPECT_TRUE(d[QString::fromStdString(key + "_unix_seconds")].isNull()) << key;
          // The two all-day states get a word each, and an event that merely misses the day gets a
          // dash. The table prints the same texts.
          const char* text = e.status == sky::EventStatus::AlwaysAbove   ? "above"
                             : e.status == sky::EventStatus::AlwaysBelow ? "below"
                                                                         : "-";
          EXPECT_EQ(d[QString::fromStdString(key + "_text")].toString().toStdString(), text) << key;
          // Counts moonrise and moonset only; a day without a highest moon doesn't help to reach
          // the minimum.
          if (i < 2 && e.status == sky::EventStatus::NoEventThisDay) ++none;
        }
      }
      if (c.sunAlways) {
        EXPECT_EQ(d["sunrise_status"].toString().toStdString(), c.sunAlways);
        EXPECT_EQ(d["sunset_status"].toString().toStdString(), c.sunAlways);
        EXPECT_FALSE(d["sun_high"].isNull()) << "the sun culminates every day";
      }
      // Lit fraction and distance at local midnight, the default --time.
      const double midnight = day - offset / 1440.0;
      // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the JSON has to carry the
      // number at full precision and not a rounded display value.
      EXPECT_DOUBLE_EQ(d["lit_fraction"].toDouble(),
                       static_cast<double>(sky::MoonIlluminatedFraction(midnight)));
      EXPECT_DOUBLE_EQ(d["distance_km"].toDouble(),
                       static_cast<double>(sky::MoonDistanceKm(midnight)));
    }
    EXPECT_GE(none, c.minNone) << "days without a moonrise or a moonset";
  }
}

TEST_F(SkyAlmanac, DaysWithoutAnEventInTheTableAndCsv) {
  // Paris, January 2025: no moonset on the 6th, no highest point on the
  // 12th, no moonrise on the 20th.
  Result csv = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone",
                    "Europe/Paris", "--precision", "sky", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 31u);
  // Rows count from zero, so index 5 is the 6th, 11 the 12th and 19 the 20th. In the CSV a missing
  // event is an empty field, where the table prints a dash.
  EXPECT_EQ(rows[5]["moonset"], "");
  // The rise on the same day must still be there, which shows that only the missing event is
  // blanked and not the whole row.
  EXPECT_NE(rows[5]["moonrise"], "");
  EXPECT_EQ(rows[11]["moon_high"], "");
  EXPECT_EQ(rows[19]["moonrise"], "");
  EXPECT_NE(rows[19]["moonset"], "");
  // at() works on the const row and throws if the column is missing, where operator[] would need a
  // row it can change.
  for (const auto& r : rows) EXPECT_EQ(r.at("precision"), "sky");

  Result table = Run({"--date", "2025-01-20", "--lat", "48.85", "--lon", "2.35", "--zone",
                      "Europe/Paris", "--precision", "sky", "--format", "table"});
  ASSERT_EQ(table.status, 0) << table.err;
  const auto lines = Lines(table);
  // Four lines come before the day row at index 4, and a dash gets no explanation under the table.
  // The words of the polar night do, which is why that table must have at least six lines.
  ASSERT_EQ(lines.size(), 5u) << table.out;
  // Takes in the padding after the dash, so a change in column width shows up here as well as a
  // wrong value.
  EXPECT_EQ(lines[4].substr(0, 16), "01-20  -        ") << lines[4];

  // The polar night: "below" in the table, explained under it.
  Result polar = Run({"--date", "2025-12-21", "--lat", "69.65", "--lon", "18.96", "--zone",
                      "Europe/Oslo", "--precision", "sky", "--format", "table"});
  ASSERT_EQ(polar.status, 0) << polar.err;
  const auto p = Lines(polar);
  ASSERT_GE(p.size(), 6u) << polar.out;
  EXPECT_EQ(p[4].substr(0, 7), "12-21* ") << p[4];
  EXPECT_NE(p[4].find(" below    "), std::string::npos) << p[4];
  EXPECT_EQ(p.back(), "below: down all day, neither rising nor setting");
  // The limit covers every line, the explanations included, so that the table fits a terminal of
  // 80 columns.
  for (const std::string& line : p) EXPECT_LE(line.size(), 80u) << line;
}

// The title, column or field that names the precision, in every format.
TEST_F(SkyAlmanac, EveryFormatSaysItsPrecision) {
  // Common to all runs of this test; each case adds its own options and then the format, so only
  // the precision and the kind of listing vary.
  const std::vector<std::string> place = {"--month", "2025-03", "--lat",  "48.85",
                                          "--lon",   "2.35",    "--zone", "0"};
  const struct {
    std::vector<std::string> args;
    const char* title;  // the table's first line
  } tables[] = {
      {{}, "Place 48.8500N 2.3500E, zone +00:00"},
      {{"--precision", "sky"}, "Sky-accurate figures (--precision sky)"},
      {{"--precision", "window"}, "The window's figures (--precision window)"},
      {{"--phases"}, "Sky-accurate figures (--precision sky)"},
      {{"--phases", "--precision", "window"}, "The window's figures (--precision window)"},
      {{"--seasons"}, "Sky-accurate figures (--precision sky)"},
  };
  // Without options the title is the place and names no precision. With --phases or --seasons it
  // names the sky-accurate figures even when no --precision is given.
  for (const auto& t : tables) {
    std::vector<std::string> args = place;
    args.insert(args.end(), t.args.begin(), t.args.end());
    args.insert(args.end(), {"--format", "table"});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r).at(0), t.title) << (t.args.empty() ? "default" : t.args.back());
  }
  // In these cases the column appears exactly when --precision is on the command line. Phases
  // without it have no such column, although they are sky-accurate by default.
  const struct {
    std::vector<std::string> args;
    const char* column;  // every row's precision, or null: no such column
  } csvs[] = {
      {{}, nullptr},
      {{"--precision", "sky"}, "sky"},
      {{"--precision", "window"}, "window"},
      {{"--phases"}, nullptr},
      {{"--phases", "--precision", "window"}, "window"},
      {{"--seasons", "--precision", "sky"}, "sky"},
  };
  for (const auto& c : csvs) {
    std::vector<std::string> args = place;
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--format", "csv"});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = Lines(r).at(0);
    // ",precision" has 10 characters and must end the header, so the column has to be the last
    // one. The length test comes first because the subtraction would wrap around on a shorter
    // header.
    const bool has = header.size() > 10 && header.substr(header.size() - 10) == ",precision";
    EXPECT_EQ(has, c.column != nullptr) << header;
    const auto rows = CsvRows(r.out);
    // An empty list would let the loop over the rows pass without checking anything.
    ASSERT_FALSE(rows.empty());
    if (c.column) {
      for (const auto& row : rows) EXPECT_EQ(row.at("precision"), c.column);
    }
  }
  // JSON names the precision of the days, the phases and the seasons separately, because the
  // defaults differ: days follow the window while the other two are sky-accurate. Giving
  // --precision sets all three alike.
  const struct {
    std::vector<std::string> args;
    const char *days, *phases, *seasons;
  } jsons[] = {
      {{"--phases", "--seasons"}, "window", "sky", "sky"},
      {{"--phases", "--seasons", "--precision", "sky"}, "sky", "sky", "sky"},
      {{"--phases", "--seasons", "--precision", "window"}, "window", "window", "window"},
  };
  for (const auto& j : jsons) {
    std::vector<std::string> args = place;
    args.insert(args.end(), j.args.begin(), j.args.end());
    const QJsonObject o = Json(args);
    EXPECT_EQ(o["precision"].toString().toStdString(), j.days);
    EXPECT_EQ(o["phases_precision"].toString().toStdString(), j.phases);
    EXPECT_EQ(o["seasons_precision"].toString().toStdString(), j.seasons);
  }
  // The key belongs to the phase listing, so it must be absent and not merely empty when no phases
  // are asked for.
  EXPECT_FALSE(Json(place).contains("phases_precision"));
}

// --phases and --seasons without --precision: the library's sky-accurate
// instants, each beside the window's day, which the window's own instants
// (--precision window) have too.
TEST_F(SkyAlmanac, PhasesAndSeasonsAreSkyAccurateByDefaultBesideTheWindowsDay) {
  const std::vector<std::string> place = {"--year", "2020", "--lat",  "48.85",
                                          "--lon",  "2.35", "--zone", "0"};
  std::vector<std::string> phases = place;
  phases.insert(phases.end(), {"--phases", "--seasons"});
  // From here on the variable shares its name with the namespace alias. Expressions such as
  // sky::PhaseInstantsUT still work, because the lookup of a name before :: ignores variables.
  const QJsonObject sky = Json(phases);
  // Extends the same argument list after the first run, so the two runs differ in nothing but the
  // precision.
  phases.insert(phases.end(), {"--precision", "window"});
  const QJsonObject window = Json(phases);

  // The zone of the runs is 0, so the local year and the universal time range given to the library
  // cover the same instants.
  const double from = calendar::EncodeDate(2020, 1, 1), to = calendar::EncodeDate(2021, 1, 1);
  const std::vector<sky::PhaseInstant> expected = sky::PhaseInstantsUT(from, to);
  const QJsonArray got = sky["phases"].toArray(), win = window["phases"].toArray();
  ASSERT_EQ(got.size(), static_cast<qsizetype>(expected.size()));
  // The loop pairs the three lists by index, so equal lengths have to be certain before it starts.
  ASSERT_EQ(win.size(), got.size());
  // Indexed by the library's phase kind, so the order must follow its enumerators.
  constexpr const char* kKinds[] = {"new", "first", "full", "last"};
  double largest = 0;
  for (qsizetype i = 0; i < got.size(); ++i) {
    const QJsonObject p = got[i].toObject(), w = win[i].toObject();
    EXPECT_EQ(p["phase"].toString().toStdString(),
              kKinds[static_cast<int>(expected[static_cast<size_t>(i)].kind)]);
    EXPECT_NEAR(p["utc_unix_seconds"].toDouble(), UnixOf(expected[static_cast<size_t>(i)].ut), 1e-3)
        << i;
    EXPECT_EQ(w["phase"], p["phase"]);
    // The window's day must not depend on the precision of the instant shown beside it.
    EXPECT_EQ(w["window_day"], p["window_day"]) << i;
    largest = std::max(
        largest, std::fabs(w["utc_unix_seconds"].toDouble() - p["utc_unix_seconds"].toDouble()));
  }
  // The lower bound shows that the option really changes the calculation, the upper one that both
  // runs describe the same events. The full moon of January 2025 in the calendar test below
  // differs by 59 seconds, from 22:26:56 to 22:27:55.
  EXPECT_GT(largest, 30) << "the window's instants differ";
  EXPECT_LT(largest, 300);

  const QJsonArray seasons = sky["seasons"].toArray(), windowSeasons = window["seasons"].toArray();
  ASSERT_EQ(seasons.size(), 4);
  // Listed in the order of the year, because the index also selects the season in the program's
  // output.
  const astro::TSeasonPoint kinds[] = {astro::spMarchEquinox, astro::spJuneSolstice,
                                       astro::spSeptemberEquinox, astro::spDecemberSolstice};
  for (int i = 0; i < 4; ++i) {
    const double utc = sky::SeasonInstantUT(2020, kinds[i]);
    EXPECT_NEAR(seasons[i].toObject()["utc_unix_seconds"].toDouble(), UnixOf(utc), 1e-3) << i;
    // Seasons have no size check on the difference; it is enough that the window's instant isn't
    // the same number.
    EXPECT_NE(seasons[i].toObject()["utc_unix_seconds"],
              windowSeasons[i].toObject()["utc_unix_seconds"])
        << i;
  }

  // Published instants (UT, to the minute) of 2025: the full moon of
  // 13 January at 22:27 and the new moon of 29 January at 12:36.
  Result csv = Run({"--month", "2025-01", "--lat", "1", "--lon", "1", "--zone", "0", "--phases",
                    "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 4u);
  // The minute is rounded and not cut off: the calendar test below has this instant at 22:26:56,
  // which prints as 22:27, and the new moon at 12:35:59, which prints as 12:36.
  EXPECT_EQ(rows[1]["utc"], "2025-01-13T22:27Z");
  EXPECT_EQ(rows[3]["utc"], "2025-01-29T12:36Z");
}

// --ics with --precision sky: the phase days are the local dates of the
// sky-accurate instants, and with --phases the instants themselves.
TEST_F(SkyAlmanac, IcsFollowsThePrecision) {
  // The Paris zone matters here: the first quarter at 23:56 UT is 00:56 on the next day there, so
  // local and universal dates differ.
  const std::vector<std::string> month = {"--month", "2025-01", "--lat",        "48.85",    "--lon",
                                          "2.35",    "--zone",  "Europe/Paris", "--format", "csv"};
  // Without --phases the events are whole days, on the window's dates unless sky precision is
  // asked for. With --phases they are timed UTC instants, sky-accurate unless window precision is
  // asked for, and the description gives the window's day.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> starts;  // every DTSTART, in order
    const char* description;          // in the first event's description, unfolded
  } cases[] = {
      // The first quarter of 6 January at 23:56 UT is on the 7th in Paris,
      // where the window lists the 6th.
      {{"--precision", "sky"},
       {"DTSTART;VALUE=DATE:20250107", "DTSTART;VALUE=DATE:20250113", "DTSTART;VALUE=DATE:20250121",
        "DTSTART;VALUE=DATE:20250129"},
       "First quarter at 2025-01-06T23:56Z (universal time)"},
      {{},
       {"DTSTART;VALUE=DATE:20250106", "DTSTART;VALUE=DATE:20250114", "DTSTART;VALUE=DATE:20250121",
        "DTSTART;VALUE=DATE:20250129"},
       "as the Selvane window lists it"},
      {{"--phases"},
       {"DTSTART:20250106T235625Z", "DTSTART:20250113T222656Z", "DTSTART:20250121T203047Z",
        "DTSTART:20250129T123559Z"},
       "the Selvane window lists it on 2025-01-06"},
      {{"--phases", "--precision", "window"},
       {"DTSTART:20250106T235656Z", "DTSTART:20250113T222755Z", "DTSTART:20250121T203159Z",
        "DTSTART:20250129T123655Z"},
       "the Selvane window lists it on 2025-01-06"},
  };
  // Numbers the files, so each case reads what its own run wrote and not a calendar left by the
  // one before.
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = "m" + std::to_string(n++) + ".ics";
    std::vector<std::string> args = month;
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--ics", file});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The option gets a bare file name, so the program has to write it into the fixture's folder
    // for this read to find it.
    const std::string ics = ReadFile(dir_ + "/" + file);
    EXPECT_EQ(almanac_test::CheckIcs(ics), "");
    std::vector<std::string> starts;
    std::string unfolded;
    for (const std::string& l : almanac_test::PhysicalLines(ics)) {
      if (l.rfind("DTSTART", 0) == 0) starts.push_back(l);
      // Folding can cut a description anywhere, so continuation lines are joined without their
      // leading space before the search. Other lines get a newline in front, which keeps separate
      // properties apart.
      if (!l.empty() && l[0] == ' ')
        unfolded += l.substr(1);
      else
        unfolded += "\n" + l;
    }
    // Compares the whole list, so an extra, missing or misplaced event fails as well as a wrong
    // date.
    EXPECT_EQ(starts, c.starts) << file;
    EXPECT_NE(unfolded.find(c.description), std::string::npos) << unfolded;
  }
  // The day rows agree with the calendar file: the first quarter on the 7th.
  std::vector<std::string> args = month;
  args.insert(args.end(), {"--precision", "sky"});
  auto rows = CsvRows(Run(args).out);
  ASSERT_EQ(rows.size(), 31u);
  // Index 5 is the 6th, which must be blank: with sky precision the quarter moves to the 7th and
  // may not be marked on both days.
  EXPECT_EQ(rows[5]["phase_day"], "");
  EXPECT_EQ(rows[6]["phase_day"], "first");
  // The trend names the phase on its own local day and the direction from the day after: full on
  // the 13th, falling on the 14th, new on the 29th and rising on the 30th.
  EXPECT_EQ(rows[12]["moon_trend"], "full");
  EXPECT_EQ(rows[13]["moon_trend"], "falling");
  EXPECT_EQ(rows[28]["moon_trend"], "new");
  EXPECT_EQ(rows[29]["moon_trend"], "rising");
}

}  // namespace
