// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MoonAge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calendar/DateTime.h"
#include "core/MonthScan.h"

namespace core {
namespace {

// The order here is year, month, day, but TPhaseDate is filled day first; the casts keep the
// braced initialization free of narrowing from int.
TPhaseDate Date(int y, int m, int d) {
  return TPhaseDate{static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(m),
                    static_cast<std::uint16_t>(y)};
}

TEST(JulianDayNumber, KnownDates) {
  EXPECT_EQ(JulianDayNumber(2000, 1, 1), 2451545);
  EXPECT_EQ(JulianDayNumber(1600, 1, 1), 2305448);
  // Day zero of the Modified Julian Date: its midnight is Julian date 2400000.5, and the whole
  // number belongs to the noon that follows.
  EXPECT_EQ(JulianDayNumber(1858, 11, 17), 2400001);
  // Linear in the day: day 32 of December is the first of January.
  EXPECT_EQ(JulianDayNumber(2023, 12, 32), JulianDayNumber(2024, 1, 1));
  // 2024 is a leap year, so day 30 is one past the 29th; in a common year it would be 2 March.
  EXPECT_EQ(JulianDayNumber(2024, 2, 30), JulianDayNumber(2024, 3, 1));
}

TEST(RoundTo40Bits, RoundsTheMagnitudeHalfUp) {
  // With the leading bit worth 1, 40 significant bits leave 39 for the fraction.
  const double ulp = std::ldexp(1.0, -39);  // of values in [1, 2)
  EXPECT_EQ(RoundTo40Bits(1.0 + ulp), 1.0 + ulp);
  EXPECT_EQ(RoundTo40Bits(1.0 + ulp / 2), 1.0 + ulp);  // half: up
  // 2^-52 is the spacing of doubles in [1, 2), so this is the last double below the tie and has to
  // go down.
  EXPECT_EQ(RoundTo40Bits(1.0 + ulp / 2 - std::ldexp(1.0, -52)), 1.0);
  EXPECT_EQ(RoundTo40Bits(-(1.0 + ulp / 2)), -(1.0 + ulp));  // magnitude, not toward +inf
  EXPECT_EQ(RoundTo40Bits(0.0), 0.0);
}

TEST(PhaseValue, ExamplesAndDirection) {
  EXPECT_EQ(PhaseValue(Date(2000, 1, 6)), 39);     // new moon
  EXPECT_EQ(PhaseValue(Date(2000, 1, 21)), 9880);  // full moon
  EXPECT_LT(PhaseValue(Date(2000, 1, 22)), 9880);  // waning after it
  EXPECT_EQ(TargetSlot(PhaseValue(Date(2000, 1, 6)), PhaseValue(Date(2000, 1, 7))), 1);
  // The next day's value is lower, so the pair counts as waning; the same 9880 with a higher next
  // value would give slot 16.
  EXPECT_EQ(TargetSlot(PhaseValue(Date(2000, 1, 21)), PhaseValue(Date(2000, 1, 22))), 17);
  EXPECT_EQ(PhaseImages[1], 24);
  EXPECT_EQ(PhaseImages[17], 13);
}

// The value is defined on a 40-significant-bit real: plain double arithmetic
// gives another PhaseValue on 311 days of 1600-2999, truncating instead of
// rounding on 606.
double UnroundedAge(int j) {
  // The fraction of x runs from 0 to 1 and is folded to fall from 1 to 0 and rise again. For 6
  // January 2000, day 2451550, it is about 0.4980, so the result is about 0.0039, which scales to
  // the 39 expected above.
  const double x = (j + 4.867) * 0.033863202145030676676;
  return std::fabs(2 * (x - std::trunc(x)) - 1);
}
// Cuts toward zero: frexp gives a magnitude in [0.5, 1), 40 binary places make it an integer part
// plus the bits to drop, and copysign restores the sign after the floor.
double Truncate40(double x) {
  int e = 0;
  const double m = std::floor(std::ldexp(std::frexp(std::fabs(x), &e), 40));
  return std::copysign(std::ldexp(m, e - 40), x);
}
// Cuts after the product and again after the subtraction, the places where bits beyond the
// fortieth can appear; j + 4.867 itself stays a full double.
double TruncatedAge(int j) {
  const double x = Truncate40((j + 4.867) * 0.033863202145030676676);
  return Truncate40(std::fabs(Truncate40(2 * (x - std::trunc(x)) - 1)));
}

// Walks all 511,340 days of the range and counts where each variant, scaled and rounded to an
// integer, departs from PhaseValue. The exact counts make a change of rounding in any step
// visible, even one that shifts a few days by a single unit.
TEST(PhaseValue, FortyBitRoundingMattersOnTheKnownNumberOfDays) {
  int differUnrounded = 0;
  int differTruncated = 0;
  for (int y = 1600; y <= 2999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= calendar::DaysPerMonth(y, m); ++d) {
        const int ours = PhaseValue(Date(y, m, d));
        ASSERT_GE(ours, 0);
        ASSERT_LE(ours, 10000);
        const int j = JulianDayNumber(y, m, d);
        if (std::nearbyint(UnroundedAge(j) * 10000) != ours) ++differUnrounded;
        if (std::nearbyint(TruncatedAge(j) * 10000) != ours) ++differTruncated;
      }
    }
  }
  EXPECT_EQ(differUnrounded, 311);
  EXPECT_EQ(differTruncated, 606);
}

