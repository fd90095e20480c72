// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "astro/Astro.h"

#include "CalendarFixture.h"

using namespace calendar;

namespace {

// ---- free date helpers ------------------------------------------------------------
TEST(DateHelpers, DaysPerMonth) {
  // The array counts from 0 and months from 1, hence the m - 1 below.
  const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysPerMonth(2009, m), common[m - 1]) << m;
  // Century years are leap years only when 400 divides them, so 2000 and 1600 have 29 days while
  // 1900 and 2100 have 28.
  EXPECT_EQ(DaysPerMonth(2000, 2), 29);
  EXPECT_EQ(DaysPerMonth(1900, 2), 28);
  EXPECT_EQ(DaysPerMonth(2100, 2), 28);
  EXPECT_EQ(DaysPerMonth(1600, 2), 29);
  EXPECT_EQ(DaysPerMonth(2008, 2), 29);
  EXPECT_EQ(DaysPerMonth(2024, 2), 29);
  EXPECT_EQ(DaysPerMonth(2023, 2), 28);
  EXPECT_EQ(DaysPerMonth(2023, 4), 30);
  EXPECT_EQ(DaysPerMonth(2023, 12), 31);
}

// The leap day shows from March on: 1 March is 31 + 28 + 1 = 60 in 2009 and 61 in 2008. The time
// of day must not change the count, on either side of 1900. A value that is not a number gives 0,
// which no real date does.
TEST(DateHelpers, DayOfTheYear) {
  struct Case {
    double date;
    int expected;
  } cases[] = {
      {D(2009, 1, 1), 1},       {D(2008, 12, 31), 366},       {D(2009, 12, 31), 365},
      {D(2009, 3, 1, 0.9), 60}, {D(2008, 3, 1), 61},          {D(1750, 6, 15, 0.25), 166},
      {D(1750, 1, 1, 0.25), 1}, {D(1899, 12, 31, 0.99), 365}, {D(1600, 12, 31, 0.5), 366},
  };
  for (const auto& c : cases) EXPECT_EQ(DayOfTheYear(c.date), c.expected) << c.date;
  EXPECT_EQ(DayOfTheYear(std::nan("")), 0);
}

// Weeks start on Monday and belong to the year that holds their Thursday, so 1 January 2010, a
// Friday, is still in week 53 while 31 December 2008 is already in week 1. 4 January 1750 is a
// Sunday with a negative day number; cutting off its fraction instead of flooring would make it
// Monday the 5th and give week 2.
TEST(DateHelpers, WeekOfTheYear) {
  struct Case {
    double date;
    int expected;
  } cases[] = {
      {D(2010, 1, 1), 53},
      {D(2008, 12, 31), 1},
      {D(2010, 1, 4), 1},
      {D(2010, 1, 3, 0.9), 53},
      {D(2009, 12, 31), 53},
      {D(2009, 5, 15), 20},
      {D(2005, 1, 2), 53},
      {D(2005, 1, 3), 1},
      {D(2004, 12, 31), 53},
      // Before 1900 with a time of day: weekdays must come from the floor.
      {D(1750, 1, 4, 0.25), 1},
      {D(1750, 1, 3, 0.25), 1},
      {D(1899, 12, 31, 0.3), 52},
      {D(1750, 6, 15, 0.25), 25},
      {D(1750, 1, 1, 0.25), 1},
      {D(1749, 12, 28, 0.25), 52},
  };
  for (const auto& c : cases) EXPECT_EQ(WeekOfTheYear(c.date), c.expected) << c.date;
}

