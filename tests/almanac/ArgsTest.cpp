// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/almanac/Args.h"

using almanac::CivilDate;
using almanac::OutputFormat;
using almanac::ParseArgs;
using almanac::ParseResult;

namespace {

const CivilDate kToday{2026, 12, 20};

ParseResult Parse(std::vector<std::string> args) { return ParseArgs(args, kToday); }

TEST(AlmanacArgs, DefaultsToOneDayFromToday) {
  ParseResult r = Parse({"--lat", "1", "--lon", "2"});
  ASSERT_TRUE(r.ok()) << r.error->Text();
  EXPECT_EQ(r.options.range.first, kToday);
  EXPECT_EQ(r.options.range.count, 1);
  EXPECT_EQ(r.options.timeOfDayMinutes, 0);
  EXPECT_EQ(r.options.format, OutputFormat::Auto);
  EXPECT_FALSE(r.options.zoneHours.has_value());
}

TEST(AlmanacArgs, RangesResolveToFirstDayAndCount) {
  struct Case {
    std::vector<std::string> args;
    CivilDate first;
    int count;
  } cases[] = {
      {{"--date", "2025-06-21"}, {2025, 6, 21}, 1},
      {{"--date=2025-12-30", "--days", "5"}, {2025, 12, 30}, 5},
      {{"--days", "3"}, kToday, 3},
      {{"--month", "2024-02"}, {2024, 2, 1}, 29},
      {{"--month", "2100-02"}, {2100, 2, 1}, 28},
      {{"--month", "2000-02"}, {2000, 2, 1}, 29},
      {{"--year", "2024"}, {2024, 1, 1}, 366},
      {{"--year", "1900"}, {1900, 1, 1}, 365},
      {{"--year", "1600"}, {1600, 1, 1}, 366},
      {{"--date", "2999-12-31"}, {2999, 12, 31}, 1},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_TRUE(r.ok()) << c.args[0] << " " << r.error->Text();
    EXPECT_EQ(r.options.range.first, c.first) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.options.range.count, c.count) << c.args[0] << " " << c.args[1];
  }
}

TEST(AlmanacArgs, PlacesInUsualSignsAndHemisphereLetters) {
  struct Case {
    const char* lat;
    const char* lon;
    double latitude;
    double longitudeEast;
  } cases[] = {
      {"48.85", "2.35", 48.85, 2.35},      {"48.85N", "2.35E", 48.85, 2.35},
      {"33.5S", "71.08W", -33.5, -71.08},  {"-33.5", "-71.08", -33.5, -71.08},
      {"0.22s", "78.51w", -0.22, -78.51},  {"90", "-180", 90, -180},
      {"+12", "180E", 12, 180},            {".5", "5.", 0.5, 5},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse({"--lat", c.lat, "--lon", c.lon});
    ASSERT_TRUE(r.ok()) << c.lat << " " << c.lon << ": " << r.error->Text();
    EXPECT_DOUBLE_EQ(*r.options.latitude, c.latitude) << c.lat;
    EXPECT_DOUBLE_EQ(*r.options.longitudeEast, c.longitudeEast) << c.lon;
  }
}

TEST(AlmanacArgs, OtherValues) {
  ParseResult r = Parse({"--zone", "-3.5", "--time", "13:45", "--format", "json", "--ics",
                         "x.ics", "--fishing", "--phases", "--jobs", "2", "--no-progress",
                         "--prefs", "ovpref.ini"});
  ASSERT_TRUE(r.ok()) << r.error->Text();
  EXPECT_EQ(*r.options.zoneHours, -3.5);
  EXPECT_EQ(r.options.timeOfDayMinutes, 13 * 60 + 45);
  EXPECT_EQ(r.options.format, OutputFormat::Json);
  EXPECT_EQ(*r.options.icsPath, "x.ics");
  EXPECT_TRUE(r.options.fishing);
  EXPECT_TRUE(r.options.phases);
  EXPECT_EQ(r.options.jobs, 2);
  EXPECT_FALSE(r.options.progress);
  EXPECT_EQ(*r.options.prefsPath, "ovpref.ini");
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_TRUE(Parse({"--help", "--year", "2025"}).options.help);
}

