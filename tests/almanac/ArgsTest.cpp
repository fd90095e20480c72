// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almanac/Help.h"

using almanac::CivilDate;
using almanac::OutputFormat;
using almanac::ParseArgs;
using almanac::ParseResult;

namespace {

// Checks how the command line of the almanac is parsed: accepted values and the options they
// produce, refused values and the argument and message they are reported with, and the help and
// manual texts. Most tests are tables of cases run through Parse, which supplies the fixed date
// below as today, so results do not depend on the clock. A result is either ok, with options to
// read, or carries an error; each test asserts which one before it goes on to the details. Time
// zones and day numbers are also tested directly, without a command line.
const CivilDate kToday{2026, 12, 20};

ParseResult Parse(std::vector<std::string> args) { return ParseArgs(args, kToday); }

// Only the place is given, so everything else must come from the defaults. The zone stays unset
// instead of becoming zero, which keeps "not given" apart from UTC.
TEST(AlmanacArgs, DefaultsToOneDayFromToday) {
  ParseResult r = Parse({"--lat", "1", "--lon", "2"});
  ASSERT_TRUE(r.ok()) << r.error->Text();
  EXPECT_EQ(r.options.range.first, kToday);
  EXPECT_EQ(r.options.range.count, 1);
  EXPECT_EQ(r.options.timeOfDayMinutes, 0);
  EXPECT_EQ(r.options.format, OutputFormat::Auto);
  EXPECT_FALSE(r.options.zone.has_value());
}

// A month or year becomes its first day and its length. 2100 is divisible by 100 but not by 400,
// so its February has 28 days, while that of 2000 has 29. The rows for 1600 and 2999-12-31 sit on
// the edges of the accepted years.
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
  // The failure messages read args[1], so each row needs at least two arguments.
  for (const Case& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_TRUE(r.ok()) << c.args[0] << " " << r.error->Text();
    EXPECT_EQ(r.options.range.first, c.first) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.options.range.count, c.count) << c.args[0] << " " << c.args[1];
  }
}

// South and west come out negative whether written with a sign or a letter: "33.5S" and "-33.5"
// both give -33.5. Letters work in either case, the limits 90 and 180 are themselves allowed, and
// digits may be missing on one side of the decimal point.
TEST(AlmanacArgs, PlacesInUsualSignsAndHemisphereLetters) {
  struct Case {
    const char* lat;
    const char* lon;
    double latitude;
    double longitudeEast;
  } cases[] = {
      {"48.85", "2.35", 48.85, 2.35},     {"48.85N", "2.35E", 48.85, 2.35},
      {"33.5S", "71.08W", -33.5, -71.08}, {"-33.5", "-71.08", -33.5, -71.08},
      {"0.22s", "78.51w", -0.22, -78.51}, {"90", "-180", 90, -180},
      {"+12", "180E", 12, 180},           {".5", "5.", 0.5, 5},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse({"--lat", c.lat, "--lon", c.lon});
    ASSERT_TRUE(r.ok()) << c.lat << " " << c.lon << ": " << r.error->Text();
    EXPECT_DOUBLE_EQ(*r.options.latitude, c.latitude) << c.lat;
    EXPECT_DOUBLE_EQ(*r.options.longitudeEast, c.longitudeEast) << c.lon;
  }
}

TEST(AlmanacArgs, OtherValues) {
  ParseResult r =
      Parse({"--zone", "-3.5", "--time", "13:45", "--format", "json", "--ics", "x.ics", "--fishing",
             "--phases", "--jobs", "2", "--no-progress", "--prefs", "ovpref.ini", "--force"});
  ASSERT_TRUE(r.ok()) << r.error->Text();
  ASSERT_TRUE(r.options.zone.has_value());
  EXPECT_EQ(r.options.zone->kind, almanac::ZoneSpec::Kind::Fixed);
  // The sign covers the fraction as well: -3.5 hours is -(3 * 60 + 30) = -210 minutes.
  EXPECT_EQ(r.options.zone->fixedMinutes, -210);
  EXPECT_EQ(r.options.timeOfDayMinutes, 13 * 60 + 45);
  EXPECT_EQ(r.options.format, OutputFormat::Json);
  EXPECT_EQ(*r.options.icsPath, "x.ics");
  EXPECT_TRUE(r.options.fishing);
  EXPECT_TRUE(r.options.force);
  // The same --ics without --force, to show that the flag above came from the argument and not
  // from a default.
  EXPECT_FALSE(Parse({"--ics", "x.ics"}).options.force);
  EXPECT_TRUE(r.options.phases);
  EXPECT_EQ(r.options.jobs, 2);
  EXPECT_FALSE(r.options.progress);
  EXPECT_EQ(*r.options.prefsPath, "ovpref.ini");
  EXPECT_TRUE(Parse({"-h"}).options.help);
  // Asking for help succeeds with no place given, also next to other options.
  EXPECT_TRUE(Parse({"--help", "--year", "2025"}).options.help);
}