// ---- construction ----------------------------------------------------------------
TEST_F(CalendarTest, ConstructorDefaults) {
  // The new calendar takes its date and time from the test's clock, since coUseCurrentDate is on
  // by default.
  EXPECT_EQ(cal.CalendarDate(), D(2009, 5, 15, kTime));
  EXPECT_EQ(cal.Year(), 2009);
  EXPECT_EQ(cal.Month(), 5);
  EXPECT_EQ(cal.Day(), 15);
  EXPECT_EQ(cal.GermanState(), gsNordrhein_Westfalen);
  EXPECT_FLOAT_EQ(cal.Latitude(), 51.6f);
  // Longitude counts west as positive, so -7.5 is 7.5 degrees east.
  EXPECT_FLOAT_EQ(cal.Longitude(), -7.5f);
  EXPECT_EQ(cal.CalendarOptions(), TCalendarOptions::All() - coReadOnly);
  // 0xEF is 1110 1111 in bits, so coReadOnly is the one clear bit among eight. This fixes the
  // numeric value of the set as well as its members.
  EXPECT_EQ(cal.CalendarOptions().Bits(), 0xEF);
  EXPECT_EQ(cal.StartOfWeek(), dowSunday);
  EXPECT_FALSE(cal.SaturdayAsSunday());
  EXPECT_EQ(cal.DrawStyle(), cdsColorGrid);
  EXPECT_EQ(cal.BackgroundColors(), TCalendarColors::DefaultBackground());
  EXPECT_EQ(cal.TextColors(), TCalendarColors::DefaultText());
  EXPECT_EQ(cal.ColCount(), 7);
  EXPECT_EQ(cal.RowCount(), 7);
  EXPECT_EQ(cal.FixedRows(), 1);
  EXPECT_EQ(cal.FixedCols(), 0);
  // 31 + 28 + 31 + 30 + 15 = 135.
  EXPECT_EQ(cal.DayOfYear(), 135);
  EXPECT_EQ(cal.WeekNumber(), 20);
  EXPECT_EQ(cal.MonthLength(), 31);
  EXPECT_EQ(cal.SpringStart(),
            WholeDay(astro::EquinoxSolsticeInstant(2009, astro::spMarchEquinox)));
  EXPECT_EQ(cal.WinterStart(),
            WholeDay(astro::EquinoxSolsticeInstant(2009, astro::spDecemberSolstice)));
  EXPECT_FALSE(cal.Updating());
  // Parts 1, 2 and 3 are the year, month and day; an index outside them reads as -1.
  EXPECT_EQ(cal.GetDatePart(4), -1);
  EXPECT_EQ(cal.GetDatePart(0), -1);
}

// ---- SetDatePart: events, refusals, results -----------------------------------------
struct DatePartCase {
  const char* name;
  double start;
  // 1 writes the year, 2 the month and 3 the day.
  int index;
  int value;
  // The events in the order they fire, as the log joins them with spaces.
  const char* events;
  double expectedDay;  // whole day afterwards
  bool changes;        // ran to the end (refresh, coUseCurrentDate removed)
};

class DatePartTest : public CalendarTest, public testing::WithParamInterface<DatePartCase> {};

// A write that runs to the end fires its events, refreshes once and removes coUseCurrentDate, so
// the clock no longer decides the date. A refused write does none of this beyond a possible before
// event, and the option stays on.
TEST_P(DatePartTest, FiresItsEventsInOrder) {
  const auto& c = GetParam();
  Show(c.start);
  // Only the difference counts, because the setup may have refreshed the calendar already.
  const int refreshesBefore = cal.refreshes;
  cal.SetDatePart(c.index, c.value);
  EXPECT_EQ(log.Joined(), c.events);
  EXPECT_EQ(std::floor(cal.CalendarDate()), c.expectedDay);
  EXPECT_EQ(cal.CalendarOptions().Contains(coUseCurrentDate), !c.changes);
  EXPECT_EQ(cal.refreshes - refreshesBefore, c.changes ? 1 : 0);
}

// There are two stages of refusal. Zero and negative values end before any event; the same value,
// an impossible day or month, or an unknown index ends after before. A year write fires month as
// well as year. When the new month or year lacks the current day, as with 31 April, the date stays
// but the write still counts as done.
const DatePartCase kDatePartCases[] = {
    {"DayZero", D(2009, 4, 10), 3, 0, "", D(2009, 4, 10), false},
    {"NegativeYear", D(2009, 4, 10), 1, -5, "", D(2009, 4, 10), false},
    {"Day31In30DayMonth", D(2009, 4, 10), 3, 31, "before", D(2009, 4, 10), false},
    {"SameYear", D(2009, 4, 10), 1, 2009, "before", D(2009, 4, 10), false},
    {"SameMonth", D(2009, 4, 10), 2, 4, "before", D(2009, 4, 10), false},
    {"SameDay", D(2009, 4, 10), 3, 10, "before", D(2009, 4, 10), false},
    {"Month13", D(2009, 4, 10), 2, 13, "before", D(2009, 4, 10), false},
    {"OtherIndex", D(2009, 4, 10), 4, 5, "before", D(2009, 4, 10), false},
    {"Day", D(2009, 4, 10), 3, 20, "before change", D(2009, 4, 20), true},
    {"Month", D(2009, 4, 10), 2, 6, "before change month", D(2009, 6, 10), true},
    {"YearFiresMonthToo", D(2009, 4, 10), 1, 2010, "before change month year", D(2010, 4, 10),
     true},
    {"Month4On31March", D(2009, 3, 31), 2, 4, "before change month", D(2009, 3, 31), true},
    {"Year2009On29Feb2008", D(2008, 2, 29), 1, 2009, "before change month year", D(2008, 2, 29),
     true},
    {"YearBefore1900", D(2009, 4, 10), 1, 1750, "before change month year", D(1750, 4, 10), true},
};

