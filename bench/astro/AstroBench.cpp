// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "astro/Astro.h"
#include "astro/Sky.h"

using namespace astro;

namespace {

constexpr Extended kLat = 48.85L, kLon = -2.35L;

// Instants spread over several days so that no single angle is favoured.
TDateTime Instant(std::size_t i) { return 45829.0 + 0.37 * static_cast<double>(i % 64); }

void BM_LunarPosition(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LunarPosition(Instant(i++)));
}
BENCHMARK(BM_LunarPosition);

void BM_LunarIlluminatedFraction(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LunarIlluminatedFraction(Instant(i++)));
}
BENCHMARK(BM_LunarIlluminatedFraction);

void BM_LunarRiseTime(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LunarRiseTime(Instant(i++), kLat, kLon));
}
BENCHMARK(BM_LunarRiseTime);

void BM_SolarRiseTime(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SolarRiseTime(Instant(i++), kLat, kLon));
}
BENCHMARK(BM_SolarRiseTime);

// What the calendar asks for one selected day: 97 illuminated fractions,
// both distances and the six events at one place.
void BM_RefreshWorth(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const TDateTime day = 45800.0 + static_cast<double>(i++ % 32);
    Extended sum = 0;
    for (int k = 0; k < 97; ++k) sum += LunarIlluminatedFraction(day - 48 + k * 0.75);
    sum += LunarDistanceKm(day) + SolarDistanceAu(day);
    sum += LunarRiseTime(day, kLat, kLon) + LunarSetTime(day, kLat, kLon) + LunarTransitTime(day, kLat, kLon);
    sum += SolarRiseTime(day, kLat, kLon) + SolarSetTime(day, kLat, kLon) + SolarTransitTime(day, kLat, kLon);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RefreshWorth)->Unit(benchmark::kMillisecond);

// One day of the window's figures and the same in the sky-accurate mode, for
// the ratio between them: six events, the lit fraction and the distance.
void BM_DayWindow(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const TDateTime day = 45800.0 + static_cast<double>(i++ % 32);
    Extended sum = LunarIlluminatedFraction(day) + LunarDistanceKm(day);
    sum += LunarRiseTime(day, kLat, kLon) + LunarSetTime(day, kLat, kLon) + LunarTransitTime(day, kLat, kLon);
    sum += SolarRiseTime(day, kLat, kLon) + SolarSetTime(day, kLat, kLon) + SolarTransitTime(day, kLat, kLon);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DayWindow)->Unit(benchmark::kMicrosecond);

Extended SkyDay(TDateTime day) {
  const sky::DayEvents moon = sky::RiseSetTransit(sky::Body::Moon, day, 2, kLat, kLon);
  const sky::DayEvents sun = sky::RiseSetTransit(sky::Body::Sun, day, 2, kLat, kLon);
  return sky::MoonIlluminatedFraction(day) + sky::MoonDistanceKm(day) + moon.rise.ut + moon.set.ut +
         moon.transit.ut + sun.rise.ut + sun.set.ut + sun.transit.ut;
}

void BM_DaySky(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SkyDay(45800.0 + static_cast<double>(i++ % 32)));
}
BENCHMARK(BM_DaySky)->Unit(benchmark::kMicrosecond);

// A century of sky-accurate days (2000..2099) shared by two threads; the
// reference is 10 s.
void BM_SkyCenturyTwoThreads(benchmark::State& state) {
  constexpr int kDays = 36525;
  const TDateTime first = 36526;  // 1 January 2000
  for (auto _ : state) {
    std::vector<Extended> sums(2, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
      workers.emplace_back([&, w] {
        for (int d = w; d < kDays; d += 2) sums[w] += SkyDay(first + d);
      });
    for (auto& t : workers) t.join();
    benchmark::DoNotOptimize(sums[0] + sums[1]);
  }
}
BENCHMARK(BM_SkyCenturyTwoThreads)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
