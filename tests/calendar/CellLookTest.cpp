// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CalendarFixture.h"

using namespace calendar;

namespace {

// Distinct plain colours so that every rule shows which colour it chose.
TCalendarColors Distinct(int base) {
  // The first component tells background (10) from text (20), the last tells which of the seven
  // fields was used, so no two rules can give the same colour by chance.
  return {RGBColor(base, 0, 1), RGBColor(base, 0, 2), RGBColor(base, 0, 3), RGBColor(base, 0, 4),
          RGBColor(base, 0, 5), RGBColor(base, 0, 6), RGBColor(base, 0, 7)};
}

// May 2009 with Monday first, Bavarian holidays on, today 21 May 2009
// (Ascension Day), selected day 15.
class CellLookTest : public CalendarTest {
 protected:
  // Today is set to a holiday other than the selected day, so that today, holiday and selection
  // can be told apart. The move comes last and clears the log of what the settings caused.
  void SetUp() override {
    CalendarTest::SetUp();
    SetNow(D(2009, 5, 21, 0.5));
    cal.SetGermanState(gsBayern);
    cal.SetCalendarOptions(cal.CalendarOptions() + coCalcHolidays);
    cal.SetStartOfWeek(dowMonday);
    cal.SetBackgroundColors(bg);
    cal.SetTextColors(tx);
    Show(D(2009, 5, 15));
  }
  // Cell of day n of the shown month.
  TCellLook Day(int n) {
    // Inverts the grid's numbering: the cell index counts from 0 in the first row below the
    // header. 1 May 2009 is a Friday, so the offset is -3; day 15 gives 18, which is column 4, row
    // 3.
    const int c = n - cal.FirstCellOffset();
    return cal.CellLook(c % 7, c / 7 + 1);
  }
  const TCalendarColors bg = Distinct(10);
  const TCalendarColors tx = Distinct(20);
};

struct LookCase {
  const char* what;
  int day;
  bool marked;
  // A pointer to member picks the same field from both colour sets, so one entry checks background
  // and text together.
  TColor TCalendarColors::*colour;
  bool bold;
};

// The order shown is mark, holiday, today, weekend, standard. Bold goes its own way: a marked
// holiday stays bold although the holiday's colour is hidden, and a mark alone does not make a day
// bold. Day 15 is left out because its selection frame would break the common checks.
TEST_F(CellLookTest, PrecedenceOfDayColoursInColorGrid) {
  const LookCase cases[] = {
      {"weekday", 4, false, &TCalendarColors::Standard, false},
      {"Saturday is a weekday", 2, false, &TCalendarColors::Standard, false},
      {"Sunday", 3, false, &TCalendarColors::Weekend, false},
      {"observance on a Sunday is not shown", 10, false, &TCalendarColors::Weekend, false},
      {"holiday over today", 21, false, &TCalendarColors::Holiday, true},
      {"holiday over weekend", 31, false, &TCalendarColors::Holiday, true},
      {"mark over holiday", 1, true, &TCalendarColors::Marked, true},
      {"mark over weekend", 17, true, &TCalendarColors::Marked, false},
      {"mark on a weekday", 5, true, &TCalendarColors::Marked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cal.SetDayMark(c.day, c.marked);
    const TCellLook look = Day(c.day);
    EXPECT_EQ(look.Text, std::to_string(c.day));
    EXPECT_EQ(look.BrushColor, bg.*c.colour);
    EXPECT_EQ(look.FontColor, tx.*c.colour);
    EXPECT_EQ(look.Bold, c.bold);
    EXPECT_TRUE(look.Fill);
    EXPECT_FALSE(look.ButtonFrame);
    EXPECT_FALSE(look.SelectionFrame);
    EXPECT_EQ(look.MarkCue, c.marked);
    cal.SetDayMark(c.day, false);
  }
}

// Moves the clock without refreshing the model: the cell look asks for the time when it is built.
// The 17th is no holiday, which would otherwise win over today.
TEST_F(CellLookTest, TodayWinsOverWeekend) {
  SetNow(D(2009, 5, 17, 0.5));  // a Sunday
  const TCellLook look = Day(17);
  EXPECT_TRUE(look.IsToday);
  EXPECT_EQ(look.BrushColor, bg.Today);
  EXPECT_EQ(look.FontColor, tx.Today);
  EXPECT_TRUE(look.Bold);
}

TEST_F(CellLookTest, FramedSelectionKeepsTheDaysColoursInside) {
  // The mark gives the selected day a colour of its own, so that the frame colour and the inside
  // can be told apart.
  cal.SetDayMark(15, true);
  const TCellLook look = Day(15);
  EXPECT_TRUE(look.IsCurrent);
  EXPECT_TRUE(look.SelectionFrame);
  EXPECT_EQ(look.FrameColor, bg.Selected);
  EXPECT_EQ(look.BrushColor, bg.Marked);
  EXPECT_EQ(look.FontColor, tx.Marked);
  EXPECT_TRUE(look.MarkCue);
  EXPECT_TRUE(look.Fill);
}

TEST_F(CellLookTest, FilledSelectionHidesEveryColourButKeepsBold) {
  cal.SetCalendarOptions(cal.CalendarOptions() - coFrameSelection);
  for (int day : {21, 1, 15, 17}) {  // today + holiday, marked holiday, marked, Sunday
    SCOPED_TRACE(day);
    cal.SetDayMark(day, true);
    // Selecting the day makes it the current cell; the filled look applies to that cell alone.
    cal.SetDay(day);
    const TCellLook look = Day(day);
    EXPECT_TRUE(look.IsCurrent);
    EXPECT_FALSE(look.SelectionFrame);
    EXPECT_EQ(look.BrushColor, bg.Selected);
    EXPECT_EQ(look.FontColor, tx.Selected);
    // The 21st and the 1st are holidays. The other two are only marked, or marked on a Sunday, and
    // neither makes a day bold.
    EXPECT_EQ(look.Bold, day == 21 || day == 1);
    // The mark's cue goes with its colours, which the selection hides.
    EXPECT_FALSE(look.MarkCue);
  }
}

// With Monday first, column 5 is Saturday and column 6 Sunday; row 0 holds the headers. 2 May 2009
// is a Saturday.
TEST_F(CellLookTest, SaturdayAsSundayColoursSaturdayAndItsHeader) {
  EXPECT_EQ(cal.CellLook(5, 0).FontColor, tx.Headers);
  EXPECT_EQ(cal.CellLook(6, 0).FontColor, tx.Weekend);
  cal.SetSaturdayAsSunday(true);
  EXPECT_EQ(cal.CellLook(5, 0).FontColor, tx.Weekend);
  EXPECT_EQ(Day(2).BrushColor, bg.Weekend);
}

TEST_F(CellLookTest, HeaderAndEmptyCells) {
  const TCellLook header = cal.CellLook(0, 0);
  EXPECT_TRUE(header.ButtonFrame);
  EXPECT_FALSE(header.ButtonPushed);
  EXPECT_TRUE(header.Bold);
  EXPECT_FALSE(header.Fill);
  EXPECT_EQ(header.BrushColor, bg.Headers);
  EXPECT_EQ(header.FontColor, tx.Headers);
  // Empty cell before day 1 (column 0, row 1) and after day 31.
  for (auto [col, row] : {std::pair{0, 1}, std::pair{0, 6}}) {
    // With the offset of -3, row 1 column 0 would be day -3 and row 6 column 0 day 32. Both lie
    // outside May and get neither text nor weekend colour.
    const TCellLook empty = cal.CellLook(col, row);
    EXPECT_EQ(empty.Text, "");
    EXPECT_TRUE(empty.Fill);
    EXPECT_EQ(empty.BrushColor, bg.Standard);
    EXPECT_FALSE(empty.Bold);
  }
  // An empty cell in the Sunday column is not weekend-coloured.
  EXPECT_EQ(cal.CellLook(6, 6).BrushColor, bg.Standard);
}

// In this style the day rules reach only the text and the bold type: the brush keeps the header
// colour, and the selection is shown by a pushed button with an outline instead of a fill.
TEST_F(CellLookTest, ButtonsStyle) {
  cal.SetDrawStyle(cdsButtons);
  const TCellLook current = Day(15);
  EXPECT_TRUE(current.ButtonFrame);
  EXPECT_TRUE(current.ButtonPushed);
  EXPECT_TRUE(current.ButtonOutline);
  EXPECT_EQ(current.OutlineColor, bg.Selected);
  EXPECT_EQ(current.BrushColor, bg.Headers);  // inside of the current cell
  EXPECT_FALSE(current.Fill);
  const TCellLook sunday = Day(17);
  EXPECT_EQ(sunday.FontColor, tx.Weekend);
  EXPECT_EQ(sunday.BrushColor, bg.Headers);
  EXPECT_FALSE(sunday.ButtonPushed);
  const TCellLook today = Day(21);
  EXPECT_TRUE(today.Bold);
  // The 21st is today and a holiday, yet its text has the plain header colour; only the bold type
  // sets it apart.
  EXPECT_EQ(today.FontColor, tx.Headers);
  const TCellLook empty = cal.CellLook(0, 1);
  EXPECT_TRUE(empty.ButtonFrame);
  EXPECT_FALSE(empty.ButtonPushed);
}

TEST_F(CellLookTest, MonoGridUsesNoColoursAndRecordsNoHolidays) {
  cal.SetDrawStyle(cdsMonoGrid);
  cal.SetMonth(6);  // clears the recorded codes
  // Asks for all 49 cells, header row included, as painting would. The zero codes below therefore
  // mean that this style does not look holidays up.
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col) {
      const TCellLook look = cal.CellLook(col, row);
      EXPECT_FALSE(look.UseColors);
      EXPECT_FALSE(look.Bold);
      EXPECT_FALSE(look.Fill);
    }
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(cal.HolidayCodes()[d], 0) << d;
  // The colour grid records them as it paints.
  cal.SetDrawStyle(cdsColorGrid);
  // Called for its side effect: building a day's look stores its holiday code. The codes read
  // below are missing until their cells have been asked for.
  Day(1);   // Whit Monday
  Day(11);  // Corpus Christi in Bavaria
  EXPECT_EQ(cal.HolidayCodes()[1], 12);
  EXPECT_EQ(cal.HolidayCodes()[11], 13);
}

TEST_F(CellLookTest, AnotherYearHasNoTodayCell) {
  // May stays the shown month, so a test of day and month alone would still find the 21st.
  cal.SetYear(2010);
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col) EXPECT_FALSE(cal.CellLook(col, row).IsToday);
}

