// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Apsides.h"

#include <cmath>

#include "almanac/Texts.h"

namespace almanac {

namespace sky = astro::sky;

// Lists the moon's perigees and apogees in a range of local dates, prints them as table, CSV or
// JSON, and finds supermoons among the new and full moons. Both searches turn the range into UTC
// limits, from local midnight of the first date to local midnight after the last. Each row keeps
// its own zone offset, taken at its instant, because the offset may change within the range. The
// text functions work from the finished row alone.
std::vector<ApsisRow> ApsisRows(const DayRange& range, const ZoneSpec& zone) {
  const ZoneRule rule(zone);
  const int first = DayNumber(range.first);
  std::vector<ApsisRow> rows;
  for (const sky::Apsis& a :
       sky::ApsidesUT(MidnightUtc(first, rule), MidnightUtc(first + range.count, rule)))
    rows.push_back({a, rule.OffsetMinutesAt(a.ut)});
  return rows;
}

const char* ApsisKey(sky::ApsisKind kind) {
  return kind == sky::ApsisKind::Perigee ? "perigee" : "apogee";
}

namespace {

// Whole kilometres for the table and CSV; the JSON object keeps three decimals of the same
// distance.
long Kilometres(const sky::Apsis& a) { return std::lround(static_cast<double>(a.distanceKm)); }

}  // namespace

std::string ApsisTableHead() {
  return Format("%-8s %-23s %-18s %s\n", "Apsis", "Local", "UTC", "km");
}

std::string ApsisTableLine(const ApsisRow& r) {
  return Format("%-8s %-23s %-18s %ld\n", ApsisKey(r.apsis.kind),
                LocalMinuteText(r.apsis.ut, r.offsetMinutes).c_str(),
                UtcMinuteText(r.apsis.ut).c_str(), Kilometres(r.apsis));
}

std::string ApsisCsvHead() { return "kind,instant,local,utc_offset,distance_km"; }

std::string ApsisCsvLine(const ApsisRow& r) {
  return Format("%s,%s,%s,%s,%ld", ApsisKey(r.apsis.kind), UtcMinuteText(r.apsis.ut).c_str(),
                LocalMinuteText(r.apsis.ut, r.offsetMinutes).c_str(),
                OffsetText(r.offsetMinutes).c_str(), Kilometres(r.apsis));
}

std::string ApsisJsonObject(const ApsisRow& r) {
  return Format(
      "{\"kind\": \"%s\", \"instant\": \"%s\", \"local\": \"%s\", \"utc_offset\": \"%s\", "
      "\"distance_km\": %.3f}",
      ApsisKey(r.apsis.kind), UtcMinuteText(r.apsis.ut).c_str(),
      LocalMinuteText(r.apsis.ut, r.offsetMinutes).c_str(), OffsetText(r.offsetMinutes).c_str(),
      static_cast<double>(r.apsis.distanceKm));
}

void MarkSupermoon(PhaseRow& row) {
  // Converted through the number, so the two enumerations must keep their kinds in the same order.
  const auto kind = static_cast<sky::PhaseKind>(static_cast<int>(row.instant.kind));
  const sky::SupermoonTest t = sky::TestSupermoon(kind, row.instant.utc);
  row.supermoon = t.supermoon;
  row.moonDistanceKm = static_cast<double>(t.distanceKm);
  row.perigeeKm = static_cast<double>(t.perigee.distanceKm);
}

std::vector<PhaseRow> SupermoonRows(const DayRange& range, const ZoneSpec& zone) {
  const ZoneRule rule(zone);
  const int first = DayNumber(range.first);
  std::vector<PhaseRow> rows;
  for (const sky::PhaseInstant& p :
       sky::PhaseInstantsUT(MidnightUtc(first, rule), MidnightUtc(first + range.count, rule))) {
    if (p.kind != sky::PhaseKind::NewMoon && p.kind != sky::PhaseKind::FullMoon) continue;
    PhaseRow row;
    row.instant.kind = static_cast<PhaseKind>(static_cast<int>(p.kind));
    row.instant.utc = p.ut;
    // Tested before the offset and local date are worked out, which only the rows that stay need.
    MarkSupermoon(row);
    if (!row.supermoon) continue;
    row.offsetMinutes = rule.OffsetMinutesAt(p.ut);
    row.localDate = FromDayNumber(LocalDayOf(p.ut, row.offsetMinutes));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace almanac
