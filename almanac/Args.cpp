// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Args.h"

#include <cmath>

#include "calendar/DateTime.h"
#include "almanac/Numbers.h"
#include "almanac/ZoneArgs.h"

namespace almanac {
namespace {

using Problem = std::optional<std::string>;

// Turns the argument list into checked options and a resolved range of dates, or into one error
// that names the argument at fault. ParseArgs looks each name up in OptionTable, whose entries
// point to the Take and Set functions that check a value and store it. Those return a message on
// failure and leave the option unset. What depends on several options waits until the arguments
// are read: CheckCombinations refuses conflicts, then ResolveRange makes the first date and the
// count of days. Today's date is passed in by the caller.
constexpr int kMaxJobs = 1024;

// The end is exclusive. An empty span and one that runs past the text both fail, so a caller may
// test positions without checking the length first. Signs and spaces fail as well.
bool IsDigits(const std::string& s, size_t from, size_t to) {
  if (from >= to || to > s.size()) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Does no checking: call it only on a span that IsDigits accepted. The spans used here have at
// most four digits, so the int cannot overflow.
int Digits(const std::string& s, size_t from, size_t to) {
  int v = 0;
  for (size_t i = from; i < to; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// A number with an optional hemisphere letter; the letter and a sign
// together are refused ("-33S" is ambiguous).
std::optional<double> ParseWithHemisphere(const std::string& text, char positive, char negative) {
  if (text.empty()) return std::nullopt;
  std::string s = text;
  int sign = 1;
  const char last = s.back();
  // Upper-cased by hand for ASCII letters alone, so the result does not depend on the locale.
  const char upper = (last >= 'a' && last <= 'z') ? static_cast<char>(last - 'a' + 'A') : last;
  // "33.5S" gives sign -1 and the rest "33.5", so the result is -33.5. Without a letter the sign
  // stays 1 and a leading minus is left to the number itself.
  if (upper == positive || upper == negative) {
    sign = upper == positive ? 1 : -1;
    s.pop_back();
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) return std::nullopt;
  }
  const auto v = DecimalNumber(s);
  if (!v) return std::nullopt;
  return sign * *v;
}

// YYYY-MM-DD by its form alone, any month and day numbers.
std::optional<CivilDate> ParseIsoForm(const std::string& s) {
  // The length is tested first, which makes the fixed positions after it valid.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !IsDigits(s, 0, 4) || !IsDigits(s, 5, 7) ||
      !IsDigits(s, 8, 10))
    return std::nullopt;
  return CivilDate{Digits(s, 0, 4), Digits(s, 5, 7), Digits(s, 8, 10)};
}

// Both end years are included.
bool YearInRange(int y) { return y >= calendar::kFirstYear && y <= calendar::kLastYear; }

std::string RangeText() {
  return "outside the years " + std::to_string(calendar::kFirstYear) + "-" +
         std::to_string(calendar::kLastYear);
}

std::string IsoText(const CivilDate& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
  return b;
}

// Both end days count, hence the + 1. It is an upper limit for --days whatever the first date may
// be.
int DaysSupported() {
  return DayNumber({calendar::kLastYear, 12, 31}) - DayNumber({calendar::kFirstYear, 1, 1}) + 1;
}

// The checks go from form to month to year to day, because the length of a month can be asked only
// for a valid month and a supported year. For 2023-02-29 the length is 28, so the message can say
// why the day does not exist. The date is stored after every check has passed.
Problem TakeDate(const std::string& v, Options& o) {
  const auto form = ParseIsoForm(v);
  if (!form) return Quoted(v) + " is not a date of the form YYYY-MM-DD";
  if (form->month < 1 || form->month > 12)
    return Quoted(v) + " does not exist: there is no month " + std::to_string(form->month);
  if (form->day < 1) return Quoted(v) + " does not exist: there is no day 0";
  if (!YearInRange(form->year)) return Quoted(v) + " is " + RangeText();
  const int length = calendar::DaysPerMonth(form->year, form->month);
  if (form->day > length)
    return Quoted(v) + " does not exist: month " + std::to_string(form->month) + " of " +
           std::to_string(form->year) + " has " + std::to_string(length) + " days";
  o.date = form;
  return std::nullopt;
}

Problem TakeDays(const std::string& v, Options& o) {
  const auto n = WholeNumber(v);
  if (!n || *n < 1) return Quoted(v) + " is not a positive whole number of days";
  // Compared before the value is narrowed to int. Whether the days fit after the chosen first date
  // is left to ResolveRange, since --date may come later on the command line.
  if (*n > DaysSupported())
    return Quoted(v) + " days run past the end of " + std::to_string(calendar::kLastYear) + ", " +
           RangeText();
  o.days = static_cast<int>(*n);
  return std::nullopt;
}

Problem TakeMonth(const std::string& v, Options& o) {
  if (v.size() != 7 || v[4] != '-' || !IsDigits(v, 0, 4) || !IsDigits(v, 5, 7))
    return Quoted(v) + " is not a month of the form YYYY-MM";
  // The month is held as a date on its first day, which ResolveRange uses as the start of the
  // range.
  const CivilDate d{Digits(v, 0, 4), Digits(v, 5, 7), 1};
  if (d.month < 1 || d.month > 12)
    return Quoted(v) + " does not exist: there is no month " + std::to_string(d.month);
  if (!YearInRange(d.year)) return Quoted(v) + " is " + RangeText();
  o.month = d;
  return std::nullopt;
}

Problem TakeYear(const std::string& v, Options& o) {
  if (v.size() != 4 || !IsDigits(v, 0, 4)) return Quoted(v) + " is not a year of the form YYYY";
  const int y = Digits(v, 0, 4);
  if (!YearInRange(y)) return Quoted(v) + " is " + RangeText();
  o.year = y;
  return std::nullopt;
}

Problem TakeLatitude(const std::string& v, Options& o) {
  const auto d = ParseLatitude(v);
  if (!d) return Quoted(v) + " is not a latitude (48.85, -33.5, 48.85N or 33.5S)";
  // The poles themselves are allowed: 90 passes and 90.5 does not.
  if (std::fabs(*d) > 90) return Quoted(v) + " is beyond 90 degrees north or south";
  o.latitude = d;
  return std::nullopt;
}

Problem TakeLongitude(const std::string& v, Options& o) {
  const auto d = ParseLongitudeEast(v);
  if (!d) return Quoted(v) + " is not a longitude (2.35, -71.08, 2.35E or 71.08W)";
  // Both 180 and -180 are accepted and stored as given, east positive.
  if (std::fabs(*d) > 180) return Quoted(v) + " is beyond 180 degrees east or west";
  o.longitudeEast = d;
  return std::nullopt;
}

Problem TakeZone(const std::string& v, Options& o) {
  ZoneParse z = ParseZone(v);
  // The zone parser words its own error, which is passed on unchanged.
  if (!z.zone) return z.error;
  o.zone = z.zone;
  return std::nullopt;
}

Problem TakePrefs(const std::string& v, Options& o) {
  // An empty value can come from "--prefs=" or from an empty quoted argument. Whether the file can
  // be read is found out only when the place is resolved.
  if (v.empty()) return std::string("needs a file name");
  o.prefsPath = v;
  return std::nullopt;
}

Problem TakeTime(const std::string& v, Options& o) {
  if (v.size() != 5 || v[2] != ':' || !IsDigits(v, 0, 2) || !IsDigits(v, 3, 5))
    return Quoted(v) + " is not a time of the form HH:MM";
  const int h = Digits(v, 0, 2), m = Digits(v, 3, 5);
  if (h > 23 || m > 59) return Quoted(v) + " is not a time of day (00:00-23:59)";
  // Minutes since midnight, from 0 for 00:00 to 1439 for 23:59. 24:00 is refused above.
  o.timeOfDayMinutes = h * 60 + m;
  return std::nullopt;
}

Problem TakeFormat(const std::string& v, Options& o) {
  // The names are matched exactly and in lower case. The automatic choice has no name here; it is
  // what stays when the option is left out.
  if (v == "table")
    o.format = OutputFormat::Table;
  else if (v == "csv")
    o.format = OutputFormat::Csv;
  else if (v == "json")
    o.format = OutputFormat::Json;
  else
    return Quoted(v) + " is not one of table, csv, json";
  return std::nullopt;
}

Problem TakePrecision(const std::string& v, Options& o) {
  // Kept as an optional, so that a missing option can later mean the window for days and the sky
  // for phases and seasons.
  if (v == "window")
    o.precision = Precision::Window;
  else if (v == "sky")
    o.precision = Precision::Sky;
  else
    return Quoted(v) + " is not one of window, sky";
  return std::nullopt;
}

Problem TakeIcs(const std::string& v, Options& o) {
  if (v.empty()) return std::string("needs a file name");
  o.icsPath = v;
  return std::nullopt;
}

Problem TakeJobs(const std::string& v, Options& o) {
  const auto n = WholeNumber(v);
  // The upper limit is tested on the wide value, so a huge number is refused before it is narrowed
  // to int.
  if (!n || *n < 1 || *n > kMaxJobs)
    return Quoted(v) + " is not a number of threads (1-" + std::to_string(kMaxJobs) + ")";
  o.jobs = static_cast<int>(*n);
  return std::nullopt;
}

// The functions for plain switches share the signature of those that take a value, so that one
// table can hold both; their text argument is ignored.
Problem SetWide(const std::string&, Options& o) {
  o.wide = true;
  return std::nullopt;
}
Problem SetPhases(const std::string&, Options& o) {
  o.phases = true;
  return std::nullopt;
}
Problem SetSeasons(const std::string&, Options& o) {
  o.seasons = true;
  return std::nullopt;
}
Problem SetEclipses(const std::string&, Options& o) {
  o.eclipses = true;
  return std::nullopt;
}
Problem SetApsides(const std::string&, Options& o) {
  o.apsides = true;
  return std::nullopt;
}
Problem SetFishing(const std::string&, Options& o) {
  o.fishing = true;
  return std::nullopt;
}
Problem SetForce(const std::string&, Options& o) {
  o.force = true;
  return std::nullopt;
}
Problem SetNoProgress(const std::string&, Options& o) {
  o.progress = false;
  return std::nullopt;
}
Problem SetHelp(const std::string&, Options& o) {
  o.help = true;
  return std::nullopt;
}
Problem SetVersion(const std::string&, Options& o) {
  o.version = true;
  return std::nullopt;
}
Problem SetListZones(const std::string&, Options& o) {
  o.listZones = true;
  return std::nullopt;
}

// The pointer refers to an entry of the static table and stays valid for the whole run. Null means
// that no option has this name.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& spec : OptionTable()) {
    // The alias may be null, and comparing a std::string with a null pointer is undefined, so it
    // is tested first.
    if (name == spec.name || (spec.alias && name == spec.alias)) return &spec;
  }
  return nullptr;
}

// One of the options, alone or as "--name=value": never taken as the value of
// the option before it ("--ics --phases" lacks the file name).
bool IsOptionName(const std::string& arg) {
  if (arg == "--") return true;
  // The part from "=" on is cut off, so "--format=csv" is recognised as an option as well. A
  // negative number such as -4.5 matches no name and can therefore follow --zone as its value.
  const std::string name = arg.rfind("--", 0) == 0 ? arg.substr(0, arg.find('=')) : arg;
  return FindOption(name) != nullptr;
}

// Runs after the whole command line has been read, so the order in which the options were typed
// makes no difference.
std::optional<ArgError> CheckCombinations(const Options& o) {
  const int kinds = (o.days ? 1 : 0) + (o.month ? 1 : 0) + (o.year ? 1 : 0);
  if (kinds > 1)
    return ArgError{o.year ? "--year" : "--month", "give only one of --days, --month, --year"};
  // A month or a year already fixes the first day, so a separate first day would contradict it;
  // --date goes with --days only.
  if (o.date && (o.month || o.year))
    return ArgError{o.month ? "--month" : "--year",
                    "cannot be combined with --date (use --date with --days)"};
  if (o.fishing && !o.icsPath) return ArgError{"--fishing", "only applies to --ics FILE"};
  if (o.force && !o.icsPath) return ArgError{"--force", "only applies to --ics FILE"};
  // An automatic format passes, because it may still turn out to be a table; on other output the
  // session then drops the wide columns.
  if (o.wide && o.format != OutputFormat::Auto && o.format != OutputFormat::Table)
    return ArgError{"--wide", "only applies to --format table"};
  return std::nullopt;
}

// Relies on CheckCombinations having passed: with several of the range options set, the first
// branch below would silently win.
std::optional<ArgError> ResolveRange(Options& o, const CivilDate& today) {
  if (o.month) {
    o.range = {CivilDate{o.month->year, o.month->month, 1},
               calendar::DaysPerMonth(o.month->year, o.month->month)};
    return std::nullopt;
  }
  if (o.year) {
    // The distance between two New Year's Days gives 365 or 366 without a leap-year rule here. For
    // the last supported year this asks for the day number of the year after it.
    o.range = {CivilDate{*o.year, 1, 1},
               DayNumber({*o.year + 1, 1, 1}) - DayNumber({*o.year, 1, 1})};
    return std::nullopt;
  }
  const CivilDate first = o.date ? *o.date : today;
  // Only today can fail here, as TakeDate has already checked a given date; hence the wording of
  // the message.
  if (!YearInRange(first.year))
    return ArgError{"--date", "today, " + std::to_string(first.year) + ", is " + RangeText()};
  o.range = {first, o.days ? *o.days : 1};
  // The last day is inclusive. Starting one day before the final supported date, 2 days fit and 3
  // are refused. The sum is made in long, so it is not limited to an int where long is wider.
  const long last = static_cast<long>(DayNumber(first)) + o.range.count - 1;
  if (last > DayNumber({calendar::kLastYear, 12, 31}))
    return ArgError{"--days", std::to_string(o.range.count) + " days from " + IsoText(first) +
                                  " run past the end of " + std::to_string(calendar::kLastYear) +
                                  ", " + RangeText()};
  return std::nullopt;
}

}  // namespace

