// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Eclipses.h"

#include <algorithm>

#include "almanac/Zone.h"

namespace almanac {

namespace sky = astro::sky;

// Collects the range's lunar and solar eclipses into one list sorted by time. Two searches feed
// the same filter, which sets the zone offset at greatest eclipse and drops rows outside the local
// dates. The place's figures are added only when there is a place.
std::vector<EclipseRow> FindEclipses(const ReportHead& head) {
  const ZoneRule zone(head.zone);
  const int firstDay = DayNumber(head.range.first);
  const int endDay = firstDay + head.range.count;
  // A local date runs some hours either side of the same date in UTC.
  const double from = firstDay - 1, to = endDay + 1;
  std::vector<EclipseRow> rows;
  auto keep = [&](EclipseRow r) {
    const double g = r.Greatest();
    r.offsetMinutes = zone.OffsetMinutesAt(g);
    const double local = g + r.offsetMinutes / 1440.0;
    // The end is exclusive. At offset +120, a greatest eclipse at firstDay - 0.05 is locally
    // firstDay + 0.033 and stays.
    if (local < firstDay || local >= endDay) return;
    rows.push_back(r);
  };
  // The library takes longitude positive to the west.
  const long double lat = head.latitude, west = -head.longitudeEast;
  for (const sky::LunarEclipse& m : sky::LunarEclipsesBetween(from, to)) {
    EclipseRow r;
    r.lunar = true;
    r.moon = m;
    if (head.hasPlace) r.moonHere = sky::LunarEclipseAt(m, lat, west);
    keep(r);
  }
  for (const sky::SolarEclipse& s : sky::SolarEclipsesBetween(from, to)) {
    EclipseRow r;
    r.lunar = false;
    r.sun = s;
    if (head.hasPlace) r.sunHere = sky::SolarEclipseAt(s, lat, west);
    keep(r);
  }
  std::sort(rows.begin(), rows.end(),
            [](const EclipseRow& a, const EclipseRow& b) { return a.Greatest() < b.Greatest(); });
  return rows;
}

}  // namespace almanac
