// SPDX-License-Identifier: GPL-3.0-or-later
// Exact instants of the principal phases: with the window's sun and moon,
// roots of the moon's elongation from the sun in apparent ecliptic longitude
// (0, 90, 180, 270 degrees); or the sky-accurate instants of the library.
#pragma once

#include <vector>

namespace almanac {

enum class PhaseKind { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

struct PhaseInstant {
  PhaseKind kind;
  double utc;  // date-time value, universal time
};

// Moon's apparent ecliptic longitude minus the sun's, 0..360 degrees.
long double Elongation(double utc);

// Every principal phase with from <= instant < to (date-time values, UT),
// in time order. Brackets are found by sampling at most every 6 hours and
// refined by bisection to below one second.
std::vector<PhaseInstant> FindPhaseInstants(double from, double to);

// The sky-accurate instants with from <= instant < to, in time order.
std::vector<PhaseInstant> SkyPhaseInstants(double from, double to);

// The names of the four phases, in one place for every output.
struct PhaseKindNames {
  const char* key;      // "new", "first", "full", "last": CSV, JSON, iCalendar UIDs
  const char* name;     // "new moon", "first quarter", ...: the table
  const char* summary;  // "New moon", ...: iCalendar events
};
const PhaseKindNames& NamesOf(PhaseKind k);
inline constexpr PhaseKind kPhaseKinds[4] = {PhaseKind::NewMoon, PhaseKind::FirstQuarter,
                                             PhaseKind::FullMoon, PhaseKind::LastQuarter};

inline const char* PhaseKindName(PhaseKind k) { return NamesOf(k).name; }
inline const char* PhaseKindKey(PhaseKind k) { return NamesOf(k).key; }

}  // namespace almanac
