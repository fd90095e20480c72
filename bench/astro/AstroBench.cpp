// SPDX-License-Identifier: GPL-3.0-or-later
// The library's hot paths, and one calendar refresh's worth of astronomy
// beside its yardstick: 25 000 long double sincosl calls timed in the same
// run, so that the ratio holds on a machine of any speed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "astro/Astro.h"
#include "astro/Sky.h"
#include "astro/SkyApsides.h"
#include "astro/SkyTwilight.h"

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

void BM_SolarPosition(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SolarPosition(Instant(i++)));
}
BENCHMARK(BM_SolarPosition);

// The sky mode's sun: the Earth's abridged VSOP87 series at every call.
void BM_SkySunPosition(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sky::SunPosition(Instant(i++)));
}
BENCHMARK(BM_SkySunPosition);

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

void BM_LunarEventTimes(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(BodyEventTimes(false, Instant(i++), kLat, kLon));
}
BENCHMARK(BM_LunarEventTimes);

void BM_SolarEventTimes(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(BodyEventTimes(true, Instant(i++), kLat, kLon));
}
BENCHMARK(BM_SolarEventTimes);

// What the calendar asks for one selected day: 97 illuminated fractions,
// both distances and the three events of each body at one place.
void BM_RefreshWorth(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const TDateTime day = 45800.0 + static_cast<double>(i++ % 32);
    Extended sum = 0;
    for (int k = 0; k < 97; ++k) sum += LunarIlluminatedFraction(day - 48 + k * 0.75);
    sum += LunarDistanceKm(day) + SolarDistanceAu(day);
    const TSkyEventTimes moon = BodyEventTimes(false, day, kLat, kLon);
    const TSkyEventTimes sun = BodyEventTimes(true, day, kLat, kLon);
    sum += moon.Rise + moon.Set + moon.Transit + sun.Rise + sun.Set + sun.Transit;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RefreshWorth)->Unit(benchmark::kMicrosecond);

// The yardstick: 25 000 sine-and-cosine pairs in extended precision.
void BM_Reference_Sincosl25000(benchmark::State& state) {
  std::vector<long double> angles(25000);
  for (std::size_t k = 0; k < angles.size(); ++k)
    angles[k] = 0.001L + 0.37L * static_cast<long double>(k % 1000);
  for (auto _ : state) {
    long double sum = 0;
    for (long double a : angles) {
      long double s, c;
      sincosl(a, &s, &c);
      sum += s + c;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Reference_Sincosl25000)->Unit(benchmark::kMicrosecond);

// Keeps the real time of every run (aggregates: the median) and prints
// the refresh beside its yardstick once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times_[r.run_name.function_name] = r.GetAdjustedRealTime() * UnitScale(r.time_unit);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto refresh = times_.find("BM_RefreshWorth");
    const auto yardstick = times_.find("BM_Reference_Sincosl25000");
    if (refresh == times_.end() || yardstick == times_.end() || yardstick->second <= 0) return;
    std::printf(
        "\nOne refresh worth %.1f us, 25 000 sincosl %.1f us: ratio %.4f (target <= 0.031)\n",
        refresh->second * 1e6, yardstick->second * 1e6, refresh->second / yardstick->second);
  }

 private:
  static double UnitScale(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1;
    }
  }
  std::map<std::string, double> times_;
};

// One day of the window's figures and the same in the sky-accurate mode, for
// the ratio between them: six events, the lit fraction and the distance.
void BM_DayWindow(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const TDateTime day = 45800.0 + static_cast<double>(i++ % 32);
    Extended sum = LunarIlluminatedFraction(day) + LunarDistanceKm(day);
    sum += LunarRiseTime(day, kLat, kLon) + LunarSetTime(day, kLat, kLon) +
           LunarTransitTime(day, kLat, kLon);
    sum += SolarRiseTime(day, kLat, kLon) + SolarSetTime(day, kLat, kLon) +
           SolarTransitTime(day, kLat, kLon);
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

// A century of perigees and apogees (2000..2099), one core.
void BM_ApsidesCentury(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<sky::Apsis> all = sky::ApsidesUT(36526, 36526 + 36525);
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_ApsidesCentury)->Unit(benchmark::kMillisecond);

// One day's twilight (five altitudes) at a mid-latitude place.
void BM_TwilightDay(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const sky::DayTwilight tw =
        sky::TwilightOfDay(45800.0 + static_cast<double>(i++ % 32), 2, kLat, kLon);
    benchmark::DoNotOptimize(tw.civil.dawn.ut + tw.goldenHigh.dusk.ut);
  }
}
BENCHMARK(BM_TwilightDay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
