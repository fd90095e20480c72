// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Phases.h"

#include <cmath>

#include "astro/Astro.h"
#include "astro/Sky.h"

namespace almanac {
namespace {

// Finds the principal phases as the moments when the elongation passes a multiple of 90 degrees.
// FindPhaseInstants samples the range and hands a step that passes a target to Refine, which
// bisects on the sign of PastTarget. SkyPhaseInstants only converts the library's list.
// PhaseKind's values serve as quarter turns and as table index, so their numbers must stay.
constexpr double kStepDays = 0.25;  // 6 hours: the moon gains ~3 degrees on the sun
constexpr double kToleranceDays = 0.5 / 86400.0;

// Signed distance of the elongation past target, -180..180.
long double PastTarget(double utc, long double target) {
  // The wrap keeps the sign right across 360: for target 0, an elongation of 359 gives -1 and 1
  // gives 1.
  long double d = astro::Wrap360(Elongation(utc) - target);
  return d > 180 ? d - 360 : d;
}

double Refine(double lo, double hi, long double target) {
  // Invariant: PastTarget(lo) < 0 <= PastTarget(hi).
  while (hi - lo > kToleranceDays) {
    double mid = lo + (hi - lo) / 2;
    if (PastTarget(mid, target) < 0)
      lo = mid;
    else
      hi = mid;
  }
  return lo + (hi - lo) / 2;
}

}  // namespace

long double Elongation(double utc) {
  astro::TSkyPosition sun = astro::SolarPosition(utc);
  astro::TSkyPosition moon = astro::LunarPosition(utc);
  return astro::Wrap360(moon.EclipticLon - sun.EclipticLon);
}

std::vector<PhaseInstant> FindPhaseInstants(double from, double to) {
  std::vector<PhaseInstant> out;
  if (!(to > from)) return out;
  // Rounding up keeps each step within kStepDays: 0.6 days make 3 steps of 0.2.
  const int steps = static_cast<int>(std::ceil((to - from) / kStepDays));
  double step = (to - from) / steps;
  double t0 = from;
  long double e0 = Elongation(t0);
  for (int i = 1; i <= steps; ++i) {
    double t1 = (i == steps) ? to : from + i * step;
    long double e1 = Elongation(t1);
    long double gained = astro::Wrap360(e1 - e0);  // a few degrees, never a turn
    for (int k = 0; k < 4; ++k) {
      long double target = 90.0L * k;
      long double ahead = astro::Wrap360(target - e0);
      // A root on a step's start counts here, and one on its end is left to the next step by the
      // strict test below. So none is listed twice, and one exactly at `to` is left out.
      if (ahead == 0) {
        out.push_back({static_cast<PhaseKind>(k), t0});
      } else if (ahead < gained) {
        out.push_back({static_cast<PhaseKind>(k), Refine(t0, t1, target)});
      }
    }
    t0 = t1;
    e0 = e1;
  }
  return out;
}

std::vector<PhaseInstant> SkyPhaseInstants(double from, double to) {
  std::vector<PhaseInstant> out;
  if (!(to > from)) return out;
  for (const astro::sky::PhaseInstant& p : astro::sky::PhaseInstantsUT(from, to))
    out.push_back({static_cast<PhaseKind>(p.kind), p.ut});
  return out;
}

const PhaseKindNames& NamesOf(PhaseKind k) {
  static constexpr PhaseKindNames kNames[4] = {{"new", "new moon", "New moon"},
                                               {"first", "first quarter", "First quarter"},
                                               {"full", "full moon", "Full moon"},
                                               {"last", "last quarter", "Last quarter"}};
  return kNames[static_cast<int>(k) & 3];
}

}  // namespace almanac
