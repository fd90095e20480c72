/*
 * Turns day records and phase rows into the text of a table, CSV or JSON, returned as one string
 * and written nowhere. PairWithWindowDays first builds the phase rows from exact instants; a
 * Report then points at the rows and days, which must outlive the formatting call. The days
 * pointer must be set, while a null phases pointer leaves that section out. The table and CSV
 * print the prepared texts, and JSON adds the underlying values at full precision.
 */
#include "tools/almanac/Output.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/MonthScan.h"

namespace almanac {
namespace {

// The attribute lets the compiler check arguments against the format. Results are cut at 255
// characters without notice, so a longer row has to be assembled from several calls, as the day
// rows are.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string HhMm(int minutes) { return Format("%02d:%02d", minutes / 60, minutes % 60); }

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      out += Format("\\u%04x", c);
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity.
std::string JsonNumber(double v) { return std::isfinite(v) ? ExactNumber(v) : "null"; }
std::string JsonNumber(long double v) { return std::isfinite(v) ? ExactNumber(v) : "null"; }

const char* Bool(bool b) { return b ? "true" : "false"; }

// "87%" -> "87"
std::string Percent(const std::string& cycleText) {
  std::string s = cycleText;
  if (!s.empty() && s.back() == '%') s.pop_back();
  return s;
}
// "384400 km" -> "384400"
std::string Kilometres(const std::string& distanceText) {
  // Without a blank, find returns npos and substr keeps the whole text.
  return distanceText.substr(0, distanceText.find(' '));
}

// Same order as the times and texts arrays of DayRecord; FormatJson pairs them by index, so a
// change of order must be made in both places.
const char* kTimeKeys[6] = {"moonrise", "moon_high", "moonset", "sunrise", "sun_high", "sunset"};

std::string PhaseLocalText(const PhaseRow& p) {
  return IsoDate(p.localDate) + " " + HhMm(p.localMinutes);
}

// "2025-01-13T22:27:03Z", rounded to the second.
std::string UtcText(double utc) {
  long long secs = std::llround(utc * 86400.0);
  // Floors toward the earlier day for instants before day 0. For -0.5 the seconds are -43200, the
  // day is -1 and the rest is 43200, which prints as 12:00:00.
  long long day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  long long rest = secs - day * 86400;
  return IsoDate(FromDayNumber(int(day))) +
         Format("T%02d:%02d:%02dZ", int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
}

// Zero is handled apart because %+d would print it as "+0".
std::string DaysOffText(int off) { return off == 0 ? "0" : Format("%+d", off); }

}  // namespace

std::string IsoDate(const CivilDate& d) {
  return Format("%04d-%02d-%02d", d.year, d.month, d.day);
}

// Uses the fewest decimals that quarter-hour zones need: 5 gives "+5", 5.5 gives "+5.5", and 5.75,
// whose double 11.5 is not whole, gives "+5.75". Zero carries no sign.
std::string ZoneText(double z) {
  if (z == 0) return "0";
  if (z == std::floor(z)) return Format("%+d", int(z));
  if (z * 2 == std::floor(z * 2)) return Format("%+.1f", z);
  return Format("%+.2f", z);
}

std::string ExactNumber(double v) { return Format("%.17g", v); }
// 21 significant digits are enough to restore an 80-bit extended value, as 17 are for a double.
std::string ExactNumber(long double v) { return Format("%.21Lg", v); }

// An index outside 0..3 gives "?" instead of reading past the array; TrendName does the same.
const char* SeasonName(int season) {
  static const char* const k[4] = {"winter", "spring", "summer", "autumn"};
  return season >= 0 && season < 4 ? k[season] : "?";
}

const char* TrendName(int trend) {
  static const char* const k[4] = {"new", "rising", "full", "falling"};
  return trend >= 0 && trend < 4 ? k[trend] : "?";
}

std::string PhaseDayKeys(const DayRecord& r) {
  std::string out;
  // The '+' goes in only when a key is already there, so a day with one flag has no stray
  // separator and a day with none gives an empty string.
  auto add = [&out](bool on, const char* key) {
    if (!on) return;
    if (!out.empty()) out += '+';
    out += key;
  };
  add(r.newMoon, "new");
  add(r.firstQuarter, "first");
  add(r.fullMoon, "full");
  add(r.lastQuarter, "last");
  return out;
}

std::vector<PhaseRow> PairWithWindowDays(const std::vector<PhaseInstant>& instants,
                                         double zoneHours) {
  constexpr int kReach = 4;
  std::vector<PhaseRow> rows;
  for (const PhaseInstant& in : instants) {
    PhaseRow row;
    row.instant = in;
    // The zone is added and the result rounded to whole minutes before the day is split off, so
    // 23:59:40 becomes 00:00 of the next local date and date and time always agree.
    long long minutes = std::llround((in.utc + zoneHours / 24.0) * 1440.0);
    // Floored division again: minute -1 belongs to day -1 at minute 1439, or 23:59.
    long long day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    row.localDate = FromDayNumber(int(day));
    row.localMinutes = int(minutes - day * 1440);

    // One more than the reach, so that the first listed day found always beats it.
    int best = kReach + 1;
    const int local = int(day);
    // Year 0 and month 0 force a scan on the first usable day. The nine days tried touch at most
    // two months, so each instant costs at most two scans.
    int lastYear = 0, lastMonth = 0;
    selvane::TMonthScan scan;
    for (int off = -kReach; off <= kReach; ++off) {
      CivilDate d = FromDayNumber(local + off);
      // Days outside the supported years are skipped, so an instant near either end of the range
      // may be compared with fewer than nine days.
      if (d.year < kFirstYear || d.year > kLastYear) continue;
      if (d.year != lastYear || d.month != lastMonth) {
        scan = selvane::ScanMonth(d.year, d.month);
        lastYear = d.year;
        lastMonth = d.month;
      }
      const std::string* text = nullptr;
      switch (in.kind) {
        case PhaseKind::NewMoon: text = &scan.NewMoon; break;
        case PhaseKind::FirstQuarter: text = &scan.FirstQ; break;
        case PhaseKind::FullMoon: text = &scan.FullMoon; break;
        case PhaseKind::LastQuarter: text = &scan.LastQ; break;
      }
      for (int listedDay : ListedDays(*text)) {
        // Days are tried from -4 to +4 and only a strictly smaller distance replaces the best.
        // With listed days at -2 and +1, the +1 wins; with -2 and +2, the earlier day stays.
        if (listedDay == d.day && std::abs(off) < std::abs(best)) {
          best = off;
          row.windowDay = d;
        }
      }
    }
    // Zero also stands for no match, so readers must test windowDay before using daysOff.
    row.daysOff = row.windowDay ? best : 0;
    rows.push_back(row);
  }
  return rows;
}

std::string FormatTable(const Report& r) {
  std::string out;
  // The sign is shown as a letter beside the absolute value, so -33.5 prints as 33.5000S.
  // Longitude comes from the east-positive field, not from the calendar's west-positive one.
  out += Format("Place %.4f%c %.4f%c, zone %s, calendar instant %s of each date\n",
                std::fabs(r.place.latitude), r.place.latitude < 0 ? 'S' : 'N',
                std::fabs(r.longitudeEast), r.longitudeEast < 0 ? 'W' : 'E',
                ZoneText(r.place.zoneHours).c_str(), HhMm(r.timeOfDayMinutes).c_str());
  out += "Date        Moonrise  Moon high Moonset   Sunrise   Sun high  Sunset    Lit  "
         "Distance  Trend   Season Zod Phase Slot Window    Fish\n";
  for (const DayRecord& d : *r.days) {
    out += Format("%-11s ", IsoDate(d.date).c_str());
    for (const std::string& t : d.texts) out += Format("%-9s ", t.c_str());
    // The column widths here must follow the heading line above; changing one means changing the
    // other.
    out += Format("%4s %-9s %-7s %-6s %3d %5d %4d %-9s %s\n", d.cycleText.c_str(),
                  d.distanceText.c_str(), TrendName(d.moonTrend), SeasonName(d.season),
                  d.zodiacSign, d.phaseValue, d.phaseSlot, PhaseDayKeys(d).c_str(),
                  d.fishing ? "yes" : "");
  }
  if (r.phases) {
    out += Format("\nPhase instants (zone %s)   Window's day\n", ZoneText(r.place.zoneHours).c_str());
    for (const PhaseRow& p : *r.phases) {
      out += Format("%-14s %s   ", PhaseKindName(p.instant.kind), PhaseLocalText(p).c_str());
      if (p.windowDay)
        out += Format("%s (%s)\n", IsoDate(*p.windowDay).c_str(), DaysOffText(p.daysOff).c_str());
      else
        out += "-\n";
    }
  }
  return out;
}

std::string FormatCsv(const Report& r) {
  std::string out =
      "date,moonrise,moon_high,moonset,sunrise,sun_high,sunset,lit_percent,distance_km,"
      "moon_trend,season,zodiac_sign,phase_value,phase_slot,phase_day,fishing\r\n";
  for (const DayRecord& d : *r.days) {
    out += IsoDate(d.date);
    for (const std::string& t : d.texts) out += "," + t;
    // Units are stripped because the column names already carry them. Trend, season and sign stay
    // numbers here, while the table prints names for the first two.
    out += Format(",%s,%s,%d,%d,%d,%d,%d,%s,%d\r\n", Percent(d.cycleText).c_str(),
                  Kilometres(d.distanceText).c_str(), d.moonTrend, d.season, d.zodiacSign,
                  d.phaseValue, d.phaseSlot, PhaseDayKeys(d).c_str(), d.fishing ? 1 : 0);
  }
  if (r.phases) {
    // The phases form a second table with its own header, set off by an empty line, so a reader
    // must not expect one column layout throughout.
    out += "\r\nphase,utc,local,window_day,days_off\r\n";
    for (const PhaseRow& p : *r.phases) {
      // The utc column is the raw day number with its fraction, not a date text. Both window
      // columns stay empty when no listed day was found.
      out += Format("%s,%s,%s,%s,%s\r\n", PhaseKindKey(p.instant.kind),
                    ExactNumber(p.instant.utc).c_str(), PhaseLocalText(p).c_str(),
                    p.windowDay ? IsoDate(*p.windowDay).c_str() : "",
                    p.windowDay ? DaysOffText(p.daysOff).c_str() : "");
    }
  }
  return out;
}

std::string FormatJson(const Report& r) {
  std::string out = "{\n";
  // The latitude is held as a float, and the exact output shows its stored value: 47.1 appears as
  // 47.099998474121094.
  out += Format("  \"latitude\": %s,\n", JsonNumber(double(r.place.latitude)).c_str());
  out += Format("  \"longitude_east\": %s,\n", JsonNumber(r.longitudeEast).c_str());
  out += Format("  \"calendar_longitude_west\": %s,\n",
                JsonNumber(double(r.place.longitudeWest)).c_str());
  out += Format("  \"zone_hours\": %s,\n", JsonNumber(r.place.zoneHours).c_str());
  out += Format("  \"time_of_day\": \"%s\",\n", HhMm(r.timeOfDayMinutes).c_str());
  out += "  \"days\": [";
  bool first = true;
  for (const DayRecord& d : *r.days) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"date\": " + JsonString(IsoDate(d.date));
    out += ", \"calendar_date\": " + JsonNumber(d.calendarDate);
    // Each event gives two members, such as "moonrise" with the displayed text and
    // "moonrise_value" with the number, which is null when it is not finite.
    for (int i = 0; i < 6; ++i) {
      out += Format(", \"%s\": %s, \"%s_value\": %s", kTimeKeys[i], JsonString(d.texts[i]).c_str(),
                    kTimeKeys[i], JsonNumber(d.times[size_t(i)]).c_str());
    }
    // Written without quotes, so cycleText must be a number followed by '%' for the result to be
    // valid JSON.
    out += ", \"lit_percent\": " + Percent(d.cycleText);
    out += ", \"lit_fraction\": " + JsonNumber(d.moonCycleValue);
    out += ", \"distance_km\": " + JsonNumber(d.moonDistance);
    out += ", \"distance_text\": " + JsonString(d.distanceText);
    out += Format(", \"moon_trend\": %d, \"season\": %d, \"zodiac_sign\": %d", d.moonTrend,
                  d.season, d.zodiacSign);
    out += Format(", \"phase_value\": %d, \"phase_slot\": %d", d.phaseValue, d.phaseSlot);
    out += Format(", \"new_moon\": %s, \"first_quarter\": %s, \"full_moon\": %s, "
                  "\"last_quarter\": %s, \"fishing\": %s}",
                  Bool(d.newMoon), Bool(d.firstQuarter), Bool(d.fullMoon), Bool(d.lastQuarter),
                  Bool(d.fishing));
  }
  out += "\n  ]";
  if (r.phases) {
    out += ",\n  \"phases\": [";
    // Reset for the second array; otherwise its first element would start with a comma.
    first = true;
    for (const PhaseRow& p : *r.phases) {
      out += first ? "\n" : ",\n";
      first = false;
      // With no matching day, window_day and days_off are both null, which keeps that case apart
      // from a match on the same date, where days_off is 0.
      out += Format("    {\"phase\": \"%s\", \"utc\": %s, \"utc_text\": %s, \"local\": %s, "
                    "\"window_day\": %s, \"days_off\": %s}",
                    PhaseKindKey(p.instant.kind), JsonNumber(p.instant.utc).c_str(),
                    JsonString(UtcText(p.instant.utc)).c_str(),
                    JsonString(PhaseLocalText(p)).c_str(),
                    p.windowDay ? JsonString(IsoDate(*p.windowDay)).c_str() : "null",
                    p.windowDay ? std::to_string(p.daysOff).c_str() : "null");
    }
    out += "\n  ]";
  }
  out += "\n}\n";
  return out;
}

}  // namespace almanac
