// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DayFigures.h"

#include "core/MoonAge.h"

namespace core {

TEventTimes EventTimesOf(const calendar::TDayAstronomy& day) {
  return {day.MoonRise, day.MoonSet, day.MoonTransit, day.SunRise, day.SunSet, day.SunTransit};
}

TTimeTexts TimeTextsOf(const calendar::TDayAstronomy& day, const QLocale& locale) {
  const TEventTimes times = EventTimesOf(day);
  TTimeTexts texts;
  for (std::size_t i = 0; i < times.size(); ++i) texts[i] = TimeText(times[i], locale);
  ApplyDashRule(texts);
  return texts;
}

TDayFigures DayFiguresOf(const calendar::TDayAstronomy& astronomy, int year, int month, int day,
                         const TMonthScan& scan, const QLocale& locale) {
  TDayFigures f;
  f.Times = EventTimesOf(astronomy);
  f.Texts = TimeTextsOf(astronomy, locale);
  f.MoonCycleValue = astronomy.MoonCycleValue;
  f.CycleText = CycleText(f.MoonCycleValue);
  f.MoonDistance = astronomy.MoonDistance;
  f.DistanceText = DistanceText(f.MoonDistance);
  f.MoonTrend = astronomy.MoonTrend;
  f.Season = astronomy.Season;
  f.ZodiacSign = astronomy.ZodiacSign;

  const TPhaseScale scale = PhaseScaleOf(year, month, day);
  f.PhaseValue = scale.Value;
  f.PhaseSlot = scale.Slot;

  f.NewMoon = scan.NewMoon.Contains(day);
  f.FirstQuarter = scan.FirstQ.Contains(day);
  f.FullMoon = scan.FullMoon.Contains(day);
  f.LastQuarter = scan.LastQ.Contains(day);
  // A day at value 10000 keeps the mark it had; after a month change the
  // calendar has cleared every mark, so such a day is not a fishing day.
  f.Fishing = scan.Marks[static_cast<std::size_t>(day)] == dmMarked;
  return f;
}

}  // namespace core
