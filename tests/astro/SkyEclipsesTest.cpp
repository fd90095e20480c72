// SPDX-License-Identifier: GPL-3.0-or-later
// Eclipses of the moon and the sun against NASA's published catalogues
// (F. Espenak, NASA/GSFC) for 1901-2000: every eclipse found and none
// extra, the type, the greatest instant, gamma, the magnitudes, the
// semi-durations and the point of greatest eclipse; local circumstances at
// that point, where the catalogue gives the sun's altitude.
#include "astro/SkyEclipses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/astro/UsnoSample.h"

using namespace astro;
using namespace astro::sky;

namespace {

// "1901-05-18T05:33:49Z" or "1901-05-03T18:31Z".
TDateTime ParseInstant(const std::string& s) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &sec) < 5)
    return 0.0 / 0.0;
  return static_cast<TDateTime>(SerialDay(y, mo, d)) + (h * 3600 + mi * 60 + sec) / 86400.0;
}

double Cell(const std::vector<std::string>& row, std::size_t i) {
  return i < row.size() && !row[i].empty() ? std::atof(row[i].c_str()) : 0.0 / 0.0;
}

const TDateTime kFrom = static_cast<TDateTime>(SerialDay(1901, 1, 1));
const TDateTime kTo = static_cast<TDateTime>(SerialDay(2001, 1, 1));

char LunarLetter(LunarEclipseKind k) {
  return k == LunarEclipseKind::Total ? 'T' : k == LunarEclipseKind::Partial ? 'P' : 'N';
}
char SolarLetter(SolarEclipseKind k) {
  switch (k) {
    case SolarEclipseKind::Total: return 'T';
    case SolarEclipseKind::Annular: return 'A';
    case SolarEclipseKind::Hybrid: return 'H';
    default: return 'P';
  }
}

// Great-circle distance in km between two points (degrees).
double SurfaceKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
  return std::acos(std::fmin(1.0, c)) * 6371.0;
}

template <class E>
const E* Nearest(const std::vector<E>& found, TDateTime t) {
  const E* best = nullptr;
  for (const E& e : found)
    if (std::fabs(e.greatest - t) < 1 &&
        (!best || std::fabs(e.greatest - t) < std::fabs(best->greatest - t)))
      best = &e;
  return best;
}

struct Report {
  const char* what;
  std::vector<double> errors = {};
  double sum = 0;
  void Add(double v) {
    if (std::isfinite(v)) {
      errors.push_back(std::fabs(v));
      sum += v;
    }
  }
  usno::Stats Print() const {
    const usno::Stats s = usno::Summarise(errors);
    std::printf("  %-28s n=%3zu median %.4f max %.4f mean %.4f\n", what, errors.size(), s.median,
                s.max, sum / errors.size());
    return s;
  }
};

}  // namespace

TEST(SkyLunarEclipses, MatchTheCatalogue) {
  const auto rows = usno::ReadCsv("lunar_eclipses_sample.csv");
  ASSERT_EQ(rows.size(), 230u);
  const std::vector<LunarEclipse> found = LunarEclipsesBetween(kFrom, kTo);
  EXPECT_EQ(found.size(), rows.size()) << "every eclipse found, none extra";
  Report greatest{"greatest (min)"}, gamma{"gamma"}, umbral{"umbral magnitude"},
      penumbral{"penumbral magnitude"}, partial{"semi-duration partial (min)"},
      grazing{"semi-duration, grazing (min)"}, total{"semi-duration total (min)"};
  int wrongType = 0, missed = 0;
  for (const auto& row : rows) {
    const TDateTime t = ParseInstant(row[0]);
    const LunarEclipse* e = Nearest(found, t);
    if (!e) {
      ++missed;
      ADD_FAILURE() << "missed " << row[0];
      continue;
    }
    if (LunarLetter(e->kind) != row[1][0]) {
      ++wrongType;
      ADD_FAILURE() << row[0] << " type " << LunarLetter(e->kind) << " not " << row[1];
    }
    greatest.Add((e->greatest - t) * 1440);
    gamma.Add(e->gamma - Cell(row, 4));
    penumbral.Add(e->penumbralMagnitude - Cell(row, 5));
    umbral.Add(e->umbralMagnitude - Cell(row, 6));
    // A grazing eclipse's semi-duration goes as the square root of its umbral
    // magnitude: at 0.003, the catalogue's rounding of that magnitude alone
    // (0.0005) is a minute of it, so such eclipses are held apart.
    (Cell(row, 6) < 0.01 ? grazing : partial).Add(e->semiDurationPartialMin - Cell(row, 7));
    total.Add(e->semiDurationTotalMin - Cell(row, 8));
  }
  std::printf("lunar eclipses 1901-2000: %d missed, %d of another type\n", missed, wrongType);
  // The catalogue's minute is rounded; the rest is the moon's and the sun's
  // positions, whose few arcseconds move the instant by some seconds.
  const usno::Stats g = greatest.Print();
  EXPECT_LE(g.max, 1.0);
  EXPECT_LE(g.median, 0.3);
  EXPECT_LE(gamma.Print().max, 0.002);
  EXPECT_LE(umbral.Print().max, 0.003);
  EXPECT_LE(penumbral.Print().max, 0.01);
  EXPECT_LE(partial.Print().max, 1.0);
  EXPECT_LE(grazing.Print().max, 1.5);
  EXPECT_LE(total.Print().max, 1.0);
}

