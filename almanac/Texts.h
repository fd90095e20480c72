// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of dates, instants and statuses that the day rows hold and every
// output prints.
#pragma once

#include <string>

#include "almanac/Dates.h"
#include "almanac/Records.h"

namespace almanac {

// printf into a string, of at most 511 characters.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// "05:47" of minutes since midnight.
std::string HhMm(int minutes);
std::string IsoDate(const CivilDate& d);  // 2025-06-21
// A local date-time value with its offset, to the second as the window
// shows it: "2025-06-21T05:47:00+02:00" (the time part is the window's text).
std::string LocalSecondText(double localValue, int offsetMinutes);
// Its time part alone: "05:47:00".
std::string ClockSecondText(double localValue);
// What the table and the JSON _text say for an event that does not happen:
// "-", or "above" / "below" for a body that stays up or down all day.
const char* TimeStatusText(TimeStatus status);
// The JSON _status: "event", "none", "always_above", "always_below".
const char* TimeStatusKey(TimeStatus status);
// A universal instant to the minute: "2025-01-13T22:27Z", and the same
// instant in local time with its offset: "2025-01-13T23:27+01:00".
std::string UtcMinuteText(double utc);
std::string LocalMinuteText(double utc, int offsetMinutes);
// A local date-time value to the minute with its offset.
std::string LocalValueMinuteText(double localValue, int offsetMinutes);

}  // namespace almanac
