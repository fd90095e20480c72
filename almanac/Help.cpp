// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Help.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "almanac/Version.h"

namespace almanac {
namespace {

using Kind = HelpBlock::Kind;

// The limit counts the indentation too: callers of Wrap take their indent off this number first,
// so a paragraph indented by 2 is wrapped at 77 and a term's text at 79 - 24 = 55. Labels and
// example commands are printed without wrapping, so their length is set by how they are written.
constexpr size_t kWidth = 79;
// Counted from 0: 24 characters come before the text. After the two leading spaces and a gap of at
// least two, a label of up to 20 characters can share its line with the text.
constexpr size_t kTermColumn = 24;  // where an option's or a term's text starts

// The text below is written as it reads: a paragraph, a term's meaning or an
// example's note is one raw string, its line breaks and indentation here
// only layout; the words are joined by single spaces where they are printed.
// An example's command keeps its line breaks, each line trimmed.
std::string Flow(std::string_view text) {
  // Any run of whitespace, line breaks included, ends a word, and a space is added just before the
  // second and later words. Neither end of the result therefore has a space: a line break, "a  b",
  // another line break and "c" become "a b c". Text of nothing but whitespace gives an empty
  // string.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // The scan for the word's end starts at its first character, so after the skip above an empty
    // word can mean just one thing: the text is used up.
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // Reached when the text ends in whitespace, as it does when a raw string closes on a line of
    // its own. Without this break a separating space would be added after the last word.
    if (end == i) break;
    if (!out.empty()) out += ' ';
    out.append(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// Lines that are empty after trimming are dropped, so the line break that follows the opening of a
// raw string leaves no blank first line. Just spaces are trimmed: the backslash that ends a
// continued line stays, and CommandLines and Roff rely on finding the command that way.
std::string CommandText(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    // find gives npos when no line break is left; the min turns that into the end of the text, so
    // the last line is handled like the others.
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (!line.empty()) {
      // The break goes between kept lines, not after each one, so the result has no trailing line
      // break and CommandLines gets no empty last line from it.
      if (!out.empty()) out += '\n';
      out.append(line);
    }
    // Steps over the line break. After the last line this is one past the size, which ends the
    // loop.
    start = end + 1;
  }
  return out;
}

using TermAndMeaning = std::pair<std::string_view, std::string_view>;

// These helpers fill HelpBlock by position: kind, text, note, group, terms. A field added or moved
// in the struct has to be followed here in each of them, and fields that a kind does not use are
// left empty.
HelpBlock Paragraph(std::string_view text) { return {Kind::Paragraph, Flow(text), {}, {}, {}}; }
// Holds just the group. The options themselves are looked up in OptionTable when the block is
// printed, so a new option in a listed group needs no change in this document.
HelpBlock Options(OptionGroup g) { return {Kind::Options, {}, {}, g, {}}; }
// The meanings go through Flow but the terms are stored exactly as written, so a term has to be
// written on one line with its final spacing.
HelpBlock Terms(std::initializer_list<TermAndMeaning> terms) {
  HelpBlock block{Kind::Terms, {}, {}, {}, {}};
  // Copies both views into strings owned by the block. emplace_back builds the pair directly from
  // its arguments, which is needed because a std::string is made from a string_view by explicit
  // conversion only.
  for (const auto& [term, meaning] : terms) block.terms.emplace_back(term, Flow(meaning));
  return block;
}
// The note comes first here, as it does in print, but the command is what lands in the block's
// text field; the note has a field of its own.
HelpBlock Example(std::string_view note, std::string_view command) {
  return {Kind::Example, CommandText(command), Flow(note), {}, {}};
}

// The empty heading makes HelpText start these paragraphs right under the usage line, flush left
// and at full width. ManPage uses the title instead, so there the section is named like the
// others.
HelpSection Description() {
  return {"DESCRIPTION",
          "",
          {
              Paragraph(R"(
                  Prints, for every day of a range and one place, the figures that the Selvane
                  window shows for that day: moonrise, the moon's highest point, moonset, sunrise,
                  the sun's highest point, sunset, the lit fraction and the distance of the moon,
                  the days of the month that the window lists as new moon, first quarter, full moon
                  and last quarter, and the best fishing days it marks. They are computed by the
                  window's own code, so that each figure is the one the window shows for the same
                  place, zone and instant.)"),
              Paragraph(R"(
                  With --precision sky the same day table holds the sky-accurate figures of the
                  astronomy library instead, to the minute of published almanacs (see
                  PRECISION).)"),
              Paragraph(R"(
                  It can list instead the exact instants of the principal phases (--phases) or of
                  the equinoxes and solstices (--seasons), sky-accurate unless --precision window is
                  given, and write the phase days into an iCalendar file (--ics). Rows are written
                  as they are computed, in date order.)"),
              Paragraph(R"(
                  The place is given with --lat and --lon, or read from a preferences file that the
                  window saved (--prefs). Without either, the place that the window keeps for a
                  start from the menu is used (see FILES), and standard error says which file gave
                  it. --phases and --seasons need no place: without --lat, --lon and --prefs their
                  local dates are those of the zone (--zone, or the computer's), no saved place is
                  read, no season is named, and JSON holds no days and a null place.)"),
          }};
}

// No heading is needed in the plain text because each group prints its own title. The order here
// is the order in print, and a group missing from this list would have its options in neither
// output, since options are printed through these blocks alone.
HelpSection OptionsSection() {
  return {"OPTIONS",
          "",
          {Options(OptionGroup::Range), Options(OptionGroup::Place), Options(OptionGroup::Output),
           Options(OptionGroup::Information)}};
}

// Here the heading differs from the title: the plain text gets the longer wording, the manual the
// short section name. Paragraphs ending in a colon introduce the list after them, which HelpText
// prints without a blank line between, so the order of the blocks carries meaning.
HelpSection Columns() {
  return {
      "COLUMNS",
      "COLUMNS (with their names in CSV and JSON)",
      {
          Paragraph(R"(
              One row per day. The table shows the date (month and day, the year in its heading; a *
              marks a best fishing day), the six times as the window's labels show them, the lit
              fraction, the distance and the window's phase days; --wide adds the other columns, in
              words.)"),
          Terms({
              {"date", "The local date, YYYY-MM-DD."},
              {"utc_offset", R"(
                  The offset from universal time used for the row, +HH:MM or -HH:MM: local time is
                  universal time plus the offset (see TIME ZONES).)"},
              {"moonrise, moon_high, moonset", R"(
                  Moonrise, the moon's highest point (transit) and moonset of the date: the first
                  such event between local midnight of the date and the next, as a local instant
                  YYYY-MM-DDTHH:MM:SS+HH:MM with the offset in force at it, whose clock time is the
                  window's label. Empty in CSV and null in JSON on a date without the event (the
                  window shows "-"): the moon rises about 50 minutes later each day, so once a month
                  a date has no moonrise and another no moonset, and where the moon neither rises
                  nor sets it has none of the three.)"},
              {"sunrise, sun_high, sunset", R"(
                  The same for the sun; on a polar day or night sunrise and sunset are empty (null)
                  and the sun's highest point keeps its time, as in the window.)"},
              {"(how the window finds them)", R"(
                  The window's method gives the events of a day in universal time; a local date
                  overlaps two or three such days, so the days before, of and after the date are
                  each computed as the date itself would be, and the events that fall on the local
                  date are taken.)"},
              {"lit_percent", R"(
                  The lit fraction of the moon's disc in percent, rounded to the nearest (halves to
                  even), taken at 0 h universal time plus the offset, as the window takes it.)"},
              {"distance_km", R"(
                  The distance between the centres of the earth and the moon in kilometres, rounded
                  to the nearest, at the instant handed to the calendar.)"},
              {"moon_trend, moon_trend_code", R"(
                  new (0): the day's lowest lit fraction, taken hour by hour in universal time, is
                  below both neighbours' (the new-moon day); rising (1); full (2): not below the day
                  before's and above the day after's (the full-moon day); falling (3).)"},
              {"season, season_code", R"(
                  winter (0), spring (1), summer (2) or autumn (3) at the place: the season of its
                  hemisphere (south of the equator spring begins at the September equinox), each
                  beginning on the local date of its equinox or solstice in the place's zone. The
                  window's calendar names the seasons for the north, from the computer's zone.)"},
              {"zodiac_sign, zodiac_sign_code", R"(
                  The sign of the tropical zodiac by day of the year, as the calendar counts it:
                  aquarius (0) from 21 January, pisces (1), aries (2), taurus (3), gemini (4),
                  cancer (5), leo (6), virgo (7), libra (8), scorpio (9), sagittarius (10),
                  capricorn (11) from 21 December; in a leap year every boundary after February
                  falls a day earlier.)"},
              {"phase_value", R"(
                  The window's moon-age scale, from the date alone: 0 at the mean new moon, 10000 at
                  the mean full moon, linear in between.)"},
              {"phase_stage, phase_slot", R"(
                  The stage that the window's phase picture shows, and its picture slot 1-31:
                  new_moon (1), waxing_crescent (2-8), first_quarter (9), waxing_gibbous (10-15),
                  full_moon (16, 17), waning_gibbous (18-24), last_quarter (25), waning_crescent
                  (26-31).)"},
              {"phase_day", R"(
                  new, first, full or last (joined by + if more than one) on a day that the window
                  lists for its month as new moon, first quarter, full moon or last quarter; empty
                  on other days. These days come from a mean moon and can be a day off (two for the
                  quarters); --phases gives the true instants.)"},
              {"fishing", "1 on a best fishing day as the window marks it, else 0."},
              {"moonrise_2 ... sunset_2", R"(
                  A second event of the kind on the same date, in both precisions: rare, but real
                  near midnight and at high latitudes (two sunsets, one just after midnight and one
                  just before the next). Empty in CSV and null in JSON on the many dates without;
                  the table marks the first time with a + instead.)"},
          }),
          Paragraph(R"(
              A date that the zone's clock jumped over (Pacific/Apia skipped 30 December 2011)
              gets no row; the table says so in a line of its own, and --days N still gives N
              rows, of the dates that exist.)"),
          Paragraph("With --phases there is one row per phase instant instead:"),
          Terms({
              {"phase", "new, first, full or last."},
              {"utc, local", R"(
                  The instant to the minute, in universal time (YYYY-MM-DDTHH:MMZ) and in local time
                  with its offset.)"},
              {"utc_offset", "The zone's offset at that instant."},
              {"delta_t_seconds", R"(
                  JSON only: TT - UT in seconds at the instant, as the sky-accurate mode takes it,
                  also with --seasons.)"},
              {"window_day, days_off", R"(
                  The nearest day within four on which the window lists the same phase, and how many
                  days it lies after the local date (negative: before); empty if there is none.)"},
          }),
          Paragraph(R"(
              With --seasons there is one row per equinox and solstice of every year of the
              range:)"),
          Terms({
              {"year", "The year."},
              {"event", "march_equinox, june_solstice, september_equinox or december_solstice."},
              {"utc, local, utc_offset", "As with --phases."},
              {"season",
               "The season it begins at the place; empty (in JSON: null) without a place."},
          }),
          Paragraph(R"(
              JSON is one document: the place and the zone, a days array of objects with the names
              above (the codes as numbers, the window's phase days also as the booleans new_moon,
              first_quarter, full_moon and last_quarter, fishing as a boolean), with --phases a
              phases array and with --seasons a seasons array. It also carries full precision:
              lit_fraction (0 to 1), distance_km unrounded, for each of the six times a _text (the
              window's label) and a _unix_seconds number (seconds since 1970-01-01T00:00:00Z), and
              the same for its _2,
              utc_offset_minutes, and calendar_instant, the instant handed to the calendar. An event
              that does not happen is null. precision names the precision of the days,
              phases_precision and seasons_precision those of the phases and seasons arrays.)"),
      }};
}

// Terms that name several columns, such as "lit_percent, distance_km" with 24 characters, are too
// long to share a line with their text, so Term puts the meaning below them.
HelpSection Precision() {
  return {"PRECISION",
          "PRECISION",
          {
              Paragraph(R"(
                  --precision window gives the figures of the window, computed by its own code,
                  whose approximations of the sky put the phase instants up to four minutes late and
                  the moon's times a few minutes off (on some days half an hour), and show a body
                  that neither rises nor sets as "-". --precision sky gives the astronomy library's
                  sky-accurate figures: the instants of the theories in dynamical time turned into
                  universal time with Delta T, the phases and seasons by the methods of J. Meeus
                  (Astronomical Algorithms, ch. 49 and 27), and rise, set and highest point found on
                  the instant itself, for the moon from the place on the earth's surface with its
                  parallax and semidiameter, with 34' of refraction and the upper limb, at sea
                  level.)"),
              Paragraph(R"(
                  Without --precision the day table and the phase days of --ics are the window's,
                  and --phases and --seasons are sky-accurate, since the window shows no such
                  instants; their window_day is always the window's day. A table says its precision
                  in a title line, except the window's day table without --precision; JSON in
                  precision, phases_precision and seasons_precision; CSV, when --precision is given,
                  in a last column precision (window or sky).)"),
              Paragraph("In the day table, --precision sky changes these columns:"),
              Terms({
                  {"moonrise ... sunset", R"(
                      The events between local midnight of the date and the next, in the row's
                      offset, to the second (rounded down). A day without the event has an empty
                      field in CSV, null in JSON and "-" in the table, as in the window's
                      precision. A body that neither rises nor sets shows "above" or "below" in the
                      table, for one that stays up or down all day. In JSON each time also has a
                      _status: event, none, always_above or always_below. The highest point is given
                      whenever it happens, also below the horizon.)"},
                  {"lit_percent, distance_km", R"(
                      At the date's local time of --time (00:00 unless given); calendar_instant in
                      JSON is that instant.)"},
                  {"moon_trend", R"(
                      new on the local date of a new moon, full on that of a full moon, rising after
                      a new moon and falling after a full one.)"},
                  {"season", "From the sky-accurate equinoxes and solstices."},
                  {"phase_day",
                   "The local dates of the sky-accurate phase instants, as --phases gives them."},
                  {"phase_value, phase_stage, phase_slot, zodiac_sign, fishing",
                   "The window's, as without --precision sky: they are its own scales and marks."},
              }),
          }};
}

// Some meanings here begin with a minus sign, such as "-18 degrees". Roff turns it into an escaped
// minus, so it reaches the manual as an ASCII minus and not as a typographic hyphen.
HelpSection ApsidesAndTwilight() {
  return {"APSIDES, SUPERMOONS AND TWILIGHT",
          "APSIDES, SUPERMOONS AND TWILIGHT",
          {
              Paragraph(R"(
                  With --apsides there is one row per perigee and apogee of the moon between local
                  midnight of the first date and local midnight after the last, found by J. Meeus's
                  method (Astronomical Algorithms, ch. 50), as published almanacs give them:)"),
              Terms({
                  {"kind", "perigee or apogee."},
                  {"instant, local", R"(
                      The instant to the minute, in universal time (YYYY-MM-DDTHH:MMZ; the table's
                      UTC column) and in local time with its offset.)"},
                  {"utc_offset", "The zone's offset at that instant."},
                  {"distance_km", R"(
                      The distance between the centres of the earth and the moon, in whole km (in
                      JSON to the metre).)"},
              }),
              Paragraph(R"(
                  In JSON the rows are an apsides array of objects with these names. --apsides
                  needs no place.)"),
              Paragraph(R"(
                  Supermoon: a new or full moon whose distance from the earth at its instant is at
                  most the distance of the perigee nearest to it in time plus 10 % of the span
                  between that perigee and the apogee nearest to the phase. --phases marks it,
                  when sky-accurate: the table with the word supermoon after the window's day, CSV
                  with a last column supermoon (1 or 0), JSON with supermoon (true or false) and
                  distance_km, the moon's distance at the instant. With --ics and sky-accurate
                  phases or days, each supermoon is also an all-day event on its local date.)"),
              Paragraph(R"(
                  Twilight: with --precision sky the day table also gives the instants at which
                  the centre of the sun crosses these altitudes, geometric (without refraction)
                  and seen from the place, between local midnight of the date and the next: in
                  --wide tables, in CSV and in JSON.)"),
              Terms({
                  {"astronomical_dawn, astronomical_dusk", "-18 degrees, climbing and sinking."},
                  {"nautical_dawn, nautical_dusk", "-12 degrees."},
                  {"civil_dawn, civil_dusk", "-6 degrees."},
                  {"blue_morning_start, _end; blue_evening_start, _end",
                   "The blue hour: the sun between -6 and -4 degrees."},
                  {"golden_morning_start, _end; golden_evening_start, _end",
                   "The golden hour: the sun between -4 and +6 degrees."},
              }),
              Paragraph(R"(
                  They take the statuses of rise and set: a crossing that does not happen is an
                  empty field in CSV, null in JSON and "-" in the table; when the sun stays above
                  or below the altitude all day the table says "above" or "below", and JSON's
                  _status always_above or always_below (event or none otherwise). The wide table
                  shows the golden and blue hours as start-end to the minute, each end its time or
                  its status word.)"),
          }};
}

// The offsets in this text are examples of what a user may type, which is why their minus signs
// must come out of the manual as plain ASCII.
HelpSection TimeZones() {
  return {"TIME ZONES",
          "TIME ZONES",
          {
              Paragraph(R"(
                  --zone takes a zone name of the system's zone database (Europe/Paris,
                  America/St_Johns, Asia/Kathmandu, UTC; --list-zones prints them all) or a fixed
                  offset from universal time: +02:00, -03:30, +0545, or hours such as 2 or -4.5; any
                  whole number of minutes within 14 hours.)"),
              Paragraph(R"(
                  A zone name is applied date by date: every row's utc_offset is the offset in
                  force at 12:00 local time of its date, so that a range across a change to or from
                  summer time changes its offset on the day of the change; in the window's precision
                  each time of a row carries the offset in force at its own instant, and the row
                  runs from one local midnight to the next. Without --zone the computer's zone is
                  applied the same way: the one the TZ variable names, else the system's. With
                  --prefs and no --zone the zone is the window's: one fixed offset from its zone
                  list, summer-time box and half-hour box, on every date, as the window reads
                  it.)"),
              Paragraph(R"(
                  Before standard time a zone's database gives the local mean time of its city, with
                  seconds; it is taken to the whole minute. The first line of the table names the
                  zone and the offset of the first row, and a line in the table marks each change of
                  offset; CSV and JSON give the offset of every row in utc_offset. The instants of
                  --phases and --seasons use the offset in force at the instant itself.)"),
          }};
}

// A section may consist of a single Terms block; its first term then follows the heading directly.
// The path is stored as written, shell syntax included, and nothing here expands it.
HelpSection Files() {
  return {"FILES",
          "FILES",
          {Terms({
              {"${XDG_CONFIG_HOME:-~/.config}/selvane/ovpref.ini", R"(
                  The preferences that the window saves when it is started from the menu (by
                  selvane-launcher). Read for the place, not the zone, when none of --lat, --lon and
                  --prefs is given and the day table is wanted; standard error names the file. A relative XDG_CONFIG_HOME is
                  ignored, as the launcher ignores it.)"},
              {"--prefs FILE", R"(
                  Any preferences file that the window saved (ovpref.ini in the folder it was
                  started in): place and zone, exactly as the window reads them.)"},
          })}};
}

HelpSection Environment() {
  return {"ENVIRONMENT",
          "ENVIRONMENT",
          {Terms({
              {"TZ", "The computer's zone, the default for --zone."},
              {"XDG_CONFIG_HOME, HOME", "Where the saved place is looked for."},
          })}};
}

// Even one-character terms put their text at the common column: "  0" is 3 characters long and
// gets 21 spaces of padding.
HelpSection ExitStatus() {
  return {"EXIT STATUS",
          "EXIT STATUS",
          {
              Terms({
                  {"0", "Success."},
                  {"1", R"(
                      The output or the --ics file cannot be written (also a read-only --ics file
                      without --force, or a link to it that another user left in a shared folder),
                      memory ran out, or a calculation failed.)"},
                  {"2", R"(
                      A bad argument, an unknown zone, no place, a preferences file that cannot be
                      read or gives no place, or an --ics range without any event (the file is then
                      not written).)"},
              }),
              Paragraph(R"(
                  Messages go to standard error, one line each, beginning with "selvane-almanac:"
                  and the option at fault. A reader that closes the output early (head, less) ends
                  the program quietly.)"),
          }};
}

// Commands that run over several lines have to stay raw strings. In an ordinary literal the
// compiler would treat a backslash at the end of a line as a splice and join the two lines, and
// the backslash would be lost from the printed command.
HelpSection Examples() {
  return {"EXAMPLES",
          "EXAMPLES",
          {
              Example("One day in Paris, in Paris time (+02:00 that day).", R"(
                  selvane-almanac --date 2025-06-21 --lat 48.85N --lon 2.35E \
                  --zone Europe/Paris)"),
              Example(R"(
                  The same day with the sky-accurate figures, to the minute of published
                  almanacs.)",
                      R"(
                  selvane-almanac --date 2025-06-21 --lat 48.85N --lon 2.35E \
                  --zone Europe/Paris --precision sky)"),
              Example(R"(
                  A year as CSV; the rows change from +01:00 to +02:00 on 29 March and back on 25
                  October.)",
                      "selvane-almanac --year 2026 --lat 48.85 --lon 2.35 --zone CET > 2026.csv"),
              Example(R"(
                  The sky-accurate phase instants of January 2025 in Boston, in the computer's zone,
                  beside the window's days.)",
                      "selvane-almanac --month 2025-01 --lat 42.3333 --lon 71.0833W --phases"),
              Example(R"(
                  The equinoxes and solstices of 2025 in Adelaide, with the southern seasons they
                  begin.)",
                      R"(
                  selvane-almanac --year 2025 --lat 34.93S --lon 138.6E \
                  --zone Australia/Adelaide --seasons)"),
              Example(R"(
                  The moon's perigees and apogees of 2026 as CSV, and the sky-accurate phases of
                  the year with its supermoons marked.)",
                      R"(
                  selvane-almanac --year 2026 --zone UTC --apsides --format csv
                  selvane-almanac --year 2026 --zone UTC --phases)"),
              Example(R"(
                  Twilight and the golden and blue hours of a week in Paris.)",
                      R"(
                  selvane-almanac --date 2025-06-18 --days 7 --lat 48.85N --lon 2.35E \
                  --zone Europe/Paris --precision sky --wide)"),
              Example(R"(
                  An iCalendar file of the window's phase days and best fishing days of 2026 for the
                  place and zone the window saved.)",
                      "selvane-almanac --year 2026 --prefs ovpref.ini --ics 2026.ics --fishing"),
          }};
}

