// SPDX-License-Identifier: GPL-3.0-or-later
// The three passes over a range of days: the days themselves, the exact
// phase instants, the equinoxes and solstices. Each computes its rows in
// blocks on several threads and hands them, in order, to its sink; a sink
// that returns false ends the pass.
#pragma once

#include <functional>
#include <span>

#include "tools/almanac/Blocks.h"
#include "tools/almanac/DaySteps.h"
#include "tools/almanac/MonthFlags.h"
#include "tools/almanac/Records.h"

namespace almanac {

// Days per block: contiguous days keep each calendar model's year changes
// (and so its season computation) rare.
inline constexpr int kDaysPerBlock = 32;

using DaySink = std::function<bool(std::span<const DayRecord>)>;
using PhaseSink = std::function<bool(std::span<const PhaseRow>)>;
using SeasonSink = std::function<bool(std::span<const SeasonRow>)>;

BlockResult StreamDays(const DayRange& range, const DayStepFactory& steps, int threads,
                       const DaySink& sink);

// The phase instants from local midnight of the first date to local midnight
// after the last, each with its local date and the window's day.
BlockResult StreamPhases(const DayRange& range, const ZoneSpec& zone, int threads,
                         const PhaseSink& sink);

// The four events of every year the range touches.
BlockResult StreamSeasons(const DayRange& range, const ZoneSpec& zone, bool southern,
                          const SeasonSink& sink);

// An instant's local date in the zone (of its time rounded to the minute, as
// printed) and the nearest day within four on which the window lists the
// same phase.
PhaseRow PairWithWindowDay(const PhaseInstant& instant, const ZoneRule& zone, MonthFlags& months);

}  // namespace almanac
