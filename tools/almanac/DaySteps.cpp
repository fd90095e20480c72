#include "tools/almanac/DaySteps.h"

#include <algorithm>
#include <cstdint>

#include <QLocale>

#include "calendar/DateTime.h"
#include "calendar/ZDCalModel.h"
#include "core/DayFigures.h"
#include "core/MoonAge.h"
#include "core/TimeText.h"
#include "tools/almanac/LitFractions.h"
#include "tools/almanac/MonthFlags.h"
#include "tools/almanac/Seasons.h"

namespace almanac {
namespace {

// The window's calendar refreshes with zone 0 inside every writer and then
// once more with its own zone; only that last refresh decides what is shown.
// This model skips the inner refresh while a date is being set, which halves
// the work and leaves the shown values unchanged, and reads the hourly lit
// fractions that the day before already computed.
class AlmanacCalendar : public TZDCalendarModel {
 public:
  void SetDateQuietly(double value) {
    quiet_ = true;
    try {
      SetCalendarDate(value);
    } catch (...) {
      quiet_ = false;
      throw;
    }
    quiet_ = false;
  }
  void RefreshMonthData(double zoneHours) override {
    if (!quiet_) TZDCalendarModel::RefreshMonthData(zoneHours);
  }

 protected:
  long double IlluminatedFraction(double instant) const override { return lit_.At(instant); }

 private:
  bool quiet_ = false;
  mutable LitFractions lit_;
};

// The scan's part of a day's figures, for the step that needs no calendar.
void FillScan(MonthFlags& months, DayRecord& r) {
  const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
  const CivilDate& d = r.date;
  r.phaseValue = selvane::PhaseValue({u16(d.day), u16(d.month), u16(d.year)});
  // The day after is day + 1 of the same month, as the window computes it.
  const int next = selvane::PhaseValue({u16(d.day + 1), u16(d.month), u16(d.year)});
  r.phaseSlot = selvane::TargetSlot(r.phaseValue, next);
  for (PhaseKind k : kPhaseKinds) r.phaseDay[static_cast<size_t>(k)] = months.Listed(d, k);
  r.fishing = months.Fishing(d);
}

// Every figure from the window's calendar model and the core's day figures,
// the season from the place's hemisphere and zone.
class WindowStep : public DayStep {
 public:
  explicit WindowStep(const DaySettings& s)
      : zone_(s.zone), seasons_(s.zone, s.latitude < 0), timeOfDay_(s.timeOfDayMinutes / 1440.0),
        locale_(QLocale::c()) {
    calendar_.SetLatitude(s.latitude);
    calendar_.SetLongitude(s.longitudeWest);
  }

  void Compute(int dayNumber, DayRecord& r) override {
    r.dayNumber = dayNumber;
    r.date = FromDayNumber(dayNumber);
    r.offsetMinutes = zone_.NoonOffsetMinutes(dayNumber);
    calendar_.SetDateQuietly(dayNumber + timeOfDay_);
    calendar_.RefreshMonthData(r.offsetMinutes / 60.0);
    r.calendarDate = calendar_.CalendarDate();
    const CivilDate& d = r.date;
    const selvane::TDayFigures f = selvane::DayFiguresOf(
        calendar_, d.year, d.month, d.day, months_.Of(d.year, d.month), locale_);
    r.times = f.Times;
    for (size_t i = 0; i < r.texts.size(); ++i) {
      r.texts[i] = f.Texts[i].toStdString();
      r.happens[i] = f.Texts[i] != selvane::kNoEventText;
    }
    r.moonCycleValue = f.MoonCycleValue;
    r.cycleText = f.CycleText.toStdString();
    r.moonDistance = f.MoonDistance;
    r.distanceText = f.DistanceText.toStdString();
    r.moonTrend = f.MoonTrend;
    r.zodiacSign = f.ZodiacSign;
    r.phaseValue = f.PhaseValue;
    r.phaseSlot = f.PhaseSlot;
    r.phaseDay = {f.NewMoon, f.FirstQuarter, f.FullMoon, f.LastQuarter};
    r.fishing = f.Fishing;
    // The calendar names the season for the north from the computer's zone.
    r.season = seasons_.SeasonOf(dayNumber, d.year);
  }

 private:
  AlmanacCalendar calendar_;
  ZoneRule zone_;
  PlaceSeasons seasons_;
  MonthFlags months_;
  double timeOfDay_;
  QLocale locale_;
};

class ScanStep : public DayStep {
 public:
  explicit ScanStep(const DaySettings& s) : zone_(s.zone) {}
  void Compute(int dayNumber, DayRecord& r) override {
    r.dayNumber = dayNumber;
    r.date = FromDayNumber(dayNumber);
    r.offsetMinutes = zone_.NoonOffsetMinutes(dayNumber);
    FillScan(months_, r);
  }

 private:
  ZoneRule zone_;
  MonthFlags months_;
};

}  // namespace

DayStepFactory WindowDaySteps(const DaySettings& s) {
  return [s] { return std::make_unique<WindowStep>(s); };
}

DayStepFactory ScanDaySteps(const DaySettings& s) {
  return [s] { return std::make_unique<ScanStep>(s); };
}

void FixClock(const DayRange& range, int timeOfDayMinutes) {
  const double instant = DayNumber(range.first) + timeOfDayMinutes / 1440.0;
  datetime::SetClock([instant] { return instant; });
}

}  // namespace almanac
