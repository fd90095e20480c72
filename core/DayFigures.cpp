// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DayFigures.h"

#include <cstdint>

#include "core/MoonAge.h"

namespace selvane {

TEventTimes EventTimesOf(const TZDCalendarModel& calendar) {
  return {calendar.MoonRise(), calendar.MoonSet(), calendar.MoonTransit(),
          calendar.SunRise(),  calendar.SunSet(),  calendar.SunTransit()};
}

TTimeTexts TimeTextsOf(const TZDCalendarModel& calendar, const QLocale& locale) {
  const TEventTimes times = EventTimesOf(calendar);
  TTimeTexts texts;
  for (std::size_t i = 0; i < times.size(); ++i) texts[i] = TimeText(times[i], locale);
  ApplyDashRule(texts);
  return texts;
}

TDayFigures DayFiguresOf(const TZDCalendarModel& calendar, int year, int month, int day,
                         const TMonthScan& scan, const QLocale& locale) {
  TDayFigures f;
  f.Times = EventTimesOf(calendar);
  f.Texts = TimeTextsOf(calendar, locale);
  f.MoonCycleValue = calendar.MoonCycleValue();
  f.CycleText = CycleText(f.MoonCycleValue);
  f.MoonDistance = calendar.MoonDistance();
  f.DistanceText = DistanceText(f.MoonDistance);
  f.MoonTrend = calendar.MoonTrend();
  f.Season = calendar.Season();
  f.ZodiacSign = calendar.ZodiacSign();

  // The next day is not wrapped into the next month: the scale is linear in it.
  const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
  f.PhaseValue = PhaseValue({u16(day), u16(month), u16(year)});
  f.PhaseSlot = TargetSlot(f.PhaseValue, PhaseValue({u16(day + 1), u16(month), u16(year)}));

  f.NewMoon = scan.NewMoon.Contains(day);
  f.FirstQuarter = scan.FirstQ.Contains(day);
  f.FullMoon = scan.FullMoon.Contains(day);
  f.LastQuarter = scan.LastQ.Contains(day);
  // A day at value 10000 keeps the mark it had; after a month change the
  // calendar has cleared every mark, so such a day is not a fishing day.
  f.Fishing = scan.Marks[static_cast<std::size_t>(day)] == dmMarked;
  return f;
}

}  // namespace selvane
