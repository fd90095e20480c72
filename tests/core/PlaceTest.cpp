// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Place.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace core;

// The minutes list's hundredths, minute 0 to 59.
constexpr int kHundredthsOfMinute[60] = {
    0,  2,  3,  5,  7,  8,  10, 12, 13, 15, 17, 18, 20, 22, 23, 25, 27, 28, 30, 32,
    33, 35, 37, 38, 40, 42, 43, 45, 47, 48, 50, 52, 53, 55, 57, 58, 60, 62, 63, 65,
    67, 68, 70, 72, 73, 75, 77, 78, 80, 82, 84, 85, 87, 89, 90, 92, 94, 95, 97, 99};

TEST(MinutesAndHundredths, EveryMinuteAndBack) {
  for (int m = 0; m < kMinutesEntries; ++m) {
    EXPECT_EQ(HundredthsOfMinutes(m), kHundredthsOfMinute[m]) << "minute " << m;
    EXPECT_EQ(MinutesOfHundredths(HundredthsOfMinutes(m)), m) << "minute " << m;
  }
  const struct {
    int hundredths, minutes;
  } cases[] = {{0, 0}, {1, 1}, {8, 5}, {25, 15}, {50, 30}, {99, 59}};
  for (const auto& c : cases) EXPECT_EQ(MinutesOfHundredths(c.hundredths), c.minutes);
}

TEST(ListIndices, EveryMapPixelHasItsEntry) {
  for (int y = 1; y < 180; ++y) {
    const int index = LatitudeIndexOfDegrees(90 - y);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, kLatitudeEntries);
    EXPECT_EQ(LatitudeDegrees(index), 90 - y) << "row " << y;
  }
  for (int x = 0; x < 360; ++x) {
    const int index = LongitudeIndexOfDegrees(180 - x);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, kLongitudeEntries);
    EXPECT_EQ(LongitudeDegrees(index), 180 - x) << "column " << x;
  }
  EXPECT_EQ(LatitudeIndexOfDegrees(90), -1);   // the top row has no entry
  EXPECT_EQ(LatitudeIndexOfDegrees(0), 90);    // "00°S", never "00°N"
  EXPECT_EQ(LongitudeIndexOfDegrees(0), 181);  // "00°E", never "00°W"
  EXPECT_EQ(LatitudeDegrees(89), 0);
  EXPECT_EQ(LatitudeDegrees(179), -89);
  EXPECT_EQ(LongitudeDegrees(180), 0);
  EXPECT_EQ(LongitudeDegrees(361), -180);
}

// The position of an entry is the decimal number its texts spell, with a
// thousandth further from zero, in single precision: parsing that decimal is
// an oracle independent of the sum (a sum formed in float differs in about a
// quarter of the cases).
TEST(Position, EveryEntryIsItsDecimalInSinglePrecision) {
  for (int i = 0; i < kLatitudeEntries; ++i) {
    const int whole = LatitudeDegrees(i);
    const bool south = i >= 90;
    for (int h = 0; h < kHundredthsEntries; ++h) {
      const std::string text = std::string(south ? "-" : "") + std::to_string(std::abs(whole)) +
                               "." + (h < 10 ? "0" : "") + std::to_string(h) + "1";
      ASSERT_EQ(PlaceLatitude(i, h), std::stof(text)) << text;
    }
  }
  for (int j = 0; j < kLongitudeEntries; ++j) {
    const int whole = LongitudeDegrees(j);
    const bool east = j >= 181;
    for (int h = 0; h < kHundredthsEntries; ++h) {
      const std::string text = std::string(east ? "-" : "") + std::to_string(std::abs(whole)) +
                               "." + (h < 10 ? "0" : "") + std::to_string(h) + "1";
      ASSERT_EQ(PlaceLongitude(j, h), std::stof(text)) << text;
    }
  }
  EXPECT_EQ(PlaceLatitude(44, 25), 45.251f);      // "45°N" "25"
  EXPECT_EQ(PlaceLatitude(123, 50), -33.501f);    // "33°S" "50"
  EXPECT_EQ(PlaceLatitude(90, 0), -0.001f);       // "00°S" "00"
  EXPECT_EQ(PlaceLatitude(89, 0), 0.001f);        // "00°N" "00"
  EXPECT_EQ(PlaceLongitude(60, 0), 120.001f);     // "120°W" "00"
  EXPECT_EQ(PlaceLongitude(361, 99), -180.991f);  // "180°E" "99", beyond 180 as it is
}

