// SPDX-License-Identifier: GPL-3.0-or-later
// The twilight columns of the sky-accurate day table: the instants at which
// the sun's centre crosses -18, -12, -6, -4 and +6 degrees on the local date,
// and the golden and blue hours between them.
#pragma once

#include <array>
#include <string>

#include "almanac/Zone.h"

namespace almanac {

enum class TimeStatus;

// The crossings, morning then evening, in the order of the sun's path.
enum TwilightIndex {
  twAstronomicalDawn,
  twNauticalDawn,
  twCivilDawn,
  twGoldenLowDawn,   // -4 degrees climbing: blue hour ends, golden hour begins
  twGoldenHighDawn,  // +6 degrees climbing: golden hour ends
  twGoldenHighDusk,
  twGoldenLowDusk,
  twCivilDusk,
  twNauticalDusk,
  twAstronomicalDusk,
};
inline constexpr int kTwilightCount = 10;

struct TwilightCells {
  std::array<double, kTwilightCount> times{};  // local date-time values
  std::array<int, kTwilightCount> offsets{};
  std::array<TimeStatus, kTwilightCount> status{};
  std::array<std::string, kTwilightCount> texts;  // "06:12:40", "above", "below", "-"
};

// The crossings of one local date, [fromUtc, toUtc) as the rise/set columns
// take it; a date without one says whether the sun stays above or below.
void FillTwilight(TwilightCells& cells, double fromUtc, double toUtc, double latitude,
                  double longitudeWest, const ZoneRule& zone);

// Output names: the crossings' CSV and JSON keys, and the intervals that
// the table shows, as pairs of crossings.
const char* TwilightKey(int index);
struct TwilightInterval {
  const char* key;     // "golden_morning"
  const char* header;  // "Golden am"
  int start, end;      // TwilightIndex
};
inline constexpr TwilightInterval kTwilightIntervals[] = {
    {"blue_morning", "Blue am", twCivilDawn, twGoldenLowDawn},
    {"golden_morning", "Golden am", twGoldenLowDawn, twGoldenHighDawn},
    {"golden_evening", "Golden pm", twGoldenHighDusk, twGoldenLowDusk},
    {"blue_evening", "Blue pm", twGoldenLowDusk, twCivilDusk},
};

}  // namespace almanac
