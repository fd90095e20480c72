// SPDX-License-Identifier: GPL-3.0-or-later
// The day loop's reuse of lit fractions and its blocks: values read back are
// the library's for the same instant, consecutive days compute only their
// new hours, and any number of threads gives the rows, and the text, of one
// thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "astro/Astro.h"
#include "almanac/LitFractions.h"
#include "almanac/Output.h"
#include "almanac/Passes.h"

using namespace almanac;

namespace {

bool SameBits(long double a, long double b) {
  // The 80-bit value; the padding of the 16-byte type is left aside.
  return std::memcmp(&a, &b, 10) == 0;
}

// The instants a calendar refresh of `day` asks for, in its order.
std::vector<double> RefreshInstants(double day, double zoneHours) {
  std::vector<double> out;
  for (int d = -1; d <= 1; ++d)
    for (int h = 0; h < 24; ++h) out.push_back((day + d) + h / 24.0);
  out.push_back(day + zoneHours / 24.0);
  return out;
}

TEST(AlmanacLitFractions, ConsecutiveDaysComputeOnlyTheirNewHours) {
  const struct {
    const char* name;
    double first;      // whole-day number
    double zoneHours;  // the cycle value's instant: an hour, or not
    int extraPerDay;   // evaluations beyond the 24 new hours, in steady state
  } cases[] = {
      {"2025, zone +2", 45658, 2, 0},
      {"1750, before 1900, zone -5", -54786, -5, 0},
      {"2025, zone +5:30", 45658, 5.5, 1},
      {"2999, zone 0", 401403, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LitFractions lit;
    std::uint64_t before = 0;
    for (int i = 0; i < 40; ++i) {
      const double day = c.first + i;
      for (double t : RefreshInstants(day, c.zoneHours))
        ASSERT_TRUE(SameBits(lit.At(t), astro::LunarIlluminatedFraction(t)))
            << "day " << i << " at " << t;
      const std::uint64_t spent = lit.Computed() - before;
      before = lit.Computed();
      EXPECT_EQ(spent, (i == 0 ? 72u : 24u) + static_cast<unsigned>(c.extraPerDay)) << "day " << i;
    }
  }
}

TEST(AlmanacLitFractions, AJumpStartsAfreshAndAnyInstantIsTheLibrarys) {
  LitFractions lit;
  for (double t : RefreshInstants(45658, 0)) lit.At(t);
  const std::uint64_t first = lit.Computed();
  // The next block on the same thread: the day after goes on at 24.
  for (double t : RefreshInstants(45659, 0)) lit.At(t);
  EXPECT_EQ(lit.Computed() - first, 24u);
  // A block far away: all three days afresh.
  const std::uint64_t second = lit.Computed();
  for (double t : RefreshInstants(45700, 0)) lit.At(t);
  EXPECT_EQ(lit.Computed() - second, 72u);
  // Instants that are no calendar hour, and odd values, are computed each time.
  for (double t : {45658.3, 45658.0 + 1e-9, -0.3, 45658.0 + 23.5 / 24}) {
    const std::uint64_t n = lit.Computed();
    EXPECT_TRUE(SameBits(lit.At(t), astro::LunarIlluminatedFraction(t))) << t;
    EXPECT_TRUE(SameBits(lit.At(t), astro::LunarIlluminatedFraction(t))) << t;
    EXPECT_EQ(lit.Computed() - n, 2u) << t;
  }
}

TEST(AlmanacBlocks, DaysPerBlockFillWholeRoundsOfThreads) {
  const struct {
    int count, threads, perBlock;
  } cases[] = {
      {365, 15, 25},                // one round of 15 blocks
      {365, 2, 31},                 // six rounds of two
      {365, 1, 31},                 // twelve blocks
      {36525, 2, 32},               // a century: the largest blocks
      {366, 16, 23},  {31, 64, 4},  // the smallest blocks, though not every thread gets one
      {3, 8, 3},                    // a short range is one block
      {1, 1, 1},
  };
  for (const auto& c : cases) {
    const int per = DaysPerBlock(c.count, c.threads);
    EXPECT_EQ(per, c.perBlock) << c.count << " days on " << c.threads;
    EXPECT_GE(per, 1);
    EXPECT_LE(per, kMaxDaysPerBlock);
  }
}

// Whatever the threads and block boundaries, the rows are those of one
// thread to the bit: the reused values are exactly the computed ones.
TEST(AlmanacBlocks, AnyNumberOfThreadsGivesTheRowsOfOne) {
  DaySettings s;
  s.latitude = 48.85f;
  s.longitudeWest = -2.35f;
  s.placeLatitude = 48.85;
  s.placeLongitudeWest = -2.35;
  s.zone = ZoneSpec::Named("Europe/Paris");
  // The sky's phase days and trend come from a list of instants that each
  // thread extends as its days run on: blocks far apart and a long run alike.
  const struct {
    const char* name;
    DayStepFactory steps;
    DayRange range;
  } cases[] = {{"window", WindowDaySteps(s), {CivilDate{2024, 12, 1}, 120}},
               {"sky", SkyDaySteps(s), {CivilDate{2024, 10, 1}, 400}},
               {"sky scan", ScanDaySteps(s, Precision::Sky), {CivilDate{2023, 1, 1}, 900}}};
  for (const auto& c : cases) {
    auto rows = [&](int threads) {
      std::vector<DayRecord> out;
      StreamDays(c.range, c.steps, threads, [&](std::span<const DayRecord> r) {
        out.insert(out.end(), r.begin(), r.end());
        return true;
      });
      return out;
    };
    const std::vector<DayRecord> one = rows(1);
    ASSERT_EQ(one.size(), static_cast<size_t>(c.range.count)) << c.name;
    for (int threads : {2, 3, 7}) {
      const std::vector<DayRecord> many = rows(threads);
      ASSERT_EQ(many.size(), one.size());
      for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(threads) + ", row " +
                     std::to_string(i));
        EXPECT_EQ(many[i].dayNumber, one[i].dayNumber);
        EXPECT_TRUE(SameBits(many[i].moonCycleValue, one[i].moonCycleValue));
        EXPECT_EQ(many[i].moonTrend, one[i].moonTrend);
        EXPECT_EQ(many[i].times, one[i].times);
        EXPECT_EQ(many[i].phaseDay, one[i].phaseDay);
        EXPECT_EQ(many[i].phaseUtc, one[i].phaseUtc);
      }
    }
  }
}

