// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of selvane-almanac: the options as one table (name, value,
// handler, help text) from which the parser, --help and the manual page are
// all made, and the checks of their combinations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "almanac/Dates.h"
#include "almanac/Zone.h"
#include "almanac/ZoneArgs.h"

namespace almanac {

enum class OutputFormat { Auto, Table, Csv, Json };

// What the user asked for, before the place and zone are settled (those may
// still come from a preferences file or from the computer).
struct Options {
  bool help = false;
  bool version = false;
  bool listZones = false;

  std::optional<CivilDate> date;   // --date, start of a --days range
  std::optional<int> days;         // --days N
  std::optional<CivilDate> month;  // --month YYYY-MM (day unused)
  std::optional<int> year;         // --year YYYY
  DayRange range;                  // resolved from the four above

  // In the user's signs: north and EAST positive.
  std::optional<double> latitude;
  std::optional<double> longitudeEast;
  std::optional<ZoneSpec> zone;
  std::optional<std::string> prefsPath;
  int timeOfDayMinutes = 0;  // --time HH:MM

  OutputFormat format = OutputFormat::Auto;
  bool wide = false;
  bool phases = false;
  bool seasons = false;
  bool eclipses = false;  // --eclipses: a report of its own
  bool apsides = false;   // --apsides
  // Unset: the day table (and its --ics days) the window's, --phases and
  // --seasons sky-accurate.
  std::optional<Precision> precision;
  std::optional<std::string> icsPath;
  bool fishing = false;
  bool force = false;  // --ics replaces a read-only file
  int jobs = 0;        // 0: the cores left free, at least half
  bool progress = true;
};

// A refused command line: one line naming the argument at fault.
struct ArgError {
  std::string argument;  // "--lat", shown short and printable
  std::string message;   // "'95' is beyond 90 degrees north or south"
  std::string Text() const { return argument + ": " + message; }
};

struct ParseResult {
  Options options;
  std::optional<ArgError> error;
  bool ok() const { return !error; }
};

enum class OptionGroup { Range, Place, Output, Information };

// Reads an option's value into the options, or says what is wrong with it
// (without the option's name). Flags get an empty value.
using OptionHandler = std::optional<std::string> (*)(const std::string& value, Options& o);

struct OptionSpec {
  const char* name;       // "--date"
  const char* alias;      // "-h", or nullptr
  const char* valueName;  // "YYYY-MM-DD", or nullptr for a flag
  OptionGroup group;
  OptionHandler handle;
  const char* help;  // one paragraph, wrapped where it is printed
};

const std::vector<OptionSpec>& OptionTable();
const char* GroupTitle(OptionGroup g);

// Parses the arguments after the program name: every value on its own, then
// the combinations (one kind of range, inside the supported years). `today`
// stands in for a missing --date. "--" ends the options.
ParseResult ParseArgs(const std::vector<std::string>& args, const CivilDate& today);

// "48.85", "-33.5", "48.85N", "33.5S": degrees, north positive.
std::optional<double> ParseLatitude(const std::string& text);
// "2.35", "-71.08", "2.35E", "71.08W": degrees, EAST positive.
std::optional<double> ParseLongitudeEast(const std::string& text);

}  // namespace almanac