TEST_F(CellLookTest, MainWindowColoursAsTheFormSetsThem) {
  cal.SetBackgroundColors(TCalendarColors::MainWindowBackground());
  cal.SetTextColors(TCalendarColors::MainWindowText());
  // With holidays off, the 21st is plainly today and shows its blue text; otherwise the holiday
  // colour would cover it.
  cal.SetCalendarOptions(cal.CalendarOptions() - coCalcHolidays);
  cal.SetDayMark(5, true);
  EXPECT_EQ(Day(5).BrushColor, clLime);
  EXPECT_EQ(Day(5).FontColor, clGray);
  EXPECT_EQ(Day(21).FontColor, clBlue);
  EXPECT_TRUE(Day(21).Bold);
  EXPECT_EQ(Day(17).FontColor, clMaroon);
  EXPECT_EQ(cal.CellLook(6, 0).FontColor, clMaroon);
  EXPECT_EQ(cal.CellLook(0, 0).FontColor, clBtnText);
  EXPECT_EQ(Day(15).FrameColor, clHighlight);
}

// Header and empty cells have no date of their own: the today test sees day 0
// for them, so on 30 December 1899 they are the cells drawn as today.
TEST_F(CalendarTest, CellsWithoutADayTestDayZeroAsToday) {
  cal.SetStartOfWeek(dowMonday);
  // 30 December 1899 is day 0 of the date count, the same value that a cell without a day hands to
  // the test.
  SetNow(D(1899, 12, 30, 0.5));
  Show(D(2009, 5, 15));  // 1 May 2009 in column 4: column 0 of row 1 is empty
  EXPECT_TRUE(cal.CellLook(0, 1).IsToday);
  EXPECT_TRUE(cal.CellLook(0, 1).Bold);
  EXPECT_EQ(cal.CellLook(0, 1).BrushColor, cal.BackgroundColors().Today);
  EXPECT_TRUE(cal.CellLook(3, 0).IsToday);
  EXPECT_FALSE(cal.CellLook(4, 1).IsToday);
  // No refresh is needed after the clock moves, and the same cells lose the look of today at once.
  SetNow(D(2009, 5, 15, 0.5));
  EXPECT_FALSE(cal.CellLook(0, 1).IsToday);
  EXPECT_FALSE(cal.CellLook(0, 1).Bold);
  EXPECT_FALSE(cal.CellLook(3, 0).IsToday);
}

}  // namespace
