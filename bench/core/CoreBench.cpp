// SPDX-License-Identifier: GPL-3.0-or-later
// A month's special days as the window computes them on a change of month,
// place or zone, beside the reference of one day's six sky times (what the
// window computes on every day it shows in sky precision).
#include <benchmark/benchmark.h>

#include "calendar/DateTime.h"
#include "core/SkyTimes.h"
#include "core/SpecialDays.h"

namespace {

constexpr core::TSkyPlace kParis{48.85, -2.35};

void BM_ReferenceSkyTimesOfADay(benchmark::State& state) {
  const double date = calendar::EncodeDate(2026, 8, 12);
  for (auto _ : state) benchmark::DoNotOptimize(core::SkyTimesOf(date, kParis, 2)[0].Time);
}
BENCHMARK(BM_ReferenceSkyTimesOfADay)->Unit(benchmark::kMicrosecond);

// Two eclipses and a supermoon.
void BM_SpecialDaysOfABusyMonth(benchmark::State& state) {
  const QLocale locale(QLocale::French, QLocale::France);
  for (auto _ : state)
    benchmark::DoNotOptimize(core::SpecialEventsOf(2026, 8, kParis, 2, locale).size());
}
BENCHMARK(BM_SpecialDaysOfABusyMonth)->Unit(benchmark::kMicrosecond);

void BM_SpecialDaysOfAQuietMonth(benchmark::State& state) {
  const QLocale locale(QLocale::French, QLocale::France);
  for (auto _ : state)
    benchmark::DoNotOptimize(core::SpecialEventsOf(2026, 10, kParis, 2, locale).size());
}
BENCHMARK(BM_SpecialDaysOfAQuietMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