// Meant for the manual: HelpText recognises this section by its title and leaves it out, so a
// change to the title here needs the same change there.
HelpSection SeeAlso() { return {"SEE ALSO", "", {Paragraph("selvane(1), selvane-launcher(1)")}}; }

// The order of this list is the order of the sections in both outputs. HelpText depends on the
// description coming first, because the blank line after the usage line is the separator for a
// section without a heading.
std::vector<HelpSection> MakeDocument() {
  return {Description(),        OptionsSection(), Columns(), Precision(),
          ApsidesAndTwilight(), TimeZones(),      Files(),   Environment(),
          ExitStatus(),         Examples(),       SeeAlso()};
}

// Greedy filling: each word goes on the current line if it fits, else it opens a new one. At width
// 10, "the quick brown fox" gives "the quick" and "brown fox", 9 characters each. Spaces are the
// only places to break, and an empty text gives no lines at all, which callers must allow for.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Without the min, the last word would leave i at npos instead of at the end of the text.
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, end - i);
    i = end;
    // An empty word arises when the text ends in spaces; skipping it keeps a stray space off the
    // last line.
    if (word.empty()) continue;
    // The 1 is the space that would join the word to the line. A line may fill the width exactly.
    // A word longer than the width is not split: it stands on a line of its own and sticks out,
    // and the test for an empty line keeps a blank line from being pushed before it.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The loop pushes a line when the next word does not fit, so the last one is still waiting here.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The indent has to be smaller than kWidth, because the subtraction is unsigned and would
