// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/Tables.h"

#include <gtest/gtest.h>

using namespace astro::tables;

namespace {

// Holds chosen rows of the coefficient tables, the first and last of each among them, to literal
// values, then fixes the row counts and the range of one multiplier. Rows in between are not
// compared value by value.
TEST(Tables, NutationTellingRows) {
  const NutationRow expected[] = {{0, 0, 0, 0, 1, -171996, -1742, 92025, 89},
                                  {-2, 0, 0, 2, 2, -13187, -16, 5736, -31},
                                  {0, 1, 0, 0, 1, -15, 0, 9, 0}};
  // Index 30 is the last of 31 rows, so a row dropped or doubled further up would shift it.
  const NutationRow actual[] = {kNutation[0], kNutation[1], kNutation[30]};
  for (int i = 0; i < 3; ++i) {
    const auto &e = expected[i], &a = actual[i];
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{a.d, a.m, a.mp, a.f, a.om}), (std::array{e.d, e.m, e.mp, e.f, e.om}))
        << i;
    EXPECT_EQ((std::array{a.lonConst, a.lonPerCenturyTenths, a.oblConst, a.oblPerCenturyTenths}),
              (std::array{e.lonConst, e.lonPerCenturyTenths, e.oblConst, e.oblPerCenturyTenths}))
        << i;
  }
}

TEST(Tables, MoonTellingRows) {
  const struct {
    MoonLonDistRow row, expected;
  } a[] = {{kMoonLonDist[0], {0, 0, 1, 0, 6288774, -20905355}},
           {kMoonLonDist[1], {2, 0, -1, 0, 1274027, -3699111}},
           {kMoonLonDist[59], {2, 0, -1, -2, 0, 8752}}};
  for (const auto& c : a) {
    EXPECT_EQ((std::array{c.row.d, c.row.m, c.row.mp, c.row.f}),
              (std::array{c.expected.d, c.expected.m, c.expected.mp, c.expected.f}));
    // The two amplitudes are checked apart, as a term may have only one: row 59 has 0 for sigmaL
    // and 8752 for sigmaR.
    EXPECT_EQ(c.row.sigmaL, c.expected.sigmaL);
    EXPECT_EQ(c.row.sigmaR, c.expected.sigmaR);
  }
  const struct {
    MoonLatRow row, expected;
  } b[] = {{kMoonLat[0], {0, 0, 0, 1, 5128122}}, {kMoonLat[59], {2, -2, 0, 1, 107}}};
  for (const auto& c : b) {
    EXPECT_EQ((std::array{c.row.d, c.row.m, c.row.mp, c.row.f}),
              (std::array{c.expected.d, c.expected.m, c.expected.mp, c.expected.f}));
    EXPECT_EQ(c.row.sigmaB, c.expected.sigmaB);
  }
}

TEST(Tables, SeasonTellingRows) {
  const struct {
    SeasonRow row, expected;
  } cases[] = {{kSeasons[0], {485, 324.96L, 1934.136L}},
               {kSeasons[1], {203, 337.23L, 32964.467L}},
               {kSeasons[23], {8, 15.45L, 16859.074L}}};
  for (const auto& c : cases) {
    // There is no tolerance, so the expected decimals carry the L suffix; 324.96 rounded to a
    // double first could differ.
    EXPECT_EQ(c.row.a, c.expected.a);
    EXPECT_EQ(c.row.b, c.expected.b);
    EXPECT_EQ(c.row.c, c.expected.c);
  }
}

TEST(Tables, RowCountsAndMultiplierRanges) {
  // The last indices used above, 30, 59, 59 and 23, are these counts less one.
  EXPECT_EQ(kNutationRows, 31u);
  EXPECT_EQ(kMoonLonDistRows, 60u);
  EXPECT_EQ(kMoonLatRows, 60u);
  EXPECT_EQ(kSeasonRows, 24u);
  // The weights E and E^2 exist only for |M| <= 2.
  for (const auto& r : kMoonLonDist) EXPECT_LE(std::abs(r.m), 2);
  for (const auto& r : kMoonLat) EXPECT_LE(std::abs(r.m), 2);
}

}  // namespace
