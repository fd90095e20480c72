// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "CalendarFixture.h"

using namespace datetime;

namespace {

// One key press on a shown date. Where a rule takes the key but the calendar's range forbids the
// move, consumed is true although expected equals start.
struct KeyRuleCase {
  const char* name;
  double start;
  TDayOfWeek weekStart;
  int key;
  double expected;  // whole day after KeyDown
  // KeyDown reports a handled key by setting it to 0; an unhandled one keeps its value and is left
  // to the grid's own navigation.
  bool consumed;
};

// CalendarTest is already a test fixture, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base. Each row gets a fresh calendar.
class KeyRuleTest : public CalendarTest, public testing::WithParamInterface<KeyRuleCase> {};

// KeyDown alone runs only the rules for the edges of a row or month. A move inside the grid, such
// as left from 10 March, must leave both the key and the date as they were.
TEST_P(KeyRuleTest, ArrowRulesAcrossTheMonthEdges) {
  const auto& c = GetParam();
  cal.SetStartOfWeek(c.weekStart);
  Show(c.start);
  // KeyDown changes its argument, and the table row is const, so it works on a copy.
  int key = c.key;
  cal.KeyDown(key, 0);
  EXPECT_EQ(key == 0, c.consumed);
  // A date write brings in the clock's time of day, so only the whole day is compared. It takes
  // floor rather than a cast, since day numbers before 1900 are negative and a cast would round
  // them up to the next day.
  EXPECT_EQ(std::floor(cal.CalendarDate()), c.expected);
  // The current cell follows the date.
  EXPECT_EQ(cal.CellText(cal.Col(), cal.Row()), std::to_string(cal.Day()));
}

// Up from row 1 and down from row 6 do not keep the weekday: they go to the last day of the
// previous month and the first day of the next. August 2009 starts on a Saturday, so with a Sunday
// start its 30th is in row 6 and moves to 1 September, while the 29th is in row 5 and is not
// handled.
const KeyRuleCase kKeyRules[] = {
    {"LeftOnFirst", D(2009, 3, 1), dowSunday, gkLeft, D(2009, 2, 28), true},
    {"LeftOnFirstLeapYear", D(2008, 3, 1), dowMonday, gkLeft, D(2008, 2, 29), true},
    {"LeftOnFirstOfJanuary", D(2009, 1, 1), dowMonday, gkLeft, D(2008, 12, 31), true},
    {"LeftInColumn0", D(2009, 3, 8), dowSunday, gkLeft, D(2009, 3, 7), true},
    {"LeftInsideARow", D(2009, 3, 10), dowSunday, gkLeft, D(2009, 3, 10), false},
    {"RightOnLast", D(2009, 1, 31), dowSunday, gkRight, D(2009, 2, 1), true},
    {"RightOnLastOfDecember", D(2009, 12, 31), dowMonday, gkRight, D(2010, 1, 1), true},
    {"RightInColumn6", D(2009, 3, 7), dowSunday, gkRight, D(2009, 3, 8), true},
    {"RightInsideARow", D(2009, 3, 10), dowSunday, gkRight, D(2009, 3, 10), false},
    {"UpInRow1", D(2009, 3, 3), dowSunday, gkUp, D(2009, 2, 28), true},
    {"UpInRow1Monday", D(2009, 6, 7), dowMonday, gkUp, D(2009, 5, 31), true},
    {"UpInRow2", D(2009, 3, 10), dowSunday, gkUp, D(2009, 3, 10), false},
    {"DownInRow6", D(2009, 8, 30), dowSunday, gkDown, D(2009, 9, 1), true},
    {"DownInRow5", D(2009, 8, 29), dowSunday, gkDown, D(2009, 8, 29), false},
    {"OtherKey", D(2009, 3, 1), dowSunday, gkHome, D(2009, 3, 1), false},
    {"Before1900", D(1750, 3, 1, 0.25), dowSunday, gkLeft, D(1750, 2, 28), true},
    // The calendar keeps to the years 1600 to 2999: a rule that would leave
    // them takes the key and leaves the date as it is.
    {"LeftOnTheFirstDay", D(1600, 1, 1), dowSunday, gkLeft, D(1600, 1, 1), true},
    {"UpInRow1OfTheFirstMonth", D(1600, 1, 1), dowMonday, gkUp, D(1600, 1, 1), true},
    {"RightOnTheLastDay", D(2999, 12, 31), dowSunday, gkRight, D(2999, 12, 31), true},
    {"DownInRow6OfTheLastMonth", D(2999, 12, 30), dowMonday, gkDown, D(2999, 12, 30), true},
    {"LeftIntoTheFirstMonth", D(1600, 2, 1), dowSunday, gkLeft, D(1600, 1, 31), true},
    {"RightIntoTheLastMonth", D(2999, 11, 30), dowSunday, gkRight, D(2999, 12, 1), true},
};

// The row names become part of the test names, which GoogleTest limits to letters, digits and
// underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P(Keys, KeyRuleTest, testing::ValuesIn(kKeyRules),
                         [](const auto& info) { return std::string(info.param.name); });

