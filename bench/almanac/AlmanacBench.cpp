// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the almanac's day loop (one refresh of the calendar model per day,
// the texts, the month scan and the per-date zone look-up, or the
// sky-accurate figures of the day) and of the exact phase search. Each
// figure has its reference printed beside it: a century at one place on 2
// cores in under 3 s, and in the sky-accurate mode under 10 s (run under
// taskset -c 0,1); a year on every core within 1.3 times the ideal, the
// one-thread time divided by the cores, measured in the same iteration; a
// sky-accurate day at most 3 times a window day, measured in the same
// iteration; a century's CSV on 1 to 15 threads and every core, and the
// speed-up of 15 threads.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "almanac/Output.h"
#include "almanac/Passes.h"
#include "almanac/Phases.h"

using namespace almanac;

namespace {

DaySettings Paris() {
  DaySettings s;
  s.latitude = 48.85f;
  s.longitudeWest = -2.35f;
  s.placeLatitude = 48.85;
  s.placeLongitudeWest = -2.35;
  s.zone = ZoneSpec::Named("Europe/Paris");
  return s;
}

int StreamRange(const DayRange& range, int threads, Precision precision = Precision::Window) {
  int rows = 0;
  const DayStepFactory steps =
      precision == Precision::Sky ? SkyDaySteps(Paris()) : WindowDaySteps(Paris());
  StreamDays(range, steps, threads, [&](std::span<const DayRecord> r) {
    rows += static_cast<int>(r.size());
    benchmark::DoNotOptimize(r.data());
    return true;
  });
  return rows;
}

double SecondsOf(const DayRange& range, int threads, Precision precision = Precision::Window) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(StreamRange(range, threads, precision));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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
  state.counters["target_s"] = 3.0;
}
BENCHMARK(BM_AlmanacCenturyTwoThreads)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// 64 sky-accurate days and 64 window days on one thread, one after the
// other in each iteration; the time is the sky's.
void BM_AlmanacSkyDaysAgainstWindowDays(benchmark::State& state) {
  const DayRange range{CivilDate{2025, 1, 1}, 64};
  double window = 0, skyTime = 0;
  for (auto _ : state) {
    const double w = SecondsOf(range, 1, Precision::Window);
    const double s = SecondsOf(range, 1, Precision::Sky);
    state.SetIterationTime(s);
    window += w;
    skyTime += s;
  }
  const double days = 64.0 * static_cast<double>(state.iterations());
  state.counters["window_us_per_day"] = 1e6 * window / days;
  state.counters["sky_us_per_day"] = 1e6 * skyTime / days;
  state.counters["sky_over_window"] = skyTime / window;
  state.counters["target_ratio"] = 3.0;
}
BENCHMARK(BM_AlmanacSkyDaysAgainstWindowDays)->Unit(benchmark::kMillisecond)->UseManualTime();

// A century of sky-accurate days on 2 threads.
void BM_AlmanacSkyCenturyTwoThreads(benchmark::State& state) {
  const DayRange range{CivilDate{2000, 1, 1}, 36525};
  for (auto _ : state) benchmark::DoNotOptimize(StreamRange(range, 2, Precision::Sky));
  state.SetItemsProcessed(state.iterations() * range.count);
  state.counters["target_s"] = 10.0;
}
BENCHMARK(BM_AlmanacSkyCenturyTwoThreads)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The machine's own limit for the same work: as many plain threads, each
// with its own step on its own share of the days, nothing in order and
// nothing handed over. Where the cores slow each other down (a shared host),
// this is above the ideal too.
double IndependentSecondsOf(const DayRange& range, int threads) {
  const DayStepFactory steps = WindowDaySteps(Paris());
  const int first = DayNumber(range.first);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      std::unique_ptr<DayStep> step = steps();
      DayRecord r;
      for (int d = range.count * t / threads; d < range.count * (t + 1) / threads; ++d) {
        step->Compute(first + d, r);
        benchmark::DoNotOptimize(r.times);
      }
    });
  for (std::thread& t : pool) t.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A year on one thread, on every core the process may use, and as plain