TEST(SkySolarEclipses, MatchTheCatalogue) {
  const auto rows = usno::ReadCsv("solar_eclipses_sample.csv");
  ASSERT_EQ(rows.size(), 228u);
  const std::vector<SolarEclipse> found = SolarEclipsesBetween(kFrom, kTo);
  EXPECT_EQ(found.size(), rows.size()) << "every eclipse found, none extra";
  Report greatest{"greatest (min)"}, gamma{"gamma"}, magnitude{"magnitude"},
      place{"greatest point (km)"};
  int wrongType = 0, missed = 0;
  for (const auto& row : rows) {
    const TDateTime t = ParseInstant(row[3]);
    const SolarEclipse* e = Nearest(found, t);
    if (!e) {
      ++missed;
      ADD_FAILURE() << "missed " << row[3];
      continue;
    }
    if (SolarLetter(e->kind) != row[6][0]) {
      ++wrongType;
      std::printf("  %s type %c not %s (gamma %.4f)\n", row[3].c_str(), SolarLetter(e->kind),
                  row[7].c_str(), static_cast<double>(e->gamma));
    }
    greatest.Add((e->greatest - t) * 1440);
    gamma.Add(e->gamma - Cell(row, 8));
    magnitude.Add(e->magnitude - Cell(row, 9));
    place.Add(SurfaceKm(e->latitude, -e->longitudeWest, Cell(row, 10), Cell(row, 11)));
  }
  std::printf("solar eclipses 1901-2000: %d missed, %d of another type\n", missed, wrongType);
  EXPECT_LE(wrongType, static_cast<int>(rows.size() * 3 / 100));
  // The positions' arcsecond or so: some seconds in time, some km at the
  // point of greatest eclipse.
  const usno::Stats g = greatest.Print();
  EXPECT_LE(g.max, 0.7);
  EXPECT_LE(g.median, 0.2);
  EXPECT_LE(gamma.Print().max, 0.002);
  EXPECT_LE(magnitude.Print().max, 0.003);
  const usno::Stats p = place.Print();
  EXPECT_GE(p.FractionWithin(20), 0.95);
  EXPECT_LE(p.max, 30);
}

// Seen from the catalogue's point of greatest eclipse: the same type, the
// local greatest at the global instant, the sun at the published altitude,
// the published magnitude and the published length of the central phase.
TEST(SkySolarEclipses, LocalCircumstancesAtTheGreatestPoint) {
  const auto rows = usno::ReadCsv("solar_eclipses_sample.csv");
  const std::vector<SolarEclipse> found = SolarEclipsesBetween(kFrom, kTo);
  // Total, annular, a hybrid, a long annular one and a partial one.
  for (const char* when :
       {"1999-08-11", "1973-06-30", "1955-12-14", "1909-06-17", "1963-01-25", "1902-05-07"}) {
    SCOPED_TRACE(when);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& r) { return r[3].rfind(when, 0) == 0; });
    ASSERT_NE(row, rows.end());
    const SolarEclipse* e = Nearest(found, ParseInstant((*row)[3]));
    ASSERT_NE(e, nullptr);
    const SolarEclipseLocal l = SolarEclipseAt(*e, Cell(*row, 10), -Cell(*row, 11));
    ASSERT_TRUE(l.eclipsed);
    EXPECT_TRUE(l.visible);
    const char type = (*row)[6][0];
    EXPECT_EQ(SolarLetter(l.kind), type == 'H' ? 'T' : type);
    EXPECT_NEAR((l.greatest - e->greatest) * 1440, 0, 1.0);
    EXPECT_NEAR(l.greatestAltitude, Cell(*row, 12), 1.0);
    EXPECT_NEAR(l.magnitude, Cell(*row, 9), 0.003);
    ASSERT_TRUE(l.c1 && l.c4);
    EXPECT_LT(*l.c1, l.greatest);
    EXPECT_GT(*l.c4, l.greatest);
    EXPECT_GT(l.obscuration, 0);
    EXPECT_LE(l.obscuration, 1);
    if (type == 'P') {
      EXPECT_FALSE(l.c2 || l.c3);
      EXPECT_LT(l.obscuration, l.magnitude);
      continue;
    }
    ASSERT_TRUE(l.c2 && l.c3);
    EXPECT_LT(*l.c1, *l.c2);
    EXPECT_LT(*l.c3, *l.c4);
    EXPECT_NEAR((*l.c3 - *l.c2) * 86400, Cell(*row, 15), 6.0) << "central duration, s";
  }
}

