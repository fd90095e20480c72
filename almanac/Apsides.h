// SPDX-License-Identifier: GPL-3.0-or-later
// --apsides: the moon's perigees and apogees in the range, and the supermoon
// mark of the sky-accurate phase list.
#pragma once

#include <string>
#include <vector>

#include "astro/SkyApsides.h"
#include "almanac/Dates.h"
#include "almanac/Records.h"
#include "almanac/Zone.h"

namespace almanac {

struct ApsisRow {
  astro::sky::Apsis apsis;  // instant in UTC
  int offsetMinutes = 0;    // the zone's offset at the instant
};

// From local midnight of the first date to local midnight after the last.
std::vector<ApsisRow> ApsisRows(const DayRange& range, const ZoneSpec& zone);

const char* ApsisKey(astro::sky::ApsisKind kind);  // "perigee", "apogee"

// The lines and objects of each printed form.
std::string ApsisTableHead();
std::string ApsisTableLine(const ApsisRow& r);
std::string ApsisCsvHead();
std::string ApsisCsvLine(const ApsisRow& r);  // without the line end
std::string ApsisJsonObject(const ApsisRow& r);

// A new or full moon marked when it is a supermoon (sky-accurate instants).
void MarkSupermoon(PhaseRow& row);
// The supermoons of the range, marked, with their local dates.
std::vector<PhaseRow> SupermoonRows(const DayRange& range, const ZoneSpec& zone);

}  // namespace almanac
