// SPDX-License-Identifier: GPL-3.0-or-later
// German public holidays and named days; Easter by Gauss's rule.
#include "calendar/Holidays.h"

#include <cstdint>

#include "calendar/DateTime.h"

namespace calendar {

// Finds the German public holiday or named day of a date as a number and turns that number into
// its name. CalcHoliday derives the movable days from EasterSunday and from Sundays near fixed
// dates, then tests rule after rule against the date. Positive codes index HolidayNames and
// negative ones, with the sign dropped, ObservanceNames, so the order of both tables is tied to
// the codes in the rules. The coordinate tables share one index.
const std::array<float, 17> StateLatitudes = {48.6f, 48.8f, 52.5f, 52.5f, 53.1f, 53.5f,
                                              50.5f, 53.7f, 53.1f, 51.6f, 50.2f, 49.2f,
                                              51.0f, 52.0f, 54.3f, 51.0f, -1.0f};
// West is positive, so places in Germany have negative values.
const std::array<float, 17> StateLongitudes = {-9.0f,  -11.5f, -13.4f, -13.4f, -8.8f, -10.0f,
                                               -8.7f,  -12.2f, -8.8f,  -7.5f,  -7.3f, -7.0f,
                                               -14.0f, -11.7f, -10.2f, -11.0f, -1.0f};

const std::array<const char*, 18> HolidayNames = {
    "",
    "Neujahr",
    "Maifeiertag",
    "Tag der deutschen Einheit",
    "Allerheiligen",
    "1. Weihnachtstag",
    "2. Weihnachtstag",
    "Karfreitag",
    "Ostersonntag",
    "Ostermontag",
    "Christi Himmelfahrt",
    "Pfingstsonntag",
    "Pfingstmontag",
    "Fronleichnam",
    "Heilige 3 Könige",
    "Mariä Himmelfahrt",
    "Reformationstag",
    "Buß- und Bettag",
};

const std::array<const char*, 27> ObservanceNames = {
    "",
    "Mariä Lichtmeß",
    "Valentinstag",
    "Weiberfastnacht",
    "Rosenmontag",
    "Fastnacht",
    "Aschermittwoch",
    "Mariä Verkündigung",
    "Palmsonntag",
    "Gründonnerstag",
    "Muttertag",
    "Peter und Paul",
    "Mariä Geburt",
    "Erntedankfest",
    "Mariä Empfängnis",
    "Silvester",
    "1. Advent",
    "2. Advent",
    "3. Advent",
    "4. Advent",
    "Heiligabend",
    "Frühlingsanfang",
    "Sommmeranfang",  // sic: the name as the calendar shows it, kept for its users
    "Herbstanfang",
    "Winteranfang",
    "Totensonntag",
    "Volkstrauertag",
};

// Zero and codes outside both tables give an empty string. The limits are written out and must
// follow the table sizes.
std::string HolidayNameOf(int code) {
  if (code >= 1 && code <= 17) return HolidayNames[code];
  if (code <= -1 && code >= -26) return ObservanceNames[-code];
  return {};
}

// For 2024: M = 24, N = 5, a = 10, b = 0, c = 1, so d = 4, e = 5 and the day is March 31.
double EasterSunday(int year) {
  const int k = year / 100;
  const int p = (13 + 8 * k) / 25;
  const int q = k / 4;
  const int M = (15 - p + k - q) % 30;
  const int N = (4 + k - q) % 7;
  const int a = year % 19;
  const int b = year % 4;
  const int c = year % 7;
  const int d = (19 * a + M) % 30;
  const int e = (2 * b + 4 * c + 6 * d + N) % 7;
  int month = 3;
  int day = 22 + d + e;
  if (day > 31) {
    month = 4;
    day = d + e - 9;
    // The rule's two exceptions move Easter a week earlier: 1981 gives April 26 and becomes the
    // 19th, 1954 gives April 25 with d = 28, e = 6, a = 16 and becomes the 18th.
    if (day == 26)
      day = 19;
    else if (day == 25 && d == 28 && e == 6 && a > 10)
      day = 18;
  }
  double t = 0;
  return TryEncodeDate(year, month, day, t) ? t : 0.0;
}

namespace {

constexpr std::uint32_t Mask(std::initializer_list<int> states) {
  std::uint32_t m = 0;
  for (int s : states) m |= 1u << s;
  return m;
}
constexpr std::uint32_t kAllStates = 0x1FFFFu;  // gsNone included

// Sunday on or before the given day.
double SundayOnOrBefore(double day) { return day - (DayOfWeek(day) - 1); }

}  // namespace

// Rules run in order and a later match replaces an earlier one. Public holidays come last and so
// win over named days; 0 means that no rule matched.
int CalcHoliday(TGermanState state, double date, const TSeasonStarts& seasons) {
  int y = 0, m = 0, d = 0;
  if (!DecodeDate(date, y, m, d)) return 0;
  const int n = DayOfTheYear(date);
  const std::uint32_t stateBit = 1u << static_cast<int>(state);
  int result = 0;
  auto rule = [&](double day, int code, std::uint32_t states) {
    // Only the day's number within the year is compared, so seasons must hold the starts of the
    // date's own year.
    if ((states & stateBit) != 0 && DayOfTheYear(day) == n) result = code;
  };
  auto fixed = [&](int month, int dayOfMonth) {
    double t = 0;
    TryEncodeDate(y, month, dayOfMonth, t);
    return t;
  };

  rule(seasons.Spring, -21, kAllStates);
  rule(seasons.Summer, -22, kAllStates);
  rule(seasons.Autumn, -23, kAllStates);
  rule(seasons.Winter, -24, kAllStates);
  // Before 1900 only the season starts are reported.
  if (y < 1900) return result;

  const double E = EasterSunday(y);
  const double R = E - 48;  // Rosenmontag: the Monday on or before E - 45
  // The fourth Advent Sunday: December 22 in 2024. The other Advent Sundays and the November days
  // are counted back from it.
  const double A4 = SundayOnOrBefore(fixed(12, 24));
  double motherDay = SundayOnOrBefore(fixed(4, 30)) + 14;
  // The second Sunday in May gives way to Whit Sunday: in 2008 both fall on May 11, so Mother's
  // Day becomes May 4.
  if (motherDay == E + 49) motherDay -= 7;
  const double sep29 = fixed(9, 29);
  // First Sunday on or after September 29. A Sunday (1) adds 7 % 7 = 0 days, a Monday (2) adds 6.
  const double harvest = sep29 + (8 - DayOfWeek(sep29)) % 7;

  rule(fixed(2, 2), -1, kAllStates);
  rule(fixed(2, 14), -2, kAllStates);
  // In 2024 R is February 12, so R + 2 is the 14th and Aschermittwoch replaces the Valentinstag
  // set above.
  rule(R - 4, -3, kAllStates);
  rule(R, -4, kAllStates);
  rule(R + 1, -5, kAllStates);
  rule(R + 2, -6, kAllStates);
  rule(fixed(3, 25), -7, kAllStates);
  rule(E - 7, -8, kAllStates);
  rule(E - 3, -9, kAllStates);
  rule(motherDay, -10, kAllStates);
  rule(fixed(6, 29), -11, kAllStates);
  rule(fixed(9, 8), -12, kAllStates);
  rule(harvest, -13, kAllStates);
  rule(fixed(12, 8), -14, kAllStates);
  rule(fixed(12, 31), -15, kAllStates);
  rule(A4 - 21, -16, kAllStates);
  rule(A4 - 14, -17, kAllStates);
  rule(A4 - 7, -18, kAllStates);
  rule(A4, -19, kAllStates);
  rule(fixed(12, 24), -20, kAllStates);
  rule(A4 - 28, -25, kAllStates);
  rule(A4 - 35, -26, kAllStates);
  rule(fixed(1, 1), 1, kAllStates);
  rule(fixed(5, 1), 2, kAllStates);
  rule(fixed(10, 3), 3, kAllStates);
  // The numbers are TGermanState values. No regional list holds 16, gsNone, so without a state
  // only the nationwide days apply.
  rule(fixed(11, 1), 4, Mask({0, 1, 9, 10, 11}));
  rule(fixed(12, 25), 5, kAllStates);
  rule(fixed(12, 26), 6, kAllStates);
  rule(E - 2, 7, kAllStates);
  rule(E, 8, kAllStates);
  rule(E + 1, 9, kAllStates);
  rule(E + 39, 10, kAllStates);
  rule(E + 49, 11, kAllStates);
  rule(E + 50, 12, kAllStates);
  rule(E + 60, 13, Mask({0, 1, 6, 9, 10, 11, 15}));
  rule(fixed(1, 6), 14, Mask({0, 1, 13}));
  rule(fixed(8, 15), 15, Mask({1, 11}));
  rule(fixed(10, 31), 16, Mask({3, 7, 12, 13, 15}));
  // Four days before the Sunday at A4 - 28, hence a Wednesday: November 20 in 2024.
  rule(A4 - 32, 17, Mask({12}));
  return result;
}

}  // namespace calendar
