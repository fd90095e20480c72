// SPDX-License-Identifier: GPL-3.0-or-later
// What the almanac prints: one record per day, per phase instant and per
// equinox or solstice, and what the head of a report says.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "almanac/Dates.h"
#include "almanac/Phases.h"
#include "almanac/Twilight.h"
#include "almanac/Zone.h"

namespace almanac {

// The six times in the window's one order (that of its label texts):
// moonrise, moonset, the moon's highest point, sunrise, sunset, the sun's
// highest point.
enum TimeIndex { tiMoonRise, tiMoonSet, tiMoonTransit, tiSunRise, tiSunSet, tiSunTransit };
inline constexpr int kTimeCount = 6;
// The order in which every output shows them: each body's rise, highest
// point and set.
inline constexpr std::array<TimeIndex, kTimeCount> kShownTimes = {
    tiMoonRise, tiMoonTransit, tiMoonSet, tiSunRise, tiSunTransit, tiSunSet};

// Whether an event of the day happens; the sky-accurate mode also tells a
// body that stays above or below the horizon all day.
enum class TimeStatus { Event, None, AlwaysAbove, AlwaysBelow };

struct DayRecord {
  int dayNumber = 0;  // the local date as a day number
  // A date that the zone's clock skipped (it jumped over the whole date):
  // no row is printed for it.
  bool skipped = false;
  CivilDate date;
  int offsetMinutes = 0;    // local time = universal time + this, for the row
  double calendarDate = 0;  // the instant handed to the calendar, local
  // Local date-time values of the six events; `happens` is false where the
  // window shows "-" (the body neither rises nor sets; for the moon its
  // highest point is hidden too). `texts` are the window's label texts.
  std::array<double, kTimeCount> times{};
  // The zone's offset at each of them: a row runs from one local midnight
  // to the next, and the clock may change in between.
  std::array<int, kTimeCount> timeOffsets{};
  std::array<bool, kTimeCount> happens{};
  std::array<TimeStatus, kTimeCount> status{};
  std::array<std::string, kTimeCount> texts;
  // A second event of a kind on the same date, rare but real near midnight
  // and at high latitude.
  std::array<bool, kTimeCount> happens2{};
  std::array<double, kTimeCount> times2{};
  std::array<int, kTimeCount> timeOffsets2{};
  long double moonCycleValue = 0;  // lit fraction 0..1
  std::string cycleText;           // "87%"
  long double moonDistance = 0;    // km
  std::string distanceText;        // "384400 km"
  int moonTrend = 0;
  int season = 0;  // at the place: its hemisphere, its zone
  int zodiacSign = 0;
  int phaseValue = 0;  // the window's moon-age scale, 0..10000
  int phaseSlot = 0;   // the window's phase picture slot, 1..31
  // By PhaseKind: listed by the window's month scan; in the sky-accurate
  // mode the local date of the instant, which is then in phaseUtc.
  std::array<bool, 4> phaseDay{};
  std::array<double, 4> phaseUtc{};
  bool fishing = false;
  // Sky-accurate days only.
  TwilightCells twilight;
};

// An exact phase instant beside the day on which the window lists the same
// event (the nearest listed day within four days, if any).
struct PhaseRow {
  PhaseInstant instant;
  int offsetMinutes = 0;  // the zone's offset at the instant
  CivilDate localDate;
  std::optional<CivilDate> windowDay;
  int daysOff = 0;  // windowDay - localDate
  // Sky-accurate new and full moons: the supermoon rule (astro/SkyApsides.h).
  bool supermoon = false;
  double moonDistanceKm = 0, perigeeKm = 0;
};

// An equinox or solstice. The event numbers follow the astronomy library:
// 1 March equinox, 2 June solstice, 3 September equinox, 0 December solstice.
struct SeasonRow {
  int year = 0;
  int event = 0;
  double utc = 0;         // date-time value, universal time
  int offsetMinutes = 0;  // the zone's offset at the instant
  int season = 0;         // the season it begins at the place
};

// The head of a report: place, zone and which parts follow.
struct ReportHead {
  // False for --phases and --seasons without a place: the zone alone gives
  // the local dates, and no season is named.
  bool hasPlace = true;
  double latitude = 0;       // north positive, as given
  double longitudeEast = 0;  // east positive, as given
  float calendarLatitude = 0;
  float calendarLongitudeWest = 0;  // the calendar's sign: west positive
  ZoneSpec zone;
  std::string zoneName;    // "Europe/Paris", "+05:45"
  std::string zoneSource;  // "--zone", "computer", "preferences"
  int timeOfDayMinutes = 0;
  DayRange range;
  std::vector<int> skipped;  // dates of the range that the zone's clock skipped
  bool days = true;
  bool phases = false;
  bool seasons = false;
  bool apsides = false;
  bool wide = false;
  Precision dayPrecision = Precision::Window;
  Precision phasePrecision = Precision::Sky;
  Precision seasonPrecision = Precision::Sky;
  bool precisionGiven = false;  // --precision: CSV says it in a column
};

}  // namespace almanac