// 10 March 2009 is a Tuesday, column 2 of row 2, so Home and End reach the 8th and the 14th, the
// ends of that row. February 2009 ends in row 4, so from the 22nd a move down finds no day and the
// date stays.
TEST_F(CalendarTest, GridNavigationMovesInsideTheMonthThroughClick) {
  struct Case { double start; int key; double expected; } cases[] = {
      {D(2009, 3, 10), gkLeft, D(2009, 3, 9)},   {D(2009, 3, 10), gkRight, D(2009, 3, 11)},
      {D(2009, 3, 10), gkUp, D(2009, 3, 3)},     {D(2009, 3, 10), gkDown, D(2009, 3, 17)},
      {D(2009, 3, 10), gkHome, D(2009, 3, 8)},   {D(2009, 3, 10), gkEnd, D(2009, 3, 14)},
      {D(2009, 2, 22), gkDown, D(2009, 2, 22)},  // onto an empty cell of row 5
      {D(2009, 2, 22), gkNext, D(2009, 2, 22)},
  };
  for (const auto& c : cases) {
    Show(c.start);
    cal.KeyPress(c.key, 0);
    EXPECT_EQ(std::floor(cal.CalendarDate()), c.expected) << c.start << " key " << c.key;
  }
}

// The click comes even though the cell did not change. It writes the day of the current cell,
// still 22, and a write of the same day stops after its before event.
TEST_F(CalendarTest, NavigationClicksEvenWhenTheMoveIsRefused) {
  Show(D(2009, 2, 22));
  cal.KeyPress(gkDown, 0);
  EXPECT_EQ(log.Joined(), "click before");
  EXPECT_EQ(cal.Row(), 4);
}

// The key is used up by the month rule, so the grid's navigation, which would end in a click, does
// not run.
TEST_F(CalendarTest, ArrowRuleThatCrossesAMonthIsNotFollowedByClick) {
  Show(D(2009, 3, 1));
  cal.KeyPress(gkLeft, 0);
  EXPECT_EQ(cal.Month(), 2);
  EXPECT_EQ(cal.Day(), 28);
  for (const auto& e : log.events) EXPECT_NE(e, "click");
  // ShiftMonth(-1) then Day := 28.
  EXPECT_EQ(log.Joined(), "before before change month month before change");
}

// In these cases only the sign of the delta counts: 27 moves one month, just as 1 does. A day that
// the target month lacks becomes its last day, so 31 January goes to 28 or 29 February.
TEST_F(CalendarTest, ShiftMonthKeepsTheDayWherePossible) {
  struct Case { double from; int delta; double to; } cases[] = {
      {D(2009, 1, 31), 1, D(2009, 2, 28)},  {D(2008, 1, 31), 1, D(2008, 2, 29)},
      {D(2009, 3, 31), -1, D(2009, 2, 28)}, {D(2009, 12, 15), 1, D(2010, 1, 15)},
      {D(2009, 1, 15), -1, D(2008, 12, 15)}, {D(2009, 5, 30), 27, D(2009, 6, 30)},
      {D(2009, 5, 30), -27, D(2009, 4, 30)},
  };
  for (const auto& c : cases) {
    Show(c.from);
    cal.ShiftMonth(c.delta);
    EXPECT_EQ(std::floor(cal.CalendarDate()), c.to) << c.from << " by " << c.delta;
  }
  Show(D(2009, 1, 31));
  cal.ShiftMonth(1);
  // The first before and the last month event are ShiftMonth's own; the three between them match
  // those of SetCalendarDate for a date in another month. With a delta of 0 the inner write sees
  // the same day and adds nothing.
  EXPECT_EQ(log.Joined(), "before before change month month");
  Show(D(2009, 1, 31));
  cal.ShiftMonth(0);  // stays: the same day is no change, the month event still fires
  EXPECT_EQ(log.Joined(), "before month");
}

TEST_F(CalendarTest, ShiftMonthEndsQuietlyAtTheEdgeOfTheCalendar) {
  Show(D(1, 1, 15));
  EXPECT_NO_THROW(cal.ShiftMonth(-1));
  EXPECT_EQ(std::floor(cal.CalendarDate()), D(1, 1, 15));
  EXPECT_EQ(log.Joined(), "before");
}

// The return value tells whether the month moved. A refusal comes after the first before event, so
// handlers still run once, without a change or month event.
TEST_F(CalendarTest, ShiftMonthKeepsToTheOfferedYears) {
  struct Case { double from; int delta; bool moved; double to; } cases[] = {
      {D(1600, 1, 15), -1, false, D(1600, 1, 15)}, {D(2999, 12, 15), 1, false, D(2999, 12, 15)},
      {D(1600, 2, 29), -1, true, D(1600, 1, 29)},  {D(2999, 11, 30), 1, true, D(2999, 12, 30)},
  };
  for (const auto& c : cases) {
    Show(c.from);
    EXPECT_EQ(cal.ShiftMonth(c.delta), c.moved) << c.from;
    EXPECT_EQ(std::floor(cal.CalendarDate()), c.to) << c.from;
    if (!c.moved) {
      EXPECT_EQ(log.Joined(), "before");
    }
  }
}

