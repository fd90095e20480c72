// SPDX-License-Identifier: GPL-3.0-or-later
// The three passes over a range of days: the days themselves, the exact
// phase instants, the equinoxes and solstices. Each computes its rows in
// blocks on several threads and hands them, in order, to its sink; a sink
// that returns false ends the pass.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "almanac/Blocks.h"
#include "almanac/DaySteps.h"
#include "almanac/MonthFlags.h"
#include "almanac/Records.h"

namespace almanac {

// Days per block at most: contiguous days keep each calendar model's year
// changes (and so its season computation) rare, and let a step reuse what
// the day before computed; a block's first day costs more.
inline constexpr int kMaxDaysPerBlock = 32;
// And at least, but for a shorter range: many threads on a short range would
// otherwise spend more on first days than they win.
inline constexpr int kMinDaysPerBlock = 4;

// The days of a block for a range on a number of threads: blocks of at most
// kMaxDaysPerBlock in a whole number of rounds of one block per thread, as
// even as they can be, so that no thread is left with a last block alone
// while the others wait (a year on 15 threads: 15 blocks of 25 days).
int DaysPerBlock(int count, int threads);

using DaySink = std::function<bool(std::span<const DayRecord>)>;
using PhaseSink = std::function<bool(std::span<const PhaseRow>)>;
using SeasonSink = std::function<bool(std::span<const SeasonRow>)>;

// The dates of `skipped` (sorted day numbers) come as records marked
// skipped, with their date only.
BlockResult StreamDays(const DayRange& range, const DayStepFactory& steps, int threads,
                       const DaySink& sink, std::span<const int> skipped = {});

// Text made of a block's rows on the thread that computed them (called on
// several threads at once), handed to the sink with the rows, so that the
// sink's thread only has to write it.
using DayFormatter = std::function<void(std::span<const DayRecord>, std::string& text)>;
using FormattedDaySink = std::function<bool(std::span<const DayRecord>, const std::string& text)>;

BlockResult StreamDays(const DayRange& range, const DayStepFactory& steps, int threads,
                       const DayFormatter& format, const FormattedDaySink& sink,
                       std::span<const int> skipped = {});

// The phase instants from local midnight of the first date to local midnight
// after the last, each with its local date and the window's day.
BlockResult StreamPhases(const DayRange& range, const ZoneSpec& zone, Precision precision,
                         int threads, const PhaseSink& sink);

// The four events of every year the range touches.
BlockResult StreamSeasons(const DayRange& range, const ZoneSpec& zone, bool southern,
                          Precision precision, const SeasonSink& sink);

// An instant's local date in the zone (of its time rounded to the minute, as
// printed) and the nearest day within four on which the window lists the
// same phase.
PhaseRow PairWithWindowDay(const PhaseInstant& instant, const ZoneRule& zone, MonthFlags& months);

}  // namespace almanac
