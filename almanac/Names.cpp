// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Names.h"

namespace almanac {
namespace {

// The answer for a code outside its table, so that callers can print both pointers without a null
// check.
constexpr CodeName kUnknown = {"unknown", "?"};

// N is deduced from the table passed in, so the bound follows the table when an entry is added or
// removed. Negative codes are caught before they could index.
template <int N>
CodeName Pick(const CodeName (&names)[N], int code) {
  return code >= 0 && code < N ? names[code] : kUnknown;
}

}  // namespace

CodeName TrendName(int trend) {
  // The position in the table is the code, so entries must not be reordered: 1 gives "rising".
  static constexpr CodeName k[] = {
      {"new", "new"}, {"rising", "rising"}, {"full", "full"}, {"falling", "falling"}};
  return Pick(k, trend);
}

CodeName SeasonName(int season) {
  static constexpr CodeName k[] = {
      {"winter", "winter"}, {"spring", "spring"}, {"summer", "summer"}, {"autumn", "autumn"}};
  return Pick(k, season);
}

CodeName ZodiacName(int sign) {
  // Ordered by code like the other tables: 0 is Aquarius and 11 Capricorn, not the usual start at
  // Aries.
  static constexpr CodeName k[] = {{"aquarius", "Aquarius"},
                                   {"pisces", "Pisces"},
                                   {"aries", "Aries"},
                                   {"taurus", "Taurus"},
                                   {"gemini", "Gemini"},
                                   {"cancer", "Cancer"},
                                   {"leo", "Leo"},
                                   {"virgo", "Virgo"},
                                   {"libra", "Libra"},
                                   {"scorpio", "Scorpio"},
                                   {"sagittarius", "Sagittarius"},
                                   {"capricorn", "Capricorn"}};
  return Pick(k, sign);
}

CodeName StageName(int slot) {
  // The slots' PhaseValue ranges: the quarters are the slots round 5000
  // (4752-5543), the full moon the two slots from 9295 up.
  static constexpr CodeName kNew = {"new_moon", "new moon"};
  static constexpr CodeName kWaxingCrescent = {"waxing_crescent", "waxing crescent"};
  static constexpr CodeName kFirstQuarter = {"first_quarter", "first quarter"};
  static constexpr CodeName kWaxingGibbous = {"waxing_gibbous", "waxing gibbous"};
  static constexpr CodeName kFull = {"full_moon", "full moon"};
  static constexpr CodeName kWaningGibbous = {"waning_gibbous", "waning gibbous"};
  static constexpr CodeName kLastQuarter = {"last_quarter", "last quarter"};
  static constexpr CodeName kWaningCrescent = {"waning_crescent", "waning crescent"};
  // The tests from here cover 1 to 31 without gap or overlap, with 16 and 17 both counted as full;
  // 0 and 32 fall through to kUnknown.
  if (slot == 1) return kNew;
  if (slot >= 2 && slot <= 8) return kWaxingCrescent;
  if (slot == 9) return kFirstQuarter;
  if (slot >= 10 && slot <= 15) return kWaxingGibbous;
  if (slot == 16 || slot == 17) return kFull;
  if (slot >= 18 && slot <= 24) return kWaningGibbous;
  if (slot == 25) return kLastQuarter;
  if (slot >= 26 && slot <= 31) return kWaningCrescent;
  return kUnknown;
}

// Half a year is two seasons of four, so winter 0 becomes 2 and autumn 3 becomes (3 + 2) % 4 = 1.
// The code must already be 0..3: a 4 would come out as a plausible 2.
int SouthernSeason(int northernSeason) { return (northernSeason + 2) % 4; }

}  // namespace almanac
