// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Twilight.h"

#include "astro/SkyTwilight.h"
#include "almanac/Records.h"
#include "almanac/Texts.h"

namespace almanac {

namespace {

// Fills the ten twilight cells of a date from the sun's crossings of five altitudes. Each altitude
// serves one dawn cell and its mirrored dusk cell, so this list must follow the first five
// TwilightIndex values, and the enum must stay symmetric.
constexpr double kAltitudes[] = {-18, -12, -6, -4, 6};  // by dawn index

}  // namespace

void FillTwilight(TwilightCells& cells, double fromUtc, double toUtc, double latitude,
                  double longitudeWest, const ZoneRule& zone) {
  namespace sky = astro::sky;
  for (int a = 0; a < 5; ++a) {
    // For a = 1 (-12 degrees) these are 1 and 8, the nautical pair.
    const int dawn = a, dusk = kTwilightCount - 1 - a;
    const sky::EventSpan span =
        sky::SunAltitudeCrossings(fromUtc, toUtc, kAltitudes[a], latitude, longitudeWest);
    bool seen[2] = {false, false};
    for (const sky::BodyEvent& e : span.events) {
      const bool up = e.kind == sky::EventKind::Rise;
      if (seen[up ? 0 : 1]) continue;  // the first of the date, as for rise and set
      seen[up ? 0 : 1] = true;
      const size_t i = static_cast<size_t>(up ? dawn : dusk);
      // The offset is taken at each crossing because the clock may change during the date.
      cells.offsets[i] = zone.OffsetMinutesAt(e.ut);
      cells.times[i] = e.ut + cells.offsets[i] / 1440.0;
      cells.status[i] = TimeStatus::Event;
      cells.texts[i] = ClockSecondText(cells.times[i]);
    }
    // Only without any crossing does the state at the start hold for the whole span; if one
    // direction occurred, the other is just None.
    const bool neither = !seen[0] && !seen[1];
    for (int i : {dawn, dusk}) {
      if (seen[i == dawn ? 0 : 1]) continue;
      const size_t k = static_cast<size_t>(i);
      cells.status[k] =
          neither ? (span.aboveAtStart ? TimeStatus::AlwaysAbove : TimeStatus::AlwaysBelow)
                  : TimeStatus::None;
      cells.texts[k] = TimeStatusText(cells.status[k]);
    }
  }
}

const char* TwilightKey(int index) {
  static constexpr const char* kKeys[kTwilightCount] = {
      "astronomical_dawn", "nautical_dawn",   "civil_dawn", "golden_low_dawn", "golden_high_dawn",
      "golden_high_dusk",  "golden_low_dusk", "civil_dusk", "nautical_dusk",   "astronomical_dusk"};
  // The index must lie in 0..kTwilightCount - 1.
  return kKeys[index];
}

}  // namespace almanac