// Every refused input names the argument at fault.
TEST(AlmanacArgs, BadInputNamesTheArgument) {
  // Where two range options clash, the blame does not simply go to the later one: "--year 2025
  // --month 2025-01" names --year, though it comes first. "--date 2999-12-01 --days 40" names
  // --days, since the fortieth day would be 9 January 3000. A sign together with a letter, as in
  // "-33S", is refused, and --fishing and --force are refused alone although OtherValues takes
  // them alongside --ics.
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
      {{"--zone", "1.255"}, "--zone"},
      {{"--zone", "14.5"}, "--zone"},
      {{"--zone", "15"}, "--zone"},
      {{"--zone", "one"}, "--zone"},
      {{"--time", "24:00"}, "--time"},
      {{"--time", "7:30"}, "--time"},
      {{"--format", "xml"}, "--format"},
      {{"--fishing"}, "--fishing"},
      {{"--force"}, "--force"},
      {{"--ics", "x.ics", "--force=yes"}, "--force"},
      {{"--phases=yes"}, "--phases"},
      {{"--jobs", "0"}, "--jobs"},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.args);
    // Must stop the test here when parsing succeeded, because the next lines dereference the
    // error.
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_EQ(r.error->argument, c.argument) << r.error->Text();
    // An error has to stay on one line.
    EXPECT_EQ(r.error->Text().find('\n'), std::string::npos);
  }
}

// Precision is optional, so a caller can tell "not given" from an explicit "window". When the
// option is repeated the last one counts, as the third row shows.
TEST(AlmanacArgs, PrecisionIsWindowOrSkyAndUnsetByDefault) {
  EXPECT_FALSE(Parse({}).options.precision.has_value());
  struct Case {
    std::vector<std::string> args;
    almanac::Precision precision;
  } cases[] = {
      {{"--precision", "sky"}, almanac::Precision::Sky},
      {{"--precision=window"}, almanac::Precision::Window},
      {{"--precision", "window", "--precision", "sky"}, almanac::Precision::Sky},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_TRUE(r.ok()) << r.error->Text();
    ASSERT_TRUE(r.options.precision.has_value());
    EXPECT_EQ(*r.options.precision, c.precision) << c.args.back();
  }
  // The values are case-sensitive, and an empty string counts as a wrong value, not as a missing
  // one.
  for (const char* bad : {"Sky", "exact", ""}) {
    ParseResult r = Parse({"--precision", bad});
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error->argument, "--precision");
    EXPECT_EQ(r.error->message, std::string("'") + bad + "' is not one of window, sky");
  }
  // The next word is an option itself, so --precision is left without a value.
  ParseResult missing = Parse({"--precision", "--phases"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error->message, "needs a value");
}

// The default range starts today, so a clock set past 2999 makes it invalid. The error names
// --date, the option that would have set the start, although the user did not give it.
TEST(AlmanacArgs, TodayOutsideTheYearsIsRefusedForTheDefaultRange) {
  ParseResult r = ParseArgs({"--lat", "1", "--lon", "1"}, CivilDate{3001, 1, 1});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--date");
}

// Day 0 is 1899-12-30, which puts 1900-01-01 at 2; earlier dates have negative numbers. Each row
// is checked in both directions.
TEST(AlmanacDates, DayNumbersMatchTheCalendarsCount) {
  struct Case {
    CivilDate d;
    int n;
  } cases[] = {
      {{1899, 12, 30}, 0},    {{1900, 1, 1}, 2},      {{2025, 6, 21}, 45829},
      {{2025, 1, 13}, 45670}, {{1700, 1, 1}, -73046}, {{1600, 1, 1}, -109571},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(almanac::DayNumber(c.d), c.n) << c.d.year;
    EXPECT_EQ(almanac::FromDayNumber(c.n), c.d) << c.n;
  }
  // Goes there and back over the whole accepted span in steps of 17 days, about 30,000 dates, and
  // stops at the first that does not return to itself.
  for (int n = almanac::DayNumber({1600, 1, 1}); n <= almanac::DayNumber({2999, 12, 31}); n += 17)
    ASSERT_EQ(almanac::DayNumber(almanac::FromDayNumber(n)), n);
}

