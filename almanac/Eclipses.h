// SPDX-License-Identifier: GPL-3.0-or-later
// --eclipses: the lunar and solar eclipses of the range (sky-accurate), with
// what a place sees of each when there is one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/SkyEclipses.h"
#include "almanac/Records.h"

namespace almanac {

struct EclipseRow {
  bool lunar = true;
  astro::sky::LunarEclipse moon;
  astro::sky::SolarEclipse sun;
  int offsetMinutes = 0;  // the zone's offset at greatest eclipse
  // At the place, when the report has one.
  std::optional<astro::sky::LunarEclipseLocal> moonHere;
  std::optional<astro::sky::SolarEclipseLocal> sunHere;
  double Greatest() const { return lunar ? moon.greatest : sun.greatest; }
  bool VisibleHere() const {
    return moonHere ? moonHere->visible : sunHere ? sunHere->visible : false;
  }
};

// Every eclipse whose greatest instant falls on a local date of the range,
// in time order.
std::vector<EclipseRow> FindEclipses(const ReportHead& head);

}  // namespace almanac
