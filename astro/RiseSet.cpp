// SPDX-License-Identifier: GPL-3.0-or-later
// Rise, set and transit of sun and moon (adapted from J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 15, 40), one refinement round from three 0h positions.
#include <cmath>

#include "astro/Astro.h"
#include "astro/Internal.h"

namespace astro {

using namespace detail;

namespace {

// Turns a date and a place into rise, set and transit times of the sun or the moon. BodyEventTimes
// samples positions at 0h of the day before, the day itself and the day after, estimates the
// events as fractions of a day, and EventCorrection refines them once against the interpolated
// position. The moon's samples are first shifted to the observer's place. EventContext carries the
// inputs of the correction and must be complete before it is called.
constexpr Extended kPolarRatio = 0.99664719L;  // polar / equatorial radius
constexpr Extended kEquatorialRadiusM = 6378140.0L;

bool Finite(Extended x) { return std::isfinite(x); }

// Keeps the fraction of a day: 1.3 gives 0.3, and -0.25, which trunc leaves negative, becomes
// 0.75. An infinite or NaN input comes out as NaN, which the Finite tests of the caller then
// catch.
Extended ReduceToDay(Extended m) {
  Extended r = m - std::trunc(m);
  if (r < 0) r += 1;
  return r;
}

}  // namespace

namespace detail {

bool EventCorrection(const EventContext& cx, TSkyEvent event, Extended m, Extended& correction) {
  const Extended alpha = InterpolateThree(cx.ra[0], cx.ra[1], cx.ra[2], m);
  const Extended delta = InterpolateThree(cx.dec[0], cx.dec[1], cx.dec[2], m);
  const Extended theta = cx.theta0 + 360.985647L * m;
  Extended H = Wrap360(theta - cx.longitude - alpha);
  // The hour angle must be signed around the meridian: 359 degrees means 1 degree before transit,
  // so it becomes -1 and the correction stays small.
  if (H > 180) H -= 360;
  const Rot lat = DegRot(cx.latitude), dec = DegRot(delta), hour = DegRot(H);
  const Extended sinAlt = lat.s * dec.s + lat.c * dec.c * hour.c;
  // Written as a negated range test so that a NaN fails too.
  if (!(sinAlt >= -1 && sinAlt <= 1)) return false;
  if (event == seTransit) {
    correction = -H / 360;
  } else {
    const Extended h = DegArcSin(sinAlt);
    const Extended divisor = 360 * dec.c * lat.c * hour.s;
    if (divisor == 0 || !Finite(divisor)) return false;
    // Altitude error over the rate of change of altitude, in days. Before the meridian hour.s is
    // negative, so a body already above h0 gets a negative correction and an earlier rise; after
    // it the sign turns and the set moves later.
    correction = (h - cx.h0) / divisor;
  }
  return Finite(correction);
}

Geocentre ObserverGeocentre(Extended latitude, Extended heightMetres) {
  const Rot lat = DegRot(latitude);
  const Rot u = DegRot(DegArcTan(kPolarRatio * kPolarRatio * (lat.s / lat.c)));
  // The height in equatorial radii, the unit of both returned components.
  const Extended hr = heightMetres / kEquatorialRadiusM;
  return {kPolarRatio * u.s + hr * lat.s, u.c + hr * lat.c};
}

Extended LunarParallax(Extended moonDistanceKm) {
  static const Extended sinSunParallax = DegSin(8.794L / 3600);
  return DegArcSin(sinSunParallax / (moonDistanceKm / kAuKm));
}

void TopocentricAtDistance(TSkyPosition& pos, TDateTime t, const Geocentre& place, Extended longitude,
                           Extended moonDistanceKm) {
  const Extended p = LunarParallax(moonDistanceKm);
  pos.Parallax = p;

  // Copies of the incoming coordinates, because pos is overwritten below while the formulas still
  // need the old values.
  const Extended alpha = pos.RightAscension, delta = pos.Declination;
  const Rot H = DegRot(GreenwichSiderealDeg(t) - longitude - alpha);
  const Rot dec = DegRot(delta);
  const Extended sinP = DegRot(p).s;
  const Extended den = dec.c - place.rhoCos * sinP * H.c;
  const Extended dAlpha = DegArcTan(-place.rhoCos * sinP * H.s / den);
  pos.RightAscension = alpha + dAlpha;
  pos.Declination = DegArcTan((dec.s - place.rhoSin * sinP) * DegRot(dAlpha).c / den);
}

}  // namespace detail

// Expects the moon's geocentric position for the same t. The shift is applied to whatever pos
// holds, so a second call would shift it again.
void ToTopocentric(TSkyPosition& pos, TDateTime t, Extended latitude, Extended longitude,
                   Extended heightMetres) {
  TopocentricAtDistance(pos, t, ObserverGeocentre(latitude, heightMetres), longitude, LunarDistanceKm(t));
}

// Value at n days from the middle of three daily samples. The jumps at 360 degrees are removed
// from the differences: 359, 1, 3 gives steps of 2 and 2, and n = 0.5 yields 2. The result is not
// wrapped and may pass 360; EventCorrection wraps the hour angle it builds from it.
Extended InterpolateThree(Extended y1, Extended y2, Extended y3, Extended n) {
  Extended a = y2 - y1;
  Extended b = y3 - y2;
  if (a > 100) a -= 360;
  if (a < -100) a += 360;
  if (b > 100) b -= 360;
  if (b < -100) b += 360;
  const Extended c = b - a;
  return y2 + (n / 2) * (a + b + n * c);
}

// For the sun only the day of t counts. For the moon the time of day also matters to rise and set,
// since the standard altitude uses the distance at t.
TSkyEventTimes BodyEventTimes(bool isSun, TDateTime t, Extended latitude, Extended longitude) {
  EventContext cx;
  cx.latitude = latitude;
  cx.longitude = longitude;

  // floor, not a cast: before 1900 the values are negative.
  const Extended d = std::floor(t);
  cx.theta0 = GreenwichSiderealDeg(static_cast<TDateTime>(d));
  Extended dayDistance = 0;  // the moon's, at 0h of d
  const Geocentre place = isSun ? Geocentre{0, 0} : ObserverGeocentre(latitude, 0);
  for (int k = 0; k < 3; ++k) {
    const TDateTime tk = static_cast<TDateTime>(d + (k - 1));
    TSkyPosition p;
    if (isSun) {
      p = SolarPosition(tk);
    } else {
      p = LunarPosition(tk);
      if (k == 1) dayDistance = p.Distance;
      // LunarPosition's distance is the very value LunarDistanceKm gives for tk.
      TopocentricAtDistance(p, tk, place, longitude, p.Distance);
    }
    cx.ra[k] = p.RightAscension;
    cx.dec[k] = p.Declination;
  }
  if (isSun) {
    cx.h0 = -0.8333L;
  } else {
    // The standard altitude takes the parallax of t itself, which needs the
    // distance alone; at 0h that is the middle position's.
    const Extended distance = static_cast<Extended>(t) == d ? dayDistance : LunarDistanceKm(t);
    cx.h0 = 0.7275L * LunarParallax(distance) - 34.0L / 60;
  }

  const Rot lat = DegRot(latitude), dec = DegRot(cx.dec[1]);
  const Extended cosH0 = (DegRot(cx.h0).s - lat.s * dec.s) / (lat.c * dec.c);
  // No rise or set that day: rise and set then start from the transit.
  const Extended H0 = (cosH0 < -1 || cosH0 > 1) ? 0 : DegArcCos(cosH0);

  // Fraction of the day at which the body crosses the meridian, longitude counted positive west.
  // Right ascension 100, longitude -15 and sidereal angle 40 give 45 / 360 = 0.125, or 3h; with H0
  // = 90 the rise is -0.125, folded to 0.875 of the same day.
  Extended m0 = (cx.ra[1] + longitude - cx.theta0) / 360;
  Extended m1 = m0 - H0 / 360;
  Extended m2 = m0 + H0 / 360;
  m0 = ReduceToDay(m0);
  m1 = ReduceToDay(m1);
  m2 = ReduceToDay(m2);
  Extended c0 = 0, c1 = 0, c2 = 0;
  const bool ok = Finite(m0) && Finite(m1) && Finite(m2) && EventCorrection(cx, seTransit, m0, c0) &&
                  EventCorrection(cx, seRise, m1, c1) && EventCorrection(cx, seSet, m2, c2);
  if (ok) {
    m0 += c0;
    m1 += c1;
    m2 += c2;
  }
  // All or nothing: if one event fails, the three times all become 0h of the day.
  if (!ok || !Finite(m0) || !Finite(m1) || !Finite(m2)) m0 = m1 = m2 = 0;

  TSkyEventTimes times;
  times.Rise = static_cast<TDateTime>(d + m1);
  times.Set = static_cast<TDateTime>(d + m2);
  times.Transit = static_cast<TDateTime>(d + m0);
  return times;
}

// Computes all three events to return one, so a caller that needs several does less work with
// BodyEventTimes.
TDateTime BodyEventTime(bool isSun, TSkyEvent event, TDateTime t, Extended latitude,
                        Extended longitude) {
  const TSkyEventTimes times = BodyEventTimes(isSun, t, latitude, longitude);
  switch (event) {
    case seRise:
      return times.Rise;
    case seSet:
      return times.Set;
    default:
      return times.Transit;
  }
}

TDateTime SolarRiseTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(true, seRise, t, latitude, longitude);
}
TDateTime SolarSetTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(true, seSet, t, latitude, longitude);
}
TDateTime SolarTransitTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(true, seTransit, t, latitude, longitude);
}
TDateTime LunarRiseTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(false, seRise, t, latitude, longitude);
}
TDateTime LunarSetTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(false, seSet, t, latitude, longitude);
}
TDateTime LunarTransitTime(TDateTime t, Extended latitude, Extended longitude) {
  return BodyEventTime(false, seTransit, t, latitude, longitude);
}

}  // namespace astro