// Looks for fixed pieces of the help text, so rewording these passages means changing the test
// too. The newlines around EXAMPLES require it to stand alone on its line.
TEST(AlmanacArgs, HelpShowsExamplesAndTheInstant) {
  const std::string help = almanac::HelpText();
  EXPECT_NE(help.find("\nEXAMPLES\n"), std::string::npos);
  EXPECT_NE(help.find("--time HH:MM"), std::string::npos);
  EXPECT_NE(help.find("00:00"), std::string::npos);
  EXPECT_NE(help.find("EAST positive"), std::string::npos);
}

}  // namespace

namespace {

TEST(AlmanacArgs, AnOptionIsNeverTakenAsTheValueOfTheOneBefore) {
  // "--ics --phases" must not write a file named "--phases" and drop --phases.
  for (const char* valued : {"--ics", "--prefs", "--date", "--lat", "--zone"}) {
    // In the --lat round the option appears twice: the valid first one does not make up for the
    // second, which lacks its value.
    ParseResult r = Parse({"--lat", "1", "--lon", "2", valued, "--phases"});
    ASSERT_FALSE(r.ok()) << valued;
    EXPECT_EQ(r.error->argument, valued);
    EXPECT_EQ(r.error->message, "needs a value");
  }
  // Negative numbers and a name given with '=' stay values.
  ParseResult neg = Parse({"--lat", "-33.5", "--lon", "-71", "--ics=--odd.ics"});
  // A leading minus does not by itself make a word an option, so "-33.5" is still a value. After
  // '=' any text is taken, even one that starts with two dashes.
  ASSERT_TRUE(neg.ok()) << neg.error->Text();
  EXPECT_EQ(*neg.options.icsPath, "--odd.ics");
}

}  // namespace

