#include "tools/almanac/DaySteps.h"

#include <algorithm>
#include <cstdint>

#include <QLocale>

#include "calendar/DateTime.h"
#include "calendar/ZDCalModel.h"
#include "core/MonthScan.h"
#include "core/MoonAge.h"
#include "core/TimeText.h"
#include "tools/almanac/MonthFlags.h"
#include "tools/almanac/Seasons.h"

namespace almanac {
namespace {

// The window's calendar refreshes with zone 0 inside every writer and then
// once more with its own zone; only that last refresh decides what is shown.
// This model skips the inner refresh while a date is being set, which halves
// the work and leaves the shown values unchanged.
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

 private:
  bool quiet_ = false;
};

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
    TakeTimes(r);
    r.moonCycleValue = calendar_.MoonCycleValue();
    r.cycleText = selvane::CycleText(calendar_.MoonCycleValue()).toStdString();
    r.moonDistance = calendar_.MoonDistance();
    r.distanceText = selvane::DistanceText(calendar_.MoonDistance()).toStdString();
    r.moonTrend = calendar_.MoonTrend();
    r.zodiacSign = calendar_.ZodiacSign();
    r.season = seasons_.SeasonOf(dayNumber, r.date.year);
    FillScan(months_, r);
  }

 private:
  // The label texts are made in the window's order (rise, set, highest point
  // for each body), where its dash rule applies; the record keeps the table's.
  void TakeTimes(DayRecord& r) {
    const double moonRise = calendar_.MoonRise(), moonSet = calendar_.MoonSet(),
                 moonHigh = calendar_.MoonTransit(), sunRise = calendar_.SunRise(),
                 sunSet = calendar_.SunSet(), sunHigh = calendar_.SunTransit();
    selvane::TTimeTexts t = {selvane::TimeText(moonRise, locale_), selvane::TimeText(moonSet, locale_),
                             selvane::TimeText(moonHigh, locale_), selvane::TimeText(sunRise, locale_),
                             selvane::TimeText(sunSet, locale_), selvane::TimeText(sunHigh, locale_)};
    selvane::ApplyDashRule(t);
    r.times = {moonRise, moonHigh, moonSet, sunRise, sunHigh, sunSet};
    const std::array<const QString*, kTimeCount> ordered = {&t[0], &t[2], &t[1],
                                                            &t[3], &t[5], &t[4]};
    for (int i = 0; i < kTimeCount; ++i) {
      r.texts[static_cast<size_t>(i)] = ordered[static_cast<size_t>(i)]->toStdString();
      r.happens[static_cast<size_t>(i)] = *ordered[static_cast<size_t>(i)] != selvane::kNoEventText;
    }
  }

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