// otherwise wrap round to a huge width.
void Indented(std::string& out, const std::string& text, size_t indent) {
  for (const std::string& l : Wrap(text, kWidth - indent))
    out += std::string(indent, ' ') + l + "\n";
}

// "  --date YYYY-MM-DD    text", the text on the next line after a long label.
void Term(std::string& out, const std::string& label, const std::string& text) {
  std::string head = "  " + label;
  // The first line is wrapped to the same width as the rest, since it starts at the same column
  // whether or not it shares its line with the label.
  const std::vector<std::string> lines = Wrap(text, kWidth - kTermColumn);
  // Counts the lines of text already printed beside the label, 0 or 1, so that the loop at the end
  // does not repeat the first one.
  size_t first = 0;
  // The 2 keeps a gap of at least two spaces before the text. "--date YYYY-MM-DD" has 17
  // characters, so head has 19 and is padded with 5. A label of 21 makes head 23, and 25 exceeds
  // 24, so it stands alone. The second test guards lines[0] when the text is empty.
  if (head.size() + 2 <= kTermColumn && !lines.empty()) {
    head += std::string(kTermColumn - head.size(), ' ') + lines[0];
    first = 1;
  }
  out += head + "\n";
  for (size_t k = first; k < lines.size(); ++k)
    out += std::string(kTermColumn, ' ') + lines[k] + "\n";
}

