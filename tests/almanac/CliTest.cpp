// Runs selvane-almanac as a process and checks what it prints and writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/MonthScan.h"
#include "astro/Astro.h"
#include "tests/almanac/IcsCheck.h"
#include "tests/almanac/CsvRows.h"

#ifndef ALMANAC_EXE
#error "ALMANAC_EXE must name the program under test"
#endif

namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

class Almanac : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/almanac-cli-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  Result Run(const std::vector<std::string>& args) {
    const std::string outPath = dir_ + "/.stdout", errPath = dir_ + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
      int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(o, 1);
      dup2(e, 2);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("TZ", "UTC", 1);
      std::vector<char*> argv;
      std::string exe = ALMANAC_EXE;
      argv.push_back(exe.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    Result r;
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return r;
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }


  std::string dir_;
};

// The rise/set table of 21 June 2025 at 0h, universal time.
struct TablePlace {
  const char* lat;
  const char* lon;
  const char* sun[3];   // rise, set, transit
  const char* moon[3];  // rise, set, transit
};
const TablePlace kTable[] = {
    {"48.85", "2.35E", {"03:47:00", "19:57:53", "11:52:27"}, {"00:38:00", "15:27:20", "07:54:16"}},
    {"42.3333N", "71.0833W", {"09:07:44", "00:24:30", "16:46:14"}, {"05:47:27", "20:16:02", "12:55:18"}},
    {"-0.22", "-78.51", {"11:12:38", "23:19:15", "17:15:56"}, {"07:13:32", "19:37:51", "13:25:17"}},
};