// p0 is the day's value, p1 the next day's; their order gives the direction.
struct SlotCase {
  int p0;
  int p1;
  int slot;
};

class TargetSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(TargetSlotTest, Boundaries) {
  EXPECT_EQ(TargetSlot(GetParam().p0, GetParam().p1), GetParam().slot)
      << "p0 " << GetParam().p0 << " p1 " << GetParam().p1;
}

// The cases sit in pairs on both sides of a limit, and the limit itself belongs to the higher
// slot: 349 gives 1, 350 gives 2. At 7920 the slot jumps from 12 to 14.
INSTANTIATE_TEST_SUITE_P(Waxing, TargetSlotTest,
                         ::testing::Values(SlotCase{0, 1, 1}, SlotCase{349, 400, 1},
                                           SlotCase{350, 400, 2}, SlotCase{499, 600, 2},
                                           SlotCase{500, 600, 3}, SlotCase{791, 900, 3},
                                           SlotCase{792, 900, 4}, SlotCase{1583, 1600, 4},
                                           SlotCase{1584, 1600, 5}, SlotCase{7127, 7200, 11},
                                           SlotCase{7128, 7200, 12}, SlotCase{7919, 8000, 12},
                                           SlotCase{7920, 8000, 14}, SlotCase{8579, 8600, 14},
                                           SlotCase{8580, 8600, 15}, SlotCase{9294, 9300, 15},
                                           SlotCase{9295, 9300, 16}, SlotCase{9999, 10000, 16}));
// Here the slots count down as the value grows: 350 gives 31, 792 gives 30, 9295 gives 17. Below
// 350 both directions meet in slot 1.
INSTANTIATE_TEST_SUITE_P(Waning, TargetSlotTest,
                         ::testing::Values(SlotCase{349, 100, 1}, SlotCase{350, 100, 31},
                                           SlotCase{791, 100, 31}, SlotCase{792, 100, 30},
                                           SlotCase{1583, 100, 30}, SlotCase{1584, 100, 29},
                                           SlotCase{4752, 4000, 25}, SlotCase{7919, 7000, 22},
                                           SlotCase{7920, 7000, 21}, SlotCase{8711, 8000, 21},
                                           SlotCase{8712, 8000, 19}, SlotCase{9294, 9000, 19},
                                           SlotCase{9295, 9000, 17}, SlotCase{10000, 9900, 17},
                                           // Equal values count as waning.
                                           SlotCase{5000, 5000, 25}, SlotCase{10000, 10000, 17}));

TEST(TargetSlot, SomeSlotsAreNeverTargets) {
  for (int p0 = 0; p0 <= 10000; ++p0) {
    // One below, equal and one above cover both directions for each value with the smallest
    // possible difference.
    for (const int p1 : {p0 - 1, p0, p0 + 1}) {
      const int slot = TargetSlot(p0, p1);
      ASSERT_TRUE(slot != 13 && slot != 18 && slot != 20) << p0 << " " << p1;
      ASSERT_GE(slot, 1);
      ASSERT_LE(slot, 31);
    }
  }
}

TEST(PhaseImages, TwentyEightPicturesOverThirtyOneSlots) {
  // Pictures count from 1, so element 0 stays unused.
  int uses[PictureCount + 1] = {};
  for (int slot = 1; slot <= SlotCount; ++slot) ++uses[PhaseImages[static_cast<std::size_t>(slot)]];
  for (int n = 1; n <= PictureCount; ++n) {
    // 25 pictures used once and three used twice account for all 31 slots.
    EXPECT_EQ(uses[n], (n == 12 || n == 13 || n == 14) ? 2 : 1) << "Image" << n;
  }
  EXPECT_EQ(PhaseImages[2], 25);
  EXPECT_EQ(PhaseImages[25], 27);
  EXPECT_EQ(PhaseImages[30], 26);
  EXPECT_EQ(PhaseImages[31], 28);
}

TEST(StepSlot, MovesAlongTheNumbersNeverAcrossTheSeam) {
  // Ends only when StepSlot arrives at the target, so a step that went past it or stood still
  // would hang the test rather than fail it.
  const auto steps = [](int from, int to) {
    int n = 0;
    while (from != to) {
      from = StepSlot(from, to);
      ++n;
    }
    return n;
  };
  EXPECT_EQ(steps(1, 16), 15);
  // The short way through 31 would take 2 steps; going down the numbers takes 29.
  EXPECT_EQ(steps(30, 1), 29);
  EXPECT_EQ(steps(31, 31), 0);
  EXPECT_EQ(StepSlot(7, 7), 7);
}

}  // namespace
}  // namespace core
