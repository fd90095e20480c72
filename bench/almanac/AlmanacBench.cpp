// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the almanac's day loop (one refresh of the calendar model per day,
// plus the texts and the month scan) and of the exact phase search.
#include <benchmark/benchmark.h>

#include "tools/almanac/DayLoop.h"
#include "tools/almanac/Phases.h"

using namespace almanac;

namespace {

LoopSettings Paris(int days, int threads) {
  LoopSettings s;
  s.place = Place{48.85f, -2.35f, 1.0};
  s.range = DayRange{CivilDate{2025, 1, 1}, days};
  s.threads = threads;
  FixClock(s.range, 0);
  return s;
}

// Per-day cost on one thread.
void BM_AlmanacDaysOneThread(benchmark::State& state) {
  const LoopSettings s = Paris(int(state.range(0)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDays(s));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AlmanacDaysOneThread)->Arg(64)->Unit(benchmark::kMillisecond);

// A year on 2 threads, the machine size of the century target.
void BM_AlmanacYearTwoThreads(benchmark::State& state) {
  const LoopSettings s = Paris(365, 2);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDays(s));
  state.SetItemsProcessed(state.iterations() * 365);
}
BENCHMARK(BM_AlmanacYearTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhaseInstantsOfAYear(benchmark::State& state) {
  const double from = DayNumber({2025, 1, 1}), to = DayNumber({2026, 1, 1});
  for (auto _ : state) benchmark::DoNotOptimize(FindPhaseInstants(from, to));
}
BENCHMARK(BM_PhaseInstantsOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
