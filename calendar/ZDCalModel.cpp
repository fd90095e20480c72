// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/ZDCalModel.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace calendar {

namespace {

// Parses a whole decimal cell text; false for anything else.
bool ParseDay(const std::string& text, int& n) {
  // from_chars stops at the first character that does not belong to the number, so the ptr == end
  // test refuses a text such as "12a". A leading minus does parse, so a true result alone does not
  // mean a valid day.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && ptr == end;
}

std::string EnglishShortDayName(int weekday) {
  static const char* const kNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The double remainder brings negative numbers into range: -1 gives (-1 + 7) % 7 = 6, "Sat".
  return kNames[((weekday % 7) + 7) % 7];
}

// Updating is true while RefreshMonthData runs, and false again however it ends.
class UpdatingGuard {
 public:
  explicit UpdatingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~UpdatingGuard() { flag_ = false; }
  UpdatingGuard(const UpdatingGuard&) = delete;
  UpdatingGuard& operator=(const UpdatingGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- construction -------------------------------------------------------------
TZDCalendarModel::TZDCalendarModel() : ShortDayName(EnglishShortDayName) {
  SetColCount(7);
  SetGridLineWidth(1);
  backgroundColors_ = TCalendarColors::DefaultBackground();
  germanState_ = gsNordrhein_Westfalen;
  latitude_ = calendar::StateLatitudes[gsNordrhein_Westfalen];
  longitude_ = calendar::StateLongitudes[gsNordrhein_Westfalen];
  drawStyle_ = cdsColorGrid;
  SetFixedCols(0);
  SetRowCount(7);
  SetFixedRows(1);
  calendarOptions_ = TCalendarOptions::All() - coReadOnly;
  textColors_ = TCalendarColors::DefaultText();
  SetDefaultDrawing(true);
  SetGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected);
  // The date has to stand before the calls below: DoYearChange works out the season starts for
  // Year(), which comes from calendarDate_, and RefreshMonthData needs date and seasons. Virtual
  // calls made from here do not reach the overrides in TZDCalendar, whose own constructor has not
  // begun its body yet.
  calendarDate_ = Now();
  DoYearChange();
  CalcSeasons();
  RefreshMonthData(0);
}

// ---- date parts -------------------------------------------------------------
int TZDCalendarModel::GetDatePart(int index) const {
  int y = 0, m = 0, d = 0;
  DecodeDate(calendarDate_, y, m, d);
  switch (index) {
    case 1: return y;
    case 2: return m;
    case 3: return d;
    default: return -1;
  }
}

void TZDCalendarModel::SetDatePart(int index, int value) {
  if (value < 1) return;
  DoBeforeChange();
  int y = 0, m = 0, d = 0;
  DecodeDate(calendarDate_, y, m, d);
  bool monthChanged = false;
  bool yearChanged = false;
  switch (index) {
    case 1:
      if (value == y) return;
      y = value;
      // Another year also shows another month, so the per-day data of the old one has to go
      // through DoMonthChange as well.
      monthChanged = yearChanged = true;
      break;
    case 2:
      if (value > 12 || value == m) return;
      m = value;
      monthChanged = true;
      break;
    case 3:
      if (value > DaysInMonth() || value == d) return;
      d = value;
      break;
    default: return;
  }
  // A combination that is no date (31 April, 29 February of a common year)
  // keeps the old date; the refresh and the events still run.
  double day = 0;
  if (TryEncodeDate(y, m, d, day)) calendarDate_ = day + TimeOfDayNow();
  calendarOptions_.Exclude(coUseCurrentDate);
  RefreshMonthData(0);
  DoChange();
  if (monthChanged) DoMonthChange();
  if (yearChanged) DoYearChange();
}

void TZDCalendarModel::SetCalendarDate(double value) {
  // A value that is no date of years 1..9999 cannot be shown; it is refused
  // like any other conversion failure, silently.
  int y = 0, m = 0, d = 0;
  if (!DecodeDate(value, y, m, d)) return;
  // The whole part alone counts as the date: going from 45000.25 to 45000.75 stays on the same day
  // and fires no event.
  if (std::floor(value) == std::floor(calendarDate_)) return;
  DoBeforeChange();
  // Both are compared before calendarDate_ is overwritten, because Month() and Year() decode that
  // field.
  const bool monthChanged = m != Month();
  const bool yearChanged = y != Year();
  calendarDate_ = value;
  RefreshMonthData(0);
  DoChange();
  if (monthChanged) DoMonthChange();
  if (yearChanged) DoYearChange();
}

// ---- other writers ------------------------------------------------------------
void TZDCalendarModel::SetCalendarOptions(TCalendarOptions value) {
  if (value == calendarOptions_) return;
  if (value.Contains(coUseCurrentDate) && !calendarOptions_.Contains(coUseCurrentDate))
    calendarDate_ = Now();
  const bool linesBefore = calendarOptions_.Contains(coGridLines);
  const bool linesAfter = value.Contains(coGridLines);
  if (linesAfter && !linesBefore) SetGridOptions(GridOptions() | goVertLine | goHorzLine);
  if (!linesAfter && linesBefore) SetGridOptions(GridOptions() & ~(goVertLine | goHorzLine));
  calendarOptions_ = value;
  RefreshMonthData(0);
  RepaintNow();
}

void TZDCalendarModel::SetStartOfWeek(TDayOfWeek value) {
  if (value == startOfWeek_) return;
  startOfWeek_ = value;
  RefreshMonthData(0);
}

void TZDCalendarModel::SetSaturdayAsSunday(bool value) {
  if (value == saturdayAsSunday_) return;
  saturdayAsSunday_ = value;
  // CellLook works out the weekend each time a cell is painted, so a repaint is enough here.
  Invalidate();
}

void TZDCalendarModel::SetLatitude(float value) {
  if (value == latitude_) return;
  latitude_ = value;
  RefreshMonthData(0);
}

void TZDCalendarModel::SetLongitude(float value) {
  if (value == longitude_) return;
  longitude_ = value;
  RefreshMonthData(0);
}

void TZDCalendarModel::SetDrawStyle(TCalendarDrawStyle value) {
  if (value == drawStyle_) return;
  drawStyle_ = value;
  SetDefaultDrawing(value != cdsButtons);
  Invalidate();
}

void TZDCalendarModel::SetBackgroundColors(const TCalendarColors& value) {
  backgroundColors_.Assign(value);
  Invalidate();
}

void TZDCalendarModel::SetTextColors(const TCalendarColors& value) {
  textColors_.Assign(value);
  Invalidate();
}

void TZDCalendarModel::SetGermanState(TGermanState value) {
  if (value == germanState_) return;
  DoBeforeChange();
  germanState_ = value;
  // The two setters refresh only when their value differs, so the refresh after them makes sure
  // that the holiday of the current date follows the new state in any case.
  SetLatitude(calendar::StateLatitudes[value]);
  SetLongitude(calendar::StateLongitudes[value]);
  RefreshMonthData(0);
  DoChange();
}

// ---- operations ------------------------------------------------------------------
void TZDCalendarModel::SetDayMark(int day, bool marked) {
  if (day < 1 || day > 31) return;
  dayMarks_[day] = marked;
  Invalidate();
}

bool TZDCalendarModel::DayMark(int day) const { return day >= 1 && day <= 31 && dayMarks_[day]; }

void TZDCalendarModel::SetDayPhase(int day, TDayPhase phase) {
  if (day < 1 || day > 31) return;
  // No repaint is needed: CellLook does not use the phase, which CalendarCellDescription puts into
  // words.
  dayPhases_[day] = phase;
}

TDayPhase TZDCalendarModel::DayPhase(int day) const {
  return day >= 1 && day <= 31 ? dayPhases_[day] : dpNone;
}

void TZDCalendarModel::SetDaySpecial(int day, const std::string& text) {
  if (day < 1 || day > 31 || daySpecials_[day] == text) return;
  daySpecials_[day] = text;
  Invalidate();
}

const std::string& TZDCalendarModel::DaySpecial(int day) const {
  // The result is a reference, so a day out of range needs an empty string that outlives the call.
  static const std::string none;
  return day >= 1 && day <= 31 ? daySpecials_[day] : none;
}

int TZDCalendarModel::DaysInMonth() const { return DaysPerMonth(Year(), Month()); }

int TZDCalendarModel::CalcHoliday(TGermanState state, double date) const {
  if (!calendarOptions_.Contains(coCalcHolidays)) return 0;
  return calendar::CalcHoliday(state, date, SeasonStarts());
}

void TZDCalendarModel::RefreshMonthData(double zoneHours) {
  UpdatingGuard guard(updating_);
  int y = 0, m = 0, d = 0;
  DecodeDate(calendarDate_, y, m, d);
  PlaceInYear(astronomy_, calendarDate_, SeasonStarts());
  weekNumber_ = WeekOfTheYear(calendarDate_);
  monthLength_ = DaysInMonth();
  if (calendarOptions_.Contains(coCalcHolidays)) {
    // Slot 0 holds the code of the current date; slots 1 to 31 belong to the days of the month and
    // are filled by CellLook.
    holidayCodes_[0] = CalcHoliday(germanState_, calendarDate_);
    holidayName_ = calendar::HolidayNameOf(holidayCodes_[0]);
  } else {
    holidayName_.clear();
  }
  if (calendarOptions_.Contains(coCalcAstroData))
    SkyOfDay(astronomy_, {calendarDate_, latitude_, longitude_, zoneHours, {}, {}, {}});
  // Month layout: l is the column of day 1.
  double first = 0;
  if (TryEncodeDate(y, m, 1, first)) {
    const int w = DayOfWeek(first);
    // The + 6 turns the weekday count from 1 into columns from 0 and keeps the sum from going
    // negative. For w = 4 and a week starting at 1, l = 9 % 7 = 2 and the offset is -1. Day 31
    // then gives c = 32, which is column 4 of row 5.
    const int l = (w - static_cast<int>(startOfWeek_) + 6) % 7;
    firstCellOffset_ = 1 - l;
    const int c = d - firstCellOffset_;
    MoveCurrent(c % 7, c / 7 + 1);
  }
  Invalidate();
}

std::string TZDCalendarModel::CellText(int col, int row) const {
  if (row == 0)
    return ShortDayName ? ShortDayName((static_cast<int>(startOfWeek_) + col) % 7) : std::string();
  const int n = col + firstCellOffset_ + 7 * (row - 1);
  if (n >= 1 && n <= DaysInMonth()) return std::to_string(n);
  return {};
}

// ---- per-day astronomy -----------------------------------------------------------
void TZDCalendarModel::CalcSeasons() {
  const TSeasonStarts s = SeasonStartsOf(Year());
  springStart_ = s.Spring;
  summerStart_ = s.Summer;
  autumnStart_ = s.Autumn;
  winterStart_ = s.Winter;
}

// ---- notifications ----------------------------------------------------------------
void TZDCalendarModel::DoBeforeChange() {
  if (OnBeforeChange) OnBeforeChange(*this);
}

void TZDCalendarModel::DoChange() {
  if (OnChange) OnChange(*this);
}

void TZDCalendarModel::DoMonthChange() {
  // Clearing comes before OnMonthChange, so a handler can set the marks, phases and texts of the
  // new month and have them kept. Marks are dropped only with coAutoDeleteMarks; phases and texts
  // go in any case.
  if (calendarOptions_.Contains(coCalcHolidays))
    for (int i = 1; i <= 31; ++i) holidayCodes_[i] = 0;
  if (calendarOptions_.Contains(coAutoDeleteMarks))
    for (int i = 1; i <= 31; ++i) dayMarks_[i] = false;
  dayPhases_.fill(dpNone);
  for (std::string& text : daySpecials_) text.clear();
  monthLength_ = DaysInMonth();
  if (OnMonthChange) OnMonthChange(*this);
}

void TZDCalendarModel::DoYearChange() {
  CalcSeasons();
  if (OnYearChange) OnYearChange(*this);
}

// ---- selection, mouse and keyboard ----------------------------------------------------
bool TZDCalendarModel::SelectCell(int col, int row) {
  // While RefreshMonthData runs, updating_ lifts the read-only refusal, so the current cell can
  // follow a date set by the program.
  if (!updating_ && calendarOptions_.Contains(coReadOnly)) return false;
  return !CellText(col, row).empty();
}

void TZDCalendarModel::Click() {
  if (OnClick) OnClick(*this);
  int n = 0;
  if (ParseDay(CellText(Col(), Row()), n)) SetDay(n);
}

void TZDCalendarModel::KeyDown(int& key, TShiftState shift) {
  TGridCore::KeyDown(key, shift);
  // A rule that crosses into a month outside the offered years takes the key
  // and leaves the date as it is.
  if (key == gkLeft && Day() == 1) {
    // ShiftMonth keeps day 1, then the last day of the month reached is set: Left on 1 March ends
    // on 28 or 29 February. Setting key to 0 keeps the rules below from acting on the same key
    // press.
    if (ShiftMonth(-1)) SetDay(DaysInMonth());
    key = 0;
  }
  if (key == gkLeft && Col() == 0 && Row() > 1) {
    SetDay(Day() - 1);
    key = 0;
  }
  int y = 0, m = 0;
  if (key == gkRight && Day() == DaysInMonth()) {
    // The target is tested before SetDay(1); otherwise Right on the last day of the last offered
    // year would jump back to the 1st of the same month. y and m serve this test alone, since
    // ShiftMonth finds its target itself.
    if (ShiftTarget(+1, y, m)) {
      SetDay(1);
      ShiftMonth(+1);
    }
    key = 0;
  }
  if (key == gkRight && Col() == 6 && Row() < 6) {
    SetDay(Day() + 1);
    key = 0;
  }
  if (key == gkUp && Row() == 1) {
    if (ShiftMonth(-1)) SetDay(DaysInMonth());
    key = 0;
  }
  if (key == gkDown && Row() == 6) {
    if (ShiftMonth(+1)) SetDay(1);
    key = 0;
  }
}

bool TZDCalendarModel::ShiftTarget(int delta, int& year, int& month) const {
  int y = 0, m = 0, d = 0;
  double start = 0;
  // delta counts days from the edge of the month, from its first day for a step back and from its
  // last for a step on, so -1 and +1 land in the neighbouring months whatever the current day is.
  // 15 January with +1 gives 31 January + 1 = 1 February. year and month are written on success
  // only.
  if (!DecodeDate(calendarDate_, y, m, d) ||
      !TryEncodeDate(y, m, delta <= 0 ? 1 : DaysPerMonth(y, m), start) ||
      !DecodeDate(start + delta, y, m, d) || y < kFirstYear || y > kLastYear) {
    return false;
  }
  year = y;
  month = m;
  return true;
}

bool TZDCalendarModel::ShiftMonth(int delta) {
  DoBeforeChange();
  try {
    const int wanted = Day();
    int y = 0, m = 0;
    if (!ShiftTarget(delta, y, m)) return false;
    const int length = DaysPerMonth(y, m);
    // The day is cut to the length of the new month: 31 January with +1 becomes 28 February, or 29
    // in a leap year.
    const int d = wanted < length ? wanted : length;
    SetCalendarDate(EncodeDate(y, m, d) + TimeOfDayNow());
    DoMonthChange();
    return true;
  } catch (const std::exception&) {
    // A move that fails part-way ends quietly; events already fired stay fired.
    return false;
  }
}

void TZDCalendarModel::Resize(int width, int height) {
  const int line = GridLineWidth();
  SetDefaultColWidth((width - 6 * line) / 7);
  SetDefaultRowHeight((height - 6 * line) / 7);
}

// ---- the look of a cell -----------------------------------------------------------------
TCellLook TZDCalendarModel::CellLook(int col, int row) {
  TCellLook look;
  look.Text = CellText(col, row);
  look.Bold = false;
  const bool current = col == Col() && row == Row();
  look.IsCurrent = current;
  int n = 0;
  if (drawStyle_ == cdsMonoGrid) {
    look.UseColors = false;
    look.SpecialCue = row > 0 && ParseDay(look.Text, n) && n > 0 && !daySpecials_[n].empty();
    return look;
  }
  double cellDate = 0;
  // Counts 1 = Sunday to 7 = Saturday: with a week starting at 1, column 6 gives 8, which is
  // brought back to 1.
  int weekday = static_cast<int>(startOfWeek_) + col + 1;
  if (weekday > 7) weekday -= 7;
  const bool weekend = weekday == 1 || (weekday == 7 && saturdayAsSunday_);
  if (!look.Text.empty() && row > 0 && ParseDay(look.Text, n) && n > 0)
    TryEncodeDate(Year(), Month(), n, cellDate);
  if (n < 0) n = 0;
  // Empty and header cells keep date 0 (30 December 1899), never today.
  const bool today = std::floor(cellDate) == std::floor(Now());

  const TCalendarColors& bg = backgroundColors_;
  const TCalendarColors& tx = textColors_;
  look.BrushColor = bg.Standard;
  look.FontColor = tx.Standard;
  // While plain is true, later rules may recolour the cell. They run from weak to strong, each
  // overwriting the one before: weekend, today, holiday, mark. Header cells, buttons and a filled
  // selection set it to false and so keep their own colours.
  bool plain = true;

  if (drawStyle_ == cdsButtons || row == 0) {
    look.FontColor = weekend ? tx.Weekend : tx.Headers;
    look.BrushColor = bg.Headers;
    look.Bold = row == 0 || today;
    look.ButtonFrame = true;
    look.ButtonPushed = row > 0 && current;
    if (row > 0 && current) {
      look.ButtonOutline = true;
      look.OutlineColor = bg.Selected;
    }
    plain = false;
  }
  if (plain && current) {
    if (calendarOptions_.Contains(coFrameSelection)) {
      // plain stays true in this branch, so a framed current cell still takes the colours of
      // weekend, today, holiday or mark inside its frame.
      look.SelectionFrame = true;
      look.FrameColor = bg.Selected;
      look.FontColor = tx.Standard;
      look.BrushColor = bg.Standard;
    } else {
      look.FontColor = tx.Selected;
      look.BrushColor = bg.Selected;
      plain = false;
    }
  }
  if (weekend && plain && n > 0) {
    look.FontColor = tx.Weekend;
    look.BrushColor = bg.Weekend;
  }
  if (today) {
    look.Bold = true;
    if (plain) {
      look.FontColor = tx.Today;
      look.BrushColor = bg.Today;
    }
  }
  if (n > 0) {
    // Looking at a day's cell is what fills its slot, so this method changes the model. Negative
    // codes are stored too, but they change neither colour nor weight.
    holidayCodes_[n] =
        calendarOptions_.Contains(coCalcHolidays) ? CalcHoliday(germanState_, cellDate) : 0;
    if (holidayCodes_[n] > 0) {
      look.Bold = true;
      if (plain) {
        look.FontColor = tx.Holiday;
        look.BrushColor = bg.Holiday;
      }
    }
    if (plain && calendarOptions_.Contains(coShowMarks) && dayMarks_[n]) {
      look.FontColor = tx.Marked;
      look.BrushColor = bg.Marked;
      look.MarkCue = true;
    }
  }
  // The star does not depend on plain, so it also shows on buttons and on a filled selection,
  // where the hook is left out.
  look.SpecialCue = n > 0 && !daySpecials_[n].empty();
  look.Fill = row > 0 && drawStyle_ != cdsButtons;
  look.IsToday = today;
  look.IsWeekend = weekend;
  look.Day = n;
  look.HolidayCode = n > 0 ? holidayCodes_[n] : 0;
  return look;
}

}  // namespace calendar