INSTANTIATE_TEST_SUITE_P(Writers, DatePartTest, testing::ValuesIn(kDatePartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shown 0.9 is dropped and the clock's 0.125, or 03:00, takes its place. That fraction is
// exact in binary, so the doubles can be compared with EXPECT_EQ.
TEST_F(CalendarTest, DateWriteTakesTheClocksTimeOfDay) {
  Show(D(2009, 4, 10, 0.9));
  SetNow(D(2011, 1, 1, 0.125));
  cal.SetDay(15);
  EXPECT_EQ(cal.CalendarDate(), D(2009, 4, 15, 0.125));
  // Before 1900 the date-time stays on its day.
  cal.SetYear(1750);
  EXPECT_EQ(cal.CalendarDate(), D(1750, 4, 15, 0.125));
  EXPECT_EQ(cal.Day(), 15);
}

TEST_F(CalendarTest, EventHandlersSeeTheNewDate) {
  Show(D(2009, 4, 10));
  cal.SetDay(20);
  // The assertion ends the test here if an event is missing, before the entries below are read.
  ASSERT_EQ(log.days.size(), 2u);
  EXPECT_EQ(log.days[0], 10);  // before
  EXPECT_EQ(log.days[1], 20);  // change
}

// ---- SetCalendarDate ----------------------------------------------------------------------
TEST_F(CalendarTest, SetCalendarDateOrdersAndRefusals) {
  // The month and year events depend on which part differs: going from March 2009 to March 2010
  // fires year without month, unlike a write of the year alone through SetDatePart. A date on the
  // same day is dropped without even a before event.
  struct Case {
    double from, to;
    const char* events;
  } cases[] = {
      {D(2009, 3, 10, 0.2), D(2009, 3, 10, 0.7), ""},
      {D(2009, 3, 10), D(2009, 3, 11), "before change"},
      {D(2009, 3, 10), D(2009, 4, 10), "before change month"},
      {D(2009, 3, 10), D(2010, 3, 10), "before change year"},
      {D(2009, 3, 10), D(2010, 4, 10), "before change month year"},
  };
  for (const auto& c : cases) {
    Show(c.from);
    cal.SetCalendarDate(c.to);
    EXPECT_EQ(log.Joined(), c.events) << c.to;
  }
  // Same day, other time of day: the old value stays.
  Show(D(2009, 3, 10, 0.2));
  cal.SetCalendarDate(D(2009, 3, 10, 0.7));
  EXPECT_EQ(cal.CalendarDate(), D(2009, 3, 10, 0.2));
  // The option is not touched here.
  EXPECT_TRUE(cal.CalendarOptions().Contains(coUseCurrentDate));
}

// Neither value is refused with an exception or an event. 1e9 days would lie millions of years
// ahead.
TEST_F(CalendarTest, SetCalendarDateIgnoresValuesThatAreNoDate) {
  Show(D(2009, 3, 10));
  cal.SetCalendarDate(std::nan(""));
  cal.SetCalendarDate(1e9);
  EXPECT_EQ(log.Joined(), "");
  EXPECT_EQ(cal.CalendarDate(), D(2009, 3, 10));
}

// ---- other writers ------------------------------------------------------------------------
TEST_F(CalendarTest, SimpleWritersRefreshOnlyOnChange) {
  // The count is raised by one at each expected refresh, so both a missing and a doubled refresh
  // fail at the writer that caused it.
  int r = cal.refreshes;
  cal.SetStartOfWeek(dowSunday);
  // The literal is a float like the stored value, so it compares equal and the write changes
  // nothing.
  cal.SetLatitude(51.6f);
  cal.SetLongitude(-7.5f);
  EXPECT_EQ(cal.refreshes, r);
  cal.SetStartOfWeek(dowMonday);
  EXPECT_EQ(cal.refreshes, ++r);
  cal.SetLatitude(48.85f);
  EXPECT_EQ(cal.refreshes, ++r);
  cal.SetLongitude(-2.35f);
  EXPECT_EQ(cal.refreshes, ++r);
  EXPECT_EQ(cal.lastZone, 0);
  cal.SetSaturdayAsSunday(true);
  cal.SetDrawStyle(cdsButtons);
  // The Saturday setting and the draw style are stored without the refresh that the week start and
  // the place need.
  EXPECT_EQ(cal.refreshes, r);
  EXPECT_FALSE(cal.DefaultDrawing());
  cal.SetDrawStyle(cdsMonoGrid);
  EXPECT_TRUE(cal.DefaultDrawing());
  EXPECT_EQ(log.Joined(), "");
}

TEST_F(CalendarTest, OptionsWriter) {
  const TCalendarOptions start = cal.CalendarOptions();
  int r = cal.refreshes;
  cal.SetCalendarOptions(start);
  EXPECT_EQ(cal.refreshes, r);

  // Grid lines follow coGridLines.
  cal.SetCalendarOptions(start - coGridLines);
  EXPECT_EQ(cal.refreshes, ++r);
  // The option governs the lines between the day cells; the line bits of the fixed header row stay
  // set.
  EXPECT_EQ(cal.GridOptions() & (goVertLine | goHorzLine), 0u);
  EXPECT_NE(cal.GridOptions() & goFixedVertLine, 0u);
  cal.SetCalendarOptions(start);
  EXPECT_EQ(cal.GridOptions() & (goVertLine | goHorzLine), goVertLine | goHorzLine);

  // Switching coUseCurrentDate on takes the clock's date without events.
  cal.SetDay(3);  // removes the option
  // The option must be off at this point, or the write below would not switch it on and the
  // clock's date would not be taken.
  ASSERT_FALSE(cal.CalendarOptions().Contains(coUseCurrentDate));
  SetNow(D(2012, 8, 20, 0.5));
  log.Clear();
  cal.SetCalendarOptions(cal.CalendarOptions() + coUseCurrentDate);
  EXPECT_EQ(cal.CalendarDate(), D(2012, 8, 20, 0.5));
  EXPECT_EQ(cal.Day(), 20);
  // The date moved from May 2009 to August 2012, yet no handler was told; code that follows the
  // events does not see this change.
  EXPECT_EQ(log.Joined(), "");
  EXPECT_EQ(cal.MonthLength(), 31);
}

// A change of state also moves the place, and writing the same state again does nothing. gsNone
// has no place of its own and sets both coordinates to -1.
TEST_F(CalendarTest, GermanStateWriterMovesThePlace) {
  cal.SetGermanState(gsBerlin);
  EXPECT_EQ(log.Joined(), "before change");
  EXPECT_FLOAT_EQ(cal.Latitude(), 52.5f);
  EXPECT_FLOAT_EQ(cal.Longitude(), -13.4f);
  log.Clear();
  cal.SetGermanState(gsBerlin);
  EXPECT_EQ(log.Joined(), "");
  cal.SetGermanState(gsNone);
  EXPECT_FLOAT_EQ(cal.Latitude(), -1.0f);
  EXPECT_FLOAT_EQ(cal.Longitude(), -1.0f);
}

// ---- month layout and cell texts -----------------------------------------------------------
struct LayoutCase {
  int y, m;
  TDayOfWeek start;
  // The number that column 0 of row 1 would hold; below 1 it means empty cells before the first
  // day. 1 May 2009 is a Friday, column 5 with a Sunday start, so the offset is 1 - 5 = -4.
  int firstCellOffset;
  int lastCol, lastRow;  // cell of the month's last day
};

TEST_F(CalendarTest, MonthLayoutForBothWeekStarts) {
  const LayoutCase cases[] = {
      {2009, 2, dowSunday, 1, 6, 4},  // fills rows 1 to 4 exactly
      {2009, 2, dowMonday, -5, 5, 5}, {2009, 5, dowMonday, -3, 6, 5},
      {2009, 5, dowSunday, -4, 0, 6}, {2009, 8, dowSunday, -5, 1, 6},  // 31 days from column 6
      {2009, 3, dowMonday, -5, 1, 6}, {1750, 6, dowMonday, 1, 1, 5},
      {1750, 6, dowSunday, 0, 2, 5},  {1600, 2, dowSunday, -1, 2, 5},
  };
  // Each cell is checked in two independent ways: its number against the offset, and its column
  // against the weekday of the date. For 31 May 2009 with a Sunday start, column 0 of row 6 gives
  // 0 - 4 + 35 = 31.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << " start " << int(c.start));
    cal.SetStartOfWeek(c.start);
    Show(D(c.y, c.m, 1));
    const int days = DaysPerMonth(c.y, c.m);
    EXPECT_EQ(cal.FirstCellOffset(), c.firstCellOffset);
    EXPECT_EQ(cal.CellText(c.lastCol, c.lastRow), std::to_string(days));
    // Every day appears exactly once, in weekday order; other cells are empty.
    int seen = 0;
    for (int row = 1; row <= 6; ++row)
      for (int col = 0; col < 7; ++col) {
        const std::string text = cal.CellText(col, row);
        // Empty cells must be skipped before std::stoi, which throws on an empty text.
        if (text.empty()) continue;
        ++seen;
        const int n = std::stoi(text);
        EXPECT_EQ(n, col + cal.FirstCellOffset() + 7 * (row - 1));
        // DayOfWeek counts from 1 for Sunday, while the week start counts from 0. The 7 keeps the
        // left side from going negative: a Sunday in a week that starts on Monday gives (1 - 1 + 7
        // - 1) % 7 = 6.
        EXPECT_EQ((DayOfWeek(D(c.y, c.m, n)) - 1 + 7 - c.start) % 7, col) << n;
      }
    EXPECT_EQ(seen, days);
    // The current cell is the cell of the day.
    Show(D(c.y, c.m, days));
    EXPECT_EQ(cal.CellText(cal.Col(), cal.Row()), std::to_string(days));
  }
}

// The name function gets 0 for Sunday to 6 for Saturday, whatever the week start. The column is
// added to the start and wraps at 7, so with a Monday start column 6 asks for 7 % 7 = 0.
TEST_F(CalendarTest, HeaderTextsComeFromTheNameFunction) {
  cal.ShortDayName = [](int w) { return std::string("d") + std::to_string(w); };
  cal.SetStartOfWeek(dowMonday);
  EXPECT_EQ(cal.CellText(0, 0), "d1");
  EXPECT_EQ(cal.CellText(5, 0), "d6");
  EXPECT_EQ(cal.CellText(6, 0), "d0");
  cal.SetStartOfWeek(dowSaturday);
  EXPECT_EQ(cal.CellText(0, 0), "d6");
  EXPECT_EQ(cal.CellText(1, 0), "d0");
  // A calendar whose name function was not replaced falls back on its built-in short names.
  TestCalendar plain;
  EXPECT_EQ(plain.CellText(0, 0), "Sun");
}

// ---- month change, marks and seasons ------------------------------------------------------
TEST_F(CalendarTest, MonthChangeClearsPhasesAndByOptionMarksAndHolidayCodes) {
  ASSERT_TRUE(cal.CalendarOptions().Contains(coCalcHolidays));
  cal.SetDayMark(3, true);
  cal.SetDayMark(31, true);
  cal.SetDayMark(0, true);  // outside the 31 flags: ignored
  cal.SetDayMark(32, true);
  EXPECT_TRUE(cal.DayMark(3));
  cal.SetDayPhase(9, dpFullMoon);
  cal.SetDayPhase(32, dpNewMoon);  // ignored like the marks
  EXPECT_EQ(cal.DayPhase(32), dpNone);
  // 1 May 2009 is a Friday, column 5 of row 1. Asking for the look of a cell stores that day's
  // code at the index of the day; index 0 is kept for the shown date.
  cal.CellLook(5, 1);  // records a holiday code: 1 May 2009
  EXPECT_EQ(cal.HolidayCodes()[1], 2);
  cal.SetDay(20);  // same month: marks stay
  EXPECT_TRUE(cal.DayMark(31));
  EXPECT_EQ(cal.DayPhase(9), dpFullMoon);
  cal.SetMonth(6);
  EXPECT_EQ(cal.DayPhase(9), dpNone);
  EXPECT_FALSE(cal.DayMark(3));
  EXPECT_FALSE(cal.DayMark(31));
  // 1 June 2009 is itself a holiday, with code 12. The 0 shows that a month change empties the
  // list and that it fills again only as cells are looked at.
  EXPECT_EQ(cal.HolidayCodes()[1], 0);
  EXPECT_EQ(cal.MonthLength(), 30);

  // With the option off, marks carry over to the same day numbers of the next month.
  cal.SetCalendarOptions(cal.CalendarOptions() - coAutoDeleteMarks);
  cal.SetDayMark(3, true);
  cal.SetDayPhase(9, dpLastQuarter);
  cal.SetMonth(7);
  EXPECT_TRUE(cal.DayMark(3));
  // A phase belongs to its month whatever the option says.
  EXPECT_EQ(cal.DayPhase(9), dpNone);
}

TEST_F(CalendarTest, YearWriteRefreshesWithThePreviousYearsSeasonDays) {
  // The old value is kept because SetYear replaces it, and the handler's reading is compared with
  // it.
  const int spring2009 = cal.SpringStart();
  int springSeenInChange = 0;
  // Handlers run before the season days are worked out for the new year, so one that reads them
  // during the change gets those of 2009. The cast holds because cal is a TestCalendar.
  cal.OnChange = [&](TZDCalendarModel& c) {
    springSeenInChange = static_cast<TestCalendar&>(c).SpringStart();
  };
  cal.SetYear(2010);
  EXPECT_EQ(springSeenInChange, spring2009);
  EXPECT_EQ(cal.SpringStart(),
            WholeDay(astro::EquinoxSolsticeInstant(2010, astro::spMarchEquinox)));
  EXPECT_NE(cal.SpringStart(), spring2009);
}

// The new year is stored before the astronomy for it is calculated, so the exception leaves 3001
// in place. The updating flag must still be cleared on the way out, and a later write of a valid
// year must work.
TEST_F(CalendarTest, AstronomyErrorsReachTheWriterWithUpdatingReset) {
  EXPECT_THROW(cal.SetYear(3001), astro::E_OutOfAlgorithRange);
  EXPECT_FALSE(cal.Updating());
  EXPECT_EQ(cal.Year(), 3001);
  // The control stays usable.
  EXPECT_NO_THROW(cal.SetYear(2009));
  EXPECT_FALSE(cal.Updating());
}

// The position of each state, set through the Latitude and Longitude writers:
// each refreshes when its value changes, then the state writer refreshes once.
TEST_F(CalendarTest, GermanStatePositionsGoThroughThePlaceWriters) {
  // Both arrays are indexed by the state's enum value, with gsNone last at 16. The values are
  // float literals like those stored, so they can be compared exactly.
  const float lat[17] = {48.6f, 48.8f, 52.5f, 52.5f, 53.1f, 53.5f, 50.5f, 53.7f, 53.1f,
                         51.6f, 50.2f, 49.2f, 51.0f, 52.0f, 54.3f, 51.0f, -1.0f};
  const float lon[17] = {-9.0f, -11.5f, -13.4f, -13.4f, -8.8f,  -10.0f, -8.7f,  -12.2f, -8.8f,
                         -7.5f, -7.3f,  -7.0f,  -14.0f, -11.7f, -10.2f, -11.0f, -1.0f};
  for (int state = gsBaden_Wuerttemberg; state <= gsNone; ++state) {
    if (state == gsNordrhein_Westfalen) continue;  // the constructor's state
    cal.SetGermanState(static_cast<TGermanState>(state));
    EXPECT_EQ(cal.Latitude(), lat[state]) << state;
    EXPECT_EQ(cal.Longitude(), lon[state]) << state;
  }
  cal.SetGermanState(gsBerlin);
  int r = cal.refreshes;
  // Berlin and Brandenburg share 52.5 and -13.4, so neither coordinate writer finds a change.
  cal.SetGermanState(gsBrandenburg);  // same position: only the state's own refresh
  EXPECT_EQ(cal.refreshes - r, 1);
  r = cal.refreshes;
  cal.SetGermanState(gsBremen);  // both coordinates change
  // One refresh comes from the latitude, one from the longitude and one from the state itself.
  EXPECT_EQ(cal.refreshes - r, 3);
  r = cal.refreshes;
  // Niedersachsen has the position of Bremen, 53.1 and -8.8, which again leaves the state's
  // refresh alone.
  cal.SetGermanState(gsNiedersachsen);
  EXPECT_EQ(cal.refreshes - r, 1);
  EXPECT_EQ(cal.lastZone, 0);
}

}  // namespace
