// SPDX-License-Identifier: GPL-3.0-or-later
// iCalendar (RFC 5545) output: all-day events and timed events in UTC.
#pragma once

#include <string>
#include <vector>

#include "tools/almanac/Args.h"

namespace almanac {

struct IcsEvent {
  std::string uid;          // unique and stable, so that a re-import updates
  std::string summary;
  std::string description;  // may be empty
  CivilDate date;           // all-day event on this date when !timed
  bool timed = false;
  double utcInstant = 0;    // date-time value in UTC when timed
};

// Escapes TEXT values: backslash, semicolon, comma and line breaks.
std::string IcsEscape(const std::string& text);

// Folds one content line (without its CRLF) so that no line exceeds 75
// octets; continuation lines start with one blank. Never splits a UTF-8
// sequence. Returns the folded line with CRLF after each part.
std::string IcsFold(const std::string& line);

// "20250113T222700Z" for a date-time value in UTC, rounded to the second.
std::string IcsUtcStamp(double utc);

// The whole calendar; dtstamp is the creation instant in UTC.
std::string IcsCalendar(const std::vector<IcsEvent>& events, double dtstamp,
                        const std::string& calendarName);

// Writes text to path through a temporary file in the same folder and a
// rename, so that the path holds either the old file or the whole new one.
// An existing pipe or device is written through instead.
// Returns an empty string on success, else the reason.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace almanac
