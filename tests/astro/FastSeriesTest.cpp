// SPDX-License-Identifier: GPL-3.0-or-later
// The library evaluates its series through complex products of the base
// angles; the plain one-sine-per-term evaluation must agree to 1e-12.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "astro/Astro.h"
#include "astro/Internal.h"
#include "tests/astro/Reference.h"

using namespace astro;
namespace ref = astro_reference;

namespace {

constexpr Extended kRelative = 1e-12L;

// Relative to the size of the value, and to 1 for angles near 0, where a
// relative bound means nothing.
::testing::AssertionResult Agrees(const char* what, Extended fast, Extended plain) {
  const Extended scale = std::max<Extended>(1, std::fabs(plain));
  if (std::fabs(fast - plain) <= kRelative * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": fast " << static_cast<double>(fast) << " plain "
                                       << static_cast<double>(plain) << " differ by "
                                       << static_cast<double>(std::fabs(fast - plain) / scale) << " relative";
}

class FastSeries : public ::testing::Test {
 protected:
  // 1 January 1600 .. 31 December 2999, any time of day.
  static std::vector<TDateTime> Instants(int count, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> dist(-109571.0, 401768.0);
    std::vector<TDateTime> out(count);
    for (auto& t : out) t = dist(rng);
    return out;
  }
};

TEST(FastRotation, AgreesWithDegreeSineAndCosine) {
  std::vector<Extended> angles = {0, 90, 180, 270, 360, -90, -0.703125L, 0.703125L, 1.40625L * 17.5L,
                                  -1.40625L * 200.5L, 1e7L + 0.3L, -2.5e7L - 0.7L, 4.8e6L * 10};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> wide(-3e7, 3e7), narrow(-720, 720);
  for (int i = 0; i < 2000; ++i) angles.push_back(i % 2 ? wide(rng) : narrow(rng));
  for (Extended a : angles) {
    const detail::Rot r = detail::DegRot(a);
    // The reference itself reduces angles of 1e7 degrees with an error near 1e-12.
    const Extended tol = std::fabs(a) > 1e5L ? 1e-15L : 1e-18L;
    EXPECT_LE(std::fabs(r.s - DegSin(a)), tol) << static_cast<double>(a);
    EXPECT_LE(std::fabs(r.c - DegCos(a)), tol) << static_cast<double>(a);
  }
  for (Extended a : {-1.2L, -0.49L, -1e-9L, 0.0L, 0.3L, 0.49L, 0.51L, 3.0L}) {
    const detail::Rot r = detail::NearRot(a);
    EXPECT_LE(std::fabs(r.s - DegSin(a)), 1e-18L) << static_cast<double>(a);
    EXPECT_LE(std::fabs(r.c - DegCos(a)), 1e-18L) << static_cast<double>(a);
  }
}

void ExpectSame(const TSkyPosition& fast, const TSkyPosition& plain, TDateTime t) {
  EXPECT_TRUE(Agrees("EclipticLon", fast.EclipticLon, plain.EclipticLon)) << t;
  EXPECT_TRUE(Agrees("EclipticLat", fast.EclipticLat, plain.EclipticLat)) << t;
  EXPECT_TRUE(Agrees("Distance", fast.Distance, plain.Distance)) << t;
  EXPECT_TRUE(Agrees("RightAscension", fast.RightAscension, plain.RightAscension)) << t;
  EXPECT_TRUE(Agrees("Declination", fast.Declination, plain.Declination)) << t;
}

TEST_F(FastSeries, PositionsAndPhaseQuantitiesAgreeWithPlainEvaluation) {
  for (TDateTime t : Instants(3000, 1)) {
    ExpectSame(SolarPosition(t), ref::SolarPosition(t), t);
    ExpectSame(LunarPosition(t), ref::LunarPosition(t), t);
    EXPECT_TRUE(Agrees("LunarPhaseAngle", LunarPhaseAngle(t), ref::LunarPhaseAngle(t))) << t;
    EXPECT_TRUE(Agrees("LunarIlluminatedFraction", LunarIlluminatedFraction(t), ref::LunarIlluminatedFraction(t)))
        << t;
    EXPECT_TRUE(Agrees("LunarDistanceKm", LunarDistanceKm(t), ref::LunarDistanceKm(t))) << t;
    // Rise and set take the parallax from the position's own distance.
    EXPECT_EQ(LunarDistanceKm(t), LunarPosition(t).Distance) << t;
    EXPECT_TRUE(Agrees("SolarDistanceAu", SolarDistanceAu(t), ref::SolarDistanceAu(t))) << t;

    TSkyPosition a{}, b{};
    a.EclipticLon = b.EclipticLon = 123.456L;
    a.EclipticLat = b.EclipticLat = -4.5L;
    FinishApparentPosition(a, t);
    ref::FinishApparentPosition(b, t);
    ExpectSame(a, b, t);
  }
}

TEST_F(FastSeries, TopocentricPositionsAgree) {
  for (TDateTime t : Instants(500, 2)) {
    TSkyPosition a = LunarPosition(t), b = ref::LunarPosition(t);
    ToTopocentric(a, t, 48.85L, -2.35L, 120);
    ref::ToTopocentric(b, t, 48.85L, -2.35L, 120);
    ExpectSame(a, b, t);
    EXPECT_TRUE(Agrees("Parallax", a.Parallax, b.Parallax)) << t;
  }
}

TEST_F(FastSeries, EventTimesAgree) {
  const struct {
    Extended lat, lon;
  } places[] = {{48.85L, -2.35L}, {-33.9L, -151.2L}, {60.2L, -24.9L}};
  for (TDateTime t : Instants(300, 3)) {
    for (const auto& p : places) {
      for (bool sun : {true, false}) {
        const TDateTime rise = ref::BodyEventTime(sun, seRise, t, p.lat, p.lon);
        const TDateTime set = ref::BodyEventTime(sun, seSet, t, p.lat, p.lon);
        for (TSkyEvent e : {seRise, seSet, seTransit}) {
          // Without a rise the times are quotients of near-zero sines and
          // carry no meaning; only their equality counts.
          if (rise == set && e != seTransit) {
            EXPECT_EQ(BodyEventTime(sun, seRise, t, p.lat, p.lon), BodyEventTime(sun, seSet, t, p.lat, p.lon));
            continue;
          }
          EXPECT_TRUE(Agrees("event", BodyEventTime(sun, e, t, p.lat, p.lon),
                             ref::BodyEventTime(sun, e, t, p.lat, p.lon)))
              << t << " sun " << sun << " event " << e << " at " << p.lat << ", " << p.lon;
        }
      }
    }
  }
}

TEST_F(FastSeries, SharedEventTimesAgreeOnWholeDaysAndWithinThem) {
  // The three events of a day come from one set of 0h positions; at 0h the
  // moon's standard altitude reuses the middle position's distance, at any
  // other time of day it takes the distance of that instant.
  const struct {
    Extended lat, lon;
  } places[] = {{48.85L, -2.35L}, {-33.9L, -151.2L}, {69.65L, -18.96L}};
  std::vector<TDateTime> days;
  for (TDateTime t : Instants(100, 4)) {
    days.push_back(std::floor(t));
    days.push_back(t);
  }
  days.push_back(45829);
  days.push_back(-73046);
  for (TDateTime t : days) {
    for (const auto& p : places) {
      for (bool sun : {true, false}) {
        const TSkyEventTimes times = BodyEventTimes(sun, t, p.lat, p.lon);
        const TDateTime got[] = {times.Rise, times.Set, times.Transit};
        TDateTime plain[3];
        for (TSkyEvent e : {seRise, seSet, seTransit}) {
          EXPECT_EQ(got[e], BodyEventTime(sun, e, t, p.lat, p.lon)) << t << " sun " << sun << " event " << e;
          plain[e] = ref::BodyEventTime(sun, e, t, p.lat, p.lon);
        }
        for (TSkyEvent e : {seRise, seSet, seTransit}) {
          if (plain[seRise] == plain[seSet] && e != seTransit) {
            EXPECT_EQ(times.Rise, times.Set) << t;
            continue;
          }
          EXPECT_TRUE(Agrees("event", got[e], plain[e])) << t << " sun " << sun << " event " << e << " at " << p.lat;
        }
      }
    }
  }
}

}  // namespace
