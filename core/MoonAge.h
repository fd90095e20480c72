// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own moon-age scale: a mean synodic month counted from a fixed
// epoch, from the date alone (no astronomy library), and the 31-slot table of
// phase pictures that the scale chooses from.
#pragma once

#include <array>
#include <cstdint>

namespace core {

// The date handed to the moon-age formula. The day may run one past the end
// of its month (day 32 of January is 1 February): the formula is linear in it.
struct TPhaseDate {
  std::uint16_t Day = 1;
  std::uint16_t Month = 1;
  std::uint16_t Year = 2000;
};

// Julian Day Number of a Gregorian date (1 January 2000 gives 2451545), in
// 32-bit integer arithmetic.
std::int32_t JulianDayNumber(int year, int month, int day);

// Rounds to 40 significant bits (39-bit fraction behind the leading one),
// magnitude half up: the precision of the real type the scale was defined in.
double RoundTo40Bits(double x);

// 0 at the mean new moon, 1 at the mean full moon, linear in between.
double MoonAgeValue(const TPhaseDate& date);

// MoonAgeValue x 10000 rounded to the nearest integer, halves to even.
int PhaseValue(const TPhaseDate& date);

constexpr int SlotCount = 31;
constexpr int PictureCount = 28;

// Slot 1..31 -> picture number 1..28 (Image<n>, TrayIcon<n>); index 0 unused.
extern const std::array<int, SlotCount + 1> PhaseImages;

// The slot for the shown day's value p0 and the next day's value p1: the
// waxing column when p0 < p1, else the waning column.
int TargetSlot(int p0, int p1);

// Picture number of the slot's stage (PhaseImages[slot]).
int SlotPicture(int slot);

// A day's value on the scale and the slot it chooses with the day after,
// taken as day + 1 of the same month (the formula is linear in it).
struct TPhaseScale {
  int Value = 0;  // 0..10000
  int Slot = 0;   // 1..31
};
TPhaseScale PhaseScaleOf(int year, int month, int day);

// One animation step from `shown` toward `target` along the slot numbers
// (never across the seam between 31 and 1).
int StepSlot(int shown, int target);

}  // namespace core