// Text made block by block on the computing threads is the text of all
// the rows at once: separators, headers at a year's turn or an offset's
// change, and skipped dates fall where they did.
TEST(AlmanacBlocks, TextMadeOnTheThreadsIsTheTextOfOne) {
  DaySettings s;
  s.latitude = 48.85f;
  s.longitudeWest = -2.35f;
  s.zone = ZoneSpec::Named("Europe/Paris");
  const struct {
    const char* name;
    DayRange range;
    std::vector<int> skipped;
  } ranges[] = {
      {"a year's turn", {CivilDate{2024, 12, 10}, 40}, {}},
      {"the clock's change and skipped dates",
       {CivilDate{2025, 3, 20}, 30},
       {DayNumber({2025, 3, 20}), DayNumber({2025, 3, 29}), DayNumber({2025, 4, 18})}},
  };
  const struct {
    const char* name;
    OutputFormat format;
    bool wide;
  } formats[] = {{"csv", OutputFormat::Csv, false},
                 {"json", OutputFormat::Json, false},
                 {"table", OutputFormat::Table, false},
                 {"wide table", OutputFormat::Table, true}};
  for (const auto& r : ranges) {
    for (const auto& f : formats) {
      ReportHead head;
      head.zone = s.zone;
      head.zoneName = "Europe/Paris";
      head.zoneSource = "--zone";
      head.range = r.range;
      head.skipped = r.skipped;
      head.wide = f.wide;
      const auto text = [&](int threads, bool byBlock) {
        std::unique_ptr<ReportWriter> w = MakeWriter(f.format);
        w->Begin(head);
        std::vector<DayRecord> all;
        const ReportWriter& shared = *w;
        StreamDays(
            r.range, WindowDaySteps(s), threads,
            [&](std::span<const DayRecord> rows, std::string& t) { shared.FormatDays(rows, t); },
            [&](std::span<const DayRecord> rows, const std::string& t) {
              if (byBlock) w->AddDays(rows, t);
              all.insert(all.end(), rows.begin(), rows.end());
              return true;
            },
            r.skipped);
        if (!byBlock) w->Days(all);
        w->End();
        return w->TakeText();
      };
      const std::string one = text(1, false);
      EXPECT_EQ(text(5, true), one) << r.name << ", " << f.name;
      EXPECT_EQ(text(2, true), one) << r.name << ", " << f.name;
    }
  }
}

}  // namespace
