// SPDX-License-Identifier: GPL-3.0-or-later
// The six times of a local date as the sky-accurate mode of the astronomy
// library gives them (astro::sky), for the window's precise times: each
// kind's first event of the date, a second one where the date holds two, and
// whether the body stays up or down all day. The zone is a fixed offset.
#pragma once

#include <array>

#include <QLocale>
#include <QString>

#include "core/TimeText.h"

namespace core {

enum class TSkyStatus {
  Event,        // the date holds such an event
  None,         // it does not, or the sky could not compute the date
  AlwaysAbove,  // rise and set only: no rise and no set, the body stays up
  AlwaysBelow,  // the same, the body stays down
};

struct TSkyTime {
  TSkyStatus Status = TSkyStatus::None;
  double Time = 0;  // local date-time of the date's first event, when Status is Event
  bool HasSecond = false;
  double Second = 0;  // local date-time of the date's second event of the kind
};

// Moonrise, moonset, moon's highest point, sunrise, sunset, sun's highest
// point: the order of TTimeTexts.
using TSkyTimes = std::array<TSkyTime, 6>;

// The place the sky is computed for, positive north and west.
struct TSkyPlace {
  double Latitude = 0;
  double LongitudeWest = 0;
};

// The place the window's lists show, exactly: the entry's degrees and
// hundredths on the entry's side ("69°N" with "65" is 69.65), without the
// thousandth the calendar's position adds.
TSkyPlace SkyPlaceOf(int latIndex, int latHundredths, int longIndex, int longHundredths);

// The events of the local date whose whole-day number is `date` (its time of
// day is ignored): those whose instant falls from its local midnight to the
// next, local = universal + zoneHours. Where the sky cannot compute the date
// (outside its years, a place or zone it does not take) every kind is None.
TSkyTimes SkyTimesOf(double date, const TSkyPlace& place, double zoneHours);

// Each kind's first time, or "-" where the date has none.
TTimeTexts SkyTimeTextsOf(const TSkyTimes& times, const QLocale& locale = QLocale());
// Each kind's second time, empty where there is none.
TTimeTexts SkySecondTimeTextsOf(const TSkyTimes& times, const QLocale& locale = QLocale());

}  // namespace core
