// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/EclipseOutput.h"

#include <algorithm>
#include <cmath>

#include "almanac/Output.h"
#include "almanac/Texts.h"

namespace almanac {
namespace {

namespace sky = astro::sky;

// Turns eclipse rows into text: a whole report as table, CSV or JSON, or a single row as a
// calendar event. EclipseReport picks the writer, and each writer walks the rows in the order
// given and appends to one string. A row's lunar flag decides whether its moon or its sun half is
// read, and the presence of moonHere or sunHere decides whether the place's own figures follow.
// The writers and the event share the small key, time and number helpers, which keep no state, so
// no call depends on an earlier one.
const char* LunarKey(sky::LunarEclipseKind k) {
  switch (k) {
    case sky::LunarEclipseKind::Total: return "total";
    case sky::LunarEclipseKind::Partial: return "partial";
    case sky::LunarEclipseKind::Penumbral: break;
  }
  return "penumbral";
}

const char* SolarKey(sky::SolarEclipseKind k) {
  switch (k) {
    case sky::SolarEclipseKind::Total: return "total";
    case sky::SolarEclipseKind::Annular: return "annular";
    case sky::SolarEclipseKind::Hybrid: return "hybrid";
    // Partial leaves the switch for the shared return below, so a value outside the enumerators
    // also reads "partial" and the function never ends without a result.
    case sky::SolarEclipseKind::Partial: break;
  }
  return "partial";
}

// The flag must be tested first: a row carries both halves, but only the one for its own body is
// filled in.
const char* TypeKey(const EclipseRow& r) {
  return r.lunar ? LunarKey(r.moon.kind) : SolarKey(r.sun.kind);
}

// "2025-03-14T06:58:43Z": eclipse instants to the second.
std::string UtcSecondText(double utc) {
  // floor, not a cast, splits off the day, so the fraction stays in 0 to 1 even for a negative day
  // number: -0.25 gives day -1 and 64800 seconds, 18:00:00.
  double day = std::floor(utc);
  long seconds = std::lround((utc - day) * 86400);
  // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds and rounds to 86400.
  // Without the carry it would print as T24:00:00 on the old date instead of T00:00:00 on the
  // next.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  return IsoDate(FromDayNumber(static_cast<int>(day))) +
         Format("T%02ld:%02ld:%02ldZ", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// "09:44" in local time, the zone's offset taken at greatest eclipse (an
// eclipse lasts hours; a clock change inside one is not worth a column).
std::string LocalClock(double utc, int offsetMinutes) {
  const double local = utc + offsetMinutes / 1440.0;
  // The remainder folds a time that rounds up to midnight back to 00:00: 23:59:40 is 1439.67
  // minutes, rounds to 1440 and becomes 0. The date is not shown, so no day needs carrying.
  const long minutes = std::lround((local - std::floor(local)) * 1440) % 1440;
  return Format("%02ld:%02ld", minutes / 60, minutes % 60);
}

// The sign moves into the letter, so -33.9 with 'N' and 'S' gives "33.9S". Zero takes the positive
// letter.
std::string Degrees(double v, char positive, char negative) {
  return Format("%.1f%c", std::fabs(v), v < 0 ? negative : positive);
}

// The library counts longitude positive to the west, while the reports give it positive to the
// east, hence the change of sign.
double LongitudeEast(const sky::SolarEclipse& s) { return -static_cast<double>(s.longitudeWest); }

// A missing instant becomes an empty string, which leaves its CSV cell blank but still in place.
std::string OptionalUtc(const std::optional<astro::TDateTime>& t) {
  return t ? UtcSecondText(*t) : "";
}
// The format must hold exactly one conversion for a double, because the value is narrowed from
// long double before it is passed on.
std::string OptionalNumber(const std::optional<long double>& v, const char* format) {
  return v ? Format(format, static_cast<double>(*v)) : "";
}

std::string JsonText(const std::string& s) {
  return std::string("\"") + s + "\"";
}  // plain ASCII keys
// JSON has no spelling for NaN or infinity, so such a value is written as null to keep the output
// parseable.
std::string JsonNumber(long double v) {
  return std::isfinite(v) ? ExactNumber(static_cast<double>(v)) : "null";
}
std::string JsonInstant(const std::optional<astro::TDateTime>& t) {
  return t ? JsonText(UtcSecondText(*t)) : "null";
}
std::string JsonOptional(const std::optional<long double>& v) {
  return v ? JsonNumber(*v) : "null";
}

// ---- table ----------------------------------------------------------------

std::string Contact(const char* name, const std::optional<astro::TDateTime>& t,
                    const std::optional<long double>& altitude, int offsetMinutes) {
  // A phase that does not occur has no instant and adds nothing. Each contact that is printed
  // brings its own leading space, so the callers can join them without separators.
  if (!t) return "";
  return Format(" %s %s (%+.0f°)", name, LocalClock(*t, offsetMinutes).c_str(),
                static_cast<double>(altitude.value_or(0)));
}

std::string HereLine(const EclipseRow& r) {
  const int off = r.offsetMinutes;
  if (r.moonHere) {
    // The contacts of a lunar eclipse are the same instants for the whole Earth, so the times come
    // from r.moon and only the altitudes from the place's record. They are joined in time order,
    // with greatest eclipse between U2 and U3.
    const sky::LunarEclipseLocal& h = *r.moonHere;
    std::string line = "    here:";
    line += Contact("P1", r.moon.p1, h.p1, off) + Contact("U1", r.moon.u1, h.u1, off) +
            Contact("U2", r.moon.u2, h.u2, off);
    line += Contact("greatest", r.moon.greatest, h.greatest, off);
    line += Contact("U3", r.moon.u3, h.u3, off) + Contact("U4", r.moon.u4, h.u4, off) +
            Contact("P4", r.moon.p4, h.p4, off);
    return line + (h.visible ? "; the moon is up" : "; the moon is down throughout") + "\n";
  }
  // Neither local record means the report has no place, and the row then gets no second line.
  if (!r.sunHere) return "";
  const sky::SolarEclipseLocal& h = *r.sunHere;
  // This test comes before any other local figure is used, so a place outside the shadow prints
  // neither a type nor contacts.
  if (!h.eclipsed) return "    here: no eclipse\n";
  // Here type, times and altitudes all come from the local record, since the contacts of a solar
  // eclipse differ from place to place. Obscuration is a fraction, so 0.873 prints as 87%.
  std::string line =
      Format("    here: %s, magnitude %.3f, obscuration %.0f%%,", SolarKey(h.kind),
             static_cast<double>(h.magnitude), static_cast<double>(h.obscuration * 100));
  line += Contact("C1", h.c1, h.c1Altitude, off) + Contact("C2", h.c2, h.c2Altitude, off);
  line += Contact("greatest", h.greatest, h.greatestAltitude, off);
  line += Contact("C3", h.c3, h.c3Altitude, off) + Contact("C4", h.c4, h.c4Altitude, off);
  return line + (h.visible ? "" : "; the sun is down throughout") + "\n";
}

std::string Table(const ReportHead& head, const std::vector<EclipseRow>& rows) {
  std::string t = "Sky-accurate eclipses (--eclipses)\n";
  if (head.hasPlace)
    t += Format("Place %.4f%c %.4f%c, zone %s; contacts in local time, with the altitude\n",
                std::fabs(head.latitude), head.latitude < 0 ? 'S' : 'N',
                std::fabs(head.longitudeEast), head.longitudeEast < 0 ? 'W' : 'E',
                head.zoneName.c_str());
  else
    t += std::string("No place, zone ") + head.zoneName + "\n";
  // An empty range ends here, after the place line but before the column titles.
  if (rows.empty()) return t + "no eclipse in the range\n";
  t += Format("%-20s %-23s %-23s %8s %9s\n", "Greatest (UTC)", "Local", "Eclipse", "Gamma",
              "Magnitude");
  for (const EclipseRow& r : rows) {
    const double g = r.Greatest();
    std::string details;
    double magnitude = 0, gamma = 0;
    if (r.lunar) {
      magnitude = static_cast<double>(r.moon.umbralMagnitude);
      gamma = static_cast<double>(r.moon.gamma);
      // The magnitude column holds the umbral figure for the moon, so the details open with
      // "(umbral)" to qualify the number printed just before them.
      details = Format("(umbral), penumbral %.4f", static_cast<double>(r.moon.penumbralMagnitude));
      // The library gives half the length of a phase, hence the doubling: a semi-duration of 32.5
      // minutes prints as 65. A phase without a positive length is left out.
      if (r.moon.semiDurationPartialMin > 0)
        details += Format(", partial phase %.0f min",
                          static_cast<double>(2 * r.moon.semiDurationPartialMin));
      if (r.moon.semiDurationTotalMin > 0)
        details +=
            Format(", totality %.0f min", static_cast<double>(2 * r.moon.semiDurationTotalMin));
    } else {
      magnitude = static_cast<double>(r.sun.magnitude);
      gamma = static_cast<double>(r.sun.gamma);
      details = std::string("at ") + Degrees(static_cast<double>(r.sun.latitude), 'N', 'S') + " " +
                Degrees(LongitudeEast(r.sun), 'E', 'W');
    }
    // The widths match those of the title line and have to change together. They fit the longest
    // texts: an instant to the second takes 20 characters and "penumbral lunar eclipse" 23. The
    // details come last, untitled and of free length.
    t += Format("%-20s %-23s %-23s %8.4f %9.4f  %s\n", UtcSecondText(g).c_str(),
                LocalMinuteText(g, r.offsetMinutes).c_str(), EclipseName(r).c_str(), gamma,
                magnitude, details.c_str());
    t += HereLine(r);
  }
  return t;
}

// ---- CSV --------------------------------------------------------------------

std::string Csv(const ReportHead& head, const std::vector<EclipseRow>& rows) {
  std::string t =
      "body,type,greatest,greatest_local,gamma,magnitude,umbral_magnitude,penumbral_magnitude,"
      "semi_duration_partial_min,semi_duration_total_min,latitude,longitude,p1,u1,u2,u3,u4,p4";
  // Without a place each row has 18 columns. With one, 20 more follow, and both kinds of row must
  // fill them all, blank or not.
  if (head.hasPlace)
    t += ",visible,local_type,local_greatest,local_magnitude,local_obscuration,greatest_altitude,"
         "c1,c1_altitude,c2,c2_altitude,c3,c3_altitude,c4,c4_altitude,p1_altitude,u1_altitude,"
         "u2_altitude,u3_altitude,u4_altitude,p4_altitude";
  t += "\n";
  for (const EclipseRow& r : rows) {
    const double g = r.Greatest();
    t += Format("%s,%s,%s,%s,", r.lunar ? "moon" : "sun", TypeKey(r), UtcSecondText(g).c_str(),
                LocalMinuteText(g, r.offsetMinutes).c_str());
    if (r.lunar) {
      const sky::LunarEclipse& m = r.moon;
      // The empty fields stand for the columns that only a solar eclipse fills: magnitude after
      // gamma, then latitude and longitude before the six contacts.
      t += Format("%.4f,,%.4f,%.4f,%.1f,%.1f,,,", static_cast<double>(m.gamma),
                  static_cast<double>(m.umbralMagnitude), static_cast<double>(m.penumbralMagnitude),
                  static_cast<double>(m.semiDurationPartialMin),
                  static_cast<double>(m.semiDurationTotalMin));
      t += OptionalUtc(m.p1) + "," + OptionalUtc(m.u1) + "," + OptionalUtc(m.u2) + "," +
           OptionalUtc(m.u3) + "," + OptionalUtc(m.u4) + "," + OptionalUtc(m.p4);
    } else {
      const sky::SolarEclipse& s = r.sun;
      // Four blanks cover the lunar magnitudes and semi-durations, and the six commas at the end
      // leave p1 to p4 empty, so the row still has 18 columns.
      t += Format("%.4f,%.4f,,,,,%.2f,%.2f,,,,,,", static_cast<double>(s.gamma),
                  static_cast<double>(s.magnitude), static_cast<double>(s.latitude),
                  LongitudeEast(s));
    }
    if (r.moonHere) {
      const sky::LunarEclipseLocal& h = *r.moonHere;
      // Four blanks skip local type, greatest, magnitude and obscuration. The eight commas after
      // the altitude cover c1 to c4 with their altitudes, and the loop then adds the six lunar
      // altitudes.
      t += Format(",%d,,,,,%.1f,,,,,,,,", h.visible ? 1 : 0, static_cast<double>(h.greatest));
      for (const auto& a : {h.p1, h.u1, h.u2, h.u3, h.u4, h.p4})
        t += std::string(",") + OptionalNumber(a, "%.1f");
    } else if (r.sunHere) {
      const sky::SolarEclipseLocal& h = *r.sunHere;
      if (h.eclipsed)
        t += Format(",%d,%s,%s,%.4f,%.4f,%.1f", h.visible ? 1 : 0, SolarKey(h.kind),
                    UtcSecondText(h.greatest).c_str(), static_cast<double>(h.magnitude),
                    static_cast<double>(h.obscuration), static_cast<double>(h.greatestAltitude));
      else
        t += ",0,,,,,";
      // The contact cells are added whether or not the place sees an eclipse, so the column count
      // stays the same. The six commas at the end stand for the lunar altitudes.
      t += std::string(",") + OptionalUtc(h.c1) + "," + OptionalNumber(h.c1Altitude, "%.1f");
      t += std::string(",") + OptionalUtc(h.c2) + "," + OptionalNumber(h.c2Altitude, "%.1f");
      t += std::string(",") + OptionalUtc(h.c3) + "," + OptionalNumber(h.c3Altitude, "%.1f");
      t += std::string(",") + OptionalUtc(h.c4) + "," + OptionalNumber(h.c4Altitude, "%.1f");
      t += ",,,,,,";
    }
    t += "\n";
  }
  return t;
}

// ---- JSON ---------------------------------------------------------------------

std::string Json(const ReportHead& head, const std::vector<EclipseRow>& rows) {
  std::string t = "{\n";
  t += std::string("  \"latitude\": ") + (head.hasPlace ? ExactNumber(head.latitude) : "null") +
       ",\n";
  t +=
      "  \"longitude_east\": " + (head.hasPlace ? ExactNumber(head.longitudeEast) : "null") + ",\n";
  t += std::string("  \"zone\": \"") + head.zoneName + "\",\n";
  t += std::string("  \"first_date\": ") + JsonText(IsoDate(head.range.first)) + ",\n";
  t += std::string("  \"day_count\": ") + std::to_string(head.range.count) + ",\n";
  t += "  \"precision\": \"sky\",\n";
  t += "  \"eclipses\": [";
  // Tracks whether a row has been written: it puts commas only between objects, and lets the end
  // close an empty list as "[]" on one line.
  bool first = true;
  for (const EclipseRow& r : rows) {
    t += first ? "\n" : ",\n";
    first = false;
    const double g = r.Greatest();
    t += Format("    {\"body\": \"%s\", \"type\": \"%s\", \"greatest\": %s, \"greatest_local\": %s",
                r.lunar ? "moon" : "sun", TypeKey(r), JsonText(UtcSecondText(g)).c_str(),
                JsonText(LocalMinuteText(g, r.offsetMinutes)).c_str());
    if (r.lunar) {
      const sky::LunarEclipse& m = r.moon;
      t += std::string(", \"gamma\": ") + JsonNumber(m.gamma);
      t += std::string(", \"umbral_magnitude\": ") + JsonNumber(m.umbralMagnitude);
      t += std::string(", \"penumbral_magnitude\": ") + JsonNumber(m.penumbralMagnitude);
      t += std::string(", \"semi_duration_partial_min\": ") + JsonNumber(m.semiDurationPartialMin);
      t += std::string(", \"semi_duration_total_min\": ") + JsonNumber(m.semiDurationTotalMin);
      t += std::string(", \"semi_duration_penumbral_min\": ") +
           JsonNumber(m.semiDurationPenumbralMin);
      // All six contact keys are present in each lunar object, with null for a phase that does not
      // occur, so a reader need not test for the key.
      t += std::string(", \"contacts\": {\"p1\": ") + JsonInstant(m.p1) +
           ", \"u1\": " + JsonInstant(m.u1) + ", \"u2\": " + JsonInstant(m.u2) +
           ", \"u3\": " + JsonInstant(m.u3) + ", \"u4\": " + JsonInstant(m.u4) +
           ", \"p4\": " + JsonInstant(m.p4) + "}";
      if (r.moonHere) {
        const sky::LunarEclipseLocal& h = *r.moonHere;
        t += Format(", \"local\": {\"visible\": %s", h.visible ? "true" : "false");
        // The last string closes two objects, altitudes and local. The brace after the branches
        // closes the row.
        t += std::string(", \"altitudes\": {\"p1\": ") + JsonOptional(h.p1) +
             ", \"u1\": " + JsonOptional(h.u1) + ", \"u2\": " + JsonOptional(h.u2) +
             ", \"greatest\": " + JsonNumber(h.greatest) + ", \"u3\": " + JsonOptional(h.u3) +
             ", \"u4\": " + JsonOptional(h.u4) + ", \"p4\": " + JsonOptional(h.p4) + "}}";
      }
    } else {
      const sky::SolarEclipse& s = r.sun;
      t += std::string(", \"gamma\": ") + JsonNumber(s.gamma);
      t += std::string(", \"magnitude\": ") + JsonNumber(s.magnitude);
      t += std::string(", \"latitude\": ") + JsonNumber(s.latitude);
      t += std::string(", \"longitude\": ") + JsonNumber(LongitudeEast(s));
      t += Format(", \"central\": %s", s.central ? "true" : "false");
      if (r.sunHere) {
        const sky::SolarEclipseLocal& h = *r.sunHere;
        t += Format(", \"local\": {\"eclipsed\": %s, \"visible\": %s",
                    h.eclipsed ? "true" : "false", h.visible ? "true" : "false");
        // A place without an eclipse gets only the two flags. The remaining keys are absent, not
        // null.
        if (h.eclipsed) {
          t += Format(", \"type\": \"%s\"", SolarKey(h.kind));
          t += std::string(", \"greatest\": ") + JsonText(UtcSecondText(h.greatest));
          t += std::string(", \"greatest_altitude\": ") + JsonNumber(h.greatestAltitude);
          t += std::string(", \"magnitude\": ") + JsonNumber(h.magnitude);
          t += std::string(", \"obscuration\": ") + JsonNumber(h.obscuration);
          t +=
              ", \"c1\": " + JsonInstant(h.c1) + ", \"c1_altitude\": " + JsonOptional(h.c1Altitude);
          t +=
              ", \"c2\": " + JsonInstant(h.c2) + ", \"c2_altitude\": " + JsonOptional(h.c2Altitude);
          t +=
              ", \"c3\": " + JsonInstant(h.c3) + ", \"c3_altitude\": " + JsonOptional(h.c3Altitude);
          t +=
              ", \"c4\": " + JsonInstant(h.c4) + ", \"c4_altitude\": " + JsonOptional(h.c4Altitude);
        }
        t += "}";
      }
    }
    t += "}";
  }
  t += first ? "]\n}\n" : "\n  ]\n}\n";
  return t;
}

}  // namespace

// Auto gives the table here, as does a format not named in the switch.
std::string EclipseReport(OutputFormat format, const ReportHead& head,
                          const std::vector<EclipseRow>& rows) {
  switch (format) {
    case OutputFormat::Csv: return Csv(head, rows);
    case OutputFormat::Json: return Json(head, rows);
    case OutputFormat::Auto:
    case OutputFormat::Table: break;
  }
  return Table(head, rows);
}

std::string EclipseName(const EclipseRow& r) {
  return std::string(TypeKey(r)) + (r.lunar ? " lunar eclipse" : " solar eclipse");
}

// Expects a row already chosen as visible from the place, since nothing here tests visibility.
IcsEvent EclipseEvent(const EclipseRow& r) {
  IcsEvent e;
  e.timed = true;
  std::string name = EclipseName(r);
  // The type keys start with a lower-case ASCII letter, which this shift relies on: 't' becomes
  // 'T'.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  e.summary = name;
  if (r.sunHere && r.sunHere->eclipsed) {
    // What the place sees: the greatest there, its own type.
    const sky::SolarEclipseLocal& h = *r.sunHere;
    e.utcInstant = h.greatest;
    // The type at the place can differ from the eclipse's own: a total eclipse seen as partial
    // reads "Total solar eclipse, partial here".
    if (h.kind != r.sun.kind) e.summary += std::string(", ") + SolarKey(h.kind) + " here";
    e.description =
        Format("Magnitude %.3f, %.0f%% of the sun covered, at ", static_cast<double>(h.magnitude),
               static_cast<double>(h.obscuration * 100)) +
        LocalMinuteText(h.greatest, r.offsetMinutes) + ".";
  } else {
    e.utcInstant = r.Greatest();
    e.description = Format("Greatest eclipse at %s, umbral magnitude %.3f.",
                           LocalMinuteText(r.Greatest(), r.offsetMinutes).c_str(),
                           static_cast<double>(r.moon.umbralMagnitude));
  }
  // The uid is built from the greatest eclipse for the whole Earth, not the local one used for the
  // event's time, so it does not change with the place.
  e.uid = IcsUtcStamp(r.Greatest()) + (r.lunar ? "-lunar-eclipse" : "-solar-eclipse") +
          "@almanac.selvane";
  return e;
}

}  // namespace almanac
