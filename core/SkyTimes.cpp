// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SkyTimes.h"

#include <cmath>
#include <cstdlib>

#include "astro/Sky.h"
#include "core/Place.h"

namespace core {

namespace {

namespace sky = astro::sky;

// The side comes from the calendar's position, which is never zero.
double Exact(int degrees, int hundredths, float calendarPosition) {
  // Summed in whole hundredths and divided once, which leaves out the 0.001 and the
  // single-precision rounding of the calendar's position: 59 and 50 give 5950 / 100 = 59.5. For
  // "00°S" with 25 the degrees carry no sign, but the position -0.251 does, giving -0.25.
  const double size = (std::abs(degrees) * 100 + hundredths) / 100.0;
  return calendarPosition < 0 ? -size : size;
}

TSkyStatus StatusOf(sky::EventStatus status) {
  switch (status) {
    case sky::EventStatus::Normal: return TSkyStatus::Event;
    case sky::EventStatus::NoEventThisDay: return TSkyStatus::None;
    case sky::EventStatus::AlwaysAbove: return TSkyStatus::AlwaysAbove;
    case sky::EventStatus::AlwaysBelow: return TSkyStatus::AlwaysBelow;
  }
  return TSkyStatus::None;
}

// Rise, set and transit of one body into times[first .. first + 2].
void FillBody(sky::Body body, double date, const TSkyPlace& place, double zoneHours,
              TSkyTimes& times, std::size_t first) {
  const double offsetDays = zoneHours / 24;
  const sky::DayEvents day =
      sky::RiseSetTransit(body, date, zoneHours, place.Latitude, place.LongitudeWest);
  // This order fixes the slots within a body's three: rise, set, transit.
  const sky::DayEvent* const events[] = {&day.rise, &day.set, &day.transit};
  bool twice = false;
  for (std::size_t k = 0; k < 3; ++k) {
    TSkyTime& t = times[first + k];
    t.Status = StatusOf(events[k]->status);
    if (t.Status == TSkyStatus::Event) t.Time = events[k]->ut + offsetDays;
    twice = twice || events[k]->count > 1;
  }
  // The search over the whole day is made only when some event was counted more than once.
  if (!twice) return;
  // The same local day as RiseSetTransit's, in UT.
  const double from = std::floor(date) - offsetDays;
  // With a zone of 6 hours the local day N runs from N - 0.25 to N + 0.75 in UT.
  const sky::EventSpan span =
      sky::EventsBetween(body, from, from + 1, place.Latitude, place.LongitudeWest);
  std::array<int, 3> seen{};
  for (const sky::BodyEvent& e : span.events) {
    // The kind's number is used as the slot, so its values must follow the same order as the
    // events array above.
    const auto k = static_cast<std::size_t>(e.kind);
    // Takes exactly the second event of a kind; the first is already in Time, and a third is
    // passed over.
    if (++seen[k] != 2) continue;
    TSkyTime& t = times[first + k];
    t.HasSecond = true;
    t.Second = e.ut + offsetDays;
  }
}

}  // namespace

TSkyPlace SkyPlaceOf(int latIndex, int latHundredths, int longIndex, int longHundredths) {
  return {Exact(LatitudeDegrees(latIndex), latHundredths, PlaceLatitude(latIndex, latHundredths)),
          Exact(LongitudeDegrees(longIndex), longHundredths,
                PlaceLongitude(longIndex, longHundredths))};
}

TSkyTimes SkyTimesOf(double date, const TSkyPlace& place, double zoneHours) {
  TSkyTimes times{};
  try {
    FillBody(sky::Body::Moon, date, place, zoneHours, times, 0);
    FillBody(sky::Body::Sun, date, place, zoneHours, times, 3);
  } catch (const astro::E_OutOfAlgorithRange&) {
    // The Moon's slots may be filled by the time the Sun's call throws, so all six are reset
    // rather than returning half a result.
    times = TSkyTimes{};
  }
  return times;
}

// Days with the body always above or always below get the same text as a day without the event.
TTimeTexts SkyTimeTextsOf(const TSkyTimes& times, const QLocale& locale) {
  TTimeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] =
        times[i].Status == TSkyStatus::Event ? TimeText(times[i].Time, locale) : kNoEventText;
  return texts;
}

TTimeTexts SkySecondTimeTextsOf(const TSkyTimes& times, const QLocale& locale) {
  TTimeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (times[i].HasSecond) texts[i] = TimeText(times[i].Second, locale);
  return texts;
}

}  // namespace core
