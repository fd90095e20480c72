// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/almanac/Args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace almanac {
namespace {

// Tests the half-open span [from, to). An empty span is refused, so "" does not count as a number.
// The string's length is not checked here; callers settle it first.
bool AllDigits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Expects a span that AllDigits has accepted and has no overflow check. The longest span passed in
// is the nine digits of ParseCount, at most 999999999, which fits a 32-bit int.
int Digits(const std::string& s, size_t from, size_t to) {
  int v = 0;
  for (size_t i = from; i < to; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// A plain decimal number: optional sign, digits, optional fraction. No
// exponents, no "inf"/"nan", nothing after the number.
std::optional<double> ParseDecimal(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  // Digits are counted on both sides of the point because either side may be empty, but not both:
  // ".5" and "5." pass, "." and "+" do not.
  size_t intDigits = i - intStart;
  size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t fracStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    fracDigits = i - fracStart;
  }
  if (i != s.size() || intDigits + fracDigits == 0) return std::nullopt;
  // strtod sets errno on a range error but does not clear it on success, so a stale value would
  // refuse a good number. The end check below also refuses the text if the C locale in force has
  // another decimal mark and strtod stops at the point.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ParseCount(const std::string& s) {
  if (s.size() > 9 || !AllDigits(s, 0, s.size())) return std::nullopt;
  return Digits(s, 0, s.size());
}

// A number with an optional hemisphere letter; the letter and a sign
// together are refused ("-33S" is ambiguous).
std::optional<double> ParseWithHemisphere(const std::string& text, char positive,
                                          char negative) {
  if (text.empty()) return std::nullopt;
  std::string s = text;
  int sign = 1;
  char last = s.back();
  char upper = (last >= 'a' && last <= 'z') ? char(last - 'a' + 'A') : last;
  bool lettered = false;
  if (upper == positive || upper == negative) {
    lettered = true;
    sign = upper == positive ? 1 : -1;
    // The letter has to go before ParseDecimal, which refuses anything after the number: "33.5S"
    // becomes "33.5" with sign -1 and returns -33.5. A lone "S" leaves an empty string and is
    // refused there.
    s.pop_back();
  }
  if (lettered && !s.empty() && (s[0] == '-' || s[0] == '+')) return std::nullopt;
  auto v = ParseDecimal(s);
  if (!v) return std::nullopt;
  return sign * *v;
}

// Checks the form alone, so "2025-13" comes back with month 13 and ParseArgs can name the month
// that does not exist.
std::optional<CivilDate> ParseYearMonth(const std::string& s) {
  if (s.size() != 7 || s[4] != '-' || !AllDigits(s, 0, 4) || !AllDigits(s, 5, 7))
    return std::nullopt;
  return CivilDate{Digits(s, 0, 4), Digits(s, 5, 7), 1};
}

// Options that take a value. Each name here needs its own branch in the chain of ParseArgs; a name
// without one would be accepted and its value dropped.
const char* const kValued[] = {"--date", "--days",  "--month", "--year", "--lat", "--lon",
                               "--zone", "--prefs", "--time",  "--format", "--ics", "--jobs"};
// Used only by IsOptionName; ParseArgs compares the flag names itself, so a new flag belongs in
// both places. Left out here, it could be swallowed as the value of the option before it.
const char* const kFlags[] = {"--help", "-h", "--fishing", "--phases", "--no-progress"};

// One of the options, alone or as "--name=value".
bool IsOptionName(const std::string& arg) {
  // The "=value" part is cut off so that "--ics=moon.ics" is recognised as "--ics". A negative
  // number such as "-33.5" matches no name and can therefore follow "--lat" as its value.
  const std::string name = arg.rfind("--", 0) == 0 ? arg.substr(0, arg.find('=')) : arg;
  for (const char* v : kValued)
    if (name == v) return true;
  for (const char* f : kFlags)
    if (name == f) return true;
  return false;
}

bool YearInRange(int y) { return y >= kFirstYear && y <= kLastYear; }

std::string RangeText() {
  return "outside the years " + std::to_string(kFirstYear) + "-" + std::to_string(kLastYear);
}

}  // namespace

// The month must already be known to lie in 1..12, since it indexes the table unchecked. Century
// years are leap years only when divisible by 400: February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
  static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kLength[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Days from civil, after H. Hinnant's algorithm, shifted to 30 December 1899.
int DayNumber(const CivilDate& d) {
  // January and February count as the end of the previous year, which puts the leap day last in
  // the counted year. For 1 January 1970 this gives y = 1969, era = 4 and yoe = 369.
  int y = d.year - (d.month <= 2 ? 1 : 0);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  // Months run from March = 0 to February = 11, and (153 * mp + 2) / 5 is the number of days
  // before month mp: 0, 31, 61, 92 for March to June.
  int mp = (d.month + 9) % 12;
  int doy = (153 * mp + 2) / 5 + d.day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days lie between 1 March of year 0 and 1 January 1970, and 25569 between 30 December
  // 1899 and 1 January 1970. For the latter date, 584388 + 135080 - 719468 is 0 and the result is
  // 25569.
  int unixDays = era * 146097 + doe - 719468;
  return unixDays + 25569;
}

CivilDate FromDayNumber(int n) {
  int z = n - 25569 + 719468;
  int era = (z >= 0 ? z : z - 146096) / 146097;
  int doe = z - era * 146097;
  // The corrections take out the leap days, so that dividing by 365 gives the year within the
  // 400-year era. With n = 25569, doe is 135080 and yoe is (135080 - 92 + 3 - 0) / 365 = 369.
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = yoe + era * 400;
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  int d = doy - (153 * mp + 2) / 5 + 1;
  // Back from March = 0 to calendar months; January and February then move to the next year,
  // undoing the shift in DayNumber. mp = 10 becomes month 1, and year 1969 becomes 1970.
  int m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{y + (m <= 2 ? 1 : 0), m, d};
}

// YYYY-MM-DD by its form alone, any month and day numbers.
static std::optional<CivilDate> ParseIsoForm(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !AllDigits(s, 0, 4) ||
      !AllDigits(s, 5, 7) || !AllDigits(s, 8, 10))
    return std::nullopt;
  return CivilDate{Digits(s, 0, 4), Digits(s, 5, 7), Digits(s, 8, 10)};
}

// Refuses month 13 or day 0 but not a day past the end of its month: "2025-02-30" is returned.
// ParseArgs compares the day with DaysInMonth afterwards.
std::optional<CivilDate> ParseIsoDate(const std::string& s) {
  auto d = ParseIsoForm(s);
  if (!d || d->month < 1 || d->month > 12 || d->day < 1) return std::nullopt;
  return d;
}

std::optional<double> ParseLatitude(const std::string& text) {
  return ParseWithHemisphere(text, 'N', 'S');
}

// A trailing E is the hemisphere, not an exponent: it is removed before the number is read, so
// "2.35E" gives 2.35 and "71.08W" gives -71.08.
std::optional<double> ParseLongitudeEast(const std::string& text) {
  return ParseWithHemisphere(text, 'E', 'W');
}

// Reads the arguments from left to right, checking each value as it comes; combinations and the
// range wait until the whole line is known. The first fault ends the parse, and a repeated option
// overwrites its earlier value.
ParseResult ParseArgs(const std::vector<std::string>& args, const CivilDate& today) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of the result with the error set. Options read before the fault stay filled in
  // and the range may be unresolved, so test ok() before using them.
  auto fail = [&r](const std::string& arg, const std::string& msg) {
    r.error = ArgError{arg, msg};
    return r;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // Unset means that no "=" was given, which differs from an empty value: "--ics=" holds "" and
    // is refused further down, while "--ics" goes on to take the next argument.
    std::optional<std::string> value;
    if (name.rfind("--", 0) == 0) {
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    bool valued = false;
    for (const char* v : kValued)
      if (name == v) valued = true;

    if (name == "--help" || name == "-h") {
      if (value) return fail(name, "takes no value");
      o.help = true;
      continue;
    }
    if (name == "--fishing" || name == "--phases" || name == "--no-progress") {
      if (value) return fail(name, "takes no value");
      if (name == "--fishing") o.fishing = true;
      if (name == "--phases") o.phases = true;
      if (name == "--no-progress") o.progress = false;
      continue;
    }
    if (!valued) {
      if (name.rfind("-", 0) == 0) return fail(name, "unknown option (see --help)");
      // An empty argument would leave the report without a name.
      return fail(name.empty() ? "''" : name, "unexpected argument (see --help)");
    }
    if (!value) {
      // "--ics --phases" lacks the file name; it must not become one.
      if (i + 1 >= args.size() || IsOptionName(args[i + 1])) return fail(name, "needs a value");
      value = args[++i];
    }
    const std::string& v = *value;

    if (name == "--date") {
      auto d = ParseIsoDate(v);
      // If the form parsed but the date did not, the month or day number is at fault and can be
      // named: "2025-13-01" reports month 13, "2025-01-00" reports day 0.
      if (auto form = ParseIsoForm(v); !d && form) {
        const bool month = form->month < 1 || form->month > 12;
        return fail(name, "'" + v + "' does not exist: there is no " +
                              (month ? "month " + std::to_string(form->month)
                                     : "day " + std::to_string(form->day)));
      }
      if (!d) return fail(name, "'" + v + "' is not a date of the form YYYY-MM-DD");
      if (!YearInRange(d->year)) return fail(name, "'" + v + "' is " + RangeText());
      if (d->day > DaysInMonth(d->year, d->month))
        return fail(name, "'" + v + "' does not exist: month " + std::to_string(d->month) +
                              " of " + std::to_string(d->year) + " has " +
                              std::to_string(DaysInMonth(d->year, d->month)) + " days");
      o.date = d;
    } else if (name == "--days") {
      auto n = ParseCount(v);
      if (!n && AllDigits(v, 0, v.size()) && v.find_first_not_of('0') != std::string::npos)
        return fail(name, "'" + v + "' days run past the end of " + std::to_string(kLastYear) +
                              ", " + RangeText());
      if (!n || *n < 1) return fail(name, "'" + v + "' is not a positive whole number of days");
      o.days = n;
    } else if (name == "--month") {
      auto d = ParseYearMonth(v);
      if (!d) return fail(name, "'" + v + "' is not a month of the form YYYY-MM");
      if (d->month < 1 || d->month > 12)
        return fail(name, "'" + v + "' does not exist: there is no month " +
                              std::to_string(d->month));
      if (!YearInRange(d->year)) return fail(name, "'" + v + "' is " + RangeText());
      o.month = d;
    } else if (name == "--year") {
      if (v.size() != 4 || !AllDigits(v, 0, 4))
        return fail(name, "'" + v + "' is not a year of the form YYYY");
      int y = Digits(v, 0, 4);
      if (!YearInRange(y)) return fail(name, "'" + v + "' is " + RangeText());
      o.year = y;
    } else if (name == "--lat") {
      auto d = ParseLatitude(v);
      if (!d) return fail(name, "'" + v + "' is not a latitude (48.85, -33.5, 48.85N or 33.5S)");
      if (std::fabs(*d) > 90) return fail(name, "'" + v + "' is beyond ±90 degrees");
      o.latitude = d;
    } else if (name == "--lon") {
      auto d = ParseLongitudeEast(v);
      if (!d) return fail(name, "'" + v + "' is not a longitude (2.35, -71.08, 2.35E or 71.08W)");
      if (std::fabs(*d) > 180) return fail(name, "'" + v + "' is beyond ±180 degrees");
      o.longitudeEast = d;
    } else if (name == "--zone") {
      auto d = ParseDecimal(v);
      if (!d) return fail(name, "'" + v + "' is not a number of hours");
      // Doubling turns half hours into whole numbers: 5.5 becomes 11 and passes, 5.25 becomes 10.5
      // and is refused. The stored value is rounded the same way, which removes any difference
      // within the tolerance.
      if (std::fabs(*d * 2 - std::round(*d * 2)) > 1e-9)
        return fail(name, "'" + v + "' is not a multiple of 0.5 hours");
      if (*d < -12 || *d > 14) return fail(name, "'" + v + "' is outside -12..+14 hours");
      o.zoneHours = std::round(*d * 2) / 2;
    } else if (name == "--prefs") {
      if (v.empty()) return fail(name, "needs a file name");
      o.prefsPath = v;
    } else if (name == "--time") {
      if (v.size() != 5 || v[2] != ':' || !AllDigits(v, 0, 2) || !AllDigits(v, 3, 5))
        return fail(name, "'" + v + "' is not a time of the form HH:MM");
      int h = Digits(v, 0, 2), m = Digits(v, 3, 5);
      if (h > 23 || m > 59) return fail(name, "'" + v + "' is not a time of day (00:00-23:59)");
      o.timeOfDayMinutes = h * 60 + m;
    } else if (name == "--format") {
      if (v == "table") o.format = OutputFormat::Table;
      else if (v == "csv") o.format = OutputFormat::Csv;
      else if (v == "json") o.format = OutputFormat::Json;
      else return fail(name, "'" + v + "' is not one of table, csv, json");
    } else if (name == "--ics") {
      if (v.empty()) return fail(name, "needs a file name");
      o.icsPath = v;
    } else if (name == "--jobs") {
      auto n = ParseCount(v);
      if (!n || *n < 1 || *n > 1024) return fail(name, "'" + v + "' is not a number of threads (1-1024)");
      o.jobs = *n;
    }
  }
  // Help needs no range, so the combinations go unchecked and the range keeps its default. A fault
  // in a single argument has already been reported above, even beside --help.
  if (o.help) return r;

  int kinds = (o.days ? 1 : 0) + (o.month ? 1 : 0) + (o.year ? 1 : 0);
  if (kinds > 1)
    return fail(o.year ? "--year" : "--month", "give only one of --days, --month, --year");
  if (o.date && (o.month || o.year))
    return fail(o.month ? "--month" : "--year", "cannot be combined with --date (use --date with --days)");
  if (o.fishing && !o.icsPath) return fail("--fishing", "only applies to --ics FILE");

  if (o.month) {
    o.range = {CivilDate{o.month->year, o.month->month, 1},
               DaysInMonth(o.month->year, o.month->month)};
  } else if (o.year) {
    // The difference between two New Year's Days gives 365 or 366 without a leap test here. For
    // 2999 it uses 1 January 3000, which works because DayNumber does not check the year limits.
    o.range = {CivilDate{*o.year, 1, 1}, DayNumber({*o.year + 1, 1, 1}) - DayNumber({*o.year, 1, 1})};
  } else {
    CivilDate first = o.date ? *o.date : today;
    if (!YearInRange(first.year))
      return fail("--date", "today, " + std::to_string(first.year) + ", is " + RangeText());
    o.range = {first, o.days ? *o.days : 1};
    // The first day is part of the range, hence the - 1: from 2999-12-31 a count of 1 passes and 2
    // is refused. With the count capped at nine digits, the sum also fits a 32-bit long.
    long last = long(DayNumber(first)) + o.range.count - 1;
    if (last > DayNumber({kLastYear, 12, 31}))
      return fail("--days", std::to_string(o.range.count) + " days from " +
                                std::to_string(first.year) + "-" + (first.month < 10 ? "0" : "") +
                                std::to_string(first.month) + "-" + (first.day < 10 ? "0" : "") +
                                std::to_string(first.day) + " run past the end of " +
                                std::to_string(kLastYear) + ", " + RangeText());
  }
  return r;
}

// The year limits, the zone step and the defaults are written out in the text, not taken from the
// constants, so a change to the rules in ParseArgs has to be made here too.
std::string HelpText() {
  return R"(Usage: selvane-almanac [options]

Prints, for every day of a range and one place, the figures that the Selvane
window shows for that day: moonrise, the moon's highest point, moonset,
sunrise, the sun's highest point, sunset, the lit fraction and the distance of
the moon, the phase days of the month and the best fishing days.

Range (one of):
  --date YYYY-MM-DD   first day (default: today)
  --days N            number of days from --date (default 1)
  --month YYYY-MM     every day of a month
  --year YYYY         every day of a year
                      Years 1600 to 2999.

Place and zone:
  --lat DEG           latitude, north positive: 48.85, -33.5, 48.85N, 33.5S
  --lon DEG           longitude, EAST positive: 2.35, -71.08, 2.35E, 71.08W
  --zone HOURS        local time = universal time + HOURS, a multiple of 0.5
                      (default: the computer's current offset)
  --prefs FILE        take place and zone from a saved ovpref.ini, exactly as
                      the window reads it; --lat, --lon and --zone override it
  --time HH:MM        time of day added to each date handed to the calendar
                      (default 00:00). The window hands its calendar the date
                      plus the clock's time of day, and the moon's standard
                      altitude depends on the full instant, so moonrise and
                      moonset move by a few seconds over a day; 00:00 gives the
                      figures of the rise/set table. Give the window's clock
                      time to reproduce its labels to the second.

Output:
  --format FMT        table, csv or json (default: table on a terminal,
                      csv otherwise); json carries full precision
  --phases            also list the exact instants of new moon, first quarter,
                      full moon and last quarter in the range, beside the
                      window's day for the same event
  --ics FILE          write an iCalendar file with an all-day event on every
                      phase day of the range as the window lists it (with
                      --phases: the exact instants, in UTC, instead)
  --fishing           with --ics: also an event on every best fishing day
  --jobs N            threads to use (default: every core)
  --no-progress       no progress bar on standard error
  -h, --help          this text

Examples:
  selvane-almanac --date 2025-06-21 --lat 48.85N --lon 2.35E --zone 2
  selvane-almanac --month 2025-01 --lat 42.3333 --lon 71.0833W --zone -5 --phases
  selvane-almanac --year 2026 --prefs ovpref.ini --ics moon2026.ics --fishing
  selvane-almanac --year 2025 --lat 59.33 --lon 18.07 --zone 1 --format json > 2025.json

Exit status: 0 on success, 2 on a bad argument, an unreadable prefs file or
an --ics range without any event (nothing is written to the --ics file then),
1 on any other failure.
)";
}

}  // namespace almanac