// independent threads, one after the other in each iteration; the time is
// that of every core. ratio_to_ideal is that time over the one-thread time
// divided by the cores (1 is perfect, the target 1.3); ratio_to_independent
// the same over the independent threads' time, the machine's own limit.
void BM_AlmanacYearOnEveryCore(benchmark::State& state) {
  const DayRange range{CivilDate{2025, 1, 1}, 365};
  const int cores = UsableCores();
  double one = 0, all = 0, independent = 0;
  for (auto _ : state) {
    const double t1 = SecondsOf(range, 1);
    const double tn = SecondsOf(range, cores);
    const double ti = IndependentSecondsOf(range, cores);
    state.SetIterationTime(tn);
    one += t1;
    all += tn;
    independent += ti;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["one_thread_ms"] = 1000 * one / n;
  state.counters["ideal_ms"] = 1000 * one / n / cores;
  state.counters["independent_ms"] = 1000 * independent / n;
  state.counters["ratio_to_ideal"] = all / (one / cores);
  state.counters["ratio_to_independent"] = all / independent;
  state.counters["target_ratio"] = 1.3;
}
BENCHMARK(BM_AlmanacYearOnEveryCore)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// A century at one place as the program makes its CSV: the text of each
// block made on the thread that computed it, the writer only collecting it.
double CsvSecondsOf(const DayRange& range, int threads, Precision precision) {
  const DayStepFactory steps =
      precision == Precision::Sky ? SkyDaySteps(Paris()) : WindowDaySteps(Paris());
  ReportHead head;
  head.zone = Paris().zone;
  head.range = range;
  head.dayPrecision = precision;
  std::unique_ptr<ReportWriter> writer = MakeWriter(OutputFormat::Csv);
  writer->Begin(head);
  const ReportWriter& shared = *writer;
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  StreamDays(
      range, steps, threads,
      [&](std::span<const DayRecord> rows, std::string& text) { shared.FormatDays(rows, text); },
      [&](std::span<const DayRecord> rows, const std::string& text) {
        writer->AddDays(rows, text);
        bytes += writer->TakeText().size();
        return true;
      });
  benchmark::DoNotOptimize(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the precision (0 window, 1 sky) and the threads (0: every core).
void BM_AlmanacCenturyCsv(benchmark::State& state) {
  const DayRange range{CivilDate{2000, 1, 1}, 36525};
  const Precision precision = state.range(0) == 1 ? Precision::Sky : Precision::Window;
  const int threads = state.range(1) > 0 ? static_cast<int>(state.range(1)) : UsableCores();
  for (auto _ : state) state.SetIterationTime(CsvSecondsOf(range, threads, precision));
  state.SetItemsProcessed(state.iterations() * range.count);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_AlmanacCenturyCsv)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 15, 0}})
    ->ArgNames({"sky", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The same century on 1, 8 and 15 threads and on every core, one after the
// other in each iteration, so that a shared machine's drift falls on all:
// speed_up_15 is the one-thread time over the 15-thread one (the target 9),
// every_core_over_8 the default's time over 8 threads' (at most 1). The time
// is every core's.
void BM_AlmanacCenturySpeedUp(benchmark::State& state) {
  const DayRange range{CivilDate{2000, 1, 1}, 36525};
  const Precision precision = state.range(0) == 1 ? Precision::Sky : Precision::Window;
  double one = 0, eight = 0, fifteen = 0, every = 0;
  for (auto _ : state) {
    one += CsvSecondsOf(range, 1, precision);
    eight += CsvSecondsOf(range, 8, precision);
    fifteen += CsvSecondsOf(range, 15, precision);
    const double t = CsvSecondsOf(range, UsableCores(), precision);
    every += t;
    state.SetIterationTime(t);
  }
  state.counters["cores"] = UsableCores();
  state.counters["speed_up_15"] = one / fifteen;
  state.counters["every_core_over_8"] = every / eight;
  state.counters["target_speed_up"] = 9;
}
BENCHMARK(BM_AlmanacCenturySpeedUp)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sky")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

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
