// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Passes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "calendar/DateTime.h"
#include "almanac/Apsides.h"
#include "almanac/Seasons.h"

namespace almanac {
namespace {

// Universal days of phase search per block: a few dozen elongations.
constexpr double kPhaseBlockDays = 32;
// The window's day for an event lies within this many days of the instant.
constexpr int kWindowDayReach = 4;

// Each slot has its own row vector, which a worker refills for its block and which deliver then
// passes to sink. The vectors live in this call's frame, so the workers that make returns may
// refer to them only until RunBlocks is done, and a sink that wants to keep rows must copy them.
template <typename Row>
BlockResult Stream(int blocks, int threads,
                   std::function<BlockWorker(std::vector<std::vector<Row>>&)> make,
                   const std::function<bool(std::span<const Row>)>& sink) {
  std::vector<std::vector<Row>> buffers(static_cast<size_t>(SlotsFor(threads)));
  BlockRun run;
  run.blocks = blocks;
  run.threads = threads;
  run.makeWorker = [&] { return make(buffers); };
  run.deliver = [&](int, int slot) {
    const std::vector<Row>& rows = buffers[static_cast<size_t>(slot)];
    return sink(std::span<const Row>(rows.data(), rows.size()));
  };
  return RunBlocks(run);
}

}  // namespace

// Rounds is the fewest turns per thread that keep a block within kMaxDaysPerBlock, and the days
// are then spread evenly over those turns. If that limit were 100, 1000 days on 4 threads would
// take 3 rounds and blocks of 84 days, 12 in all, rather than 10 blocks that leave two threads
// idle in the last round.
int DaysPerBlock(int count, int threads) {
  const long t = std::max(1, threads);
  const long n = std::max(1, count);
  const long rounds = (n + t * kMaxDaysPerBlock - 1) / (t * kMaxDaysPerBlock);
  const long even = (n + t * rounds - 1) / (t * rounds);
  // The minimum may lift a small share, but n caps it last, so a short range becomes a single
  // block. The result is at least 1, which lets StreamDays divide by it.
  return static_cast<int>(std::min(n, std::max<long>(even, kMinDaysPerBlock)));
}

BlockResult StreamDays(const DayRange& range, const DayStepFactory& steps, int threads,
                       const DaySink& sink, std::span<const int> skipped) {
  return StreamDays(
      range, steps, threads, nullptr,
      [&](std::span<const DayRecord> rows, const std::string&) { return sink(rows); }, skipped);
}

// The skipped day numbers must be in ascending order, and their storage must outlive the call,
// since the workers hold only a span of them.
BlockResult StreamDays(const DayRange& range, const DayStepFactory& steps, int threads,
                       const DayFormatter& format, const FormattedDaySink& sink,
                       std::span<const int> skipped) {
  const int first = DayNumber(range.first);
  const int count = range.count;
  const int perBlock = DaysPerBlock(count, threads);
  // Rounds up: 10 days in blocks of 4 give 3 blocks, the last with 2 days. A count of 0 gives no
  // blocks.
  const int blocks = (count + perBlock - 1) / perBlock;
  const size_t slotCount = static_cast<size_t>(SlotsFor(threads));
  std::vector<std::vector<DayRecord>> buffers(slotCount);
  std::vector<std::string> texts(slotCount);
  BlockRun run;
  run.blocks = blocks;
  run.threads = threads;
  run.makeWorker = [&]() -> BlockWorker {
    std::shared_ptr<DayStep> step = steps();
    // The thread's own text, handed to the slot when the block is done: the
    // slots' strings lie side by side, and appending to one in place would
    // write to the cache line of the string next to it, which another thread
    // is appending to.
    auto own = std::make_shared<std::string>();
    return [step, own, &buffers, &texts, &format, first, count, perBlock, skipped](int block,
                                                                                   int slot) {
      std::vector<DayRecord>& rows = buffers[static_cast<size_t>(slot)];
      const int from = block * perBlock;
      const int to = std::min(count, from + perBlock);
      // A reused slot keeps the values of its earlier rows, so Compute may be handed a row already
      // filled for another day.
      rows.resize(static_cast<size_t>(to - from));
      for (int i = from; i < to; ++i) {
        DayRecord& row = rows[static_cast<size_t>(i - from)];
        if (std::binary_search(skipped.begin(), skipped.end(), first + i)) {
          // Resets the row first, or a skipped day would carry figures left over from an earlier
          // block.
          row = DayRecord();
          row.dayNumber = first + i;
          row.date = FromDayNumber(first + i);
          row.skipped = true;
          continue;
        }
        step->Compute(first + i, row);
      }
      own->clear();
      if (format) format(std::span<const DayRecord>(rows.data(), rows.size()), *own);
      // The swap hands over the text without copying it and takes back the slot's old string,
      // which is why own is cleared before each use.
      texts[static_cast<size_t>(slot)].swap(*own);
    };
  };
  run.deliver = [&](int, int slot) {
    const std::vector<DayRecord>& rows = buffers[static_cast<size_t>(slot)];
    return sink(std::span<const DayRecord>(rows.data(), rows.size()),
                texts[static_cast<size_t>(slot)]);
  };
  return RunBlocks(run);
}

// Finds the listed day nearest to the instant's local date. daysOff is negative when that day
// comes before the local date.
PhaseRow PairWithWindowDay(const PhaseInstant& instant, const ZoneRule& zone, MonthFlags& months) {
  PhaseRow row;
  row.instant = instant;
  row.offsetMinutes = zone.OffsetMinutesAt(instant.utc);
  const int local = LocalDayOf(instant.utc, row.offsetMinutes);
  row.localDate = FromDayNumber(local);
  // One more than the farthest offset tried, so the first listed day is accepted.
  int best = kWindowDayReach + 1;
  for (int off = -kWindowDayReach; off <= kWindowDayReach; ++off) {
    const CivilDate d = FromDayNumber(local + off);
    if (d.year < calendar::kFirstYear || d.year > calendar::kLastYear) continue;
    // The strict comparison settles ties for the earlier day: with days listed at -1 and +1, -1 is
    // found first and stays.
    if (std::abs(off) < std::abs(best) && months.Listed(d, instant.kind)) {
      best = off;
      row.windowDay = d;
    }
  }
  // With no match daysOff is 0 too, so windowDay must be checked to tell that from an exact hit.
  row.daysOff = row.windowDay ? best : 0;
  return row;
}

BlockResult StreamPhases(const DayRange& range, const ZoneSpec& zone, Precision precision,
                         int threads, const PhaseSink& sink) {
  const ZoneRule rule(zone);
  const int first = DayNumber(range.first);
  const double from = MidnightUtc(first, rule);
  const double to = MidnightUtc(first + range.count, rule);
  // A span of 365 days gives 12 blocks, the last cut to 13 days by the min with to.
  const int blocks = static_cast<int>(std::ceil((to - from) / kPhaseBlockDays));
  return Stream<PhaseRow>(
      blocks, threads,
      [&](std::vector<std::vector<PhaseRow>>& buffers) -> BlockWorker {
        // PairWithWindowDay takes the month flags by non-const reference, so each worker has its
        // own.
        auto zoneRule = std::make_shared<ZoneRule>(zone);
        auto months = std::make_shared<MonthFlags>();
        return [zoneRule, months, &buffers, from, to, precision](int block, int slot) {
          const double a = from + block * kPhaseBlockDays;
          const double b = std::min(to, a + kPhaseBlockDays);
          std::vector<PhaseRow>& rows = buffers[static_cast<size_t>(slot)];
          rows.clear();
          const std::vector<PhaseInstant> instants =
              precision == Precision::Sky ? SkyPhaseInstants(a, b) : FindPhaseInstants(a, b);
          for (const PhaseInstant& p : instants) {
            rows.push_back(PairWithWindowDay(p, *zoneRule, *months));
            if (precision == Precision::Sky) MarkSupermoon(rows.back());
          }
        };
      },
      sink);
}

// Works in whole calendar years, one block each on a single thread, so rows may fall outside the
// range's days.
BlockResult StreamSeasons(const DayRange& range, const ZoneSpec& zone, bool southern,
                          Precision precision, const SeasonSink& sink) {
  const int firstYear = range.first.year;
  // The last day is inclusive: 30 days from 20 December end on 18 January and so take in two
  // years. Without the -1, a range ending on 31 December would add the following year.
  const int lastYear = FromDayNumber(DayNumber(range.first) + range.count - 1).year;
  return Stream<SeasonRow>(
      lastYear - firstYear + 1, 1,
      [&](std::vector<std::vector<SeasonRow>>& buffers) -> BlockWorker {
        auto zoneRule = std::make_shared<ZoneRule>(zone);
        auto seasons = std::make_shared<PlaceSeasons>(zone, southern);
        return [zoneRule, seasons, &buffers, firstYear, precision](int block, int slot) {
          std::vector<SeasonRow>& rows = buffers[static_cast<size_t>(slot)];
          rows.clear();
          const int year = firstYear + block;
          for (int event : kSeasonEvents) {
            SeasonRow r;
            r.year = year;
            r.event = event;
            r.utc = SeasonInstantUtc(year, event, precision);
            r.offsetMinutes = zoneRule->OffsetMinutesAt(r.utc);
            r.season = seasons->Begins(event);
            rows.push_back(r);
          }
        };
      },
      sink);
}

}  // namespace almanac
