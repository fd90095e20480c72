// SPDX-License-Identifier: GPL-3.0-or-later
// A century of eclipses (2000-2099): every lunar and solar eclipse with its
// contacts, and the local circumstances of each at one place.
#include <benchmark/benchmark.h>

#include "astro/SkyEclipses.h"

using namespace astro;
using namespace astro::sky;

namespace {

constexpr TDateTime kFrom = 36526;  // 1 January 2000
constexpr TDateTime kTo = 73051;    // 1 January 2100

void BM_CenturyOfLunarEclipses(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LunarEclipsesBetween(kFrom, kTo).size());
}
BENCHMARK(BM_CenturyOfLunarEclipses)->Unit(benchmark::kMillisecond);

void BM_CenturyOfSolarEclipses(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SolarEclipsesBetween(kFrom, kTo).size());
}
BENCHMARK(BM_CenturyOfSolarEclipses)->Unit(benchmark::kMillisecond);

// Both lists with every eclipse seen from Paris, as --eclipses with a place
// computes them.
void BM_CenturyOfEclipsesAtAPlace(benchmark::State& state) {
  for (auto _ : state) {
    Extended sum = 0;
    for (const LunarEclipse& e : LunarEclipsesBetween(kFrom, kTo))
      sum += LunarEclipseAt(e, 48.85L, -2.35L).greatest;
    for (const SolarEclipse& e : SolarEclipsesBetween(kFrom, kTo))
      sum += SolarEclipseAt(e, 48.85L, -2.35L).magnitude;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CenturyOfEclipsesAtAPlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