// The cell's number is column + offset + 7 * (row - 1), here 5 + 1 + 14 = 20. The click handler
// still sees the 10th, because the day is written after it.
TEST_F(CalendarTest, ClickReportsThePreviousDayThenTheNewOne) {
  Show(D(2009, 3, 10));
  // 20 March 2009, Sunday start: column 5, row 3.
  cal.MousePressCell(5, 3);
  EXPECT_EQ(log.Joined(), "click before change");
  EXPECT_EQ(log.days[0], 10);
  EXPECT_EQ(log.days[2], 20);
  EXPECT_EQ(cal.Day(), 20);
  // The click belongs to the press; the release adds no event.
  cal.MouseRelease();
  EXPECT_EQ(log.events.size(), 3u);
}

// The 28 days from Sunday, 1 February fill rows 1 to 4 exactly. A press on an empty cell must
// leave both the date and the current cell, row 2, in place.
TEST_F(CalendarTest, EmptyCellsCannotBeSelected) {
  Show(D(2009, 2, 10));  // Sunday start: rows 5 and 6 empty
  for (int col = 0; col < 7; ++col) {
    EXPECT_FALSE(cal.SelectCell(col, 5));
    EXPECT_FALSE(cal.SelectCell(col, 6));
    EXPECT_TRUE(cal.SelectCell(col, 4));
  }
  cal.MousePressCell(3, 6);
  EXPECT_EQ(cal.Day(), 10);
  EXPECT_EQ(cal.Row(), 2);
}

// coReadOnly works through SelectCell, so it stops the mouse and the grid's navigation. SetDay and
// the month-crossing rules do not depend on that answer and still move the date and the current
// cell.
TEST_F(CalendarTest, ReadOnlyRefusesTheMouseButNotTheKeyRules) {
  Show(D(2009, 3, 10));
  cal.SetCalendarOptions(cal.CalendarOptions() + coReadOnly);
  log.Clear();
  EXPECT_FALSE(cal.SelectCell(5, 3));
  cal.MousePressCell(5, 3);
  EXPECT_EQ(cal.Day(), 10);
  EXPECT_EQ(log.events.front(), "click");
  // Grid navigation cannot move either.
  cal.KeyPress(gkRight, 0);
  EXPECT_EQ(cal.Day(), 10);
  // The control's own moves still place the current cell.
  cal.SetDay(1);
  EXPECT_EQ(cal.CellText(cal.Col(), cal.Row()), "1");
  cal.KeyPress(gkLeft, 0);
  EXPECT_EQ(std::floor(cal.CalendarDate()), D(2009, 2, 28));
  EXPECT_EQ(cal.CellText(cal.Col(), cal.Row()), "28");
}

// The grid has seven columns, 0 to 6; an index outside it throws and is not clamped.
TEST_F(CalendarTest, MoveCurrentRejectsIndexesOutsideTheGrid) {
  EXPECT_THROW(cal.MoveCurrent(7, 1), std::out_of_range);
  EXPECT_THROW(cal.MoveCurrent(0, -1), std::out_of_range);
}

// Each figure agrees with (size - 6) / 7 in whole numbers: 261 gives 255 / 7 = 36 and 125 gives
// 119 / 7 = 17. A client size of 6 leaves 0, not a negative size.
TEST_F(CalendarTest, ResizeSetsTheCellSize) {
  struct Case { int w, h, colWidth, rowHeight; } cases[] = {
      {261, 125, 36, 17}, {188, 111, 26, 15}, {6, 6, 0, 0},
  };
  for (const auto& c : cases) {
    cal.ClientResized(c.w, c.h);
    EXPECT_EQ(cal.DefaultColWidth(), c.colWidth);
    EXPECT_EQ(cal.DefaultRowHeight(), c.rowHeight);
  }
}

// The steps of each month-crossing rule in their order, with the day each
// event saw: the main window's change handler runs on every step.
TEST_F(CalendarTest, MonthCrossingRulesFireTheirStepsInOrder) {
  // The days list has one entry for each event, the day of the month at that moment. In the right
  // rule the first before still sees 31, and the other six see 1 because the day is written before
  // the month moves.
  struct Case { const char* name; double start; int key; const char* events; std::vector<int> days; } cases[] = {
      // ShiftMonth(-1), then Day := 28.
      {"left", D(2009, 3, 1), gkLeft, "before before change month month before change",
       {1, 1, 1, 1, 1, 1, 28}},
      // Day := 1, then ShiftMonth(+1).
      {"right", D(2009, 1, 31), gkRight, "before change before before change month month",
       {31, 1, 1, 1, 1, 1, 1}},
      // ShiftMonth(-1) to 3 February, then Day := 28.
      {"up", D(2009, 3, 3), gkUp, "before before change month month before change",
       {3, 3, 3, 3, 3, 3, 28}},
      // ShiftMonth(+1) to 30 September, then Day := 1.
      {"down", D(2009, 8, 30), gkDown, "before before change month month before change",
       {30, 30, 30, 30, 30, 30, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.start);
    int key = c.key;
    cal.KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(log.Joined(), c.events);
    EXPECT_EQ(log.days, c.days);
  }
}

}  // namespace
