// SPDX-License-Identifier: GPL-3.0-or-later
// The month calendar without painting: state, properties and their writers
// with their event orders, the month layout, per-day astronomy, the
// cell-look rules, selection, click and key rules. Plain C++ + astro.
// Colours, holidays and date arithmetic have headers of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "calendar/Colors.h"
#include "calendar/DateTime.h"
#include "calendar/DayAstronomy.h"
#include "calendar/Grid.h"
#include "calendar/Holidays.h"

namespace calendar {

// ---- enumerations -----------------------------------------------------------
enum TDayOfWeek : std::uint8_t {
  dowSunday,
  dowMonday,
  dowTuesday,
  dowWednesday,
  dowThursday,
  dowFriday,
  dowSaturday
};

enum TCalendarDrawStyle : std::uint8_t { cdsColorGrid, cdsMonoGrid, cdsButtons };

// The principal phase a day of the shown month is listed for.
enum TDayPhase : std::uint8_t { dpNone, dpNewMoon, dpFirstQuarter, dpFullMoon, dpLastQuarter };

enum TCalendarOption : std::uint8_t {
  coAutoDeleteMarks,
  coCalcAstroData,
  coCalcHolidays,
  coGridLines,
  coReadOnly,
  coFrameSelection,
  coShowMarks,
  coUseCurrentDate
};

// Set of TCalendarOption in one byte, bit n = option with ordinal n.
class TCalendarOptions {
 public:
  constexpr TCalendarOptions() = default;
  constexpr TCalendarOptions(std::initializer_list<TCalendarOption> options) {
    for (TCalendarOption o : options) bits_ |= Bit(o);
  }
  static constexpr TCalendarOptions FromBits(std::uint8_t bits) {
    TCalendarOptions s;
    s.bits_ = bits;
    return s;
  }
  static constexpr TCalendarOptions All() { return FromBits(0xFF); }

  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TCalendarOption o) const { return (bits_ & Bit(o)) != 0; }
  constexpr TCalendarOptions& Include(TCalendarOption o) {
    bits_ |= Bit(o);
    return *this;
  }
  constexpr TCalendarOptions& Exclude(TCalendarOption o) {
    bits_ &= static_cast<std::uint8_t>(~Bit(o));
    return *this;
  }
  constexpr TCalendarOptions operator+(TCalendarOption o) const {
    TCalendarOptions s = *this;
    return s.Include(o);
  }
  constexpr TCalendarOptions operator-(TCalendarOption o) const {
    TCalendarOptions s = *this;
    return s.Exclude(o);
  }
  constexpr bool operator==(const TCalendarOptions&) const = default;

 private:
  static constexpr std::uint8_t Bit(TCalendarOption o) {
    return static_cast<std::uint8_t>(1u << o);
  }
  std::uint8_t bits_ = 0;
};

// ---- the look of one cell ------------------------------------------------------
// What DrawCell decided for one cell, in the order the layers are painted.
struct TCellLook {
  std::string Text;
  bool UseColors = true;  // false in cdsMonoGrid: text only, no set colours
  bool Bold = false;
  TColor FontColor = clWindowText;
  TColor BrushColor = clWindow;
  // Push-button face over the rectangle grown 1 pixel at the bottom.
  bool ButtonFrame = false;
  bool ButtonPushed = false;
  // In cdsButtons, current cell: 1-pixel outline in OutlineColor shrunk by 1,
  // inside in BrushColor.
  bool ButtonOutline = false;
  TColor OutlineColor = clHighlight;
  // coFrameSelection: a 2-pixel frame in FrameColor on the rectangle shrunk
  // by 1 (drawn to right + 1, bottom + 1); the inside is then shrunk by 1 more.
  bool SelectionFrame = false;
  TColor FrameColor = clHighlight;
  // Fill the (remaining) rectangle with BrushColor.
  bool Fill = false;
  // A marked day shown in the marked colours also carries a small mark, so
  // that the mark does not rest on colour alone.
  bool MarkCue = false;
  // A day with special events (eclipses, supermoons) carries a small star,
  // in every draw style.
  bool SpecialCue = false;
  // Flags of the cell, for tests and tooltips.
  bool IsCurrent = false;
  bool IsToday = false;
  bool IsWeekend = false;
  int Day = 0;
  int HolidayCode = 0;
};

// ---- the calendar model ---------------------------------------------------------
class TZDCalendarModel : public TGridCore {
 public:
  using TNotifyEvent = std::function<void(TZDCalendarModel& sender)>;

  TZDCalendarModel();
  ~TZDCalendarModel() override = default;

  // Date parts.
  int Year() const { return GetDatePart(1); }
  int Month() const { return GetDatePart(2); }
  int Day() const { return GetDatePart(3); }
  void SetYear(int value) { SetDatePart(1, value); }
  void SetMonth(int value) { SetDatePart(2, value); }
  void SetDay(int value) { SetDatePart(3, value); }
  int GetDatePart(int index) const;
  void SetDatePart(int index, int value);

  double CalendarDate() const { return calendarDate_; }
  void SetCalendarDate(double value);

  TCalendarOptions CalendarOptions() const { return calendarOptions_; }
  void SetCalendarOptions(TCalendarOptions value);

  TDayOfWeek StartOfWeek() const { return startOfWeek_; }
  void SetStartOfWeek(TDayOfWeek value);

  bool SaturdayAsSunday() const { return saturdayAsSunday_; }
  void SetSaturdayAsSunday(bool value);

  float Latitude() const { return latitude_; }
  void SetLatitude(float value);
  float Longitude() const { return longitude_; }
  void SetLongitude(float value);

  TCalendarDrawStyle DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(TCalendarDrawStyle value);

