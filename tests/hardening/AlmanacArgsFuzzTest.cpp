// SPDX-License-Identifier: GPL-3.0-or-later
// Random command lines for selvane-almanac: the parser accepts or refuses
// each one with a reason and never crashes; the program itself ends with 0
// or 2, never with a signal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "calendar/DateTime.h"
#include "almanac/Args.h"
#include "tests/hardening/Random.h"

namespace hardening {
namespace {

using almanac::CivilDate;

// Throws random argument vectors at the almanac's command line in two ways. ArgsMaker draws names
// and values from the tables below, which mix well-formed, boundary and malformed entries. One
// test hands the vectors to ParseArgs within the process and checks the fault reported or the
// options accepted; the other starts the program with them and checks its exit status and standard
// error. The seeds are fixed, and a failure's trace carries the case's index and arguments.
const char* const kNames[] = {"--date",       "--days",     "--month",       "--year", "--lat",
                              "--lon",        "--zone",     "--prefs",       "--time", "--format",
                              "--ics",        "--jobs",     "--help",        "-h",     "--fishing",
                              "--phases",     "--seasons",  "--no-progress", "--wide", "--version",
                              "--list-zones", "--precision"};
// The entries of kNames that Make recognises as flags; a new flag belongs in both tables.
const char* const kFlagNames[] = {"--help",    "-h",           "--fishing",
                                  "--phases",  "--seasons",    "--wide",
                                  "--version", "--list-zones", "--no-progress"};
const char* const kBadNames[] = {
    "--dat", "-x",       "--",        "-",       "",       "---date", "--DATE",
    "date",  "--help=1", "--phases=", "--date=", "--lat=", "-lat",    "--lat48"};
// 1600-01-01 and 2999-12-31 stand beside their neighbours 1599-12-31 and 3000-01-01, and 29
// February comes in a common and a leap year. ValueFor falls back on this table for options
// without one of their own.
const char* const kDates[] = {
    "2025-06-21",  "1600-01-01",       "2999-12-31", "1599-12-31", "3000-01-01", "2025-02-29",
    "2024-02-29",  "2025-13-01",       "2025-00-10", "2025-1-1",   "0000-00-00", "99999-01-01",
    "-2025-01-01", "2025-06-21T00:00", "2025/06/21", "",           "2025-06-32", "2025-04-31"};
const char* const kMonths[] = {"2025-01", "2025-12", "2025-13", "2025-00", "1599-12", "2999-12",
                               "3000-01", "2025-1",  "202-501", "",        "2025"};
const char* const kYears[] = {"2025", "1600",  "2999", "1599", "3000",
                              "0000", "20255", "-202", "202a", ""};
// 2147483647 is the largest 32-bit int and two entries lie beyond it, so a count must be checked
// for range and not merely converted.
const char* const kCounts[] = {
    "1",   "31", "366", "0", "-1",  "400000", "2147483647", "2147483648", "99999999999999999999",
    "1.5", "+3", " 3",  "",  "0x10"};
// For runs of the program itself: an accepted --days then asks for 31 days at most.
const char* const kSmallCounts[] = {"1", "2", "7", "31"};
// Serves latitude and longitude alike, so 180 and 90.0001 are in range for one and out of range
// for the other.
const char* const kAngles[] = {
    "48.85",  "-33.5",    "48.85N", "33.5S",   "2.35E",
    "71.08W", "90",       "-90",    "90.0001", "180",
    "-180",   "180.0001", "1e308",  "-1e308",  "nan",
    "inf",    "-inf",     "0x1p3",  "48.85NN", "N",
    "",       " ",        "-33S",   "1e-320",  "00000000000000000000048.85",
    ".5",     "5.",       "1,5",    "48°51'"};
// Offsets in hours, offsets in hours and minutes, and names. +14:01 is one minute past the widest
// offset the parser test lets through.
const char* const kZones[] = {"0",
                              "1",
                              "-5",
                              "5.5",
                              "14",
                              "-12",
                              "14.5",
                              "-12.5",
                              "0.25",
                              "1e3",
                              "nan",
                              "inf",
                              "",
                              "+2",
                              "-0",
                              "2.0000000001",
                              "99999999999999999999",
                              "+05:45",
                              "-03:30",
                              "+0545",
                              "+14:01",
                              "2:60",
                              "Europe/Paris",
                              "Europe/Pariss",
                              "UTC",
                              "CET",
                              "Asia/Kathmandu",
                              "../../etc/passwd",
                              "foo",
                              "America/St_Johns",
                              "Australia/Sydney",
                              "posixrules"};
const char* const kTimes[] = {"00:00",    "23:59", "24:00", "12:60", "1:00",
                              "12:00:00", "ab:cd", "",      "-1:00", "12-00"};
const char* const kFormats[] = {"table", "csv", "json", "JSON", "xml", ""};
const char* const kPrecisions[] = {"window", "sky", "Sky", "exact", ""};

// Holds the Rng by reference, so the Rng must outlive it. All draws come from that one sequence:
// adding or reordering one changes the cases that follow for the same seed. With cheap set, the
// values for days, years and jobs are chosen to keep runs of the program short.
class ArgsMaker {
 public:
  ArgsMaker(Rng& rng, std::string dir, bool cheap)
      : rng_(rng), dir_(std::move(dir)), cheap_(cheap) {}

