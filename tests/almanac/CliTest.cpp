// SPDX-License-Identifier: GPL-3.0-or-later
// Runs selvane-almanac as a process and checks what it prints and writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "astro/Astro.h"
#include "core/MonthScan.h"
#include "tests/almanac/AlmanacProcess.h"
#include "tests/almanac/CsvRows.h"
#include "tests/almanac/IcsCheck.h"

#ifndef ALMANAC_EXE
#error "ALMANAC_EXE must name the program under test"
#endif

namespace {

// The rise/set table of 21 June 2025 at 0h, universal time.
struct TablePlace {
  // These strings go to the program as written, so the three rows also try the spellings of a
  // coordinate: a bare number, a number with a hemisphere letter and a number with a minus sign.
  // West is either the letter W or a negative longitude.
  const char* lat;
  const char* lon;
  // This order differs from that of the CSV columns, where the transit stands between rise and
  // set. The test picks cells by column name, so index 1 goes with sunset and index 2 with
  // sun_high.
  const char* sun[3];   // rise, set, transit
  const char* moon[3];  // rise, set, transit
};
// The times are clock times of one universal day, so a set may come before a rise. At 71.0833 W
// the Sun sets at 00:24:30, which is about 19:40 by local solar time of the evening before, and
// rises at 09:07:44.
const TablePlace kTable[] = {
    {"48.85", "2.35E", {"03:47:00", "19:57:53", "11:52:27"}, {"00:38:00", "15:27:20", "07:54:16"}},
    {"42.3333N",
     "71.0833W",
     {"09:07:44", "00:24:30", "16:46:14"},
     {"05:47:27", "20:16:02", "12:55:18"}},
    {"-0.22", "-78.51", {"11:12:38", "23:19:15", "17:15:56"}, {"07:13:32", "19:37:51", "13:25:17"}},
};

// Each place is a run of its own. Zone 0 makes the local day equal to the universal one, so the
// table's times can be compared without any shift.
TEST_F(Almanac, RiseSetTableOf21June2025) {
  for (const TablePlace& p : kTable) {
    Result r = Run(
        {"--date", "2025-06-21", "--lat", p.lat, "--lon", p.lon, "--zone", "0", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = CsvRows(r.out);
    // The assertion stops the test before rows[0] is touched when the output holds no day row.
    ASSERT_EQ(rows.size(), 1u);
    auto& d = rows[0];
    EXPECT_EQ(d["date"], "2025-06-21");
    EXPECT_EQ(ClockOf(d["sunrise"]), p.sun[0]) << p.lat;
    EXPECT_EQ(ClockOf(d["sunset"]), p.sun[1]) << p.lat;
    EXPECT_EQ(ClockOf(d["sun_high"]), p.sun[2]) << p.lat;
    EXPECT_EQ(ClockOf(d["moonrise"]), p.moon[0]) << p.lat;
    EXPECT_EQ(ClockOf(d["moonset"]), p.moon[1]) << p.lat;
    EXPECT_EQ(ClockOf(d["moon_high"]), p.moon[2]) << p.lat;
    // Universal times of the universal day, with their offset.
    EXPECT_EQ(d["sunrise"], std::string("2025-06-21T") + p.sun[0] + "+00:00") << p.lat;
    EXPECT_EQ(d["utc_offset"], "+00:00");
    // The lit part and the distance are the same for the three places, so they hang on the date
    // and the zone and not on the coordinates. In zone +2 the same date gives 25 percent and the
    // same distance.
    EXPECT_EQ(d["lit_percent"], "26");
    EXPECT_EQ(d["distance_km"], "366208");
  }
}

// The Paris values are those of the first table row plus two hours: sunrise 03:47:00 becomes
// 05:47:00 and moonrise 00:38:00 becomes 02:38:00, still on the same date. The second run uses a
// latitude where the Sun stays up on this day.
TEST_F(Almanac, ZoneShiftsTheTimesAndSunWithoutSettingShowsDashes) {
  Result paris = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone", "2",
                      "--format", "csv"});
  ASSERT_EQ(paris.status, 0) << paris.err;
  // The call to at() throws on an empty list, so a run without rows fails the test instead of
  // reading past the end.
  auto p = CsvRows(paris.out).at(0);
  EXPECT_EQ(p["sunrise"], "2025-06-21T05:47:00+02:00");
  EXPECT_EQ(p["moonrise"], "2025-06-21T02:38:00+02:00");
  EXPECT_EQ(p["sunset"], "2025-06-21T21:57:53+02:00");
  EXPECT_EQ(p["utc_offset"], "+02:00");

  Result north = Run({"--date", "2025-06-21", "--lat", "69.65", "--lon", "18.96", "--zone", "0",
                      "--format", "csv"});
  ASSERT_EQ(north.status, 0) << north.err;
  auto n = CsvRows(north.out).at(0);
  // In CSV a missing rise or set is an empty cell. The dash of the test's name belongs to the text
  // form, which the JSON test of a polar day checks as sunrise_text.
  EXPECT_EQ(n["sunrise"], "");
  EXPECT_EQ(n["sunset"], "");
  // The Sun still has a highest point on a day without rise or set, so this cell must stay filled
  // while its neighbours are empty.
  EXPECT_EQ(n["sun_high"], "2025-06-21T10:46:00+00:00");
  EXPECT_NE(n["moonrise"], "");
}

// The test works out the phase_day and fishing cells itself from core::ScanMonth and compares them
// with the program's rows for a whole year. A change in the scan moves both sides together; only
// the fixed January rows at the end would notice it.
TEST_F(Almanac, PhaseDaysAndFishingMarksFollowTheWindowsScan) {
  Result r = Run({"--year", "2025", "--lat", "48.85", "--lon", "2.35", "--zone", "1", "--format",
                  "csv", "--no-progress"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = CsvRows(r.out);
  ASSERT_EQ(rows.size(), 365u);
  // This index runs through the whole year and is not reset per month. It advances together with
  // the day, so 1 January is row 0 and 1 February is row 31.
  size_t i = 0;
  for (int m = 1; m <= 12; ++m) {
    core::TMonthScan scan = core::ScanMonth(2025, m);
    auto listed = [](const core::TPhaseDays& days, int d) { return days.Contains(d); };
    for (int d = 1; d <= scan.Length; ++d, ++i) {
      auto& row = rows.at(i);
      // The cell joins the names of the lists that hold the day with a plus sign, in the order
      // new, first, full, last. A day on no list gives an empty cell, and a day on two lists would
      // give a cell such as "new+first".
      std::string expected;
      auto add = [&](bool on, const char* key) {
        if (!on) return;
        if (!expected.empty()) expected += '+';
        expected += key;
      };
      add(listed(scan.NewMoon, d), "new");
      add(listed(scan.FirstQ, d), "first");
      add(listed(scan.FullMoon, d), "full");
      add(listed(scan.LastQ, d), "last");
      EXPECT_EQ(row["phase_day"], expected) << row["date"];
      // Marks is indexed by the day of the month itself, counted from 1, while the rows are
      // counted from 0.
      EXPECT_EQ(row["fishing"], scan.Marks[static_cast<size_t>(d)] == core::dmMarked ? "1" : "0")
          << row["date"];
    }
  }
  // January 2025 as the window lists it.
  EXPECT_EQ(rows[28]["date"], "2025-01-29");
  EXPECT_EQ(rows[28]["phase_day"], "new");
  // Row 13 is 14 January. The exact full moon is on the 13th at about 22:27 universal time, so
  // this column follows the window's list and not the instant.
  EXPECT_EQ(rows[13]["phase_day"], "full");
}

// Each case must end with status 2, one line on standard error, nothing on standard output and no
// calendar file. The files are prepared in dir_, which the program's relative paths refer to.
TEST_F(Almanac, BadInputExitsWithStatus2AndOneLineNamingTheArgument) {
  Write("ovpref-broken.ini", "");  // exists but empty: lines missing
  // The directory serves the case where --prefs names something that exists but is no regular
  // file.
  mkdir((dir_ + "/adir").c_str(), 0700);
  struct Case {
    std::vector<std::string> args;
    // The option the message must blame, which need not be the first one given. With 2999-12-31
    // and two days the range would end on 3000-01-01, so --days is named and not --date. A date
    // without any place is reported under --lat.
    const char* argument;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--date", "2025-06-32"}, "--date"},
      {{"--date", "20250621"}, "--date"},
      {{"--date", "2025-04-31"}, "--date"},
      {{"--lat", "91", "--lon", "0"}, "--lat"},
      {{"--lat", "-90.01", "--lon", "0"}, "--lat"},
      {{"--lat", "1", "--lon", "0", "--zone", "1.255"}, "--zone"},
      {{"--lat", "1", "--lon", "0", "--zone", "0.01"}, "--zone"},
      {{"--lat", "1", "--lon", "0", "--zone", "Europe/Pariss"}, "--zone"},
      {{"--lat", "1", "--lon", "0", "--zone", "+14:30"}, "--zone"},
      {{"--year", "1599"}, "--year"},
      {{"--year", "3000"}, "--year"},
      {{"--month", "3000-01"}, "--month"},
      {{"--date", "1599-12-31"}, "--date"},
      {{"--date", "2999-12-31", "--days", "2"}, "--days"},
      {{"--prefs", "no-such-file.ini"}, "--prefs"},
      {{"--prefs", "adir"}, "--prefs"},
      {{"--prefs", "ovpref-broken.ini"}, "--prefs"},
      {{"--date", "2025-01-01"}, "--lat"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Each case also asks for a calendar file, so that a run which fails only after creating the
    // file is noticed below. The arguments are copied first because the case itself is const.
    args.insert(args.end(), {"--ics", "out.ics", "--fishing"});
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << r.err;
    // Searching backwards from position 0 can match at the start of the text and nowhere else, so
    // a result of 0 means that the message begins with this prefix.
    EXPECT_EQ(r.err.rfind(std::string("selvane-almanac: ") + c.argument + ": ", 0), 0u) << r.err;
    // This has to come before the next check. On empty text size() - 1 wraps round to npos, which
    // is also what find returns, so the comparison would hold without any message.
    ASSERT_FALSE(r.err.empty());
    // The first line break must be the last character, which means one line that is properly
    // ended.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "");
    // The cases share one directory, so a file left behind by one case also fails those after it.
    EXPECT_FALSE(Exists(dir_ + "/out.ics")) << c.args[0];
  }
}

// Latitude 100 is out of range, so the run fails with the output file already named. The old
// content must survive, which means that the file may not be emptied before the arguments have
// been accepted.
TEST_F(Almanac, FailedRunLeavesAnExistingIcsFileAlone) {
  Write("out.ics", "previous");
  Result r = Run({"--lat", "100", "--lon", "0", "--ics", "out.ics"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadFile(dir_ + "/out.ics"), "previous");
}

// The first run counts phase days and fishing days in the CSV rows, and the second writes the
// calendar for the same month and place. The event count is then checked against the rows and not
// against a fixed number.
TEST_F(Almanac, IcsFileOfTheWindowsPhaseDaysAndFishingDays) {
  Result csv = Run(
      {"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  int phaseDays = 0, fishingDays = 0;
  for (auto& row : CsvRows(csv.out)) {
    if (!row["phase_day"].empty()) ++phaseDays;
    if (row["fishing"] == "1") ++fishingDays;
  }
  ASSERT_EQ(phaseDays, 4);

  Result r = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1", "--ics",
                  "jan.ics", "--fishing", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Writing a calendar must not change standard output, so the two runs print the same text.
  EXPECT_EQ(r.out, csv.out);
  const std::string ics = ReadFile(dir_ + "/jan.ics");
  // The checker returns a description of what it finds wrong, so the empty string is the result
  // wanted.
  EXPECT_EQ(almanac_test::CheckIcs(ics), "");
  // The two counts are added, so a day that is both a phase day and a fishing day must have two
  // events.
  EXPECT_EQ(almanac_test::CountEvents(ics), phaseDays + fishingDays);
  // The search text includes the CR LF, which checks the line ending and makes sure that nothing
  // follows the date.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20250129\r\n"), std::string::npos);  // new moon
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20250114\r\n"), std::string::npos);  // full moon
  // The UID is built from the date and the phase name, so another run over the same days must give
  // the same identifier.
  EXPECT_NE(ics.find("UID:20250129-new@almanac.selvane\r\n"), std::string::npos);
  bool folded = false;
  // A folded iCalendar line continues on a line that begins with a space. This needs the physical
  // lines as they stand in the file, since joining the folds would remove that space. The test for
  // an empty line guards the access to l[0].
  for (const std::string& l : almanac_test::PhysicalLines(ics)) folded |= !l.empty() && l[0] == ' ';
  EXPECT_TRUE(folded) << "the descriptions are long enough to be folded";

  Result plain = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1",
                      "--ics", "plain.ics"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Without --fishing the file holds the phase days alone, although the month is the same.
  EXPECT_EQ(almanac_test::CountEvents(ReadFile(dir_ + "/plain.ics")), phaseDays);
}

// The all-day events of a calendar file: its DTSTART dates (YYYYMMDD) by
// SUMMARY.
std::map<std::string, std::vector<std::string>> DayEventsBySummary(const std::string& ics) {
  std::map<std::string, std::vector<std::string>> out;
  // The date is held from a DTSTART line until the next SUMMARY line, so an event must state its
  // start before its title. Dates under one title keep the order of the file, which the comparison
  // by index relies on.
  std::string date;
  for (const std::string& l : almanac_test::PhysicalLines(ics)) {
    // The prefix is 19 characters long, so the rest of the line is the date. An event with a time
    // of day has no VALUE=DATE and leaves the held date as it was.
    if (l.rfind("DTSTART;VALUE=DATE:", 0) == 0) date = l.substr(19);
    if (l.rfind("SUMMARY:", 0) == 0) out[l.substr(8)].push_back(date);
  }
  return out;
}

// The function takes the digits by position, so "2025-01-14" and a full local time starting with
// it both give "20250114". Text shorter than eight characters makes substr throw.
std::string Compact(const std::string& isoDate) {
  return isoDate.substr(0, 4) + isoDate.substr(5, 2) + isoDate.substr(8, 2);
}

// The result counts days from 1 January 1970, so that dates in different months can be subtracted.
// 20270228 and 20270301 are one day apart, where the plain numbers differ by 73. The input must be
// eight digits, as Compact gives them.
int DaysOf(const std::string& compact) {
  const std::chrono::year_month_day d{std::chrono::year(std::stoi(compact.substr(0, 4))),
                                      std::chrono::month(std::stoul(compact.substr(4, 2))),
                                      std::chrono::day(std::stoul(compact.substr(6, 2)))};
  return std::chrono::sys_days(d).time_since_epoch().count();
}

// A phase the window lists at a month's turn in both months is one event,
// on the listed day nearest the sky's instant; a day beyond the range's
// end may be that day, and then the file leaves the phase to its neighbour.
TEST_F(Almanac, IcsOfTheWindowsDaysHoldsOneEventPerPhase) {
  // The CSV names a phase by a short key and the calendar by a title; this map lets both be
  // grouped under the title. An unknown key makes at() throw.
  const std::map<std::string, std::string> summaryOf = {{"new", "New moon"},
                                                        {"first", "First quarter"},
                                                        {"full", "Full moon"},
                                                        {"last", "Last quarter"}};
  for (const char* year : {"2026", "2027", "2030"}) {
    // With --phases the CSV lists the exact instants, which serve as the reference. The second
    // run, without that option, writes the calendar from the window's days.
    Result sky = Run({"--year", year, "--lat", "48.85", "--lon", "2.35", "--zone", "Europe/Paris",
                      "--phases", "--format", "csv"});
    ASSERT_EQ(sky.status, 0) << sky.err;
    std::map<std::string, std::vector<std::string>> instants;  // local dates by summary
    // The local date decides whether an instant belongs to the year. Rows are added in the order
    // printed, so the list for each title can be matched by index with the calendar's dates.
    for (auto& row : CsvRows(sky.out))
      if (row["local"].substr(0, 4) == year)
        instants[summaryOf.at(row["phase"])].push_back(Compact(row["local"]));
    Result r = Run({"--year", year, "--lat", "48.85", "--lon", "2.35", "--zone", "Europe/Paris",
                    "--ics", "year.ics", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string ics = ReadFile(dir_ + "/year.ics");
    EXPECT_EQ(almanac_test::CheckIcs(ics), "");
    auto events = DayEventsBySummary(ics);
    // Exactly four titles are expected, so a missing phase or a title with another spelling stops
    // the test here.
    ASSERT_EQ(events.size(), 4u) << year;
    for (auto& [summary, dates] : events) {
      const std::vector<std::string>& days = instants[summary];
      // Equal lengths are needed before days[i] is read. They also show that no phase was written
      // twice and none was left out.
      ASSERT_EQ(dates.size(), days.size()) << year << " " << summary;
      // In time order, each event within the window's two days of its phase.
      for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_LE(std::abs(DaysOf(dates[i]) - DaysOf(days[i])), 2)
            << year << " " << summary << " " << dates[i];
      }
    }
  }

  // Each range crosses the end of a month: 14 days from 20 February 2027 reach 5 March, and 20
  // days from 20 December 2026 reach 8 January. Both listed days of the phase lie inside it.
  struct Turn {
    const char* first;
    const char* days;
    // The event goes on a listed day, not on the date of the instant. In the second case the
    // instant is on 30 December, and the nearest listed day is the 31st.
    const char* kept;  // YYYYMMDD, the other listed day left out
  };
  // Instants: 2027-02-28T06:17+01:00 and 2026-12-30T20:00+01:00.
  for (const Turn& t :
       {Turn{"2027-02-20", "14", "20270228"}, Turn{"2026-12-20", "20", "20261231"}}) {
    Result rows = Run({"--date", t.first, "--days", t.days, "--lat", "48.85", "--lon", "2.35",
                       "--zone", "Europe/Paris", "--format", "csv", "--ics", "turn.ics"});
    ASSERT_EQ(rows.status, 0) << rows.err;
    int listed = 0;
    // The comparison gives 0 or 1, so the sum is the number of rows marked as last quarter.
    for (auto& row : CsvRows(rows.out)) listed += row["phase_day"] == "last";
    EXPECT_EQ(listed, 2) << t.first << ": the rows keep both listed days";
    // If the title is missing, the map returns an empty list, and the comparison below reports it.
    const auto last = DayEventsBySummary(ReadFile(dir_ + "/turn.ics"))["Last quarter"];
    EXPECT_EQ(last, std::vector<std::string>{t.kept}) << t.first;
  }
  // A year that starts on the second listed day leaves that phase out.
  Result y2027 = Run({"--year", "2027", "--lat", "48.85", "--lon", "2.35", "--zone", "Europe/Paris",
                      "--ics", "y.ics", "--format", "csv"});
  ASSERT_EQ(y2027.status, 0) << y2027.err;
  const auto last = DayEventsBySummary(ReadFile(dir_ + "/y.ics"))["Last quarter"];
  // Calling front() on an empty list is undefined, so the test stops here if there is no such
  // event.
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.front(), "20270129");
}

// With --phases the output gives the instant of each phase together with the day the window lists,
// and the calendar changes from all-day events to timed ones. The first run checks JSON and the
// calendar, the second the CSV table.
TEST_F(Almanac, PhaseInstantsBesideTheWindowsDay) {
  Result r = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--phases", "--format", "json", "--ics", "exact.ics"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonParseError pe;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &pe);
  ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
  QJsonArray phases = doc.object()["phases"].toArray();
  ASSERT_EQ(phases.size(), 4);
  // The new moon falls on the 29th, so the month's order is first quarter, full, last quarter,
  // new, and the full moon has index 1.
  QJsonObject full = phases[1].toObject();
  EXPECT_EQ(full["phase"].toString(), "full");
  // The argument is a day number with the time as a fraction. The number 45829 stands for 21 June
  // 2025 in the tests below, so 45670, which is 159 days earlier, is 13 January. 22:27 is 1347 of
  // 1440 minutes. The instant may be off by two minutes.
  EXPECT_NEAR(full["utc_unix_seconds"].toDouble(), UnixOf(45670 + (22 * 60 + 27) / 1440.0), 120);
  // The first 15 characters end with the tens of the minute, so any minute from 22:20 to 22:29
  // passes. This keeps the text check from being stricter than the tolerance above.
  EXPECT_EQ(full["utc"].toString().left(15), "2025-01-13T22:2");
  EXPECT_EQ(full["utc"].toString().size(), 17);  // to the minute, with Z
  EXPECT_EQ(full["local"].toString().right(6), "+00:00");
  EXPECT_EQ(full["window_day"].toString(), "2025-01-14");
  // The difference is the window's day minus the date of the instant: the 14th less the 13th is 1.
  EXPECT_EQ(full["days_off"].toInt(), 1);
  EXPECT_TRUE(doc.object()["days"].toArray().size() == 31);

  const std::string ics = ReadFile(dir_ + "/exact.ics");
  EXPECT_EQ(almanac_test::CheckIcs(ics), "");
  EXPECT_EQ(almanac_test::CountEvents(ics), 4);
  // No event may be an all-day one here, since with --phases the file takes the instants.
  EXPECT_EQ(ics.find("VALUE=DATE"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART:20250113T22"), std::string::npos);

  Result feb = Run({"--date", "2025-02-05", "--lat", "0", "--lon", "0", "--zone", "1", "--phases",
                    "--format", "csv"});
  ASSERT_EQ(feb.status, 0) << feb.err;
  // Only the phase table: one table per output.
  const std::string header = "phase,utc,local,utc_offset,window_day,days_off,supermoon\n";
  // The header is compared together with its line break, so an added, missing or moved column
  // fails.
  ASSERT_EQ(feb.out.rfind(header, 0), 0u) << feb.out;
  auto rows = CsvRows(feb.out);
  ASSERT_EQ(rows.size(), 1u) << feb.out;
  EXPECT_EQ(rows[0]["phase"], "first");
  // 08:02 UTC is 09:02 in zone +1, give or take the two minutes allowed.
  EXPECT_EQ(rows[0]["local"].substr(0, 15), "2025-02-05T09:0") << rows[0]["local"];
  // A time to the minute such as "2025-02-05T09:02" has 16 characters, so the offset begins at
  // position 16.
  EXPECT_EQ(rows[0]["local"].substr(16), "+01:00");
  EXPECT_EQ(rows[0]["utc"].substr(0, 15), "2025-02-05T08:0");
  EXPECT_EQ(rows[0]["utc"].back(), 'Z');
  EXPECT_EQ(rows[0]["utc_offset"], "+01:00");
}

// The values are compared with direct calls to the astro functions, so the JSON numbers must keep
// nearly the whole precision of a double, where the CSV gives whole kilometres and whole percents.
TEST_F(Almanac, JsonCarriesFullPrecision) {
  Result r = Run({"--date", "2025-06-21", "--days", "3", "--lat", "48.85", "--lon", "2.35",
                  "--zone", "2", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
  QJsonObject o = doc.object();
  EXPECT_EQ(o["zone"].toString(), "+02:00");
  // The coordinate is compared as a float because 48.85 has different nearest values as float and
  // as double.
  EXPECT_FLOAT_EQ(static_cast<float>(o["latitude"].toDouble()), 48.85f);
  // This field counts west as positive, so 2.35 east appears as -2.35.
  EXPECT_FLOAT_EQ(static_cast<float>(o["calendar_longitude_west"].toDouble()), -2.35f);
  QJsonArray days = o["days"].toArray();
  ASSERT_EQ(days.size(), 3);
  QJsonObject d = days[0].toObject();
  EXPECT_EQ(d["utc_offset"].toString(), "+02:00");
  EXPECT_EQ(d["utc_offset_minutes"].toInt(), 120);
  // Without --time the calendar instant is midnight in the chosen zone.
  EXPECT_EQ(d["calendar_instant"].toString(), "2025-06-21T00:00+02:00");
  // The cycle value is taken at 0h plus the zone, the distance at the instant.
  EXPECT_DOUBLE_EQ(d["lit_fraction"].toDouble(),
                   static_cast<double>(astro::LunarIlluminatedFraction(45829 + 2.0 / 24)));
  // The day number has no zone part here, unlike the call above it, so the distance is the same as
  // in the runs with zone 0.
  EXPECT_DOUBLE_EQ(d["distance_km"].toDouble(), static_cast<double>(astro::LunarDistanceKm(45829)));
  // In zone 0 the same date gives 26 percent. The two hours added to the cycle value are enough to
  // change the whole percent.
  EXPECT_EQ(d["lit_percent"].toInt(), 25);
  // Sunrise at 03:47:00 UT, shown at 05:47:00 in zone +2.
  EXPECT_NEAR(d["sunrise_unix_seconds"].toDouble(), UnixOf(45829 + (3 * 60 + 47) / 1440.0), 1);
  EXPECT_EQ(d["sunrise"].toString(), "2025-06-21T05:47:00+02:00");
  EXPECT_EQ(d["sunrise_text"].toString(), "05:47:00");
  EXPECT_EQ(d["season"].toString(), "summer");
  EXPECT_EQ(d["season_code"].toInt(), 2);
  EXPECT_EQ(days[2].toObject()["date"].toString(), "2025-06-23");
}

// The two runs differ in --time alone. The Sun's rise must stay exactly equal, while the Moon's
// must move by more than nothing and less than a minute.
TEST_F(Almanac, TimeOfDayMovesOnlyTheMoonBySeconds) {
  Result a = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--format", "json"});
  Result b = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--time", "18:00", "--format", "json"});
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  // The helper returns the day by value, since the document it is taken from ends with the
  // expression.
  auto day = [](const Result& r) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
        .object()["days"]
        .toArray()[0]
        .toObject();
  };
  QJsonObject da = day(a), db = day(b);
  EXPECT_EQ(db["calendar_instant"].toString(), "2025-06-21T18:00+00:00");
  EXPECT_EQ(da["sunrise_unix_seconds"].toDouble(), db["sunrise_unix_seconds"].toDouble());
  const double shift =
      std::fabs(da["moonrise_unix_seconds"].toDouble() - db["moonrise_unix_seconds"].toDouble());
  // A shift of zero would mean that the time of day did not reach the Moon's calculation at all.
  EXPECT_GT(shift, 0);
  EXPECT_LT(shift, 60.0);
}

TEST_F(Almanac, PlaceAndZoneFromTheWindowsPreferencesFile) {
  // 48°N.85 2°E.35, zone +1 with summer time: as the window saves it.
  Write("ovpref.ini", "41\r\n183\r\n2\r\n13\r\n1\r\n0\r\n0\r\n85\r\n35\r\n1\r\n0\r\n0\r\n");
  Result r = Run({"--date", "2025-06-21", "--prefs", "ovpref.ini", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["zone_source"].toString(), "preferences");
  // Zone +1 and summer time together give 120 minutes.
  EXPECT_EQ(FirstDay(r)["utc_offset_minutes"].toInt(), 120);
  // A place from this file carries one more thousandth than the same place typed as an option:
  // 48.851 here and -2.351 for the longitude. The cast to float allows an exact comparison with
  // the float literal.
  EXPECT_EQ(static_cast<float>(o["latitude"].toDouble()), 48.851f);
  EXPECT_EQ(static_cast<float>(o["calendar_longitude_west"].toDouble()), -2.351f);

  // An explicit --zone takes precedence over the zone in the file.
  Result over =
      Run({"--date", "2025-06-21", "--prefs", "ovpref.ini", "--zone", "0", "--format", "json"});
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(FirstDay(over)["utc_offset_minutes"].toInt(), 0);

  // The design defaults hold no longitude index ("-18"): the file gives none.
  Write("defaults.ini", "59\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n00\r\n00\r\n0\r\n0\r\n0\r\n");
  Result def = Run({"--prefs", "defaults.ini"});
  EXPECT_EQ(def.status, 2);
  // The message must give both the number of the line and the text found there.
  EXPECT_NE(def.err.find("line 2 ('-18')"), std::string::npos) << def.err;
  // The longitude given as an option stands in for the line that holds none, and the latitude
  // still comes from the file. The run therefore succeeds with the same file that failed just
  // before.
  Result withLon = Run({"--prefs", "defaults.ini", "--lon", "10", "--format", "json"});
  ASSERT_EQ(withLon.status, 0) << withLon.err;
  QJsonObject w = QJsonDocument::fromJson(QByteArray::fromStdString(withLon.out)).object();
  EXPECT_EQ(static_cast<float>(w["latitude"].toDouble()), 30.001f);
  // The window shows universal time for these lines (index 12, both boxes
  // clear), whatever line 2 says.
  EXPECT_EQ(FirstDay(withLon)["utc_offset_minutes"].toInt(), 0);
}

TEST_F(Almanac, HelpAndDefaultZone) {
  Result h = Run({"--help"});
  EXPECT_EQ(h.status, 0);
  // The line breaks on both sides make sure that the word stands alone as a heading.
  EXPECT_NE(h.out.find("\nEXAMPLES\n"), std::string::npos);
  // TZ=UTC for the child: the computer's offset is 0.
  Result r = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--format", "json"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(FirstDay(r)["utc_offset_minutes"].toInt(), 0);
  EXPECT_EQ(
      QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["zone_source"].toString(),
      "computer");
}

}  // namespace

namespace {

TEST_F(Almanac, RangeWithoutAnyEventWritesNoEmptyCalendar) {
  // An iCalendar object needs at least one component; 21 June 2025 is no
  // phase day.
  Write("keep.ics", "previous");
  for (const char* path : {"none.ics", "keep.ics"}) {
    Result r =
        Run({"--date", "2025-06-21", "--lat", "1", "--lon", "1", "--zone", "0", "--ics", path});
    EXPECT_EQ(r.status, 2) << r.err;
    // The error is put on --ics, because the date itself is valid and there is merely nothing to
    // write.
    EXPECT_EQ(r.err.rfind("selvane-almanac: --ics: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(Exists(dir_ + "/none.ics"));
  EXPECT_EQ(ReadFile(dir_ + "/keep.ics"), "previous");
  // With --fishing the same day has an event.
  Result f = Run({"--date", "2025-06-21", "--lat", "1", "--lon", "1", "--zone", "0", "--ics",
                  "fish.ics", "--fishing"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(almanac_test::CheckIcs(ReadFile(dir_ + "/fish.ics")), "");
  EXPECT_EQ(almanac_test::CountEvents(ReadFile(dir_ + "/fish.ics")), 1);
}

TEST_F(Almanac, IcsIntoAPipeOrDeviceWritesThroughIt) {
  // "--ics /dev/stdout" and a named pipe: replacing the path with a new
  // regular file would break the pipe (and, run as root, /dev/stdout).
  const std::string fifo = dir_ + "/pipe.ics";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end has to be open before the program starts, because opening a pipe for writing
  // waits for a reader. O_NONBLOCK lets this open return although there is no writer yet.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Nothing reads the pipe until the run is over, so the whole calendar has to fit into the pipe's
  // buffer. A much longer range here could leave the program waiting in its write and the test
  // waiting for the program.
  Result r = Run({"--month", "2025-01", "--lat", "1", "--lon", "1", "--zone", "0", "--ics",
                  "pipe.ics", "--format", "csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st {};
  // lstat looks at the path itself without following a link, so any replacement of the pipe shows.
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
  std::string got;
  char buf[4096];
  // The program has ended and closed its end by now, so read returns the buffered bytes and then
  // 0, which ends the loop.
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  close(reader);
  EXPECT_EQ(almanac_test::CheckIcs(got), "");
  EXPECT_EQ(almanac_test::CountEvents(got), 4);
}

}  // namespace

namespace {

// The line break that ends the text adds no empty last line, so a header and one row count as two
// lines. Empty lines inside the text are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) out.push_back(line);
  return out;
}

// Each row takes the offset in force at noon of its date: across both
// European changes, the southern ones of Sydney, and zones of a half and a
// quarter hour.
TEST_F(Almanac, NamedZonesGiveEachDateItsOwnOffset) {
  // Noon matters on the day of a change. On 30 March 2025 Paris is still at +01:00 at midnight and
  // at +02:00 from the early morning on, so the second entry must be +02:00. The Kathmandu case at
  // the end of 1985 is a change of the standard offset itself.
  const struct {
    const char* zone;
    const char* first;
    // There must be three entries, one for each day requested by --days 3 below.
    std::vector<const char*> offsets;  // of the days from `first` on
  } cases[] = {
      {"Europe/Paris", "2025-03-29", {"+01:00", "+02:00", "+02:00"}},
      {"Europe/Paris", "2025-10-25", {"+02:00", "+01:00", "+01:00"}},
      {"Australia/Sydney", "2025-04-05", {"+11:00", "+10:00", "+10:00"}},
      {"Australia/Sydney", "2025-10-04", {"+10:00", "+11:00", "+11:00"}},
      {"America/St_Johns", "2025-03-08", {"-03:30", "-02:30", "-02:30"}},
      {"Asia/Kolkata", "2025-06-21", {"+05:30", "+05:30", "+05:30"}},
      {"Asia/Kathmandu", "2025-06-21", {"+05:45", "+05:45", "+05:45"}},
      {"Asia/Kathmandu", "1985-12-31", {"+05:30", "+05:45", "+05:45"}},
  };
  for (const auto& c : cases) {
    // The place is the same for each zone and lies in none of them, so the offsets can come from
    // the zone name alone.
    Result r = Run({"--date", c.first, "--days", "3", "--lat", "10", "--lon", "20", "--zone",
                    c.zone, "--format", "csv"});
    ASSERT_EQ(r.status, 0) << c.zone << ": " << r.err;
    auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i]["utc_offset"], c.offsets[i]) << c.zone << " " << rows[i]["date"];
      // Every instant of the row carries the row's offset.
      EXPECT_EQ(rows[i]["sun_high"].substr(19), c.offsets[i]) << c.zone << " " << rows[i]["date"];
    }
  }
}

// The times of a named zone are the universal ones shifted by the row's
// offset, exactly as a fixed zone of that offset gives them.
TEST_F(Almanac, NamedZoneRowsEqualFixedZoneRows) {
  Result named = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone",
                      "Europe/Paris", "--format", "csv"});
  Result fixed = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone",
                      "+02:00", "--format", "csv"});
  ASSERT_EQ(named.status, 0) << named.err;
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  // The rows are copied out, since the list returned by CsvRows is gone at the end of the
  // statement.
  auto n = CsvRows(named.out).at(0), f = CsvRows(fixed.out).at(0);
  for (const char* key : {"moonrise", "moon_high", "moonset", "sunrise", "sun_high", "sunset",
                          "lit_percent", "distance_km", "moon_trend", "phase_value"})
    EXPECT_EQ(n[key], f[key]) << key;
}

TEST_F(Almanac, DefaultZoneFollowsTz) {
  const struct {
    // This value becomes the child's TZ, passed as the second argument of Run. The form with a
    // leading colon is also valid for TZ and must give the same zone.
    const char* tz;
    const char* date;
    const char* offset;
    // A null pointer means that the sunrise of this case is not checked.
    const char* sunrise;
  } cases[] = {
      {"Europe/Paris", "2025-06-21", "+02:00", "2025-06-21T05:47:00+02:00"},
      {"Europe/Paris", "2025-12-21", "+01:00", nullptr},
      {":Europe/Paris", "2025-06-21", "+02:00", nullptr},
      {"Asia/Kathmandu", "2025-06-21", "+05:45", nullptr},
      {"America/St_Johns", "2025-01-10", "-03:30", nullptr},
      {"UTC", "2025-06-21", "+00:00", "2025-06-21T03:47:00+00:00"},
  };
  for (const auto& c : cases) {
    Result r =
        Run({"--date", c.date, "--lat", "48.85N", "--lon", "2.35E", "--format", "csv"}, c.tz);
    ASSERT_EQ(r.status, 0) << c.tz << ": " << r.err;
    auto row = CsvRows(r.out).at(0);
    EXPECT_EQ(row["utc_offset"], c.offset) << c.tz << " " << c.date;
    if (c.sunrise) {
      EXPECT_EQ(row["sunrise"], c.sunrise) << c.tz;
    }
  }
  // On a terminal the same run is a table whose first line says the offset.
  Result t = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--format", "table"},
                 "Europe/Paris");
  ASSERT_EQ(t.status, 0) << t.err;
  const auto lines = Lines(t.out);
  ASSERT_GE(lines.size(), 4u);
  // The words "the computer's" mark a zone taken from the environment. With --zone the same line
  // comes without them, as the table test below shows.
  EXPECT_EQ(lines[0], "Place 48.8500N 2.3500E, zone Europe/Paris (the computer's): +02:00 CEST");
  // The line at index 3 is the first day, after the line for the place and two lines of headings.
  EXPECT_NE(lines[3].find(" 05:47:00 "), std::string::npos) << lines[3];
}

// Each format's head and one row, field by field: Paris on 21 June 2025.
TEST_F(Almanac, CsvHeaderAndRowFieldByField) {
  Result r = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone",
                  "Europe/Paris", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "date,utc_offset,moonrise,moon_high,moonset,sunrise,sun_high,sunset,lit_percent,"
            "distance_km,moon_trend,moon_trend_code,season,season_code,zodiac_sign,"
            "zodiac_sign_code,phase_value,phase_stage,phase_slot,phase_day,fishing,moonrise_2,"
            "moon_high_2,moonset_2,sunrise_2,sun_high_2,sunset_2");
  // The list has 27 cells, as many as the header. The last six belong to the columns ending in _2
  // and are empty on this day, but they must still be present to keep the row as long as the
  // header.
  const std::vector<std::string> expected = {"2025-06-21",
                                             "+02:00",
                                             "2025-06-21T02:38:00+02:00",
                                             "2025-06-21T09:54:16+02:00",
                                             "2025-06-21T17:27:20+02:00",
                                             "2025-06-21T05:47:00+02:00",
                                             "2025-06-21T13:52:27+02:00",
                                             "2025-06-21T21:57:53+02:00",
                                             "25",
                                             "366208",
                                             "falling",
                                             "3",
                                             "summer",
                                             "2",
                                             "gemini",
                                             "4",
                                             "2838",
                                             "waning_crescent",
                                             "28",
                                             "",
                                             "1",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             ""};
  // Whole lists are compared, so missing cells at the end count as a difference.
  EXPECT_EQ(CsvCells(lines[1]), expected);
}

TEST_F(Almanac, TableHeadAndRowsFitEightyColumns) {
  Result r = Run({"--date", "2025-06-21", "--days", "3", "--lat", "48.85N", "--lon", "2.35E",
                  "--zone", "Europe/Paris", "--format", "table"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The text is compared character by character, padding included. The star after the date matches
  // the fishing mark, and the last line explains it. A day without a phase ends after the distance
  // with no trailing spaces.
  const std::vector<std::string> expected = {
      "Place 48.8500N 2.3500E, zone Europe/Paris: +02:00 CEST",
      "       Moon                       Sun",
      "2025   rise     high     set      rise     high     set       Lit     km Phase",
      "06-21* 02:38:00 09:54:16 17:27:20 05:47:00 13:52:27 21:57:53  25% 366208",
      "06-22* 03:00:40 10:49:19 18:53:28 05:47:14 13:52:40 21:58:03  16% 364130",
      "06-23  03:31:03 11:48:55 20:17:53 05:47:31 13:52:53 21:58:10   8% 363202",
      "* best fishing day"};
  EXPECT_EQ(Lines(r.out), expected);

  // A year with both changes of offset, a new year and every kind of phase
  // day: every line within 80 columns, each change of offset marked.
  Result y =
      Run({"--date", "2025-01-01", "--days", "400", "--lat", "48.85N", "--lon", "2.35E", "--zone",
           "America/Argentina/ComodRivadavia", "--format", "table", "--no-progress"});
  ASSERT_EQ(y.status, 0) << y.err;
  for (const std::string& line : Lines(y.out)) EXPECT_LE(line.size(), 80u) << line;
  Result p = Run({"--date", "2025-01-01", "--days", "400", "--lat", "48.85N", "--lon", "2.35E",
                  "--zone", "Europe/Paris", "--format", "table", "--no-progress"});
  ASSERT_EQ(p.status, 0) << p.err;
  const std::string out = p.out;
  // A change of offset has a line of its own, naming the first date on which the new offset holds.
  EXPECT_NE(out.find("\n       from 2025-03-30: +02:00 CEST\n"), std::string::npos);
  EXPECT_NE(out.find("\n       from 2025-10-26: +01:00 CET\n"), std::string::npos);
  // At the new year the headings are repeated after an empty line, with the new year in place of
  // the old. The day rows show month and day alone, so this heading is what tells the years apart.
  EXPECT_NE(out.find("\n\n       Moon                       Sun\n2026   rise"), std::string::npos);
  // The phase is the last text on its line, hence the line break in each search.
  for (const char* phase : {" new\n", " first\n", " full\n", " last\n"})
    EXPECT_NE(out.find(phase), std::string::npos) << phase;
  for (const std::string& line : Lines(out)) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Almanac, WideTableNamesEveryCode) {
  Result r = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone",
                  "Europe/Paris", "--format", "table", "--wide"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out);
  // The wide table has one line of headings instead of two, so a single day gives three lines.
  ASSERT_EQ(lines.size(), 3u);
  for (const char* header : {"Date", "Offset", "Moonrise", "Moon high", "Moonset", "Sunrise",
                             "Sun high", "Sunset", "Lit", "Distance", "Trend", "Season", "Zodiac",
                             "Age", "Stage", "Slot", "Phase day", "Fishing"})
    EXPECT_NE(lines[1].find(header), std::string::npos) << header;
  // These checks ask whether each text occurs in the row, not in which column it stands.
  for (const char* word : {"2025-06-21", "+02:00", "falling", "summer", "Gemini", "2838",
                           "waning crescent", "28", "yes", "366208 km", "25%"})
    EXPECT_NE(lines[2].find(word), std::string::npos) << word << " in " << lines[2];
}

TEST_F(Almanac, JsonDayFieldsAndNullOnAPolarDay) {
  Result r = Run({"--date", "2025-06-21", "--lat", "69.65", "--lon", "18.96", "--zone",
                  "Europe/Oslo", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &pe);
  ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
  const QJsonObject o = doc.object();
  EXPECT_EQ(o["zone"].toString(), "Europe/Oslo");
  EXPECT_EQ(o["zone_source"].toString(), "--zone");
  const QJsonObject d = o["days"].toArray().at(0).toObject();
  // In Qt a missing key gives an undefined value, for which isNull is false. The check therefore
  // requires the key to be present with the value null.
  EXPECT_TRUE(d["sunrise"].isNull());
  EXPECT_TRUE(d["sunset"].isNull());
  EXPECT_TRUE(d["sunrise_unix_seconds"].isNull());
  EXPECT_EQ(d["sunrise_text"].toString(), "-");
  // This is 10:46:00 universal time, as in the run with zone 0 for the same place, shown at
  // +02:00.
  EXPECT_EQ(d["sun_high"].toString(), "2025-06-21T12:46:00+02:00");
  EXPECT_TRUE(d["sun_high_unix_seconds"].isDouble());
  EXPECT_TRUE(d["moonrise"].isString());
  EXPECT_EQ(d["moon_trend"].toString(), "falling");
  EXPECT_EQ(d["moon_trend_code"].toInt(), 3);
  EXPECT_EQ(d["zodiac_sign"].toString(), "gemini");
  EXPECT_EQ(d["zodiac_sign_code"].toInt(), 4);
  EXPECT_EQ(d["phase_stage"].toString(), "waning_crescent");
  EXPECT_EQ(d["phase_slot"].toInt(), 28);
  // Where the CSV leaves the cell empty, the JSON gives null.
  EXPECT_TRUE(d["phase_day"].isNull());
  EXPECT_TRUE(d["fishing"].toBool());
  // The list of phases appears only when --phases asks for it; its key is absent otherwise and not
  // an empty list.
  EXPECT_FALSE(o.contains("phases"));
}

TEST_F(Almanac, SeasonsOfThePlacesHemisphereInItsZone) {
  Result r = Run({"--year", "2025", "--lat", "34.93S", "--lon", "138.6E", "--zone",
                  "Australia/Adelaide", "--seasons", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Lines(r.out).at(0), "year,event,utc,local,utc_offset,season");
  auto rows = CsvRows(r.out);
  ASSERT_EQ(rows.size(), 4u);
  // The three arrays run in parallel, one entry per event in time order. The event names are the
  // same for both hemispheres, while the seasons are those of the south, so March begins autumn.
  // Adelaide has summer time in March and December, which gives +10:30 there and +09:30 in
  // between.
  const char* events[] = {"march_equinox", "june_solstice", "september_equinox",
                          "december_solstice"};
  const char* seasons[] = {"autumn", "winter", "spring", "summer"};
  const char* offsets[] = {"+10:30", "+09:30", "+09:30", "+10:30"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i]["year"], "2025");
    EXPECT_EQ(rows[i]["event"], events[i]);
    EXPECT_EQ(rows[i]["season"], seasons[i]);
    EXPECT_EQ(rows[i]["utc_offset"], offsets[i]);
    EXPECT_EQ(rows[i]["local"].substr(16), offsets[i]);
  }
  // The March equinox of 2025 is at 09:01 UT as published; the calendar's
  // algorithm gives it within a few minutes.
  EXPECT_EQ(rows[0]["utc"].substr(0, 15), "2025-03-20T09:0") << rows[0]["utc"];
  // 09:02 universal time plus 10:30 is 19:32. The text is cut after the tens of the minute, as
  // above.
  EXPECT_EQ(rows[0]["local"].substr(0, 15), "2025-03-20T19:3") << rows[0]["local"];

  // The day rows name the season of the south, from the local dates.
  Result days = Run({"--date", "2025-06-21", "--lat", "34.93S", "--lon", "138.6E", "--zone",
                     "Australia/Adelaide", "--format", "csv"});
  ASSERT_EQ(days.status, 0) << days.err;
  EXPECT_EQ(CsvRows(days.out).at(0)["season"], "winter");
  // A solstice late in the universal day falls on the next local date east:
  // 21 December 2025 15:03 UT is 22 December in Sydney, still spring on the 21st.
  Result sydney = Run({"--date", "2025-12-21", "--days", "2", "--lat", "33.87S", "--lon", "151.21E",
                       "--zone", "Australia/Sydney", "--format", "csv"});
  ASSERT_EQ(sydney.status, 0) << sydney.err;
  auto s = CsvRows(sydney.out);
  // 15:03 plus the eleven hours of Sydney's summer time is 02:03 on the 22nd, so the season
  // changes between these two rows.
  EXPECT_EQ(s.at(0)["season"], "spring");
  EXPECT_EQ(s.at(1)["season"], "summer");
}

// CSV output is one table, so asking for both lists is an error put on --seasons. JSON keeps each
// list under a key of its own and can also hold the days.
TEST_F(Almanac, PhasesAndSeasonsShareOnlyJson) {
  Result csv = Run({"--year", "2025", "--lat", "1", "--lon", "1", "--zone", "0", "--phases",
                    "--seasons", "--format", "csv"});
  EXPECT_EQ(csv.status, 2);
  EXPECT_EQ(csv.err.rfind("selvane-almanac: --seasons: ", 0), 0u) << csv.err;
  Result json = Run({"--month", "2025-03", "--lat", "1", "--lon", "1", "--zone", "0", "--phases",
                     "--seasons", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(o["days"].toArray().size(), 31);
  EXPECT_EQ(o["phases"].toArray().size(), 4);
  // The range is March alone, yet the four events of the year are listed. The days and the phases,
  // by contrast, keep to the month.
  EXPECT_EQ(o["seasons"].toArray().size(), 4);
  EXPECT_EQ(o["seasons"].toArray().at(0).toObject()["event"].toString(), "march_equinox");
}

TEST_F(Almanac, VersionAndTheEndOfOptions) {
  Result v = Run({"--version"});
  EXPECT_EQ(v.status, 0);
  const auto lines = Lines(v.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("selvane-almanac (Selvane) ", 0), 0u) << lines[0];
  EXPECT_NE(v.out.find("License GPLv3+: GNU GPL version 3 or later"), std::string::npos);
  EXPECT_EQ(v.err, "");

  // A closing "--" with nothing after it is accepted.
  Result ended = Run({"--date", "2025-06-21", "--lat", "1", "--lon", "1", "--zone", "0", "--"});
  EXPECT_EQ(ended.status, 0) << ended.err;
  // After "--" the word --version is a plain argument and no longer an option. The program takes
  // no such arguments, so it refuses the run instead of printing its version.
  Result after = Run({"--lat", "1", "--lon", "1", "--", "--version"});
  EXPECT_EQ(after.status, 2);
  EXPECT_EQ(after.err, "selvane-almanac: --version: unexpected argument (see --help)\n");
  EXPECT_EQ(after.out, "");
}

TEST_F(Almanac, ListZonesAndAnUnknownName) {
  Result list = Run({"--list-zones"});
  ASSERT_EQ(list.status, 0);
  const auto names = Lines(list.out);
  for (const char* name : {"Europe/Paris", "America/St_Johns", "Asia/Kathmandu", "UTC", "CET"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // The order is that of std::string, which compares byte by byte and puts capitals before small
  // letters.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Every name listed is taken by --zone.
  for (size_t i = 0; i < names.size(); i += 25) {
    Result r = Run({"--date", "2025-06-21", "--lat", "1", "--lon", "1", "--zone", names[i]});
    EXPECT_EQ(r.status, 0) << names[i] << ": " << r.err;
  }
  // The name differs from a real one by a single letter, and the whole message is compared,
  // including the hint at --list-zones.
  Result bad = Run({"--lat", "1", "--lon", "1", "--zone", "Europe/Pariss"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "selvane-almanac: --zone: unknown time zone 'Europe/Pariss'; --list-zones prints the "
            "names the system knows\n");
}

// Without --lat, --lon and --prefs, the place comes from the preferences the
// launcher's window keeps, and standard error says so.
TEST_F(Almanac, SavedPlaceOfTheLauncher) {
  Result none = Run({"--date", "2025-06-21"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("give --lat and --lon, or --prefs FILE"), std::string::npos) << none.err;
  // The message has to name the path that was looked up, which lies under the test's own directory
  // and not in the user's settings.
  EXPECT_NE(none.err.find(dir_ + "/config/selvane/ovpref.ini"), std::string::npos) << none.err;

  // mkdir creates a single level, so the outer directory has to be made first.
  mkdir((dir_ + "/config").c_str(), 0700);
  mkdir((dir_ + "/config/selvane").c_str(), 0700);
  Write("config/selvane/ovpref.ini",
        "41\r\n183\r\n2\r\n13\r\n1\r\n0\r\n0\r\n85\r\n35\r\n1\r\n0\r\n0\r\n");
  Result saved = Run({"--date", "2025-06-21", "--format", "json"}, "Europe/Paris");
  ASSERT_EQ(saved.status, 0) << saved.err;
  // This notice goes to standard error although the run succeeds, which leaves the JSON on
  // standard output untouched.
  EXPECT_EQ(saved.err, "selvane-almanac: place from '" + dir_ + "/config/selvane/ovpref.ini'\n");
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(saved.out)).object();
  EXPECT_EQ(static_cast<float>(o["latitude"].toDouble()), 48.851f);
  // The place only: the zone is the computer's, date by date.
  EXPECT_EQ(o["zone_source"].toString(), "computer");

  // A saved file that exists but cannot be read as preferences stops the run. It is not treated
  // like a missing file.
  Write("config/selvane/ovpref.ini", "x\r\n");
  Result broken = Run({"--date", "2025-06-21"});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("line 1 ('x')"), std::string::npos) << broken.err;
}

// The instants of --phases and --seasons are the same everywhere: without a
// place the zone alone (--zone or TZ) gives their local dates, no saved place
// is read, and no season is named; the day table still needs a place.
TEST_F(Almanac, PhasesAndSeasonsWithoutAPlace) {
  mkdir((dir_ + "/config").c_str(), 0700);
  mkdir((dir_ + "/config/selvane").c_str(), 0700);
  Write("config/selvane/ovpref.ini", "x\r\n");  // would stop the run if read

  // These arguments are added for the second run of each case, so the two runs differ in the place
  // alone.
  const std::vector<std::string> adelaide = {"--lat", "34.93S", "--lon", "138.6E"};
  struct Case {
    std::vector<std::string> args;
    const char* tz;
  };
  for (const Case& c :
       {Case{{"--month", "2025-01", "--phases", "--zone", "America/New_York"}, "UTC"},
        Case{{"--year", "2025", "--seasons"}, "Australia/Adelaide"},
        Case{{"--year", "2025", "--seasons", "--precision", "window"}, "Australia/Adelaide"}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "csv"});
    Result none = Run(args, c.tz);
    ASSERT_EQ(none.status, 0) << none.err;
    // Standard error must be empty, so there is no notice of a saved place either.
    EXPECT_EQ(none.err, "");
    args.insert(args.end(), adelaide.begin(), adelaide.end());
    Result placed = Run(args, c.tz);
    ASSERT_EQ(placed.status, 0) << placed.err;
    auto rows = CsvRows(none.out), placedRows = CsvRows(placed.out);
    ASSERT_EQ(rows.size(), placedRows.size()) << c.args[0];
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]["local"], placedRows[i]["local"]) << c.args[2];
      // The table of phases has no season column. count asks for the key without adding it to the
      // row, which the index operator of a map would do.
      if (!rows[i].count("season")) continue;
      EXPECT_EQ(rows[i]["season"], "") << rows[i]["event"];
      EXPECT_NE(placedRows[i]["season"], "") << rows[i]["event"];
    }
  }
  Result seasons = Run({"--year", "2025", "--seasons", "--format", "csv"}, "Australia/Adelaide");
  EXPECT_EQ(CsvRows(seasons.out).at(0)["local"], "2025-03-20T19:32+10:30");

  Result json =
      Run({"--month", "2025-03", "--phases", "--seasons", "--zone", "0", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  // The keys have to be present with null, since isNull is false for a missing key.
  for (const char* key :
       {"latitude", "longitude_east", "calendar_latitude", "calendar_longitude_west"})
    EXPECT_TRUE(o[key].isNull()) << key;
  EXPECT_TRUE(o["days"].toArray().isEmpty());
  EXPECT_EQ(o["phases"].toArray().size(), 4);
  const QJsonObject equinox = o["seasons"].toArray().at(0).toObject();
  // The run has zone 0, so the local time equals the universal one and is written with +00:00.
  EXPECT_EQ(equinox["local"].toString(), "2025-03-20T09:02+00:00");
  EXPECT_TRUE(equinox["season"].isNull());
  EXPECT_TRUE(equinox["season_code"].isNull());

  Result table = Run({"--year", "2025", "--seasons", "--format", "table"}, "Europe/Paris");
  ASSERT_EQ(table.status, 0) << table.err;
  // The first line says that there is no place, where it would otherwise give the coordinates.
  EXPECT_NE(table.out.find("No place, zone Europe/Paris (the computer's)\n"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("\nMarch equinox      2025-03-20T10:02+01:00  2025-03-20T09:02Z\n"),
            std::string::npos)
      << table.out;

  // The days need a place, and half a place is none.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--month", "2025-01", "--zone", "0"},
        std::vector<std::string>{"--month", "2025-01", "--phases", "--lat", "10"},
        std::vector<std::string>{"--month", "2025-01", "--zone", "0", "--ics", "a.ics"}}) {
    // The saved file still holds the single line "x", so these runs cannot get a place from it.
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("a place is needed"), std::string::npos) << r.err;
  }
}

}  // namespace