TEST(Zone, HoursAndTheirWholePart) {
  const struct {
    int summer, index;
    const char* half;
    double hours;
    int whole;
  } cases[] = {
      {0, 12, "0", 0, 0},       {1, 13, "0", 2, 2},        {0, 7, "0.5", -4.5, -4},
      {1, 24, "0.5", 13.5, 13}, {0, 0, "0.5", -11.5, -11}, {0, 12, "1", 0.5, 0},
      {0, 12, "", 0.5, 0},      {0, 9, "0.5", -2.5, -2},
  };
  for (const auto& c : cases) {
    const double hours = ZoneHoursOf(c.summer, c.index, QString::fromLatin1(c.half));
    EXPECT_DOUBLE_EQ(hours, c.hours) << c.index << " " << c.half;
    EXPECT_EQ(ZoneWholeHours(hours), c.whole) << c.index << " " << c.half;
  }
}

using Changes = std::vector<std::pair<int, const char*>>;

TMemospara Lines(const Changes& changes) {
  TMemospara lines;
  for (const auto& [line, text] : changes) lines.SetLine(line, QString::fromLatin1(text));
  return lines;
}

TEST(StoredPlace, AsTheWindowsStartUpArrivesAtIt) {
  // 48°N.85 2°E.35, zone +1 with summer time.
  TStoredPlace p = StoredPlace(
      Lines({{0, "41"}, {1, "183"}, {2, "2"}, {3, "13"}, {4, "1"}, {7, "85"}, {8, "35"}}));
  EXPECT_EQ(p.latitude.value, double(48.851f));
  EXPECT_EQ(p.longitudeWest.value, double(-2.351f));
  EXPECT_EQ(p.zoneHours.value, 2.0);

  // The zone is the one the list and the boxes show, whatever line 2 says:
  // index 16 is +4, index 13 is +1.
  EXPECT_EQ(StoredPlace(Lines({{2, "3"}, {3, "16"}, {4, "0"}})).zoneHours.value, 4.0);
  EXPECT_EQ(StoredPlace(Lines({{2, "62"}, {3, "13"}})).zoneHours.value, 1.0);
  // A summer line other than "1" leaves its box clear and adds no hour.
  for (const char* summer : {"2", "01", "-1"}) {
    EXPECT_EQ(StoredPlace(Lines({{2, "3"}, {3, "16"}, {4, summer}})).zoneHours.value, 4.0)
        << summer;
  }
  // The half hour is added only by "0.5", which checks its box: -5 + 0.5.
  EXPECT_EQ(StoredPlace(Lines({{3, "7"}, {6, "0.5"}})).zoneHours.value, -4.5);
  EXPECT_EQ(StoredPlace(Lines({{2, "3"}, {3, "7"}, {6, "1"}})).zoneHours.value, -5.0);
  // Without a zone index the list shows no zone: nothing to take.
  EXPECT_EQ(StoredPlace(Lines({{2, "3"}, {3, "99"}})).zoneHours.badLine, plZoneIndex);

  // The defaults hold no longitude index.
  p = StoredPlace(TMemospara());
  EXPECT_EQ(p.latitude.value, double(30.001f));
  EXPECT_FALSE(p.longitudeWest.value);
  EXPECT_EQ(p.longitudeWest.badLine, plLongDegrees);
  // Index 12 with both boxes clear is universal time, although line 2 is "1".
  EXPECT_EQ(p.zoneHours.value, 0.0);

  const struct {
    Changes changes;
    int badLatitude, badLongitude, badZone;
  } bad[] = {
      {{{0, "180"}}, 0, 1, -1},
      {{{0, "x"}, {7, "100"}, {1, "0"}}, 0, -1, -1},
      {{{7, "-1"}, {1, "361"}, {8, "05"}}, 7, -1, -1},
      {{{1, "0"}, {4, "1"}, {3, "25"}}, -1, -1, 3},
      {{{1, "0"}, {2, "1.5"}}, -1, -1, 2},
  };
  for (const auto& c : bad) {
    p = StoredPlace(Lines(c.changes));
    EXPECT_EQ(p.latitude.badLine, c.badLatitude);
    EXPECT_EQ(p.latitude.value.has_value(), c.badLatitude < 0);
    EXPECT_EQ(p.longitudeWest.badLine, c.badLongitude);
    EXPECT_EQ(p.longitudeWest.value.has_value(), c.badLongitude < 0);
    EXPECT_EQ(p.zoneHours.badLine, c.badZone);
    EXPECT_EQ(p.zoneHours.value.has_value(), c.badZone < 0);
  }
}

}  // namespace
