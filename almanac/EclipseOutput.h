// SPDX-License-Identifier: GPL-3.0-or-later
// The printed forms of --eclipses: table, CSV and JSON, and iCalendar events
// for the eclipses visible from the place.
#pragma once

#include <string>
#include <vector>

#include "almanac/Args.h"
#include "almanac/Eclipses.h"
#include "almanac/Ics.h"

namespace almanac {

// The whole report in one format (Table, Csv or Json).
std::string EclipseReport(OutputFormat format, const ReportHead& head,
                          const std::vector<EclipseRow>& rows);

// "total lunar eclipse", "annular solar eclipse"...
std::string EclipseName(const EclipseRow& row);

// A timed event at greatest eclipse, for an eclipse visible from the place.
IcsEvent EclipseEvent(const EclipseRow& row);

}  // namespace almanac