std::optional<double> ParseLatitude(const std::string& text) {
  return ParseWithHemisphere(text, 'N', 'S');
}

std::optional<double> ParseLongitudeEast(const std::string& text) {
  return ParseWithHemisphere(text, 'E', 'W');
}

const char* GroupTitle(OptionGroup g) {
  // There is no default case, so a compiler can warn when a new group lacks a title; the empty
  // text after the switch covers values outside the enumeration.
  switch (g) {
    case OptionGroup::Range: return "Range (one of --days, --month, --year)";
    case OptionGroup::Place: return "Place and zone";
    case OptionGroup::Output: return "Output";
    case OptionGroup::Information: return "Information";
  }
  return "";
}

const std::vector<OptionSpec>& OptionTable() {
  using G = OptionGroup;
  // Built on the first call and kept, which is what lets FindOption hand out pointers into it. An
  // entry holds name, alias, value name, group, function and help text, in that order. A null
  // value name marks a switch that takes no value, and ParseArgs depends on that.
  static const std::vector<OptionSpec> table = {
      {"--date", nullptr, "YYYY-MM-DD", G::Range, TakeDate,
       "First day of the range (default: today). Years 1600 to 2999."},
      {"--days", nullptr, "N", G::Range, TakeDays, "Number of days from --date (default 1)."},
      {"--month", nullptr, "YYYY-MM", G::Range, TakeMonth, "Every day of a month."},
      {"--year", nullptr, "YYYY", G::Range, TakeYear, "Every day of a year."},
      {"--lat", nullptr, "DEG", G::Place, TakeLatitude,
       "Latitude in degrees, north positive: 48.85, -33.5, 48.85N, 33.5S."},
      {"--lon", nullptr, "DEG", G::Place, TakeLongitude,
       "Longitude in degrees, EAST positive (as maps give it): 2.35, -71.08, 2.35E, 71.08W."},
      {"--zone", nullptr, "ZONE", G::Place, TakeZone,
       "A zone name of the system (Europe/Paris, America/St_Johns, Asia/Kathmandu, UTC), "
       "applied date by date, or a fixed offset from universal time (+02:00, -03:30, +0545, "
       "2, -4.5: any whole number of minutes within 14 hours). Default: the computer's zone "
       "(the TZ variable, else the system's), date by date. See TIME ZONES."},
      {"--prefs", nullptr, "FILE", G::Place, TakePrefs,
       "Take the place and the zone from a preferences file that the window saved "
       "(ovpref.ini), exactly as the window reads them: the zone is then the window's fixed "
       "offset. --lat, --lon and --zone override what the file gives."},
      {"--time", nullptr, "HH:MM", G::Place, TakeTime,
       "Time of day added to each date handed to the calendar (default 00:00). The window "
       "hands its calendar the date plus the clock's time of day, and the moon's standard "
       "altitude depends on the full instant, so moonrise and moonset move by a few seconds "
       "over a day; 00:00 gives the figures of the rise/set table. Give the window's clock "
       "time to reproduce its labels to the second. With --precision sky: the local time of "
       "day at which the lit fraction and the distance are taken."},
      {"--format", nullptr, "FMT", G::Output, TakeFormat,
       "table, csv or json (default: table on a terminal, csv otherwise). CSV has one table "
       "with a header line and LF line ends; JSON is one document and carries full "
       "precision."},
      {"--wide", nullptr, nullptr, G::Output, SetWide,
       "Every column in the table (the default table fits 80 columns)."},
      {"--phases", nullptr, nullptr, G::Output, SetPhases,
       "Instead of the day table, the exact instants of new moon, first quarter, full moon "
       "and last quarter in the range (sky-accurate unless --precision window), beside the "
       "day on which the window lists each (in JSON: a \"phases\" array beside the days); "
       "sky-accurate new and full moons that are supermoons are marked (see APSIDES, "
       "SUPERMOONS AND TWILIGHT). Needs no place: without --lat, --lon and --prefs the zone "
       "alone gives the local dates."},
      {"--seasons", nullptr, nullptr, G::Output, SetSeasons,
       "Instead of the day table, the instants of the equinoxes and solstices of each year "
       "of the range (sky-accurate unless --precision window), with the season each begins "
       "at the place (in JSON: a \"seasons\" array beside the days). Without a place the "
       "zone alone gives the local dates and no season is named."},
      {"--eclipses", nullptr, nullptr, G::Output, SetEclipses,
       "Instead of the day table, the lunar and solar eclipses whose greatest instant falls "
       "in the range, sky-accurate: type (penumbral, partial or total for the moon; partial, "
       "annular, total or hybrid for the sun), greatest eclipse in UTC to the second, gamma, "
       "magnitudes; for the moon the contacts P1, U1, U2, U3, U4, P4 and the semi-durations, "
       "for the sun the point of greatest eclipse. With a place, what it sees: the moon's "
       "altitude at each contact, or the local type, contacts C1-C4 with the sun's altitude, "
       "magnitude and obscuration (in JSON: an \"eclipses\" array, a \"local\" object "
       "for the place). With --ics, the eclipses visible from the place become events at "
       "their greatest instant. Needs no place; goes with none of --phases, --seasons and "
       "--apsides."},
      {"--apsides", nullptr, nullptr, G::Output, SetApsides,
       "Instead of the day table, the moon's perigees and apogees in the range: kind, "
       "instant and centre-to-centre distance in km (J. Meeus's method, as published "
       "almanacs give them; in JSON: an \"apsides\" array with kind, instant and "
       "distance_km). Needs no place."},
      {"--precision", nullptr, "MODE", G::Output, TakePrecision,
       "window: the window's own figures, to the last digit. sky: the sky-accurate figures "
       "of the astronomy library, to the minute of published almanacs, with a day without an "
       "event shown as such. For the day table, --phases, --seasons and --ics. Default: "
       "window for the day table and its --ics days, sky for --phases and --seasons. See "
       "PRECISION."},
      {"--ics", nullptr, "FILE", G::Output, TakeIcs,
       "Also write an iCalendar file: an all-day event on every phase day of the range as "
       "the window lists it (with --precision sky: on the local date of each sky-accurate "
       "instant; with --phases: the exact instants, in UTC, instead). A phase that the "
       "window lists in two months, at their turn, is one event, on the listed day nearest "
       "its sky-accurate instant. With sky-accurate phases or days each supermoon is also an "
       "all-day event on its local date. The file is "
       "replaced whole or not at all; an existing file keeps its permissions, and through a "
       "symbolic link the file it names is written, unless another user made the link in a "
       "shared folder with the sticky bit, such as /tmp. A read-only file is "
       "refused (see --force). Interrupted, the program leaves no part of the file."},
      {"--fishing", nullptr, nullptr, G::Output, SetFishing,
       "With --ics: also an event on every best fishing day."},
      {"--force", nullptr, nullptr, G::Output, SetForce,
       "With --ics: replace the file even when it is read-only (its owner's write bit unset, as "
       "chmod a-w leaves it)."},
      {"--jobs", nullptr, "N", G::Output, TakeJobs, "Threads to use (default: every core)."},
      {"--no-progress", nullptr, nullptr, G::Output, SetNoProgress,
       "No progress bar on standard error (it is shown for long ranges when standard error "
       "is a terminal and standard output is not)."},
      {"--list-zones", nullptr, nullptr, G::Information, SetListZones,
       "Print the zone names that the system knows, one per line."},
      {"--help", "-h", nullptr, G::Information, SetHelp, "Print this help."},
      {"--version", nullptr, nullptr, G::Information, SetVersion,
       "Print the version and the licence."},
  };
  return table;
}