namespace {

TEST(AlmanacArgs, MessagesSayWhatIsWrongWithTheValue) {
  // Each row holds a piece the message must contain and one it must not, so a vaguer message that
  // blames the wrong thing fails as well. 99999999999 does not fit in 32 bits, yet must be
  // reported as too many days and not as malformed. In the last row the blank after "from 2999 "
  // matters: it catches a message that gives only the year, while "from 2999-12-01" passes.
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

namespace {

using almanac::ZoneSpec;

// A plain number means hours: "5.75" is 5 * 60 + 45 = 345 minutes, "0.3" is 18, and "002" is two
// hours, not two minutes. Four digits after a sign are hours and minutes, so "+0545" is also 345.
// Exactly 14 hours is accepted on both sides of zero.
TEST(AlmanacZone, OffsetsAndNamesThatAreAccepted) {
  const struct {
    const char* text;
    ZoneSpec::Kind kind;
    int minutes;
  } offsets[] = {
      {"+02:00", ZoneSpec::Kind::Fixed, 120}, {"-03:30", ZoneSpec::Kind::Fixed, -210},
      {"+05:45", ZoneSpec::Kind::Fixed, 345}, {"+0545", ZoneSpec::Kind::Fixed, 345},
      {"-0930", ZoneSpec::Kind::Fixed, -570}, {"2", ZoneSpec::Kind::Fixed, 120},
      {"-4.5", ZoneSpec::Kind::Fixed, -270},  {"5.75", ZoneSpec::Kind::Fixed, 345},
      {"12.75", ZoneSpec::Kind::Fixed, 765},  {"0.3", ZoneSpec::Kind::Fixed, 18},
      {"0", ZoneSpec::Kind::Fixed, 0},        {"-0", ZoneSpec::Kind::Fixed, 0},
      {"+14:00", ZoneSpec::Kind::Fixed, 840}, {"-14", ZoneSpec::Kind::Fixed, -840},
      {"2:00", ZoneSpec::Kind::Fixed, 120},   {"002", ZoneSpec::Kind::Fixed, 120},
  };
  for (const auto& c : offsets) {
    const almanac::ZoneParse z = almanac::ParseZone(c.text);
    ASSERT_TRUE(z.zone.has_value()) << c.text << ": " << z.error;
    EXPECT_EQ(z.zone->kind, c.kind) << c.text;
    EXPECT_EQ(z.zone->fixedMinutes, c.minutes) << c.text;
  }
  // Names are kept as written. "Etc/GMT-14" ends like an offset but must still be taken as a name.
  for (const char* name : {"Europe/Paris", "America/St_Johns", "Asia/Kathmandu", "UTC", "CET",
                           "Australia/Sydney", "Etc/GMT-14"}) {
    const almanac::ZoneParse z = almanac::ParseZone(name);
    ASSERT_TRUE(z.zone.has_value()) << name << ": " << z.error;
    EXPECT_EQ(z.zone->kind, ZoneSpec::Kind::Named);
    EXPECT_EQ(z.zone->name, name);
  }
}

// The reason matters as much as the refusal. 1.255 hours is 75.3 minutes and 0.01 is 0.6, so
// neither is a whole number of minutes, while "+2:60" has the right form but too many minutes. The
// twenty nines exceed even a 64-bit integer and must still be reported as more than 14 hours.
// Path-like texts are refused even where they would lead to an existing zone file.
TEST(AlmanacZone, RefusedZonesSayWhy) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"Europe/Pariss", "unknown time zone 'Europe/Pariss'"},
      {"foo", "unknown time zone 'foo'"},  // Qt would take it for a rule with offset 0
      {"nan", "unknown time zone"},
      {"../../etc/passwd", "not an offset"},
      {"Europe/../UTC", "unknown time zone"},
      {"/usr/share/zoneinfo/UTC", "unknown time zone"},
      {"posixrules", "unknown time zone"},
      {"+14:01", "more than 14 hours"},
      {"15", "more than 14 hours"},
      {"-14.5", "more than 14 hours"},
      {"99999999999999999999", "more than 14 hours"},
      {"1.255", "not a whole number of minutes"},
      {"0.01", "not a whole number of minutes"},
      {"+2:60", "more than 59 minutes"},
      {"+0575", "more than 59 minutes"},
      {"2:3", "not an offset"},
      {"1e3", "not an offset"},
      {"+-2", "not an offset"},
      {"", "needs an offset or a zone name"},
  };
  for (const auto& c : cases) {
    const almanac::ZoneParse z = almanac::ParseZone(c.text);
    EXPECT_FALSE(z.zone.has_value()) << c.text;
    EXPECT_NE(z.error.find(c.says), std::string::npos) << c.text << ": " << z.error;
  }
  // The hint names the option that lists the names.
  EXPECT_NE(almanac::ParseZone("Europe/Pariss").error.find("--list-zones"), std::string::npos);
  // The same refusal through the command line, where it has to be tied to --zone.
  const ParseResult r = Parse({"--zone", "Europe/Pariss"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--zone");
}

TEST(AlmanacArgs, DoubleDashEndsTheOptions) {
  ParseResult r = Parse({"--lat", "1", "--lon", "2", "--"});
  ASSERT_TRUE(r.ok()) << r.error->Text();
  // After "--" the word --help is an ordinary argument, and since the program takes none it is
  // refused. The help flag must stay unset, or the error would be hidden behind the help text.
  r = Parse({"--lat", "1", "--lon", "2", "--", "--help"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--help");
  EXPECT_NE(r.error->message.find("unexpected argument"), std::string::npos);
  EXPECT_FALSE(r.options.help);
  // "--" is no value: "--ics --" lacks the file name.
  r = Parse({"--lat", "1", "--lon", "2", "--ics", "--"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--ics");
  EXPECT_EQ(r.error->message, "needs a value");
}

// These options are answered without computing a day, so a missing place is no error.
TEST(AlmanacArgs, InformationOptionsNeedNoPlace) {
  EXPECT_TRUE(Parse({"--version"}).options.version);
  EXPECT_TRUE(Parse({"--list-zones"}).options.listZones);
  // --year with --month is refused elsewhere as a clash; next to --version it is let through.
  EXPECT_TRUE(Parse({"--version", "--year", "2025", "--month", "2025-01"}).ok());
  ParseResult r = Parse({"--version=1"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->message, "takes no value");
}

// The value decides, not the number of digits: a long run of zeros before 366 must not count as an
// overflow. In the first two rows --jobs is not given, and 0 is what it then reads as.
TEST(AlmanacArgs, LeadingZerosAreTheNumberTheyWrite) {
  const struct {
    std::vector<std::string> args;
    int days, jobs;
  } cases[] = {
      {{"--days", "0000000001"}, 1, 0},
      {{"--days", "00000000000000000000000000000000366"}, 366, 0},
      {{"--days", "0010", "--jobs", "004"}, 10, 4},
  };
  for (const auto& c : cases) {
    ParseResult r = Parse(c.args);
    ASSERT_TRUE(r.ok()) << c.args[1] << ": " << r.error->Text();
    EXPECT_EQ(r.options.range.count, c.days) << c.args[1];
    EXPECT_EQ(r.options.jobs, c.jobs) << c.args[1];
  }
  // Zeros alone are still zero, which is no valid number of days however it is written.
  ParseResult zero = Parse({"--days", "0000"});
  ASSERT_FALSE(zero.ok());
  EXPECT_NE(zero.error->message.find("not a positive whole number"), std::string::npos);
  ParseResult lat = Parse({"--lat", "0048.50", "--lon", "-002"});
  ASSERT_TRUE(lat.ok());
  EXPECT_DOUBLE_EQ(*lat.options.latitude, 48.5);
  EXPECT_DOUBLE_EQ(*lat.options.longitudeEast, -2);
}

// A message quotes at most 40 characters of an argument and shows control
// characters (and bytes that are no UTF-8) as '?'.
TEST(AlmanacArgs, BadArgumentsAreQuotedShortAndPrintable) {
  // 102,400 characters, far more than a message may repeat.
  const std::string huge(100 * 1024, '7');
  // The bytes C2 9B are one control character in UTF-8 and become a single '?', while FF and FE
  // are not valid UTF-8 and give one each. The accented letter is printable and stays. That
  // literal is split after \x9b because the compiler would otherwise read the following "31" as
  // more hex digits. A null in the last column means that only the argument's name is checked, for
  // words that are themselves unknown.
  const struct {
    std::vector<std::string> args;
    const char* argument;
    const char* quoted;
  } cases[] = {
      {{"--lat", huge}, "--lat", "'7777777777777777777777777777777777777777...'"},
      {{"--date", "\x1b[2J\x1b[31mred"}, "--date", "'?[2J?[31mred'"},
      {{"--zone", "Europe/\x07Paris"}, "--zone", "'Europe/?Paris'"},
      {{"--format", "x\xff\xfey"}, "--format", "'x??y'"},
      {{"--format", "caf\xc3\xa9"}, "--format", "'caf\xc3\xa9'"},
      {{"--format",
        "\xc2\x9b"
        "31m"},
       "--format",
       "'?31m'"},
      {{"--\x1b]0;title\x07"}, "--?]0;title?", nullptr},
      {{"--" + huge}, "--77777777777777777777777777777777777777...", nullptr},
      {{"stray\r\nline"}, "stray??line", nullptr},
  };
  for (const auto& c : cases) {
    const ParseResult r = Parse(c.args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->argument, c.argument);
    if (c.quoted) {
      EXPECT_NE(r.error->message.find(c.quoted), std::string::npos) << r.error->message;
    }
    const std::string text = r.error->Text();
    EXPECT_LT(text.size(), 200u);
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed char they could be
    // negative and fail the comparison with 0x20.
    for (unsigned char ch : text) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << static_cast<int>(ch);
  }
}

// The default format is accepted with --wide, and so is an explicit table. With csv the error
// names --wide, not --format.
TEST(AlmanacArgs, WideIsForTheTable) {
  EXPECT_TRUE(Parse({"--wide"}).ok());
  EXPECT_TRUE(Parse({"--wide", "--format", "table"}).ok());
  ParseResult r = Parse({"--wide", "--format", "csv"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->argument, "--wide");
}

// --help and the manual page come from one text: every option is in both,
// and --help fits 79 columns.
TEST(AlmanacHelp, EveryOptionInHelpAndManualPage) {
  const std::string help = almanac::HelpText();
  const std::string man = almanac::ManPage("December 2026");
  // Writes each hyphen as \-, the form the manual page uses for option names, so that the search
  // below can match.
  auto roff = [](std::string s) {
    std::string out;
    for (char c : s) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  // Runs over the option table itself, so a newly added option is checked without touching this
  // test.
  for (const almanac::OptionSpec& o : almanac::OptionTable()) {
    // An option with a short form is listed with that first, as in "-h, --help". The newline and
    // two blanks put before the label in the search tie it to the start of its own entry.
    const std::string label = o.alias ? std::string(o.alias) + ", " + o.name : std::string(o.name);
    EXPECT_NE(help.find("\n  " + label), std::string::npos) << o.name;
    EXPECT_NE(man.find("\\fB" + roff(o.name) + "\\fR"), std::string::npos) << o.name;
  }
  for (const char* section : {"COLUMNS", "TIME ZONES", "FILES", "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_NE(help.find(std::string("\n") + section), std::string::npos) << section;
    EXPECT_NE(man.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
  }
  size_t start = 0;
  while (start < help.size()) {
    const size_t end = help.find('\n', start);
    // Requires the last line to end in a newline too. It also guards the loop: with npos, end + 1
    // would wrap to 0 and the scan would start again.
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
  // rfind with position 0 can match only at the very start, so this checks that the page begins
  // with its title line.
  EXPECT_EQ(man.rfind(".TH SELVANE\\-ALMANAC 1 \"December 2026\"", 0), 0u);
}

}  // namespace
