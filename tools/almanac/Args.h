// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of selvane-almanac: parsing and checking, as plain functions
// so that every rule can be tested without running the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace almanac {

enum class OutputFormat { Auto, Table, Csv, Json };

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// First date and number of days of the range asked for.
struct DayRange {
  CivilDate first;
  int count = 1;
};

// What the user asked for, before the place and zone are settled (those may
// still come from a preferences file or from the computer's clock).
struct Options {
  bool help = false;

  std::optional<CivilDate> date;  // --date, start of a --days range
  std::optional<int> days;        // --days N
  std::optional<CivilDate> month; // --month YYYY-MM (day unused)
  std::optional<int> year;        // --year YYYY

  // In the user's signs: north and EAST positive.
  std::optional<double> latitude;
  std::optional<double> longitudeEast;
  std::optional<double> zoneHours;
  std::optional<std::string> prefsPath;

  DayRange range;                 // resolved from the four above

  int timeOfDayMinutes = 0;       // --time HH:MM
  OutputFormat format = OutputFormat::Auto;
  std::optional<std::string> icsPath;
  bool fishing = false;
  bool phases = false;
  int jobs = 0;                   // 0: every core
  bool progress = true;
};

// A refused command line: one line naming the argument at fault.
struct ArgError {
  std::string argument;  // e.g. "--lat"
  std::string message;   // e.g. "95 is beyond ±90 degrees"
  std::string Text() const { return argument + ": " + message; }
};

struct ParseResult {
  Options options;
  std::optional<ArgError> error;
  bool ok() const { return !error; }
};

// Parses the arguments after the program name. Checks every value on its own
// and the combinations (one kind of range; the range inside 1600..2999);
// `today` stands in for a missing --date.
ParseResult ParseArgs(const std::vector<std::string>& args, const CivilDate& today);

// "48.85", "-33.5", "48.85N", "33.5S": degrees, north positive.
std::optional<double> ParseLatitude(const std::string& text);
// "2.35", "-71.08", "2.35E", "71.08W": degrees, EAST positive.
std::optional<double> ParseLongitudeEast(const std::string& text);
std::optional<CivilDate> ParseIsoDate(const std::string& text);  // YYYY-MM-DD

constexpr int kFirstYear = 1600;
constexpr int kLastYear = 2999;

int DaysInMonth(int year, int month);
// Day count since 30 December 1899 (proleptic Gregorian), as the date-time
// values of the calendar use it.
int DayNumber(const CivilDate& d);
CivilDate FromDayNumber(int n);

std::string HelpText();

}  // namespace almanac
