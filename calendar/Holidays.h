// SPDX-License-Identifier: GPL-3.0-or-later
// German public holidays and named days of each state, and Easter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace calendar {

enum TGermanState : std::uint8_t {
  gsBaden_Wuerttemberg,
  gsBayern,
  gsBerlin,
  gsBrandenburg,
  gsBremen,
  gsHamburg,
  gsHessen,
  gsMecklenburg_Vorpommern,
  gsNiedersachsen,
  gsNordrhein_Westfalen,
  gsRheinland_Pfalz,
  gsSaarland,
  gsSachsen,
  gsSachsen_Anhalt,
  gsSchleswig_Holstein,
  gsThueringen,
  gsNone
};

// Position of each state (degrees; latitude north positive, longitude west
// positive), index = ordinal of TGermanState.
extern const std::array<float, 17> StateLatitudes;
extern const std::array<float, 17> StateLongitudes;
// Names in UTF-8: HolidayNames[1..17] for codes 1..17, ObservanceNames[1..26]
// for codes -1..-26; index 0 is empty.
extern const std::array<const char*, 18> HolidayNames;
extern const std::array<const char*, 27> ObservanceNames;
// Empty for 0, else the name of a holiday or observance code.
std::string HolidayNameOf(int code);

// Whole-day number of Easter Sunday (Gregorian).
double EasterSunday(int year);

// Whole-day numbers of the March equinox, June solstice, September equinox
// and December solstice of one year.
struct TSeasonStarts {
  int Spring = 0;
  int Summer = 0;
  int Autumn = 0;
  int Winter = 0;
};

// The holiday code of date for state: 1..17 legal holidays, -1..-26 other
// named days, 0 none; the last matching rule wins. Before 1900 only the
// season codes. The calendar's member of the same name adds the option check.
int CalcHoliday(TGermanState state, double date, const TSeasonStarts& seasons);

}  // namespace calendar
