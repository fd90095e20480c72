// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DayFigures.h"

#include "core/MoonAge.h"

namespace core {

// Turns one day's astronomy and the scan of its month into the numbers, texts and flags that the
// window shows. DayFiguresOf gathers them: three helpers walk the six events by index, the
// moon-age scale gives the picture slot, and the scan gives the phase and fishing flags. No state
// is kept between calls.
TEventTimes EventTimesOf(const calendar::TDayAstronomy& day) {
  TEventTimes times{};
  for (std::size_t i = 0; i < times.size(); ++i) times[i] = day.Events[i].Time;
  return times;
}

// Happens decides the text, not Time: EventTimesOf copies Time regardless, so a number there does
// not prove that the event falls on the date.
TTimeTexts TimeTextsOf(const calendar::TDayAstronomy& day, const QLocale& locale) {
  TTimeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = day.Events[i].Happens ? TimeText(day.Events[i].Time, locale) : kNoEventText;
  return texts;
}

TTimeTexts SecondTimeTextsOf(const calendar::TDayAstronomy& day, const QLocale& locale) {
  TTimeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (day.Events[i].HasSecond) texts[i] = TimeText(day.Events[i].Second, locale);
  return texts;
}

// The scan must belong to this year and month, and day indexes its 32 marks without a range check.
TDayFigures DayFiguresOf(const calendar::TDayAstronomy& astronomy, int year, int month, int day,
                         const TMonthScan& scan, const QLocale& locale) {
  TDayFigures f;
  f.Times = EventTimesOf(astronomy);
  f.Texts = TimeTextsOf(astronomy, locale);
  f.SecondTexts = SecondTimeTextsOf(astronomy, locale);
  f.MoonCycleValue = astronomy.MoonCycleValue;
  f.CycleText = CycleText(f.MoonCycleValue);
  f.MoonDistance = astronomy.MoonDistance;
  f.DistanceText = DistanceText(f.MoonDistance);
  f.MoonTrend = astronomy.MoonTrend;
  f.Season = astronomy.Season;
  f.ZodiacSign = astronomy.ZodiacSign;

  // Looks at day + 1 even past the month's end, whereas the scan compares the last day with
  // itself.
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