// Every refused input names the argument at fault.
TEST(AlmanacArgs, BadInputNamesTheArgument) {
  struct Case {
    std::vector<std::string> args;
    const char* argument;
  } cases[] = {
      {{"--moon"}, "--moon"},
      {{"-x"}, "-x"},
      {{"stray"}, "stray"},
      {{"--date", "2025-6-21"}, "--date"},
      {{"--date", "21/06/2025"}, "--date"},
      {{"--date", "2025-13-01"}, "--date"},
      {{"--date", "2025-04-31"}, "--date"},
      {{"--date", "2025-02-29"}, "--date"},
      {{"--date", "1900-02-29"}, "--date"},
      {{"--date", "2025-00-10"}, "--date"},
      {{"--date", "1599-12-31"}, "--date"},
      {{"--date", "3000-01-01"}, "--date"},
      {{"--date"}, "--date"},
      {{"--month", "2025-13"}, "--month"},
      {{"--month", "1599-12"}, "--month"},
      {{"--year", "3000"}, "--year"},
      {{"--year", "25"}, "--year"},
      {{"--date", "2999-12-01", "--days", "40"}, "--days"},
      {{"--days", "0"}, "--days"},
      {{"--days", "-4"}, "--days"},
      {{"--days", "3", "--month", "2025-01"}, "--month"},
      {{"--year", "2025", "--month", "2025-01"}, "--year"},
      {{"--date", "2025-01-01", "--year", "2025"}, "--year"},
      {{"--lat", "90.5"}, "--lat"},
      {{"--lat", "-91"}, "--lat"},
      {{"--lat", "95N"}, "--lat"},
      {{"--lat", "48.85E"}, "--lat"},
      {{"--lat", "-33S"}, "--lat"},
      {{"--lat", "1e1"}, "--lat"},
      {{"--lat", "nan"}, "--lat"},
      {{"--lat", ""}, "--lat"},
      {{"--lon", "181"}, "--lon"},
      {{"--lon", "2.35N"}, "--lon"},
      {{"--zone", "1.25"}, "--zone"},
      {{"--zone", "5.75"}, "--zone"},
      {{"--zone", "15"}, "--zone"},
      {{"--zone", "one"}, "--zone"},
      {{"--time", "24:00"}, "--time"},
      {{"--time", "7:30"}, "--time"},
      {{"--format", "xml"}, "--format"},
      {{"--fishing"}, "--fishing"},
      {{"--phases=yes"}, "--phases"},
      {{"--jobs", "0"}, "--jobs"},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_EQ(r.error->argument, c.argument) << r.error->Text();
    EXPECT_EQ(r.error->Text().find('\n'), std::string::npos);
  }
}

TEST(AlmanacArgs, TodayOutsideTheYearsIsRefusedForTheDefaultRange) {
  ParseResult r = ParseArgs({"--lat", "1", "--lon", "1"}, CivilDate{3001, 1, 1});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--date");
}

TEST(AlmanacDates, DayNumbersMatchTheCalendarsCount) {
  struct Case {
    CivilDate d;
    int n;
  } cases[] = {
      {{1899, 12, 30}, 0}, {{1900, 1, 1}, 2}, {{2025, 6, 21}, 45829},
      {{2025, 1, 13}, 45670}, {{1700, 1, 1}, -73046}, {{1600, 1, 1}, -109571},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(almanac::DayNumber(c.d), c.n) << c.d.year;
    EXPECT_EQ(almanac::FromDayNumber(c.n), c.d) << c.n;
  }
  for (int n = almanac::DayNumber({1600, 1, 1}); n <= almanac::DayNumber({2999, 12, 31}); n += 17)
    ASSERT_EQ(almanac::DayNumber(almanac::FromDayNumber(n)), n);
}

TEST(AlmanacArgs, HelpShowsExamplesAndTheInstant) {
  const std::string help = almanac::HelpText();
  EXPECT_NE(help.find("Examples:"), std::string::npos);
  EXPECT_NE(help.find("--time HH:MM"), std::string::npos);
  EXPECT_NE(help.find("00:00"), std::string::npos);
  EXPECT_NE(help.find("EAST positive"), std::string::npos);
}

}  // namespace

namespace {

TEST(AlmanacArgs, AnOptionIsNeverTakenAsTheValueOfTheOneBefore) {
  // "--ics --phases" must not write a file named "--phases" and drop --phases.
  for (const char* valued : {"--ics", "--prefs", "--date", "--lat", "--zone"}) {
    ParseResult r = Parse({"--lat", "1", "--lon", "2", valued, "--phases"});
    ASSERT_FALSE(r.ok()) << valued;
    EXPECT_EQ(r.error->argument, valued);
    EXPECT_EQ(r.error->message, "needs a value");
  }
  // Negative numbers and a name given with '=' stay values.
  ParseResult neg = Parse({"--lat", "-33.5", "--lon", "-71", "--ics=--odd.ics"});
  ASSERT_TRUE(neg.ok()) << neg.error->Text();
  EXPECT_EQ(*neg.options.icsPath, "--odd.ics");
}

}  // namespace

namespace {

TEST(AlmanacArgs, MessagesSayWhatIsWrongWithTheValue) {
  const struct {
    std::vector<std::string> args;
    const char* says;
    const char* mustNotSay;
  } cases[] = {
      // Of the right form, but no such month.
      {{"--date", "2025-13-01"}, "no month 13", "form"},
      {{"--date", "2025-00-10"}, "no month 0", "form"},
      {{"--month", "2025-13"}, "no month 13", "form"},
      // A positive whole number, only far too many days.
      {{"--days", "99999999999"}, "past the end of 2999", "positive whole"},
      // The range names the date it starts from.
      {{"--date", "2999-12-01", "--days", "40"}, "from 2999-12-01", "from 2999 "},
  };
  for (const auto& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_FALSE(r.ok()) << c.args[1];
    EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->Text();
    EXPECT_EQ(r.error->message.find(c.mustNotSay), std::string::npos) << r.error->Text();
  }
}

}  // namespace
