// SPDX-License-Identifier: GPL-3.0-or-later
// The place and the time zone as the window's lists hold them: list indices
// to whole degrees and back, the position handed to the calendar, minutes and
// hundredths, the zone offset, and the same rules applied to the saved
// preference lines.
#pragma once

#include <optional>

#include <QString>

#include "core/Prefs.h"

namespace selvane {

// Entry counts of the place and zone lists.
inline constexpr int kLatitudeEntries = 180;    // "89°N" .. "00°N", "00°S" .. "89°S"
inline constexpr int kLongitudeEntries = 362;   // "180°W" .. "00°W", "00°E" .. "180°E"
inline constexpr int kHundredthsEntries = 100;  // "00" .. "99"
inline constexpr int kMinutesEntries = 60;      // "00" .. "59"
inline constexpr int kZoneEntries = 25;         // index k stands for k - 12 hours
inline constexpr int kUtcZoneIndex = 12;

// Whole degrees of a latitude entry, positive north ("00°N" and "00°S" are 0).
int LatitudeDegrees(int latIndex);
// Whole degrees of a longitude entry, positive west ("00°W" and "00°E" are 0).
int LongitudeDegrees(int longIndex);
// The entry a map pixel's degrees select: northern degrees 1..89 their
// northern entry, 0 and southern degrees the southern one ("00°S"); western
// degrees 1..180 their western entry, 0 and eastern degrees the eastern one.
// Latitude 90 (the map's top row) has no entry and gives -1.
int LatitudeIndexOfDegrees(int degreesNorth);
int LongitudeIndexOfDegrees(int degreesWest);

// The position handed to the calendar: the entry's degrees and hundredths,
// 0.001 degree further from zero, the hemisphere taken from the entry (so
// "00°S" with "00" is -0.001). Formed in double, rounded to single precision.
float PlaceLatitude(int latIndex, int hundredths);
float PlaceLongitude(int longIndex, int hundredths);

// Minutes of arc to hundredths of a degree and back, each rounded to the
// nearest; a minute comes back unchanged for every minute 0..59.
int HundredthsOfMinutes(int minutes);
int MinutesOfHundredths(int hundredths);

// The zone offset in hours: summer hour plus the zone entry's hours, plus a
// half hour when the half-hour line is anything but "0".
double ZoneHoursOf(int summerHours, int zoneIndex, const QString& halfHourLine);
// The whole part of an offset, truncated toward zero (-4.5 gives -4).
int ZoneWholeHours(double zoneHours);

// The summer line is an hour on or off, as its box shows it: "1" checks the
// box, and any other number ("2", "01") would shift every zone computed from
// it while the box stays clear, so it reads as "0". Texts that are no number
// stay as they are (they are reported as bad lines).
QString SummerLineAsRead(const QString& line);
// The half-hour line as its box shows it: "0.5" checks the box, anything
// else leaves it clear and so reads as "0".
QString HalfHourLineAsRead(const QString& line);

// The place and zone that the window's start-up arrives at from saved lines,
// for readers outside the window. A value the lines do not give (a missing,
// malformed or out-of-range line) is absent, with the first such line and
// what it should hold.
struct TStoredValue {
  std::optional<double> value;
  int badLine = -1;
  QString expected;
};
struct TStoredPlace {
  TStoredValue latitude;       // degrees, positive north
  TStoredValue longitudeWest;  // degrees, positive west
  TStoredValue zoneHours;
};
TStoredPlace StoredPlace(const TMemospara& lines);

}  // namespace selvane