  // The owned sets; changing a colour through these does not repaint.
  TCalendarColors& BackgroundColors() { return backgroundColors_; }
  const TCalendarColors& BackgroundColors() const { return backgroundColors_; }
  TCalendarColors& TextColors() { return textColors_; }
  const TCalendarColors& TextColors() const { return textColors_; }
  void SetBackgroundColors(const TCalendarColors& value);
  void SetTextColors(const TCalendarColors& value);

  TGermanState GermanState() const { return germanState_; }
  void SetGermanState(TGermanState value);

  // Operations.
  void SetDayMark(int day, bool marked);
  bool DayMark(int day) const;
  // The phase a day is listed for; a change of month clears them all.
  void SetDayPhase(int day, TDayPhase phase);
  TDayPhase DayPhase(int day) const;
  // The special events of a day, one per line, "" for none; the widget shows
  // them as the day's tool tip and a mark. A change of month clears them all.
  void SetDaySpecial(int day, const std::string& text);
  const std::string& DaySpecial(int day) const;
  virtual int DaysInMonth() const;
  virtual void RefreshMonthData(double zoneHours);
  // Header row: short weekday name; day rows: the day number or "".
  std::string CellText(int col, int row) const;
  // 0 unless coCalcHolidays is set; else calendar::CalcHoliday with the
  // season days of the shown year.
  int CalcHoliday(TGermanState state, double date) const;
  // The look of a cell by the drawing rules; records the cell's holiday code
  // as painting does.
  TCellLook CellLook(int col, int row);

  // Computed values of CalendarDate.
  int DayOfYear() const { return astronomy_.DayOfYear; }
  int WeekNumber() const { return weekNumber_; }
  int MonthLength() const { return monthLength_; }
  int FirstCellOffset() const { return firstCellOffset_; }
  int Season() const { return astronomy_.Season; }
  int ZodiacSign() const { return astronomy_.ZodiacSign; }
  const std::string& HolidayName() const { return holidayName_; }
  const std::array<int, 32>& HolidayCodes() const { return holidayCodes_; }
  bool Updating() const { return updating_; }

  // The day's astronomy of the last refresh; without coCalcAstroData only
  // its place in the year follows the date. The six times are the events
  // of the local date in the zone of that refresh (or the date's own
  // universal day's figure, where the date has no such event).
  const TDayAstronomy& Astronomy() const { return astronomy_; }
  long double MoonDistance() const { return astronomy_.MoonDistance; }
  long double MoonCycleValue() const { return astronomy_.MoonCycleValue; }
  int MoonTrend() const { return astronomy_.MoonTrend; }
  double MoonRise() const { return astronomy_.Events[ekMoonRise].Time; }
  double MoonSet() const { return astronomy_.Events[ekMoonSet].Time; }
  double MoonTransit() const { return astronomy_.Events[ekMoonTransit].Time; }
  long double SunDistance() const { return astronomy_.SunDistance; }
  double SunRise() const { return astronomy_.Events[ekSunRise].Time; }
  double SunSet() const { return astronomy_.Events[ekSunSet].Time; }
  double SunTransit() const { return astronomy_.Events[ekSunTransit].Time; }

  int SpringStart() const { return springStart_; }
  int SummerStart() const { return summerStart_; }
  int AutumnStart() const { return autumnStart_; }
  int WinterStart() const { return winterStart_; }
  TSeasonStarts SeasonStarts() const {
    return {springStart_, summerStart_, autumnStart_, winterStart_};
  }

  // Short weekday name for 0 = Sunday .. 6 = Saturday; the widget sets it
  // from the user's locale. Default: English abbreviations.
  std::function<std::string(int weekday)> ShortDayName;

  // Events, fired synchronously from inside the writers.
  TNotifyEvent OnBeforeChange;
  TNotifyEvent OnChange;
  TNotifyEvent OnMonthChange;
  TNotifyEvent OnYearChange;
  TNotifyEvent OnClick;

  // Public so that the keyboard rules can be driven directly.
  void KeyDown(int& key, TShiftState shift) override;
  bool SelectCell(int col, int row) override;
  void Click() override;

 protected:
  void Resize(int width, int height) override;

  virtual void DoBeforeChange();
  virtual void DoChange();
  virtual void DoMonthChange();
  virtual void DoYearChange();

  // Moves one month for the key rules; false when the move is refused, also
  // for a month outside the years kFirstYear..kLastYear.
  bool ShiftMonth(int delta);
  void CalcSeasons();

 private:
  friend class TZDCalendarModelAccess;  // test hook

  // Year and month that ShiftMonth(delta) reaches; false when it cannot be
  // computed or lies outside the years kFirstYear..kLastYear.
  bool ShiftTarget(int delta, int& year, int& month) const;

  TDayAstronomy astronomy_;
  int autumnStart_ = 0;
  TCalendarColors backgroundColors_;
  TGermanState germanState_ = gsBaden_Wuerttemberg;
  TCalendarOptions calendarOptions_;
  double calendarDate_ = 0;
  int monthLength_ = 0;
  TCalendarDrawStyle drawStyle_ = cdsColorGrid;
  std::string holidayName_;
  std::array<int, 32> holidayCodes_{};
  float longitude_ = 0;
  float latitude_ = 0;
  std::array<bool, 32> dayMarks_{};          // index 1..31
  std::array<TDayPhase, 32> dayPhases_{};    // index 1..31
  std::array<std::string, 32> daySpecials_;  // index 1..31
  int firstCellOffset_ = 0;
  bool saturdayAsSunday_ = false;
  int springStart_ = 0;
  TDayOfWeek startOfWeek_ = dowSunday;
  int summerStart_ = 0;
  TCalendarColors textColors_;
  bool updating_ = false;
  int weekNumber_ = 0;
  int winterStart_ = 0;
};

}  // namespace calendar