// A command of an example, its continuation lines ("\\" then a line break)
// indented under the first.
std::vector<std::string> CommandLines(const std::string& command) {
  // Expects the form that CommandText leaves: trimmed lines with a break between them and none at
  // the end. Both HelpText and ManPage use the result, so the command is divided the same way in
  // each.
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= an empty command still gives one empty line. For "ab", a break and "cd", of size 5,
  // start goes 0, 3, 6 and two lines come out.
  while (start <= command.size()) {
    const size_t end = std::min(command.find('\n', start), command.size());
    // The four spaces go on every line after the first, going by position alone. HelpText adds its
    // own margin of 6, so those lines start at column 10 there.
    lines.push_back((lines.empty() ? "" : "    ") + command.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Gives forms such as "-x, --xyz N", where the alias and the value's name may be null and are then
// left out with their separators. ManPage builds the same label itself because it needs a font for
// each part, so a change of form has to be made in both.
std::string OptionLabel(const OptionSpec& o) {
  std::string label = o.alias ? std::string(o.alias) + ", " + o.name : std::string(o.name);
  if (o.valueName) label += std::string(" ") + o.valueName;
  return label;
}

// Roff: a backslash is \e, every '-' the ASCII \- (options, offsets), and a
// line must not start with a control character.
std::string Roff(const std::string& text) {
  // Works on plain text and is to be applied once: a second pass would escape the backslashes that
  // the first one put in. Callers therefore add their macros and font escapes outside this call.
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // The prefix is roff's zero-width character, which keeps a leading dot or apostrophe from being
  // read as a request. Just the start of the string is checked, so a text with line breaks has to
  // be passed line by line, as ManPage does with commands. Paragraphs are a single line after
  // Flow.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The font escapes are added after the text has been escaped; put through Roff they would print as
// literal characters. The closing escape selects the roman font rather than the previous one, so
// these spans are not made for nesting.
std::string Bold(const std::string& text) {
  std::string out = "\\fB";
  out += Roff(text);
  return out += "\\fR";
}

// Used for the value's name in an option's tag, to set it apart from the bold option name.
std::string Italic(const std::string& text) {
  std::string out = "\\fI";
  out += Roff(text);
  return out += "\\fR";
}

}  // namespace

const std::vector<HelpSection>& HelpDocument() {
  // Built on the first call and kept until the program ends, so the reference stays valid and both
  // outputs walk the same sections. The language makes this initialisation happen once even if
  // threads call at the same time.
  static const std::vector<HelpSection> document = MakeDocument();
  return document;
}

// Each block ends its last line with a line break, and whatever follows adds one more where a
// blank line is wanted. A new kind of block has to keep to that, or the spacing of its neighbours
// changes.
std::string HelpText() {
  std::string out = std::string("Usage: ") + kProgram + " [OPTION]...\n\n";
  for (const HelpSection& s : HelpDocument()) {
    if (s.title == "SEE ALSO") continue;
    // The leading break makes the blank line between this section and the one before it.
    if (!s.heading.empty()) out += "\n" + s.heading + "\n";
    for (const HelpBlock& b : s.blocks) {
      // A kind added to HelpBlock needs a case both here and in ManPage; with no default, such a
      // block would be passed over without output.
      switch (b.kind) {
        case Kind::Paragraph:
          // Comparing addresses tells whether this is the section's first block, which follows its
          // heading without a gap. It works because b is a reference into s.blocks; with a copy
          // the addresses would differ for the first block too.
          if (&b != &s.blocks.front()) out += "\n";
          if (s.heading.empty()) {
            for (const std::string& l : Wrap(b.text, kWidth)) out += l + "\n";
          } else {
            Indented(out, b.text, 2);
          }
          break;
        case Kind::Options:
          // The break is added for the first block as well, unlike for paragraphs: the options
          // section has no heading that would separate its first group from the description.
          out += std::string("\n") + GroupTitle(b.group) + ":\n";
          for (const OptionSpec& o : OptionTable())
            if (o.group == b.group) Term(out, OptionLabel(o), o.help);
          break;
        case Kind::Terms:
          // No blank line is added before the list, so it sits directly under its heading or under
          // the paragraph that introduces it.
          for (const auto& [term, text] : b.terms) Term(out, term, text);
          break;
        case Kind::Example:
          if (&b != &s.blocks.front()) out += "\n";
          Indented(out, b.note, 2);
          // Commands are not wrapped, since a break put in by Wrap would have no backslash before
          // it and the command could no longer be copied into a shell.
          for (const std::string& l : CommandLines(b.text)) out += "      " + l + "\n";
          break;
      }
    }
  }
  return out;
}

// Walks the same document as HelpText but leaves line filling to roff, so neither kWidth nor the
// headings play a part here. The date is put between quotes as it comes, without Roff, so it must
// contain no double quote or line break.
std::string ManPage(const std::string& date) {
  std::string out;
  // The arguments of .TH are the page's name, its section, the date, the source and the manual's
  // title. The quotes keep an argument with spaces, such as "User Commands", in one piece.
  out +=
      ".TH SELVANE\\-ALMANAC 1 \"" + date + "\" \"Selvane " + kVersion + "\" \"User Commands\"\n";
  // The form "name, escaped minus, description" on one line is what whatis and apropos look for in
  // a NAME section, so it should keep this shape.
  out += ".SH NAME\nselvane\\-almanac \\- ";
  out += "the Selvane window's moon and sun figures for a range of days\n";
  // .RI alternates roman and italic and joins its arguments without spaces, so the three arguments
  // come out as [OPTION]... with just the word in italics.
  out += ".SH SYNOPSIS\n.B selvane\\-almanac\n.RI [ OPTION ]...\n";
  for (const HelpSection& s : HelpDocument()) {
    // Titles are written without passing through Roff, so they have to be free of characters that
    // roff treats specially.
    out += ".SH " + s.title + "\n";
    for (const HelpBlock& b : s.blocks) {
      switch (b.kind) {
        // The whole paragraph goes out as one long input line, so the one check that Roff makes at
        // the start of its text covers all of it.
        case Kind::Paragraph: out += ".PP\n" + Roff(b.text) + "\n"; break;
        case Kind::Options:
          out += ".SS " + Roff(GroupTitle(b.group)) + "\n";
          for (const OptionSpec& o : OptionTable()) {
            // The table is scanned once per group, so options keep the table's order within their
            // group and the groups keep the order of the document.
            if (o.group != b.group) continue;
            // .TP takes the next input line as the tag and what follows as the indented body.
            // Alias, name and value therefore have to be on one line, and the break after them is
            // what separates tag from help text. Inline font escapes are used because the tag
            // mixes fonts within that line.
            out += ".TP\n";
            if (o.alias) out += Bold(o.alias) + ", ";
            out += Bold(o.name);
            if (o.valueName) out += std::string(" ") + Italic(o.valueName);
            out += "\n";
            out += Roff(o.help);
            out += "\n";
          }
          break;
        case Kind::Terms:
          for (const auto& [term, text] : b.terms)
            out += ".TP\n.B " + Roff(term) + "\n" + Roff(text) + "\n";
          break;
        case Kind::Example:
          // .RS indents the command and .nf turns filling off, so its lines stay as they are. Both
          // have to be undone after it, or the rest of the page would be indented and unfilled.
          out += ".PP\n" + Roff(b.note) + "\n.PP\n.RS\n.nf\n";
          // Escaping line by line guards the start of each one. It also turns a backslash at the
          // end of a line into its printable escape; left bare, roff would take it as a
          // continuation and join the next line to this one.
          for (const std::string& l : CommandLines(b.text)) out += Roff(l) + "\n";
          out += ".fi\n.RE\n";
          break;
      }
    }
  }
  return out;
}

// The first line follows the GNU convention of program, package in brackets and version, which
// scripts may read. Starting from a std::string makes each + a string concatenation, while the
// licence lines are adjacent literals that the compiler joins into one.
std::string VersionText() {
  return std::string(kProgram) + " (Selvane) " + kVersion +
         "\n"
         "Copyright 2026 the Selvane developers.\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace almanac