  // Adds a random number of pieces, each an option, a bad name, a lone value or random bytes, then
  // may put a place in front. Nothing keeps an option from coming twice or from contradicting
  // another.
  std::vector<std::string> Make() {
    std::vector<std::string> args;
    const int n = static_cast<int>(rng_.Int(0, 9));
    // Half the vectors hold only known options, so that many get through.
    const double known = rng_.Chance(0.5) ? 1.0 : 0.7;
    for (int i = 0; i < n; ++i) {
      // With the factor 0.7, r stays in the first branch: a draw of 0.9 becomes 0.63. With 1.0,
      // about 70% of the pieces are known options, 15% bad names, 10% lone values and 5% random
      // bytes.
      const double r = rng_.Real(0, 1) * known;
      if (r < 0.7) {
        const std::string name = rng_.Pick(kNames);
        bool flag = false;
        for (const char* f : kFlagNames) flag = flag || name == f;
        if (rng_.Chance(0.2)) {
          args.push_back(name + "=" + ValueFor(name));
        } else {
          args.push_back(name);
          if (rng_.Chance(flag && known == 1.0 ? 0.05 : 0.9)) args.push_back(ValueFor(name));
        }
      } else if (r < 0.85) {
        args.push_back(rng_.Pick(kBadNames));
      } else if (r < 0.95) {
        args.push_back(ValueFor(rng_.Pick(kNames)));
      } else {
        std::string junk;
        for (char c : rng_.Bytes(static_cast<int>(rng_.Int(0, 16)))) {
          // Arguments reach the program as C strings, where a NUL would cut the rest off.
          if (c != '\0') junk += c;
        }
        args.push_back(junk);
      }
    }
    // A place, so that a run gets past the place check now and then.
    if (known == 1.0 && rng_.Chance(0.8)) {
      // These lists stay within 90 and 180 degrees, whereas kAngles also holds malformed and
      // out-of-range entries.
      static const char* const lats[] = {"48.85", "-33.5", "48.85N", "33.5S", "90", "-90", "0"};
      static const char* const lons[] = {"2.35", "-71.08", "2.35E", "71.08W", "180", "-180", "0"};
      args.insert(args.begin(), {"--lat", rng_.Pick(lats), "--lon", rng_.Pick(lons)});
    } else if (rng_.Chance(0.5)) {
      args.insert(args.begin(), {"--lat", rng_.Pick(kAngles), "--lon", rng_.Pick(kAngles)});
    }
    return args;
  }

 private:
  // Gives a value of the kind the option expects, though often a malformed one.
  std::string ValueFor(const std::string& name) {
    if (name == "--date") return rng_.Pick(kDates);
    if (name == "--days") return cheap_ ? rng_.Pick(kSmallCounts) : rng_.Pick(kCounts);
    if (name == "--month") return rng_.Pick(kMonths);
    // 20x5 is not a year, so four cheap draws in five cannot set off the computation of a whole
    // year.
    if (name == "--year") return cheap_ && rng_.Chance(0.8) ? "20x5" : rng_.Pick(kYears);
    if (name == "--lat" || name == "--lon") return rng_.Pick(kAngles);
    if (name == "--zone") return rng_.Pick(kZones);
    if (name == "--time") return rng_.Pick(kTimes);
    if (name == "--format") return rng_.Pick(kFormats);
    if (name == "--precision") return rng_.Pick(kPrecisions);
    if (name == "--jobs") return cheap_ ? "2" : rng_.Pick(kCounts);
    if (name == "--prefs") {
      static const char* const files[] = {"good.ini", "garbage.ini", "missing.ini", "dir", ""};
      const std::string f = rng_.Pick(files);
      // An empty name stays an empty path; joined to dir_ it would name the folder instead.
      return f.empty() ? f : dir_ + "/" + f;
    }
    // The same file each time, so a run may find the calendar an earlier one wrote.
    if (name == "--ics") return rng_.Chance(0.1) ? std::string() : dir_ + "/out.ics";
    return rng_.Pick(kDates);
  }