TEST_F(Almanac, RiseSetTableOf21June2025) {
  for (const TablePlace& p : kTable) {
    Result r = Run({"--date", "2025-06-21", "--lat", p.lat, "--lon", p.lon, "--zone", "0",
                    "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 1u);
    auto& d = rows[0];
    EXPECT_EQ(d["date"], "2025-06-21");
    EXPECT_EQ(d["sunrise"], p.sun[0]) << p.lat;
    EXPECT_EQ(d["sunset"], p.sun[1]) << p.lat;
    EXPECT_EQ(d["sun_high"], p.sun[2]) << p.lat;
    EXPECT_EQ(d["moonrise"], p.moon[0]) << p.lat;
    EXPECT_EQ(d["moonset"], p.moon[1]) << p.lat;
    EXPECT_EQ(d["moon_high"], p.moon[2]) << p.lat;
    EXPECT_EQ(d["lit_percent"], "26");
    EXPECT_EQ(d["distance_km"], "366208");
  }
}

TEST_F(Almanac, ZoneShiftsTheTimesAndSunWithoutSettingShowsDashes) {
  Result paris = Run({"--date", "2025-06-21", "--lat", "48.85N", "--lon", "2.35E", "--zone",
                      "2", "--format", "csv"});
  ASSERT_EQ(paris.status, 0) << paris.err;
  auto p = CsvRows(paris.out).at(0);
  EXPECT_EQ(p["sunrise"], "05:47:00");
  EXPECT_EQ(p["moonrise"], "02:38:00");
  EXPECT_EQ(p["sunset"], "21:57:53");

  Result north = Run({"--date", "2025-06-21", "--lat", "69.65", "--lon", "18.96", "--zone",
                      "0", "--format", "csv"});
  ASSERT_EQ(north.status, 0) << north.err;
  auto n = CsvRows(north.out).at(0);
  EXPECT_EQ(n["sunrise"], "-");
  EXPECT_EQ(n["sunset"], "-");
  EXPECT_EQ(n["sun_high"], "10:46:00");
  EXPECT_NE(n["moonrise"], "-");
}

TEST_F(Almanac, PhaseDaysAndFishingMarksFollowTheWindowsScan) {
  Result r = Run({"--year", "2025", "--lat", "48.85", "--lon", "2.35", "--zone", "1",
                  "--format", "csv", "--no-progress"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = CsvRows(r.out);
  ASSERT_EQ(rows.size(), 365u);
  size_t i = 0;
  for (int m = 1; m <= 12; ++m) {
    selvane::TMonthScan scan = selvane::ScanMonth(2025, m);
    auto listed = [](const std::string& text, int d) {
      std::stringstream s(text);
      std::string part;
      while (std::getline(s, part, ','))
        if (std::atoi(part.c_str()) == d) return true;
      return false;
    };
    for (int d = 1; d <= scan.Length; ++d, ++i) {
      auto& row = rows.at(i);
      std::string expected;
      auto add = [&](bool on, const char* key) {
        if (on) expected += (expected.empty() ? "" : "+") + std::string(key);
      };
      add(listed(scan.NewMoon, d), "new");
      add(listed(scan.FirstQ, d), "first");
      add(listed(scan.FullMoon, d), "full");
      add(listed(scan.LastQ, d), "last");
      EXPECT_EQ(row["phase_day"], expected) << row["date"];
      EXPECT_EQ(row["fishing"], scan.Marks[size_t(d)] == selvane::dmMarked ? "1" : "0") << row["date"];
    }
  }
  // January 2025 as the window lists it.
  EXPECT_EQ(rows[28]["date"], "2025-01-29");
  EXPECT_EQ(rows[28]["phase_day"], "new");
  EXPECT_EQ(rows[13]["phase_day"], "full");
}

TEST_F(Almanac, BadInputExitsWithStatus2AndOneLineNamingTheArgument) {
  Write("ovpref-broken.ini", "");  // exists but empty: lines missing
  mkdir((dir_ + "/adir").c_str(), 0700);
  struct Case {
    std::vector<std::string> args;
    const char* argument;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--date", "2025-06-32"}, "--date"},
      {{"--date", "20250621"}, "--date"},
      {{"--date", "2025-04-31"}, "--date"},
      {{"--lat", "91", "--lon", "0"}, "--lat"},
      {{"--lat", "-90.01", "--lon", "0"}, "--lat"},
      {{"--lat", "1", "--lon", "0", "--zone", "1.25"}, "--zone"},
      {{"--lat", "1", "--lon", "0", "--zone", "0.3"}, "--zone"},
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
    args.insert(args.end(), {"--ics", "out.ics", "--fishing"});
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.err.rfind(std::string("selvane-almanac: ") + c.argument + ": ", 0), 0u) << r.err;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(Exists(dir_ + "/out.ics")) << c.args[0];
  }
}

TEST_F(Almanac, FailedRunLeavesAnExistingIcsFileAlone) {
  Write("out.ics", "previous");
  Result r = Run({"--lat", "100", "--lon", "0", "--ics", "out.ics"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadFile(dir_ + "/out.ics"), "previous");
}

TEST_F(Almanac, IcsFileOfTheWindowsPhaseDaysAndFishingDays) {
  Result csv = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1",
                    "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  int phaseDays = 0, fishingDays = 0;
  for (auto& row : CsvRows(csv.out)) {
    if (!row["phase_day"].empty()) ++phaseDays;
    if (row["fishing"] == "1") ++fishingDays;
  }
  ASSERT_EQ(phaseDays, 4);

  Result r = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1",
                  "--ics", "jan.ics", "--fishing", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, csv.out);
  const std::string ics = ReadFile(dir_ + "/jan.ics");
  EXPECT_EQ(almanac_test::CheckIcs(ics), "");
  EXPECT_EQ(almanac_test::CountEvents(ics), phaseDays + fishingDays);
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20250129\r\n"), std::string::npos);  // new moon
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20250114\r\n"), std::string::npos);  // full moon
  EXPECT_NE(ics.find("UID:20250129-new@almanac.selvane\r\n"), std::string::npos);
  bool folded = false;
  for (const std::string& l : almanac_test::PhysicalLines(ics)) folded |= !l.empty() && l[0] == ' ';
  EXPECT_TRUE(folded) << "the descriptions are long enough to be folded";

  Result plain = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "1",
                      "--ics", "plain.ics"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(almanac_test::CountEvents(ReadFile(dir_ + "/plain.ics")), phaseDays);
}

TEST_F(Almanac, PhaseInstantsBesideTheWindowsDay) {
  Result r = Run({"--month", "2025-01", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--phases", "--format", "json", "--ics", "exact.ics"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonParseError pe;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &pe);
  ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
  QJsonArray phases = doc.object()["phases"].toArray();
  ASSERT_EQ(phases.size(), 4);
  QJsonObject full = phases[1].toObject();
  EXPECT_EQ(full["phase"].toString(), "full");
  EXPECT_NEAR(full["utc"].toDouble(), 45670 + (22 * 60 + 27) / 1440.0, 2.0 / 1440);
  EXPECT_EQ(full["window_day"].toString(), "2025-01-14");
  EXPECT_EQ(full["days_off"].toInt(), 1);

  const std::string ics = ReadFile(dir_ + "/exact.ics");
  EXPECT_EQ(almanac_test::CheckIcs(ics), "");
  EXPECT_EQ(almanac_test::CountEvents(ics), 4);
  EXPECT_EQ(ics.find("VALUE=DATE"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART:20250113T22"), std::string::npos);

  Result feb = Run({"--date", "2025-02-05", "--lat", "0", "--lon", "0", "--zone", "1",
                    "--phases", "--format", "csv"});
  ASSERT_EQ(feb.status, 0) << feb.err;
  const size_t block = feb.out.find("\r\n\r\nphase,utc,local,window_day,days_off\r\n");
  ASSERT_NE(block, std::string::npos) << feb.out;
  const std::string first = feb.out.substr(block + 41);
  EXPECT_EQ(first.rfind("first,", 0), 0u) << first;
  // 08:02 UTC is 09:02 in zone +1, give or take the two minutes allowed.
  EXPECT_NE(first.find("2025-02-05 09:0"), std::string::npos) << first;
}

TEST_F(Almanac, JsonCarriesFullPrecision) {
  Result r = Run({"--date", "2025-06-21", "--days", "3", "--lat", "48.85", "--lon", "2.35",
                  "--zone", "2", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
  QJsonObject o = doc.object();
  EXPECT_EQ(o["zone_hours"].toDouble(), 2);
  EXPECT_FLOAT_EQ(float(o["latitude"].toDouble()), 48.85f);
  EXPECT_FLOAT_EQ(float(o["calendar_longitude_west"].toDouble()), -2.35f);
  QJsonArray days = o["days"].toArray();
  ASSERT_EQ(days.size(), 3);
  QJsonObject d = days[0].toObject();
  EXPECT_EQ(d["calendar_date"].toDouble(), 45829);
  // The cycle value is taken at 0h plus the zone, the distance at the instant.
  EXPECT_DOUBLE_EQ(d["lit_fraction"].toDouble(),
                   double(astro::LunarIlluminatedFraction(45829 + 2.0 / 24)));
  EXPECT_DOUBLE_EQ(d["distance_km"].toDouble(), double(astro::LunarDistanceKm(45829)));
  EXPECT_EQ(d["lit_percent"].toInt(), 25);
  // Sunrise 03:47:00 UT plus two hours, as a date-time value.
  EXPECT_NEAR(d["sunrise_value"].toDouble(), 45829 + (5 * 60 + 47) / 1440.0, 1.0 / 86400);
  EXPECT_EQ(d["sunrise"].toString(), "05:47:00");
  EXPECT_EQ(d["season"].toInt(), 2);
  EXPECT_EQ(days[2].toObject()["date"].toString(), "2025-06-23");
}

TEST_F(Almanac, TimeOfDayMovesOnlyTheMoonBySeconds) {
  Result a = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--format", "json"});
  Result b = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--zone", "0",
                  "--time", "18:00", "--format", "json"});
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  auto day = [](const Result& r) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["days"].toArray()[0].toObject();
  };
  QJsonObject da = day(a), db = day(b);
  EXPECT_EQ(db["calendar_date"].toDouble(), 45829.75);
  EXPECT_EQ(da["sunrise_value"].toDouble(), db["sunrise_value"].toDouble());
  const double shift = std::fabs(da["moonrise_value"].toDouble() - db["moonrise_value"].toDouble());
  EXPECT_GT(shift, 0);
  EXPECT_LT(shift, 60.0 / 86400);
}

TEST_F(Almanac, PlaceAndZoneFromTheWindowsPreferencesFile) {
  // 48°N.85 2°E.35, zone +1 with summer time: as the window saves it.
  Write("ovpref.ini", "41\r\n183\r\n2\r\n13\r\n1\r\n0\r\n0\r\n85\r\n35\r\n1\r\n0\r\n0\r\n");
  Result r = Run({"--date", "2025-06-21", "--prefs", "ovpref.ini", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["zone_hours"].toDouble(), 2);
  EXPECT_EQ(float(o["latitude"].toDouble()), 48.851f);
  EXPECT_EQ(float(o["calendar_longitude_west"].toDouble()), -2.351f);

  Result over = Run({"--date", "2025-06-21", "--prefs", "ovpref.ini", "--zone", "0", "--format",
                     "json"});
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(over.out)).object()["zone_hours"].toDouble(), 0);

  // The design defaults hold no longitude index ("-18"): the file gives none.
  Write("defaults.ini", "59\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n00\r\n00\r\n0\r\n0\r\n0\r\n");
  Result def = Run({"--prefs", "defaults.ini"});
  EXPECT_EQ(def.status, 2);
  EXPECT_NE(def.err.find("line 2 ('-18')"), std::string::npos) << def.err;
  Result withLon = Run({"--prefs", "defaults.ini", "--lon", "10", "--format", "json"});
  ASSERT_EQ(withLon.status, 0) << withLon.err;
  QJsonObject w = QJsonDocument::fromJson(QByteArray::fromStdString(withLon.out)).object();
  EXPECT_EQ(float(w["latitude"].toDouble()), 30.001f);
  EXPECT_EQ(w["zone_hours"].toDouble(), 1);
}

TEST_F(Almanac, HelpAndDefaultZone) {
  Result h = Run({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("Examples:"), std::string::npos);
  // TZ=UTC for the child: the computer's offset is 0.
  Result r = Run({"--date", "2025-06-21", "--lat", "48.85", "--lon", "2.35", "--format", "json"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["zone_hours"].toDouble(), 0);
}

}  // namespace

namespace {

TEST_F(Almanac, RangeWithoutAnyEventWritesNoEmptyCalendar) {
  // An iCalendar object needs at least one component; 21 June 2025 is no
  // phase day.
  Write("keep.ics", "previous");
  for (const char* path : {"none.ics", "keep.ics"}) {
    Result r = Run({"--date", "2025-06-21", "--lat", "1", "--lon", "1", "--zone", "0", "--ics",
                    path});
    EXPECT_EQ(r.status, 2) << r.err;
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
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Result r = Run({"--month", "2025-01", "--lat", "1", "--lon", "1", "--zone", "0", "--ics",
                  "pipe.ics", "--format", "csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st{};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  close(reader);
  EXPECT_EQ(almanac_test::CheckIcs(got), "");
  EXPECT_EQ(almanac_test::CountEvents(got), 4);
}

}  // namespace
