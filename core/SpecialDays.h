// SPDX-License-Identifier: GPL-3.0-or-later
// The special days of a month for the window's calendar: eclipses and
// supermoons from the sky-accurate mode, each with the local day it falls on
// and its text in the window's language. Only the month's new and full moons
// are searched, so a month costs a few dozen positions of the sun and moon.
//
// Which events a month lists:
//  - a lunar eclipse only where the moon is above the horizon at some moment
//    of it: the calendar is for the chosen place, and a mark for an eclipse
//    that happens below the horizon would send a watcher out for nothing;
//  - every solar eclipse, with the type and greatest instant seen from the
//    place where it is visible there, else the global ones marked as not
//    visible here (they are rare and announced everywhere);
//  - every new or full moon that passes the supermoon rule, with the
//    distance of the nearest perigee.
// Each event is listed on the local day of the minute it shows.
#pragma once

#include <array>
#include <vector>

#include <QLocale>
#include <QString>

#include "core/SkyTimes.h"

namespace core {

enum class TSpecialKind { LunarEclipse, SolarEclipse, Supermoon };

struct TSpecialEvent {
  TSpecialKind Kind = TSpecialKind::Supermoon;
  int Day = 0;      // of the month, in the zone
  double Time = 0;  // the local date-time shown, whole minutes
  QString Text;
};

// The events of the month in time order; local = universal + zoneHours.
// Empty for a month the sky cannot compute and for a place off the globe.
std::vector<TSpecialEvent> SpecialEventsOf(int year, int month, const TSkyPlace& place,
                                           double zoneHours, const QLocale& locale = QLocale());

// Each day's events one per line, index 1..31; empty for a day without any.
using TSpecialDayTexts = std::array<QString, 32>;
TSpecialDayTexts SpecialDayTextsOf(const std::vector<TSpecialEvent>& events);

}  // namespace core
