// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the almanac's day loop (one refresh of the calendar model per day,
// the texts, the month scan and the per-date zone look-up) and of the exact
// phase search. The century figure has its target printed beside it: a
// century at one place on 2 cores in under 5 s (run under taskset -c 0,1).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "tools/almanac/Passes.h"
#include "tools/almanac/Phases.h"

using namespace almanac;

namespace {

DaySettings Paris() {
  DaySettings s;
  s.latitude = 48.85f;
  s.longitudeWest = -2.35f;
  s.zone = ZoneSpec::Named("Europe/Paris");
  return s;
}

int StreamRange(const DayRange& range, int threads) {
  FixClock(range, 0);
  int rows = 0;
  StreamDays(range, WindowDaySteps(Paris()), threads, [&](std::span<const DayRecord> r) {
    rows += static_cast<int>(r.size());
    benchmark::DoNotOptimize(r.data());
    return true;
  });
  return rows;
}

// Per-day cost on one thread.
void BM_AlmanacDaysOneThread(benchmark::State& state) {
  const DayRange range{CivilDate{2025, 1, 1}, static_cast<int>(state.range(0))};
  for (auto _ : state) benchmark::DoNotOptimize(StreamRange(range, 1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AlmanacDaysOneThread)->Arg(64)->Unit(benchmark::kMillisecond);

// A century (2000-2099) at one place on 2 threads, Paris time per date.
void BM_AlmanacCenturyTwoThreads(benchmark::State& state) {
  const DayRange range{CivilDate{2000, 1, 1}, 36525};
  for (auto _ : state) benchmark::DoNotOptimize(StreamRange(range, 2));
  state.SetItemsProcessed(state.iterations() * range.count);
  state.counters["target_s"] = 5.0;
}
BENCHMARK(BM_AlmanacCenturyTwoThreads)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The zone look-up alone: the offset at noon of every date of a century.
void BM_ZoneLookupsOfACentury(benchmark::State& state) {
  const ZoneRule zone(ZoneSpec::Named("Europe/Paris"));
  const int first = DayNumber({2000, 1, 1});
  for (auto _ : state) {
    long sum = 0;
    for (int d = 0; d < 36525; ++d) sum += zone.NoonOffsetMinutes(first + d);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ZoneLookupsOfACentury)->Unit(benchmark::kMillisecond);

void BM_PhaseInstantsOfAYear(benchmark::State& state) {
  const double from = DayNumber({2025, 1, 1}), to = DayNumber({2026, 1, 1});
  for (auto _ : state) benchmark::DoNotOptimize(FindPhaseInstants(from, to));
}
BENCHMARK(BM_PhaseInstantsOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
