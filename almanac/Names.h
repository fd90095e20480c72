// SPDX-License-Identifier: GPL-3.0-or-later
// Words for the calendar's codes: the moon's trend, the season, the zodiac
// sign and the stage of the window's phase picture. Each has a key for CSV
// and JSON (lowercase, '_' between words) and words for the table.
#pragma once

namespace almanac {

struct CodeName {
  const char* key;    // "waxing_crescent"
  const char* words;  // "waxing crescent"
};

// 0 new-moon day, 1 rising, 2 full-moon day, 3 falling.
CodeName TrendName(int trend);
// 0 winter, 1 spring, 2 summer, 3 autumn.
CodeName SeasonName(int season);
// 0 the sign that begins on 21 January (aquarius) .. 11 capricorn.
CodeName ZodiacName(int sign);
// Picture slot 1..31: new moon, waxing crescent, first quarter, waxing
// gibbous, full moon, waning gibbous, last quarter, waning crescent.
CodeName StageName(int slot);

// The season at the other side of the equator (winter <-> summer).
int SouthernSeason(int northernSeason);

}  // namespace almanac