ParseResult ParseArgs(const std::vector<std::string>& args, const CivilDate& today) {
  ParseResult r;
  Options& o = r.options;
  // Records the error and returns the whole result, so a caller can leave with one statement.
  // Printable makes the argument fit to show, and an empty one appears as two quotes instead of
  // nothing.
  auto fail = [&r](const std::string& argument, const std::string& message) {
    r.error = ArgError{argument.empty() ? "''" : Printable(argument), message};
    return r;
  };

  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Ends the options but opens no list of operands: whatever follows is refused as unexpected.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" has a length of 1 and is refused here too.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-')
      return fail(arg, "unexpected argument (see --help)");
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      // Split at the first "=", so the value may contain others: "--ics=a=b.ics" names the file
      // a=b.ics. Only long names are split.
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    }
    const OptionSpec* spec = FindOption(name);
    if (!spec) return fail(name, "unknown option (see --help)");
    if (!spec->valueName) {
      // An empty value counts as well: "--wide=" is refused, because value is then set although
      // its text is empty.
      if (value) return fail(name, "takes no value");
      spec->handle("", o);
      continue;
    }
    if (!value) {
      // A following option is not swallowed as the value. A file that really has such a name can
      // be given in the joined form, as in "--ics=--phases".
      if (i + 1 >= args.size() || IsOptionName(args[i + 1])) return fail(name, "needs a value");
      // Moves the loop past the value, which would otherwise be read as an argument of its own.
      value = args[++i];
    }
    // The first bad value ends parsing. An option given twice is stored twice, so the later value
    // holds.
    if (const Problem p = spec->handle(*value, o)) return fail(name, *p);
  }
  // These requests need no dates, so a conflict between other options does not stop them, and
  // o.range is left unresolved. Errors met while reading the arguments have already been returned
  // by then.
  if (o.help || o.version || o.listZones) return r;
  r.error = CheckCombinations(o);
  // Skipped after a conflict, so the first error is the one reported and the range is made from
  // consistent options.
  if (!r.error) r.error = ResolveRange(o, today);
  return r;
}

}  // namespace almanac