TEST(SkySolarEclipses, FarFromThePathNothingIsSeen) {
  // 11 August 1999, total across Europe: nothing at all in Australia, a
  // partial eclipse in Paris, the sun below the horizon in Honolulu.
  const std::vector<SolarEclipse> found =
      SolarEclipsesBetween(SerialDay(1999, 8, 1), SerialDay(1999, 8, 31));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(SolarEclipseAt(found[0], -33.87, -151.21).eclipsed);
  const SolarEclipseLocal paris = SolarEclipseAt(found[0], 48.85, -2.35);
  EXPECT_TRUE(paris.eclipsed && paris.visible);
  EXPECT_EQ(paris.kind, SolarEclipseKind::Partial);
  EXPECT_GT(paris.magnitude, 0.9);
  EXPECT_LT(paris.magnitude, 1.0);
  const SolarEclipseLocal honolulu = SolarEclipseAt(found[0], 21.31, 157.86);
  EXPECT_FALSE(honolulu.visible);
}

TEST(SkyLunarEclipses, ContactsInOrderAndVisibility) {
  // 21 January 2000, total: the moon high over the Americas, below the
  // horizon in Tokyo at every contact.
  const std::vector<LunarEclipse> found =
      LunarEclipsesBetween(SerialDay(2000, 1, 1), SerialDay(2000, 2, 1));
  ASSERT_EQ(found.size(), 1u);
  const LunarEclipse& e = found[0];
  ASSERT_EQ(e.kind, LunarEclipseKind::Total);
  ASSERT_TRUE(e.p1 && e.u1 && e.u2 && e.u3 && e.u4 && e.p4);
  const std::vector<TDateTime> order = {*e.p1, *e.u1, *e.u2, e.greatest, *e.u3, *e.u4, *e.p4};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  const LunarEclipseLocal newYork = LunarEclipseAt(e, 40.71, 74.01);
  EXPECT_TRUE(newYork.visible);
  EXPECT_GT(newYork.greatest, 30);
  const LunarEclipseLocal tokyo = LunarEclipseAt(e, 35.68, -139.69);
  EXPECT_FALSE(tokyo.visible);
  for (const auto& a : {tokyo.p1, tokyo.u1, tokyo.u2, tokyo.u3, tokyo.u4, tokyo.p4})
    EXPECT_LT(a.value(), 0);
  // A penumbral eclipse has no umbral contact.
  const std::vector<LunarEclipse> n =
      LunarEclipsesBetween(SerialDay(1999, 1, 1), SerialDay(1999, 2, 28));
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, LunarEclipseKind::Penumbral);
  EXPECT_TRUE(n[0].p1 && n[0].p4);
  EXPECT_FALSE(n[0].u1 || n[0].u2 || n[0].u3 || n[0].u4);
  EXPECT_EQ(n[0].semiDurationPartialMin, 0);
}

TEST(SkyEclipses, EmptyAndOutOfRange) {
  EXPECT_TRUE(LunarEclipsesBetween(SerialDay(2001, 1, 1), SerialDay(2001, 1, 1)).empty());
  EXPECT_TRUE(SolarEclipsesBetween(SerialDay(2001, 3, 1), SerialDay(2001, 5, 1)).empty());
  EXPECT_THROW(LunarEclipsesBetween(SerialDay(3100, 1, 1), SerialDay(3101, 1, 1)),
               E_OutOfAlgorithRange);
  const std::vector<SolarEclipse> s =
      SolarEclipsesBetween(SerialDay(1999, 8, 1), SerialDay(1999, 8, 31));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_THROW(SolarEclipseAt(s[0], 91, 0), E_OutOfAlgorithRange);
}
