// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Output.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "astro/Sky.h"
#include "almanac/Names.h"
#include "almanac/Seasons.h"
#include "almanac/Texts.h"
#include "almanac/Zone.h"

namespace almanac {
namespace {

// The day value at which Unix time is zero; UnixSeconds subtracts it before turning days into
// seconds.
constexpr double kUnixEpochDay = 25569;

// Returns the text with its quotes. Bytes from 0x80 up pass through unchanged, so UTF-8 stays as
// it is. The loop variable is unsigned because a signed char would make those bytes negative and
// send them to the control character branch.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += Format("\\u%04x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity.
std::string JsonNumber(double v) { return std::isfinite(v) ? ExactNumber(v) : "null"; }
// A separate overload, so that a long double keeps its extra digits instead of being narrowed to
// double first.
std::string JsonNumber(long double v) { return std::isfinite(v) ? ExactNumber(v) : "null"; }
const char* JsonBool(bool b) { return b ? "true" : "false"; }

// TT - UT at an instant (seconds), as the sky-accurate mode takes it.
double DeltaT(double utc) {
  namespace sky = astro::sky;
  // The difference is looked up by year with its fraction, so the instant is converted first.
  return static_cast<double>(sky::DeltaTSeconds(sky::DecimalYear(utc)));
}

// "87%" -> "87", "384400 km" -> "384400"
std::string Percent(const std::string& cycleText) {
  // JsonWriter prints the result without quotes, so what stands before the sign must itself be a
  // valid JSON number. Text without a final '%' comes back unchanged.
  std::string s = cycleText;
  if (!s.empty() && s.back() == '%') s.pop_back();
  return s;
}
std::string Kilometres(const std::string& distanceText) {
  // Without a blank, find gives npos and the whole text is returned.
  return distanceText.substr(0, distanceText.find(' '));
}

// The CSV and JSON names of the six times, by TimeIndex.
constexpr const char* kTimeKeys[kTimeCount] = {"moonrise", "moonset", "moon_high",
                                               "sunrise",  "sunset",  "sun_high"};

// The twilight columns of the sky-accurate days: dawn and dusk at each
// depth, then the golden and blue hours by their ends.
constexpr int kTwilightShown[] = {twAstronomicalDawn, twNauticalDawn, twCivilDawn,
                                  twCivilDusk,        twNauticalDusk, twAstronomicalDusk};

// An interval of the wide table: "06:12-06:58", each end as its time to the
// minute or its status word, one word alone where both ends say the same.
std::string IntervalCell(const TwilightCells& t, const TwilightInterval& iv) {
  // An event's text is cut to its first five characters, "06:12:30" to "06:12"; a status word is
  // kept whole, since cutting could change it.
  const auto end = [&](int i) {
    const size_t k = static_cast<size_t>(i);
    return t.status[k] == TimeStatus::Event ? t.texts[k].substr(0, 5) : t.texts[k];
  };
  const std::string a = end(iv.start), b = end(iv.end);
  // Only status words collapse. Two events in the same minute still read "06:12-06:12", so that
  // the cell shows an interval took place.
  if (a == b && t.status[static_cast<size_t>(iv.start)] != TimeStatus::Event) return a;
  return a + "-" + b;
}

// "" for a crossing that does not happen, as for rise and set.
std::string CrossingCsv(const TwilightCells& t, int i) {
  const size_t k = static_cast<size_t>(i);
  // Uses the crossing's own offset rather than the day's, since the two can differ on a date when
  // the clock changes.
  return t.status[k] == TimeStatus::Event ? LocalSecondText(t.times[k], t.offsets[k]) : "";
}

std::string PlaceText(const ReportHead& h) {
  // The letter carries the sign, so the number is printed without it: latitude -33.8688 gives
  // "33.8688S". Zero counts as north and east.
  return Format("%.4f%c %.4f%c", std::fabs(h.latitude), h.latitude < 0 ? 'S' : 'N',
                std::fabs(h.longitudeEast), h.longitudeEast < 0 ? 'W' : 'E');
}

// "Place 48.8500N 2.3500E, zone Europe/Paris" and what follows it.
std::string PlaceLine(const ReportHead& h) {
  std::string line = h.hasPlace ? "Place " + PlaceText(h) + ", zone " + h.zoneName
                                : "No place, zone " + h.zoneName;
  // Only these two sources are named; for any other value the line ends at the zone.
  if (h.zoneSource == "computer") line += " (the computer's)";
  if (h.zoneSource == "preferences") line += " (the window's)";
  return line;
}

// Minutes 60 with "CET" gives the offset followed by " CET"; with "+0545" or an empty name the
// offset stands alone. The empty test comes first because the other two read the first character.
std::string OffsetWithName(int minutes, const std::string& abbreviation) {
  std::string t = OffsetText(minutes);
  // A name that only repeats the offset ("+0545") says nothing more.
  if (!abbreviation.empty() && abbreviation[0] != '+' && abbreviation[0] != '-')
    t += " " + abbreviation;
  return t;
}

// The member pointer picks which spelling is joined: the wide table passes the names with " + ",
// the narrow one the keys with "+". A day without a phase gives an empty text.
std::string PhaseWords(const DayRecord& r, const char* PhaseKindNames::*field, const char* joiner) {
  std::string out;
  for (PhaseKind k : kPhaseKinds) {
    if (!r.phaseDay[static_cast<size_t>(k)]) continue;
    if (!out.empty()) out += joiner;
    out += NamesOf(k).*field;
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Widens but never cuts, so a longer text pushes the rest of its row to the right. Width is
// counted in bytes, so columns line up only for ASCII text.
std::string Pad(const std::string& s, size_t width, bool right) {
  if (s.size() >= width) return s;
  const std::string fill(width - s.size(), ' ');
  return right ? fill + s : s + fill;
}

// ---- table ----------------------------------------------------------------

// A column of the wide table; its width is that of its header or of the
// widest text it can hold, whichever is more.
struct Column {
  const char* header;
  // True puts the padding on the left, so that figures line up at their last digit.
  bool right;
  // Produces the unpadded cell; WideRow adds the padding.
  std::function<std::string(const DayRecord&)> text;
  std::vector<std::string> widest;  // every text the column can hold at its widest
  // Stays 0 until the loop at the end of WideColumns sets it.
  size_t width = 0;
};

// A time as the table shows it: the window's text, marked where the date
// holds a second such event.
std::string TimeCell(const DayRecord& r, TimeIndex i) {
  return r.happens2[i] ? r.texts[i] + "+" : r.texts[i];
}

// Builds the columns in the order they are shown. Where a column holds words, its samples come
// from the same name functions that fill the cells, so a longer name widens its column by itself.
std::vector<Column> WideColumns(bool twilight) {
  std::vector<Column> c;
  // A function that makes cell functions: the index is captured by value because the result is
  // kept in the column long after the loop variable is gone.
  const auto time = [](TimeIndex i) { return [i](const DayRecord& r) { return TimeCell(r, i); }; };
  std::vector<std::string> trends, seasons, signs, stages;
  for (int i = 0; i < 4; ++i) trends.push_back(TrendName(i).words);
  for (int i = 0; i < 4; ++i) seasons.push_back(SeasonName(i).words);
  for (int i = 0; i < 12; ++i) signs.push_back(ZodiacName(i).words);
  // Slots count from 1, unlike the codes above; slot 0 would only add the "unknown" word.
  for (int i = 1; i <= 31; ++i) stages.push_back(StageName(i).words);
  std::vector<std::string> phases;
  for (PhaseKind k : kPhaseKinds) phases.push_back(NamesOf(k).name);
  c.push_back({"Date", false, [](const DayRecord& r) { return IsoDate(r.date); }, {"2025-06-21"}});
  c.push_back({"Offset",
               false,
               [](const DayRecord& r) { return OffsetText(r.offsetMinutes); },
               {"+00:00"}});
  // Indexed by TimeIndex, which places set before high; the order on the page comes from
  // kShownTimes in the loop below.
  const char* timeHeaders[kTimeCount] = {"Moonrise", "Moonset", "Moon high",
                                         "Sunrise",  "Sunset",  "Sun high"};
  // The sample includes the '+' that TimeCell may append, so a marked time still fits.
  for (TimeIndex i : kShownTimes) c.push_back({timeHeaders[i], false, time(i), {"00:00:00+"}});
  if (twilight) {
    const char* headers[] = {"Astro dawn", "Naut dawn", "Civil dawn",
                             "Civil dusk", "Naut dusk", "Astro dusk"};
    // The first three entries of kTwilightShown are dawns and the last three dusks; the golden and
    // blue hours go between them. The headers follow the same order, so the two arrays must change
    // together.
    for (int n = 0; n < 3; ++n) {
      const int i = kTwilightShown[n];
      c.push_back({headers[n],
                   false,
                   [i](const DayRecord& r) { return r.twilight.texts[static_cast<size_t>(i)]; },
                   {"00:00:00"}});
    }
    // The reference captured here is bound to the element of kTwilightIntervals itself, so it
    // outlives the loop.
    for (const TwilightInterval& iv : kTwilightIntervals)
      c.push_back({iv.header,
                   false,
                   [&iv](const DayRecord& r) { return IntervalCell(r.twilight, iv); },
                   {"00:00-00:00"}});
    for (int n = 3; n < 6; ++n) {
      const int i = kTwilightShown[n];
      c.push_back({headers[n],
                   false,
                   [i](const DayRecord& r) { return r.twilight.texts[static_cast<size_t>(i)]; },
                   {"00:00:00"}});
    }
  }
  c.push_back({"Lit", true, [](const DayRecord& r) { return r.cycleText; }, {"100%"}});
  c.push_back({"Distance", true, [](const DayRecord& r) { return r.distanceText; }, {"406000 km"}});
  c.push_back({"Trend", false,
               [](const DayRecord& r) { return std::string(TrendName(r.moonTrend).words); },
               trends});
  c.push_back({"Season", false,
               [](const DayRecord& r) { return std::string(SeasonName(r.season).words); },
               seasons});
  c.push_back({"Zodiac", false,
               [](const DayRecord& r) { return std::string(ZodiacName(r.zodiacSign).words); },
               signs});
  c.push_back(
      {"Age", true, [](const DayRecord& r) { return std::to_string(r.phaseValue); }, {"10000"}});
  c.push_back({"Stage", false,
               [](const DayRecord& r) { return std::string(StageName(r.phaseSlot).words); },
               stages});
  c.push_back(
      {"Slot", true, [](const DayRecord& r) { return std::to_string(r.phaseSlot); }, {"31"}});
  c.push_back({"Phase day", false,
               [](const DayRecord& r) { return PhaseWords(r, &PhaseKindNames::name, " + "); },
               phases});
  c.push_back({"Fishing",
               false,
               [](const DayRecord& r) { return std::string(r.fishing ? "yes" : ""); },
               {"yes"}});
  // "Date" has 4 letters but its sample 10, so the column is 10 wide; "Astro dawn" has 10 against
  // a sample of 8, so there the header decides.
  for (Column& col : c) {
    col.width = std::string(col.header).size();
    for (const std::string& w : col.widest) col.width = std::max(col.width, w.size());
  }
  return c;
}

// The title line of a table whose precision is not simply the window's
// day table, as it always was.
std::string PrecisionTitle(Precision p) {
  return p == Precision::Sky ? "Sky-accurate figures (--precision sky)"
                             : "The window's figures (--precision window)";
}

class TableWriter : public ReportWriter {
 public:
  // Must run before anything else: the other methods read head_, the abbreviations need zone_, and
  // the wide rows need columns_. Twilight columns appear only when the days are sky-accurate.
  void Begin(const ReportHead& head) override {
    head_ = head;
    zone_.emplace(head.zone);
    if (head.wide) columns_ = WideColumns(head.dayPrecision == Precision::Sky);
  }

  // Reads only what Begin stored and writes only to the text passed in. What depends on
  // neighbouring rows, such as year headers and offset changes, is left to AddDays, so blocks can
  // be formatted apart from one another but must be added in date order.
  void FormatDays(std::span<const DayRecord> rows, std::string& text) const override {
    for (const DayRecord& r : rows)
      if (!r.skipped) text += TrimRight(head_.wide ? WideRow(r) : Row(r)) + "\n";
  }

  // Each row that is not skipped has its line in the text, in order.
  void AddDays(std::span<const DayRecord> rows, const std::string& lines) override {
    // The position in lines where the next unused line starts, not a line count. It does not move
    // for a skipped row, which has no line.
    size_t line = 0;
    for (const DayRecord& r : rows) {
      if (r.skipped) {
        // Held back until the next row that exists, or until End if none follows.
        skipped_.push_back(IsoDate(r.date));
        continue;
      }
      // In the narrow table the note is indented by 7, the six characters of the date and its mark
      // plus a blank, so that it starts under the first time.
      for (const std::string& date : skipped_)
        text_ +=
            Pad("", head_.wide ? 0 : 7, false) + date + ": no such date, the clock skipped it\n";
      skipped_.clear();
      if (!started_) {
        Title(head_.dayPrecision);
        // A fixed zone is its offset; a named one says the offset of the first row.
        text_ +=
            PlaceLine(head_) +
            (head_.zone.PerDate() ? ": " + OffsetWithName(r.offsetMinutes, Abbreviation(r)) : "") +
            TimeOfDayNote() + "\n";
      } else if (r.offsetMinutes != offset_) {
        // Printed before the first row with the new offset. offset_ holds the offset of the row
        // last added, and is compared only once there has been one.
        text_ += Pad("", head_.wide ? 0 : 7, false) + "from " + IsoDate(r.date) + ": " +
                 OffsetWithName(r.offsetMinutes, Abbreviation(r)) + "\n";
      }
      // The narrow rows show only month and day, so a new year needs a new header with the year in
      // it. The wide rows carry the full date and get one header for the whole table.
      if (!started_ || (!head_.wide && r.date.year != year_)) {
        if (started_) text_ += "\n";
        Header(r.date.year);
      }
      started_ = true;
      offset_ = r.offsetMinutes;
      year_ = r.date.year;
      // From here to the twilight check the row's marks are only remembered, so that End explains
      // just those that appear in this table.
      anyFishing_ = anyFishing_ || r.fishing;
      for (bool second : r.happens2) anySecond_ = anySecond_ || second;
      for (TimeStatus st : r.status) {
        anyAbove_ = anyAbove_ || st == TimeStatus::AlwaysAbove;
        anyBelow_ = anyBelow_ || st == TimeStatus::AlwaysBelow;
      }
      if (head_.wide && head_.dayPrecision == Precision::Sky)
        for (TimeStatus st : r.twilight.status)
          anyTwilightStay_ =
              anyTwilightStay_ || st == TimeStatus::AlwaysAbove || st == TimeStatus::AlwaysBelow;
      // Takes one line with its line break. This relies on lines being the output of FormatDays
      // for these same rows.
      const size_t end = lines.find('\n', line) + 1;
      text_.append(lines, line, end - line);
      line = end;
    }
  }

  void Phases(std::span<const PhaseRow> rows) override {
    for (const PhaseRow& p : rows) {
      // started_ is shared by all kinds of rows, so only the first kind written gets a heading; a
      // table is meant to hold one kind.
      if (!started_) {
        Title(head_.phasePrecision);
        text_ += PlaceLine(head_) + "\n";
        text_ += Format("%-14s %-23s %-18s %s\n", "Phase", "Local", "UTC", "Window's day");
        started_ = true;
      }
      // Stays "-" when the window lists no day for this phase.
      std::string window = "-";
      // A difference is shown with its sign, such as " (+1)" or " (-1)", and left out when it is
      // zero.
      if (p.windowDay)
        window = IsoDate(*p.windowDay) + (p.daysOff == 0 ? "" : Format(" (%+d)", p.daysOff));
      if (p.supermoon) window += "  supermoon";
      anySupermoon_ = anySupermoon_ || p.supermoon;
      text_ += Format("%-14s %-23s %-18s %s\n", PhaseKindName(p.instant.kind),
                      LocalMinuteText(p.instant.utc, p.offsetMinutes).c_str(),
                      UtcMinuteText(p.instant.utc).c_str(), window.c_str());
    }
  }

  void Seasons(std::span<const SeasonRow> rows) override {
    for (const SeasonRow& s : rows) {
      if (!started_) {
        Title(head_.seasonPrecision);
        text_ += PlaceLine(head_) + "\n";
        text_ += Format("%-18s %-23s %-18s %s\n", "Event", "Local", "UTC", "Begins");
        started_ = true;
      }
      // The season comes last so that leaving it empty shifts no other column. The trimming loop
      // below has no test for an empty line and relies on the event's name standing in front.
      std::string line =
          Format("%-18s %-23s %-18s %s", NamesOfSeasonEvent(s.event).name,
                 LocalMinuteText(s.utc, s.offsetMinutes).c_str(), UtcMinuteText(s.utc).c_str(),
                 head_.hasPlace ? SeasonName(s.season).words : "");
      // Without a place the season column is blank.
      while (line.back() == ' ') line.pop_back();
      text_ += line + "\n";
    }
  }

  // Reports skipped dates still waiting because no row followed them, then explains the marks that
  // were used.
  void End() override {
    for (const std::string& date : skipped_)
      text_ += Pad("", head_.wide ? 0 : 7, false) + date + ": no such date, the clock skipped it\n";
    // The wide table needs no such note, as it has a column of its own for fishing.
    if (!head_.wide && anyFishing_) text_ += "* best fishing day\n";
    if (anySecond_) text_ += "+ after a time: a second such event on the date (in CSV and JSON)\n";
    if (anyAbove_) text_ += "above: up all day, neither rising nor setting\n";
    if (anyBelow_) text_ += "below: down all day, neither rising nor setting\n";
    if (anyTwilightStay_)
      text_ +=
          "above, below in a twilight column: the sun's centre stays above or below that "
          "altitude all day\n";
    if (anySupermoon_)
      text_ +=
          "supermoon: a new or full moon within a tenth of the perigee-apogee span of the nearest "
          "perigee\n";
  }

  void Apsides(std::span<const ApsisRow> rows) override {
    if (!started_) {
      // Apsides have no window figures here, so the sky-accurate title is fixed and is printed
      // even if no precision was asked for.
      Title(Precision::Sky);
      text_ += PlaceLine(head_) + "\n" + ApsisTableHead();
      started_ = true;
    }
    for (const ApsisRow& a : rows) text_ += ApsisTableLine(a);
  }

 private:
  // Follows zone_ without a test, so Begin must have filled it.
  std::string Abbreviation(const DayRecord& r) const { return zone_->Abbreviation(r.dayNumber); }

  // The sky-accurate figures, and any whose precision was asked for, say so.
  void Title(Precision p) {
    if (p == Precision::Sky || head_.precisionGiven) text_ += PrecisionTitle(p) + "\n";
  }

  // Midnight is the default and adds nothing. In the sky-accurate mode the chosen time is said to
  // apply only to the lit part and the distance, otherwise to the calendar as a whole.
  std::string TimeOfDayNote() const {
    if (head_.timeOfDayMinutes == 0) return "";
    return (head_.dayPrecision == Precision::Sky ? ", lit and km at " : ", calendar at ") +
           HhMm(head_.timeOfDayMinutes);
  }

  void Header(int year) {
    if (head_.wide) {
      std::string line;
      // Pads exactly as WideRow does, so headings stand over their cells; the blank after the last
      // column is trimmed off.
      for (const Column& c : columns_) line += Pad(c.header, c.width, c.right) + " ";
      text_ += TrimRight(line) + "\n";
      return;
    }
    // Each group is 26 wide because it spans three columns of 8 and the two blanks between them.
    text_ += TrimRight(Format("%-6s %-26s %-26s", "", "Moon", "Sun")) + "\n";
    // The year takes the place of the date column, which is what gives the rows below their year.
    text_ += Format("%-6d %-8s %-8s %-8s %-8s %-8s %-8s %4s %6s %s\n", year, "rise", "high", "set",
                    "rise", "high", "set", "Lit", "km", "Phase");
  }

  static std::string Row(const DayRecord& r) {
    // The mark takes up a character even when it is blank, so the times start at the same place on
    // marked and unmarked days.
    std::string line = Format("%02d-%02d%c", r.date.month, r.date.day, r.fishing ? '*' : ' ');
    for (TimeIndex i : kShownTimes) line += Format(" %-8s", TimeCell(r, i).c_str());
    line += Format(" %4s %6s %s", r.cycleText.c_str(), Kilometres(r.distanceText).c_str(),
                   PhaseWords(r, &PhaseKindNames::key, "+").c_str());
    return line;
  }

  std::string WideRow(const DayRecord& r) const {
    std::string line;
    for (const Column& c : columns_) line += Pad(c.text(r), c.width, c.right) + " ";
    return line;
  }

  ReportHead head_;
  // Optional because the rule is known only once Begin has the head.
  std::optional<ZoneRule> zone_;
  std::vector<Column> columns_;
  bool started_ = false;
  bool anyFishing_ = false;
  bool anyAbove_ = false;
  bool anyBelow_ = false;
  bool anySecond_ = false;
  bool anyTwilightStay_ = false;
  bool anySupermoon_ = false;
  std::vector<std::string> skipped_;  // dates skipped since the last row
  // Like year_ below, describes the row last added and means nothing before started_ is set.
  int offset_ = 0;
  int year_ = 0;
};

// ---- CSV ------------------------------------------------------------------

// With --precision every table ends with a precision column.
class CsvWriter : public ReportWriter {
 public:
  // One output holds one table: the first of days, phases, seasons and apsides that is set decides
  // the header. The names must stay in the order in which the matching row method writes its
  // fields.
  void Begin(const ReportHead& head) override {
    std::string header;
    if (head.days) {
      header =
          "date,utc_offset,moonrise,moon_high,moonset,sunrise,sun_high,sunset,lit_percent,"
          "distance_km,moon_trend,moon_trend_code,season,season_code,zodiac_sign,"
          "zodiac_sign_code,phase_value,phase_stage,phase_slot,phase_day,fishing,"
          "moonrise_2,moon_high_2,moonset_2,sunrise_2,sun_high_2,sunset_2";
      precision_ = head.dayPrecision;
      twilight_ = precision_ == Precision::Sky;
      // The flag set here also steers FormatDays, so that header and rows gain the same twilight
      // columns.
      if (twilight_) {
        for (int i : kTwilightShown) header += std::string(",") + TwilightKey(i);
        for (const TwilightInterval& iv : kTwilightIntervals)
          header += Format(",%s_start,%s_end", iv.key, iv.key);
      }
    } else if (head.phases) {
      header = "phase,utc,local,utc_offset,window_day,days_off";
      precision_ = head.phasePrecision;
      supermoon_ = precision_ == Precision::Sky;
      if (supermoon_) header += ",supermoon";
    } else if (head.seasons) {
      header = "year,event,utc,local,utc_offset,season";
      precision_ = head.seasonPrecision;
    } else if (head.apsides) {
      header = ApsisCsvHead();
      precision_ = Precision::Sky;
    }
    // The precision is stored in any case, but its column appears only if the user gave one;
    // EndRow adds the matching field.
    column_ = head.precisionGiven;
    hasPlace_ = head.hasPlace;
    text_ += header + (column_ ? ",precision" : "") + "\n";
  }

  void FormatDays(std::span<const DayRecord> rows, std::string& text) const override {
    for (const DayRecord& d : rows) {
      if (d.skipped) continue;
      text += IsoDate(d.date) + "," + OffsetText(d.offsetMinutes);
      for (TimeIndex i : kShownTimes) {
        text += ",";
        // An event that does not happen leaves its field empty while the comma stays, so later
        // columns keep their place.
        if (d.happens[i]) text += LocalSecondText(d.times[i], d.timeOffsets[i]);
      }
      // Numbers need their own branch: adding an int to a string appends one character, so 65
      // would become "A" instead of "65". decay_t strips the const and the reference, without
      // which the comparison with int would fail.
      const auto field = [&text](const auto& value) {
        text += ',';
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>)
          text += std::to_string(value);
        else
          text += value;
      };
      field(Percent(d.cycleText));
      field(Kilometres(d.distanceText));
      field(TrendName(d.moonTrend).key);
      field(d.moonTrend);
      field(SeasonName(d.season).key);
      field(d.season);
      field(ZodiacName(d.zodiacSign).key);
      field(d.zodiacSign);
      field(d.phaseValue);
      field(StageName(d.phaseSlot).key);
      field(d.phaseSlot);
      field(PhaseDayKeys(d));
      // Written as 1 or 0 of type int on purpose: a bool is not int, so it would take the other
      // branch and be appended as a character.
      field(d.fishing ? 1 : 0);
      // Second events stand apart from the first ones and use their own times and offsets, in the
      // same order as the "_2" names in the header.
      for (TimeIndex i : kShownTimes) {
        text += ",";
        if (d.happens2[i]) text += LocalSecondText(d.times2[i], d.timeOffsets2[i]);
      }
      if (twilight_) {
        for (int i : kTwilightShown) text += "," + CrossingCsv(d.twilight, i);
        for (const TwilightInterval& iv : kTwilightIntervals)
          text += "," + CrossingCsv(d.twilight, iv.start) + "," + CrossingCsv(d.twilight, iv.end);
      }
      EndRow(text);
    }
  }

  // The rows already carry their line ends and depend on no neighbour, so the block is appended as
  // it is.
  void AddDays(std::span<const DayRecord>, const std::string& text) override { text_ += text; }

  void Phases(std::span<const PhaseRow> rows) override {
    for (const PhaseRow& p : rows) {
      // The strings behind the c_str() calls are temporaries that last until the end of this
      // statement, so they must not be moved into pointers kept beyond it. Without a window day
      // the last two fields are empty, which differs from a difference of 0.
      text_ += Format(
          "%s,%s,%s,%s,%s,%s", PhaseKindKey(p.instant.kind), UtcMinuteText(p.instant.utc).c_str(),
          LocalMinuteText(p.instant.utc, p.offsetMinutes).c_str(),
          OffsetText(p.offsetMinutes).c_str(), p.windowDay ? IsoDate(*p.windowDay).c_str() : "",
          p.windowDay ? std::to_string(p.daysOff).c_str() : "");
      if (supermoon_) text_ += p.supermoon ? ",1" : ",0";
      EndRow(text_);
    }
  }

  void Seasons(std::span<const SeasonRow> rows) override {
    for (const SeasonRow& s : rows) {
      // Without a place the season stays empty, because the same event begins opposite seasons
      // north and south of the equator.
      text_ +=
          Format("%d,%s,%s,%s,%s,%s", s.year, NamesOfSeasonEvent(s.event).key,
                 UtcMinuteText(s.utc).c_str(), LocalMinuteText(s.utc, s.offsetMinutes).c_str(),
                 OffsetText(s.offsetMinutes).c_str(), hasPlace_ ? SeasonName(s.season).key : "");
      EndRow(text_);
    }
  }

  void Apsides(std::span<const ApsisRow> rows) override {
    for (const ApsisRow& a : rows) {
      text_ += ApsisCsvLine(a);
      EndRow(text_);
    }
  }

  // Nothing needs closing; with no rows the header from Begin stands alone.
  void End() override {}

 private:
  // Ends a row: the precision column, if any, and the line end.
  void EndRow(std::string& text) const {
    if (column_) text += std::string(",") + PrecisionKey(precision_);
    text += '\n';
  }

  // Set by Begin to the precision of the one table written; whether it is shown is up to column_.
  Precision precision_ = Precision::Window;
  bool column_ = false;
  bool hasPlace_ = true;
  bool twilight_ = false;
  bool supermoon_ = false;
};

// ---- JSON -----------------------------------------------------------------

class JsonWriter : public ReportWriter {
 public:
  // Writes the fields that describe the whole report and leaves the "days" array open. The array
  // is there even when no days were asked for; Open or End closes it.
  void Begin(const ReportHead& h) override {
    head_ = h;
    text_ += "{\n";
    // Without a place the four coordinates are null, so a reader cannot take them for a real
    // position.
    const auto placeNumber = [&](double value) {
      return h.hasPlace ? JsonNumber(value) : std::string("null");
    };
    text_ += "  \"latitude\": " + placeNumber(h.latitude) + ",\n";
    text_ += "  \"longitude_east\": " + placeNumber(h.longitudeEast) + ",\n";
    text_ +=
        "  \"calendar_latitude\": " + placeNumber(static_cast<double>(h.calendarLatitude)) + ",\n";
    text_ += "  \"calendar_longitude_west\": " +
             placeNumber(static_cast<double>(h.calendarLongitudeWest)) + ",\n";
    text_ += "  \"zone\": " + JsonString(h.zoneName) + ",\n";
    text_ += "  \"zone_source\": " + JsonString(h.zoneSource) + ",\n";
    text_ += "  \"time_of_day\": " + JsonString(HhMm(h.timeOfDayMinutes)) + ",\n";
    text_ += "  \"first_date\": " + JsonString(IsoDate(h.range.first)) + ",\n";
    // Skipped dates are taken off because they get no entry in the array: 31 dates with one
    // skipped give 30.
    text_ +=
        "  \"day_count\": " + std::to_string(h.range.count - static_cast<int>(h.skipped.size())) +
        ",\n";
    text_ += "  \"precision\": " + JsonString(PrecisionKey(h.dayPrecision)) + ",\n";
    if (h.phases)
      text_ += "  \"phases_precision\": " + JsonString(PrecisionKey(h.phasePrecision)) + ",\n";
    if (h.seasons)
      text_ += "  \"seasons_precision\": " + JsonString(PrecisionKey(h.seasonPrecision)) + ",\n";
    text_ += "  \"days\": [";
    section_ = Section::Days;
  }

  // Every row starts with its separator from the row before, as if there
  // were one; AddDays drops it before the first row.
  void FormatDays(std::span<const DayRecord> rows, std::string& text) const override {
    for (const DayRecord& d : rows) {
      if (d.skipped) continue;
      // The object is left open here and grows by pieces that each start with ", ".
      text += ",\n    {\"date\": " + JsonString(IsoDate(d.date));
      text += ", \"utc_offset\": " + JsonString(OffsetText(d.offsetMinutes));
      text += ", \"utc_offset_minutes\": " + std::to_string(d.offsetMinutes);
      text += ", \"calendar_instant\": " + JsonString(CalendarInstant(d));
      for (TimeIndex i : kShownTimes) {
        const std::string key = kTimeKeys[i];
        // Decides between value and null for the local time and the Unix seconds. The text key is
        // written either way, as it can hold a status word where no event happens.
        const bool on = d.happens[i];
        text += ", \"" + key +
                "\": " + (on ? JsonString(LocalSecondText(d.times[i], d.timeOffsets[i])) : "null");
        text += ", \"" + key + "_text\": " + JsonString(d.texts[i]);
        // The stored time is local, so its own offset is needed to get back to UTC.
        text += ", \"" + key + "_unix_seconds\": " +
                (on ? JsonNumber(UnixSeconds(d.times[i], d.timeOffsets[i])) : "null");
        if (head_.dayPrecision == Precision::Sky)
          text += ", \"" + key + "_status\": " + JsonString(TimeStatusKey(d.status[i]));
        const bool second = d.happens2[i];
        text += ", \"" + key + "_2\": " +
                (second ? JsonString(LocalSecondText(d.times2[i], d.timeOffsets2[i])) : "null");
        text += ", \"" + key + "_2_unix_seconds\": " +
                (second ? JsonNumber(UnixSeconds(d.times2[i], d.timeOffsets2[i])) : "null");
      }
      // The percentage and the distance further down are numbers without quotes; the text forms
      // come separately.
      text += ", \"lit_percent\": " + Percent(d.cycleText);
      text += ", \"lit_fraction\": " + JsonNumber(d.moonCycleValue);
      text += ", \"distance_km\": " + JsonNumber(d.moonDistance);
      text += ", \"distance_text\": " + JsonString(d.distanceText);
      text += Format(", \"moon_trend\": \"%s\", \"moon_trend_code\": %d",
                     TrendName(d.moonTrend).key, d.moonTrend);
      text +=
          Format(", \"season\": \"%s\", \"season_code\": %d", SeasonName(d.season).key, d.season);
      text += Format(", \"zodiac_sign\": \"%s\", \"zodiac_sign_code\": %d",
                     ZodiacName(d.zodiacSign).key, d.zodiacSign);
      text += Format(", \"phase_value\": %d, \"phase_stage\": \"%s\", \"phase_slot\": %d",
                     d.phaseValue, StageName(d.phaseSlot).key, d.phaseSlot);
      // A day without a phase becomes null rather than an empty string.
      const std::string keys = PhaseDayKeys(d);
      text += ", \"phase_day\": " + (keys.empty() ? std::string("null") : JsonString(keys));
      // The fixed indexes rely on PhaseKind numbering new moon, first quarter, full moon and last
      // quarter from 0 to 3.
      text += Format(
          ", \"new_moon\": %s, \"first_quarter\": %s, \"full_moon\": %s, "
          "\"last_quarter\": %s, \"fishing\": %s}",
          JsonBool(d.phaseDay[0]), JsonBool(d.phaseDay[1]), JsonBool(d.phaseDay[2]),
          JsonBool(d.phaseDay[3]), JsonBool(d.fishing));
      if (head_.dayPrecision == Precision::Sky) {
        // Takes off the closing brace just written, so that the twilight keys land inside the same
        // object, and then closes it again.
        text.pop_back();
        Twilight(d.twilight, text);
        text += "}";
      }
    }
  }

  void AddDays(std::span<const DayRecord>, const std::string& text) override {
    // A block whose dates were all skipped has no text. It must leave first_ alone, or the next
    // block would keep its leading comma and break the array.
    if (text.empty()) return;
    // Starts at position 1 for the first block, so ",\n    {" becomes "\n    {"; later blocks keep
    // the comma that separates them from the row before.
    text_.append(text, first_ ? 1 : 0);
    first_ = false;
  }

  void Phases(std::span<const PhaseRow> rows) override {
    // Does nothing if the section is already open, so rows may arrive over several calls.
    Open(Section::Phases, "phases");
    for (const PhaseRow& p : rows) {
      Separate();
      // The instants are already in UTC, hence the offset 0 passed to UnixSeconds; only the local
      // text uses the zone's offset.
      text_ += Format(
          "    {\"phase\": \"%s\", \"utc\": %s, \"local\": %s, \"utc_offset\": %s, "
          "\"utc_unix_seconds\": %s, \"delta_t_seconds\": %s, \"window_day\": %s, "
          "\"days_off\": %s}",
          PhaseKindKey(p.instant.kind), JsonString(UtcMinuteText(p.instant.utc)).c_str(),
          JsonString(LocalMinuteText(p.instant.utc, p.offsetMinutes)).c_str(),
          JsonString(OffsetText(p.offsetMinutes)).c_str(),
          JsonNumber(UnixSeconds(p.instant.utc, 0)).c_str(),
          JsonNumber(DeltaT(p.instant.utc)).c_str(),
          p.windowDay ? JsonString(IsoDate(*p.windowDay)).c_str() : "null",
          p.windowDay ? std::to_string(p.daysOff).c_str() : "null");
      if (head_.phasePrecision == Precision::Sky) {
        // The closing brace is removed so that two more keys can follow, as in FormatDays.
        text_.pop_back();
        text_ += Format(", \"supermoon\": %s, \"distance_km\": %s}", JsonBool(p.supermoon),
                        JsonNumber(p.moonDistanceKm).c_str());
      }
    }
  }

  void Apsides(std::span<const ApsisRow> rows) override {
    Open(Section::Apsides, "apsides");
    for (const ApsisRow& a : rows) {
      Separate();
      // The helper's text goes in as one array element, so the comma before it comes from
      // Separate.
      text_ += "    " + ApsisJsonObject(a);
    }
  }

  void Seasons(std::span<const SeasonRow> rows) override {
    Open(Section::Seasons, "seasons");
    for (const SeasonRow& s : rows) {
      Separate();
      // Both season keys are null without a place, as the hemisphere decides which season begins;
      // the instant does not depend on it.
      text_ += Format(
          "    {\"year\": %d, \"event\": \"%s\", \"utc\": %s, \"local\": %s, "
          "\"utc_offset\": %s, \"utc_unix_seconds\": %s, \"delta_t_seconds\": %s, "
          "\"season\": %s, \"season_code\": %s}",
          s.year, NamesOfSeasonEvent(s.event).key, JsonString(UtcMinuteText(s.utc)).c_str(),
          JsonString(LocalMinuteText(s.utc, s.offsetMinutes)).c_str(),
          JsonString(OffsetText(s.offsetMinutes)).c_str(),
          JsonNumber(UnixSeconds(s.utc, 0)).c_str(), JsonNumber(DeltaT(s.utc)).c_str(),
          head_.hasPlace ? JsonString(SeasonName(s.season).key).c_str() : "null",
          head_.hasPlace ? std::to_string(s.season).c_str() : "null");
    }
  }

  void End() override {
    // Sections asked for but without rows are still there, empty.
    if (head_.phases) Open(Section::Phases, "phases");
    // Follows the order of Section. A section that already has rows is not opened twice, since
    // Open returns for the current section and for earlier ones.
    if (head_.seasons) Open(Section::Seasons, "seasons");
    if (head_.apsides) Open(Section::Apsides, "apsides");
    // Closes whichever array is last, which is "days" if no other section was opened.
    Close();
    text_ += "\n}\n";
  }

 private:
  // The order is that of the arrays in the document, and Open compares by it, so a new section
  // must be inserted where it is to be written.
  enum class Section { None, Days, Phases, Seasons, Apsides };

  // Written before a row rather than after it, since it is not known whether another row will
  // follow.
  void Separate() {
    text_ += first_ ? "\n" : ",\n";
    first_ = false;
  }
  // An array without rows closes as "[]"; otherwise the bracket goes on a line of its own.
  void Close() { text_ += first_ ? "]" : "\n  ]"; }
  void Open(Section s, const char* key) {
    // Sections only move forward. Rows of an earlier section sent after a later one would land in
    // the later array, so callers must keep to the order of Section.
    if (section_ >= s) return;
    Close();
    text_ += Format(",\n  \"%s\": [", key);
    section_ = s;
    // The new array has no rows yet, so its first row must come without a comma.
    first_ = true;
  }

  // A crossing as the rise/set keys give an event: local time, Unix
  // seconds and status.
  static void Crossing(const TwilightCells& t, int i, const std::string& key, std::string& text) {
    const size_t k = static_cast<size_t>(i);
    const bool on = t.status[k] == TimeStatus::Event;
    // Starts with a comma, so the object being extended must already hold a key.
    text += ", \"" + key +
            "\": " + (on ? JsonString(LocalSecondText(t.times[k], t.offsets[k])) : "null");
    text += ", \"" + key +
            "_unix_seconds\": " + (on ? JsonNumber(UnixSeconds(t.times[k], t.offsets[k])) : "null");
    text += ", \"" + key + "_status\": " + JsonString(TimeStatusKey(t.status[k]));
  }

  // Adds the six single crossings, then both ends of each interval, to an object whose closing
  // brace the caller has taken off and puts back.
  static void Twilight(const TwilightCells& t, std::string& text) {
    for (int i : kTwilightShown) Crossing(t, i, TwilightKey(i), text);
    for (const TwilightInterval& iv : kTwilightIntervals) {
      Crossing(t, iv.start, std::string(iv.key) + "_start", text);
      Crossing(t, iv.end, std::string(iv.key) + "_end", text);
    }
  }

  static std::string CalendarInstant(const DayRecord& d) {
    // Uses the day's offset, not that of one of its events.
    return LocalValueMinuteText(d.calendarDate, d.offsetMinutes);
  }

  ReportHead head_;
  Section section_ = Section::None;
  // Concerns the section now open, not the whole document: Open sets it again for each new array.
  bool first_ = true;
};

}  // namespace

// Auto gets the table here, so a caller that wants another choice for it must decide before
// calling. The switch has no default, which lets a compiler's switch warnings point to a format
// added later.
std::unique_ptr<ReportWriter> MakeWriter(OutputFormat format) {
  switch (format) {
    case OutputFormat::Csv: return std::make_unique<CsvWriter>();
    case OutputFormat::Json: return std::make_unique<JsonWriter>();
    case OutputFormat::Auto:
    case OutputFormat::Table: break;
  }
  return std::make_unique<TableWriter>();
}

double UnixSeconds(double localValue, int offsetMinutes) {
  // A local value of 25570.5 at offset 60 is 1.5 days, or 129600 seconds, less 3600 for the
  // offset: 126000. The offset is subtracted because it is what local time is ahead of UTC.
  return (localValue - kUnixEpochDay) * 86400.0 - offsetMinutes * 60.0;
}

// 17 significant digits are enough for a double to read back as the same value, at the price of
// texts such as 0.10000000000000001 for 0.1.
std::string ExactNumber(double v) { return Format("%.17g", v); }
// A long double with a 64-bit mantissa needs 21 digits for the same; the L in the format must
// match the argument's type.
std::string ExactNumber(long double v) { return Format("%.21Lg", v); }

// Joined with '+' and not a comma, so that several phases on one date stay a single CSV field. An
// empty result means none, which JsonWriter turns into null.
std::string PhaseDayKeys(const DayRecord& r) {
  std::string out;
  for (PhaseKind k : kPhaseKinds) {
    if (!r.phaseDay[static_cast<size_t>(k)]) continue;
    if (!out.empty()) out += '+';
    out += PhaseKindKey(k);
  }
  return out;
}

}  // namespace almanac
