#include <benchmark/benchmark.h>

#include "astro/Astro.h"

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

}  // namespace

BENCHMARK_MAIN();
