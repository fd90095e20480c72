// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Place.h"

#include <cmath>

namespace selvane {

namespace {
// Keeps a sign on the zero-degree entries: Exact in core/SkyTimes.cpp reads the hemisphere from
// the sign of the position, which a plain 0 would lose.
constexpr double kBeyondEntry = 0.001;  // every position lies this far from zero
constexpr double kHundredth = 0.01;
constexpr double kMinutesToHundredths = 1.67;
constexpr double kHundredthsToMinutes = 0.6;
// Saved whole hours outside this are no offset of a clock.
constexpr int kMaxStoredHours = 100;

// Entries 89 and 90 both stand for 0 degrees, so the hemisphere has to come from the index and not
// from the degrees.
bool IsNorthEntry(int latIndex) { return latIndex <= 89; }
bool IsWestEntry(int longIndex) { return longIndex <= 180; }

// The product is stored in a double before rounding: with wider
// intermediates 50 x 1.67 is 83.4999... and would round to 83, not 84.
int RoundedProduct(double factor, int value) {
  const volatile double product = factor * value;
  return static_cast<int>(std::lround(product));
}
}  // namespace

// Zero takes two entries, which shifts the southern half by one: 88 gives 1, 89 and 90 give 0, 179
// gives -89.
int LatitudeDegrees(int latIndex) { return latIndex < 90 ? 89 - latIndex : 90 - latIndex; }

int LongitudeDegrees(int longIndex) { return longIndex < 181 ? 180 - longIndex : 181 - longIndex; }

// Inverse of LatitudeDegrees except at 0, which goes to the southern entry: 1 gives t = 89 and
// entry 88, 0 gives 90, -89 gives 179.
int LatitudeIndexOfDegrees(int degreesNorth) {
  const int t = 90 - degreesNorth;
  return t < 90 ? t - 1 : t;
}

// Here the eastern half is the shifted one: 1 gives entry 179, 0 gives u = 180 and entry 181, -180
// gives 361.
int LongitudeIndexOfDegrees(int degreesWest) {
  const int u = 180 - degreesWest;
  return u < 180 ? u : u + 1;
}

// Hundredths always lead away from zero: entry 30 with 50 gives 59.501, entry 120 with 50 gives
// -30.501.
float PlaceLatitude(int latIndex, int hundredths) {
  const double whole = LatitudeDegrees(latIndex);
  const double value = IsNorthEntry(latIndex) ? whole + kBeyondEntry + kHundredth * hundredths
                                              : whole - kBeyondEntry - kHundredth * hundredths;
  return static_cast<float>(value);
}

float PlaceLongitude(int longIndex, int hundredths) {
  const double whole = LongitudeDegrees(longIndex);
  const double value = IsWestEntry(longIndex) ? whole + kBeyondEntry + kHundredth * hundredths
                                              : whole - kBeyondEntry - kHundredth * hundredths;
  return static_cast<float>(value);
}

// The factor is a rounded 100/60, close enough for the way back: 59 minutes give 98.53, so 99, and
// 99 x 0.6 = 59.4 gives 59 again.
int HundredthsOfMinutes(int minutes) { return RoundedProduct(kMinutesToHundredths, minutes); }

int MinutesOfHundredths(int hundredths) {
  return RoundedProduct(kHundredthsToMinutes, hundredths);
}

// The half hour is added west of UTC too: entry 8 without summer time is -4, and with the half
// hour -3.5. An empty half-hour line would count as set, so StoredPlace passes the line through
// HalfHourLineAsRead first.
double ZoneHoursOf(int summerHours, int zoneIndex, const QString& halfHourLine) {
  double hours = summerHours + (zoneIndex - kUtcZoneIndex);
  if (halfHourLine != QLatin1String("0")) hours += 0.5;
  return hours;
}

int ZoneWholeHours(double zoneHours) { return static_cast<int>(std::trunc(zoneHours)); }

QString SummerLineAsRead(const QString& line) {
  // The optional is tested for holding a number, not for its value, so "0" enters the branch as
  // well and comes back unchanged.
  if (StrictInt(line) && line != QLatin1String("1")) return QStringLiteral("0");
  return line;
}

QString HalfHourLineAsRead(const QString& line) {
  return line == QLatin1String("0.5") ? line : QStringLiteral("0");
}

TStoredPlace StoredPlace(const TMemospara& lines) {
  TStoredPlace r;
  // Reads one bounded integer from the lines as saved. Only the first failure is kept in `into`,
  // so the order of the calls below decides which bad line is reported.
  const auto get = [&lines](int line, int lo, int hi, const QString& what,
                            TStoredValue& into) -> std::optional<int> {
    const std::optional<int> v = StrictInt(lines.Line(line));
    if (!v || *v < lo || *v > hi) {
      if (into.badLine < 0) {
        into.badLine = line;
        into.expected = what;
      }
      return std::nullopt;
    }
    return v;
  };
  const QString hundredths = QStringLiteral("hundredths index (0-99)");

  const auto latIndex = get(plLatDegrees, 0, kLatitudeEntries - 1,
                            QStringLiteral("latitude list index (0-179)"), r.latitude);
  // Read even when the degrees failed; the position is formed only when both are good, so a
  // half-read place never gets a value.
  const auto latHundredths =
      get(plLatHundredths, 0, kHundredthsEntries - 1, hundredths, r.latitude);
  if (latIndex && latHundredths) r.latitude.value = PlaceLatitude(*latIndex, *latHundredths);

  const auto longIndex = get(plLongDegrees, 0, kLongitudeEntries - 1,
                             QStringLiteral("longitude list index (0-361)"), r.longitudeWest);
  const auto longHundredths =
      get(plLongHundredths, 0, kHundredthsEntries - 1, hundredths, r.longitudeWest);
  if (longIndex && longHundredths) {
    r.longitudeWest.value = PlaceLongitude(*longIndex, *longHundredths);
  }

  // Start-up ends on the zone that the zone list and the two boxes show:
  // the entry of line 3, an hour when line 4 is "1" and half an hour when
  // line 6 is "0.5". Line 2 repeats the whole hours; a damaged one is named.
  const QString hours = QStringLiteral("whole number of hours");
  TMemospara read = lines;
  read.SetLine(plSummerTime, SummerLineAsRead(lines.Line(plSummerTime)));
  read.SetLine(plHalfHour, HalfHourLineAsRead(lines.Line(plHalfHour)));
  // Acts as a check only: the number does not enter the sum below, but without it the zone stays
  // absent.
  const auto zoneWhole = get(plZoneWhole, -kMaxStoredHours, kMaxStoredHours, hours, r.zoneHours);
  const auto summer = StrictInt(read.Line(plSummerTime));
  // No range test is needed, since SummerLineAsRead has already turned every number into 0 or 1.
  // An earlier fault in the whole hours keeps its place in the report.
  if (!summer && r.zoneHours.badLine < 0) {
    r.zoneHours.badLine = plSummerTime;
    r.zoneHours.expected = QStringLiteral("summer hour (0 or 1)");
  }
  const auto k = get(plZoneIndex, 0, kZoneEntries - 1,
                     QStringLiteral("time-zone list index (0-24)"), r.zoneHours);
  if (zoneWhole && summer && k) {
    r.zoneHours.value = ZoneHoursOf(*summer, *k, read.Line(plHalfHour));
  }
  return r;
}

}  // namespace selvane
