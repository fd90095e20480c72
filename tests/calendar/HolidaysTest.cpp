// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "astro/Astro.h"

#include "CalendarFixture.h"

using namespace calendar;

namespace {

// Under Gauss's rule 1954 works out to 25 April and 1981 to 26 April; both are exceptions that
// move back a week, to the 18th and the 19th. 2049 repeats the 1954 case. 1943 and 2038 also work
// out to 25 April but keep it, so a correction applied to each late Easter would fail here. 1818
// and 2285 hold the earliest possible date, 22 March.
TEST(EasterSunday, GaussRuleIncludingItsTwoExceptions) {
  struct Case {
    int year, month, day;
  } cases[] = {
      {1954, 4, 18}, {1981, 4, 19}, {2008, 3, 23}, {2049, 4, 18}, {2100, 3, 28},
      {2009, 4, 12}, {2016, 3, 27}, {2011, 4, 24}, {2038, 4, 25}, {1818, 3, 22},
      {1943, 4, 25}, {1700, 4, 11}, {1600, 4, 2},  {2285, 3, 22}, {2019, 4, 21},
  };
  for (const auto& c : cases) EXPECT_EQ(EasterSunday(c.year), D(c.year, c.month, c.day)) << c.year;
}

// One row of the rule table. Codes 1 to 17 and -1 to -26 have names, and 0 stands for a day
// without one. With gsNone the regional holidays do not count, so 1 November gives 4 for gsBayern
// and 0 for gsNone.
struct HolidayCase {
  TGermanState state;
  int y, m, d;
  int code;
};

// Season days of 2009 are irrelevant for these dates; none is a season start.
TEST(CalcHoliday, RuleTableForStatesAndYears) {
  const TSeasonStarts none{};
  // Several rows follow from the Easter date: in 2008 it is 23 March, so Ascension, 39 days later,
  // is 1 May, and Whit Sunday, 49 days later, is 11 May, the second Sunday of May. The Sundays
  // before Christmas count back from the 4. Advent: in 2009 that is 20 December, which puts -16 on
  // 29 November, -25 a week earlier and -26 two weeks earlier. The last rows set the lower limit:
  // 1 January 1900 has its code, 25 December 1899 has none.
  const HolidayCase cases[] = {
      {gsNone, 2008, 5, 1, 10},   // May Day and Ascension: the later rule
      {gsNone, 2008, 5, 4, -10},  // Muttertag moved: 11 May is Whit Sunday
      {gsNone, 2008, 5, 11, 11},
      {gsNone, 2009, 5, 10, -10},
      {gsNone, 2016, 3, 25, 7},  // Good Friday over Mariä Verkündigung
      {gsNone, 2016, 3, 24, -9},
      {gsNone, 2006, 12, 24, -20},  // Sunday: Heiligabend over 4. Advent
      {gsNone, 2006, 12, 17, -18},
      {gsNone, 2009, 2, 23, -4},
      {gsNone, 2009, 2, 19, -3},
      {gsNone, 2009, 2, 24, -5},
      {gsNone, 2009, 2, 25, -6},
      {gsNone, 2009, 10, 4, -13},
      {gsNone, 2009, 11, 15, -26},
      {gsNone, 2009, 11, 22, -25},
      {gsNone, 2009, 11, 29, -16},
      {gsNone, 2009, 12, 6, -17},
      {gsNone, 2009, 12, 13, -18},
      {gsNone, 2009, 12, 20, -19},
      {gsNone, 2009, 4, 5, -8},
      {gsSachsen, 2009, 11, 18, 17},
      {gsBayern, 2009, 11, 18, 0},
      {gsNone, 2009, 11, 18, 0},
      {gsBerlin, 2009, 11, 18, 0},
      {gsBayern, 2009, 11, 1, 4},
      {gsBerlin, 2009, 11, 1, 0},
      {gsNone, 2009, 11, 1, 0},
      {gsBayern, 2009, 1, 6, 14},
      {gsNone, 2009, 1, 6, 0},
      {gsSachsen_Anhalt, 2009, 1, 6, 14},
      {gsBayern, 2009, 8, 15, 15},
      {gsSaarland, 2009, 8, 15, 15},
      {gsHessen, 2009, 8, 15, 0},
      {gsSachsen, 2009, 10, 31, 16},
      {gsBayern, 2009, 10, 31, 0},
      {gsHessen, 2009, 6, 11, 13},
      {gsBerlin, 2009, 6, 11, 0},
      {gsThueringen, 2009, 6, 11, 13},
      {gsNone, 2009, 1, 1, 1},
      {gsNone, 2009, 10, 3, 3},
      {gsNone, 2009, 12, 25, 5},
      {gsNone, 2009, 12, 26, 6},
      {gsNone, 2009, 4, 10, 7},
      {gsNone, 2009, 4, 12, 8},
      {gsNone, 2009, 4, 13, 9},
      {gsNone, 2009, 5, 21, 10},
      {gsNone, 2009, 5, 31, 11},
      {gsNone, 2009, 6, 1, 12},
      {gsNone, 2009, 2, 2, -1},
      {gsNone, 2009, 2, 14, -2},
      {gsNone, 2009, 6, 29, -11},
      {gsNone, 2009, 9, 8, -12},
      {gsNone, 2009, 12, 8, -14},
      {gsNone, 2009, 12, 31, -15},
      {gsNone, 2009, 3, 25, -7},
      {gsNone, 2009, 5, 15, 0},
      {gsNone, 1900, 1, 1, 1},
      {gsNone, 1899, 12, 25, 0},
      {gsNone, 1899, 1, 1, 0},
  };
  // The dates carry a time of day, 0.75 or 18:00, so a rule that compared the raw value with a
  // whole day number would miss its day.
  for (const auto& c : cases)
    EXPECT_EQ(CalcHoliday(c.state, D(c.y, c.m, c.d, 0.75), none), c.code)
        << int(c.state) << " " << c.y << "-" << c.m << "-" << c.d;
}

// A season start is compared by its day of the year, not its date: 20 March 2009 is day 31 + 28 +
// 20 = 79, and so is 20 March of the common years 2010 and 1850. These codes are set before the
// other rules run, which is why a later rule can replace them.
TEST(CalcHoliday, SeasonStartsMatchByDayOfTheYearAndComeFirst) {
  // The four whole day numbers stand in the order spring, summer, autumn, winter, matching codes
  // -21 to -24.
  const TSeasonStarts s{static_cast<int>(D(2009, 3, 20)), static_cast<int>(D(2009, 6, 21)),
                        static_cast<int>(D(2009, 9, 22)), static_cast<int>(D(2009, 12, 21))};
  EXPECT_EQ(CalcHoliday(gsNone, D(2009, 3, 20), s), -21);
  EXPECT_EQ(CalcHoliday(gsNone, D(2009, 6, 21), s), -22);
  EXPECT_EQ(CalcHoliday(gsNone, D(2009, 9, 22), s), -23);
  EXPECT_EQ(CalcHoliday(gsNone, D(2009, 12, 21), s), -24);
  // Day 79 of another year, also before 1900, where only season codes exist.
  EXPECT_EQ(CalcHoliday(gsNone, D(2010, 3, 20), s), -21);
  EXPECT_EQ(CalcHoliday(gsNone, D(1850, 3, 20), s), -21);
  // A later rule on the same day wins: 20 December 2009 is the 4. Advent.
  const TSeasonStarts onAdvent{0, 0, 0, static_cast<int>(D(2009, 12, 20))};
  EXPECT_EQ(CalcHoliday(gsNone, D(2009, 12, 20), onAdvent), -19);
}

TEST(HolidayNames, TextsAsWritten) {
  EXPECT_EQ(HolidayNameOf(0), "");
  EXPECT_EQ(HolidayNameOf(3), "Tag der deutschen Einheit");
  EXPECT_EQ(HolidayNameOf(10), "Christi Himmelfahrt");
  EXPECT_EQ(HolidayNameOf(14), "Heilige 3 Könige");
  EXPECT_EQ(HolidayNameOf(17), "Buß- und Bettag");
  EXPECT_EQ(HolidayNameOf(-1), "Mariä Lichtmeß");
  EXPECT_EQ(HolidayNameOf(-22), "Sommmeranfang");
  EXPECT_EQ(HolidayNameOf(-26), "Volkstrauertag");
  // 18 and -27 are the first codes past each end and give the same empty text as 0; the loops
  // below show that there is no gap inside the two ranges.
  EXPECT_EQ(HolidayNameOf(18), "");
  EXPECT_EQ(HolidayNameOf(-27), "");
  for (int c = 1; c <= 17; ++c) EXPECT_FALSE(HolidayNameOf(c).empty()) << c;
  for (int c = 1; c <= 26; ++c) EXPECT_FALSE(HolidayNameOf(-c).empty()) << c;
}

// 6 January is a holiday in Bayern, so with coCalcHolidays off the 0 and the empty name come from
// the option and not from the date or the state.
TEST_F(CalendarTest, HolidayNameAndCodeFollowTheOption) {
  cal.SetCalendarOptions(cal.CalendarOptions() - coCalcHolidays);
  cal.SetGermanState(gsBayern);
  Show(D(2009, 1, 6));
  EXPECT_EQ(cal.HolidayName(), "");
  EXPECT_EQ(cal.CalcHoliday(gsBayern, D(2009, 1, 6)), 0);
  cal.SetCalendarOptions(cal.CalendarOptions() + coCalcHolidays);
  // There is no new Show before this line: setting the option is enough to bring the shown day's
  // code, kept at index 0, up to date.
  EXPECT_EQ(cal.HolidayCodes()[0], 14);
  EXPECT_EQ(cal.HolidayName(), "Heilige 3 Könige");
  // The season days are those of the shown year.
  Show(cal.SpringStart() + 0.5);
  EXPECT_EQ(cal.HolidayCodes()[0], -21);
  EXPECT_EQ(cal.HolidayName(), "Frühlingsanfang");
  Show(D(2009, 5, 15));
  EXPECT_EQ(cal.HolidayName(), "");
  // Back to the day and state that gave code 14 above, so a code or name left over from then would
  // show up here.
  cal.SetCalendarOptions(cal.CalendarOptions() - coCalcHolidays);
  Show(D(2009, 1, 6));
  EXPECT_EQ(cal.HolidayName(), "");
}

// Each rule with a list of states, checked for every state including gsNone;
// none of these days of 2009 is a named day elsewhere.
TEST(CalcHoliday, StateListsOfTheRegionalHolidays) {
  const TSeasonStarts none{};
  struct Case {
    int m, d, code;
    // The numbers are TGermanState values, for example 12 for gsSachsen. An initializer_list does
    // not own its elements; they live as long as the cases array because its braces initialise it
    // directly.
    std::initializer_list<int> states;
  } cases[] = {
      {11, 1, 4, {0, 1, 9, 10, 11}}, {6, 11, 13, {0, 1, 6, 9, 10, 11, 15}}, {1, 6, 14, {0, 1, 13}},
      {8, 15, 15, {1, 11}},          {10, 31, 16, {3, 7, 12, 13, 15}},      {11, 18, 17, {12}},
  };
  // The loop needs the enumerators to be consecutive, with gsNone last. Each state outside the
  // list must give 0, so a state added to a rule by mistake fails as well as one left out.
  for (const auto& c : cases)
    for (int state = gsBaden_Wuerttemberg; state <= gsNone; ++state) {
      bool listed = false;
      for (int s : c.states) listed = listed || s == state;
      EXPECT_EQ(CalcHoliday(static_cast<TGermanState>(state), D(2009, c.m, c.d), none),
                listed ? c.code : 0)
          << "state " << state << " code " << c.code;
    }
}

// Every code with its name, through the calendar: one day of 2009 per rule.
TEST_F(CalendarTest, EveryRuleNamesItsDay) {
  // Codes -21 to -24 are absent here because their dates are calculated for the shown year; the
  // second table below covers them.
  struct Case {
    int m, d, code;
    const char* name;
    TGermanState state;
  } cases[] = {
      {2, 2, -1, "Mariä Lichtmeß", gsNone},
      {2, 14, -2, "Valentinstag", gsNone},
      {2, 19, -3, "Weiberfastnacht", gsNone},
      {2, 23, -4, "Rosenmontag", gsNone},
      {2, 24, -5, "Fastnacht", gsNone},
      {2, 25, -6, "Aschermittwoch", gsNone},
      {3, 25, -7, "Mariä Verkündigung", gsNone},
      {4, 5, -8, "Palmsonntag", gsNone},
      {4, 9, -9, "Gründonnerstag", gsNone},
      {5, 10, -10, "Muttertag", gsNone},
      {6, 29, -11, "Peter und Paul", gsNone},
      {9, 8, -12, "Mariä Geburt", gsNone},
      {10, 4, -13, "Erntedankfest", gsNone},
      {12, 8, -14, "Mariä Empfängnis", gsNone},
      {12, 31, -15, "Silvester", gsNone},
      {11, 29, -16, "1. Advent", gsNone},
      {12, 6, -17, "2. Advent", gsNone},
      {12, 13, -18, "3. Advent", gsNone},
      {12, 20, -19, "4. Advent", gsNone},
      {12, 24, -20, "Heiligabend", gsNone},
      {11, 22, -25, "Totensonntag", gsNone},
      {11, 15, -26, "Volkstrauertag", gsNone},
      {1, 1, 1, "Neujahr", gsNone},
      {5, 1, 2, "Maifeiertag", gsNone},
      {10, 3, 3, "Tag der deutschen Einheit", gsNone},
      {11, 1, 4, "Allerheiligen", gsBayern},
      {12, 25, 5, "1. Weihnachtstag", gsNone},
      {12, 26, 6, "2. Weihnachtstag", gsNone},
      {4, 10, 7, "Karfreitag", gsNone},
      {4, 12, 8, "Ostersonntag", gsNone},
      {4, 13, 9, "Ostermontag", gsNone},
      {5, 21, 10, "Christi Himmelfahrt", gsNone},
      {5, 31, 11, "Pfingstsonntag", gsNone},
      {6, 1, 12, "Pfingstmontag", gsNone},
      {6, 11, 13, "Fronleichnam", gsBayern},
      {1, 6, 14, "Heilige 3 Könige", gsBayern},
      {8, 15, 15, "Mariä Himmelfahrt", gsBayern},
      {10, 31, 16, "Reformationstag", gsSachsen},
      {11, 18, 17, "Buß- und Bettag", gsSachsen},
  };
  for (const auto& c : cases) {
    // The state goes in before the day is shown, so that the code at index 0 is worked out for
    // this row's state.
    cal.SetGermanState(c.state);
    Show(D(2009, c.m, c.d, 0.5));
    EXPECT_EQ(cal.HolidayCodes()[0], c.code) << c.name;
    EXPECT_EQ(cal.HolidayName(), c.name);
  }
  // The season starts of the shown year by their names.
  const struct {
    // The days are read once, while 2009 is shown. Each Show in the loop stays in that year, so
    // the later rows remain valid.
    int day;
    int code;
    const char* name;
  } seasons[] = {
      {cal.SpringStart(), -21, "Frühlingsanfang"},
      {cal.SummerStart(), -22, "Sommmeranfang"},
      {cal.AutumnStart(), -23, "Herbstanfang"},
      {cal.WinterStart(), -24, "Winteranfang"},
  };
  for (const auto& s : seasons) {
    Show(s.day + 0.5);
    EXPECT_EQ(cal.HolidayCodes()[0], s.code) << s.name;
    EXPECT_EQ(cal.HolidayName(), s.name);
  }
}

}  // namespace