  Rng& rng_;
  std::string dir_;
  bool cheap_;
};

// For reading in a trace only: a quote inside an argument is not escaped.
std::string Joined(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += "'" + a + "' ";
  return out;
}

int DayCount(const CivilDate& d) { return almanac::DayNumber(d); }

// The run's environment: no saved place of the machine's user, a fixed zone.
QProcessEnvironment ChildEnvironment(const QString& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
  env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
  return env;
}

TEST(AlmanacArgsFuzz, ParserAcceptsOrNamesTheFault) {
  Rng rng(8);
  ArgsMaker maker(rng, "/nonexistent", false);
  // A fixed date, so that defaults taken from today do not vary with the day of the run.
  const CivilDate today{2026, 12, 20};
  const int cases = Cases(20000);
  int accepted = 0;
  for (int i = 0; i < cases; ++i) {
    const std::vector<std::string> args = maker.Make();
    const almanac::ParseResult r = almanac::ParseArgs(args, today);
    SCOPED_TRACE("case " + std::to_string(i) + ": " + Joined(args));
    if (!r.ok()) {
      // Holds for an empty argument too: the fault must still have something to point at.
      EXPECT_FALSE(r.error->argument.empty());
      EXPECT_FALSE(r.error->message.empty());
      continue;
    }
    ++accepted;
    const almanac::Options& o = r.options;
    // These requests are left out of the checks on range and place.
    if (o.help || o.version || o.listZones) continue;
    // An accepted range lies inside the years the almanac serves.
    const CivilDate& first = o.range.first;
    EXPECT_GE(o.range.count, 1);
    EXPECT_GE(first.year, calendar::kFirstYear);
    EXPECT_GE(first.month, 1);
    EXPECT_LE(first.month, 12);
    EXPECT_GE(first.day, 1);
    EXPECT_LE(first.day, calendar::DaysPerMonth(first.year, first.month));
    // The last day is first + count - 1, so a range starting on the final day has room for a count
    // of 1 only. The sum is taken in long because a count near the int limit would overflow an
    // int.
    EXPECT_LE(static_cast<long>(DayCount(first)) + o.range.count - 1,
              DayCount({calendar::kLastYear, 12, 31}));
    if (o.latitude) {
      EXPECT_TRUE(std::isfinite(*o.latitude) && std::fabs(*o.latitude) <= 90);
    }
    if (o.longitudeEast) {
      EXPECT_TRUE(std::isfinite(*o.longitudeEast) && std::fabs(*o.longitudeEast) <= 180);
    }
    if (o.zone && o.zone->kind == almanac::ZoneSpec::Kind::Fixed) {
      // Compared in minutes and for both signs: 14 * 60 = 840.
      EXPECT_LE(std::abs(o.zone->fixedMinutes), 14 * 60);
    }
    if (o.zone && o.zone->kind == almanac::ZoneSpec::Kind::Named) {
      EXPECT_TRUE(almanac::IsKnownZoneName(o.zone->name)) << o.zone->name;
    }
    EXPECT_GE(o.timeOfDayMinutes, 0);
    EXPECT_LT(o.timeOfDayMinutes, 24 * 60);
    EXPECT_GE(o.jobs, 0);
    EXPECT_LE(o.jobs, 1024);
    // One bad vector is enough; going on could bury its trace under thousands of others.
    if (HasFailure()) break;
  }
  std::printf("almanac parser: %d argument vectors, %d accepted\n", cases, accepted);
  // Guards against a generator whose vectors are nearly all refused, which would leave the checks
  // above idle. With 20000 cases, more than 200 must be accepted.
  EXPECT_GT(accepted, cases / 100);
}

TEST(AlmanacArgsFuzz, ProgramEndsWithZeroOrTwo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString();
  {
    // The inner block closes both files at its end, so their bytes are on disk before the first
    // run reads them.
    QFile good(dir.filePath(QStringLiteral("good.ini")));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("100\r\n200\r\n1\r\n13\r\n0\r\n0\r\n0\r\n5\r\n7\r\n0\r\n0\r\n0\r\n");
    QFile garbage(dir.filePath(QStringLiteral("garbage.ini")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\xff\x00zz\r\n-99999999999999\n\n\r2147483648");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dir")));
  }
  Rng rng(88);
  ArgsMaker maker(rng, path, true);
  const int runs = Cases(400);
  // Indexed by exit code; the assertion on the code keeps the index at 0 or 2.
  int exits[3] = {};
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> args = maker.Make();
    args.push_back("--no-progress");
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromLocal8Bit(a.c_str());
    QProcess process;
    // Relative paths among the random arguments then resolve inside the temporary folder, which is
    // removed with dir.
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(ChildEnvironment(dir.path()));
    process.start(QStringLiteral(SELVANE_ALMANAC_PATH), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    // A program that reads standard input meets its end at once and cannot wait for it.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(60000);
    // A run that hangs is killed but not yet reported: standard error is read and the trace set
    // first, so that the failed assertion shows the arguments and what the program said.
    if (!finished) process.kill();
    const QByteArray err = process.readAllStandardError();
    SCOPED_TRACE("run " + std::to_string(i) + ": " + Joined(args) + "\n" +
                 err.left(2000).toStdString());
    ASSERT_TRUE(finished);
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    const int code = process.exitCode();
    ASSERT_TRUE(code == 0 || code == 2) << code;
    // A sanitizer may print its report and let the program go on to a normal exit, so the status
    // alone would not show it.
    EXPECT_FALSE(err.contains("runtime error") || err.contains("Sanitizer"));
    if (code == 2) {
      EXPECT_TRUE(err.startsWith("selvane-almanac: ")) << err.toStdString();
    }
    ++exits[code];
  }
  std::printf("almanac runs: %d processes, %d exit 0, %d exit 2\n", runs, exits[0], exits[2]);
  // Both outcomes must occur, or the random vectors test only one side.
  EXPECT_GT(exits[0], 0);
  EXPECT_GT(exits[2], 0);
}

}  // namespace
}  // namespace hardening
