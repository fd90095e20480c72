// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/astro/Reference.h"

#include <cmath>

#include "astro/Tables.h"

namespace astro_reference {

using namespace astro;

namespace {

// Evaluates the sun's and moon's positions term by term and builds the moon's phase, its shift for
// an observer on the ground, and rise, set and transit times on them. Both position functions fill
// in ecliptic coordinates and distance, then hand the position to FinishApparentPosition, which
// adds nutation and derives right ascension and declination. ToTopocentric works on such a
// finished position. BodyEventTime takes positions at three successive midnights, estimates day
// fractions from the middle one and corrects each estimate once by interpolation. Angles are in
// degrees, distances in kilometres and longitudes positive to the west.
Extended Centuries(TDateTime t) { return (DateTimeToJulianDay(t) - 2451545) / 36525; }

// Terms containing the sun's anomaly M shrink with the eccentricity of the Earth's orbit: a
// multiple of ±1 scales by E, ±2 by E squared, and the rest stay as tabulated.
Extended Weight(int m, Extended E) {
  if (m == 1 || m == -1) return E;
  if (m == 2 || m == -2) return E * E;
  return 1;
}

}  // namespace

// Table amplitudes are in units of 0.0001 arc second and their rates in tenths of that per
// century, hence the 0.1 in the loop and the division by 3600 at the end, which yields degrees.
Nutation NutationAt(TDateTime t) {
  const Extended T = Centuries(t);
  const Extended D = Wrap360(297.85036L + 445267.11148L * T - 0.0019142L * T * T + T * T * T / 189474);
  const Extended M = Wrap360(357.52772L + 35999.05034L * T - 0.0001603L * T * T - T * T * T / 300000);
  const Extended Mp = Wrap360(134.96298L + 477198.867398L * T + 0.0086972L * T * T + T * T * T / 56250);
  const Extended F = Wrap360(93.27191L + 483202.017538L * T - 0.0036825L * T * T + T * T * T / 327270);
  const Extended Om = Wrap360(125.04452L - 1934.136261L * T + 0.0020708L * T * T + T * T * T / 450000);
  Extended lon = 0, obl = 0;
  for (const auto& r : tables::kNutation) {
    const Extended A = r.d * D + r.m * M + r.mp * Mp + r.f * F + r.om * Om;
    lon += DegSin(A) * (r.lonConst + r.lonPerCenturyTenths * T * 0.1L);
    obl += DegCos(A) * (r.oblConst + r.oblPerCenturyTenths * T * 0.1L);
  }
  return {lon * 0.0001L / 3600, obl * 0.0001L / 3600};
}

// Expects EclipticLon, EclipticLat and nothing else to be set. It overwrites the longitude with
// the value including nutation, so a second call on the same position would add the nutation
// twice.
void FinishApparentPosition(TSkyPosition& pos, TDateTime t) {
  const Extended T = Centuries(t);
  const Nutation n = NutationAt(t);
  // The mean obliquity is in arc seconds: 84381.448 / 3600 is about 23.4393 degrees at T = 0.
  const Extended eps0 = 84381.448L - 46.815L * T - 0.00059L * T * T + 0.001813L * T * T * T;
  const Extended eps = eps0 / 3600 + n.deps;
  const Extended lambda = Wrap360(pos.EclipticLon + n.dpsi);
  const Extended beta = pos.EclipticLat;
  pos.EclipticLon = lambda;
  pos.RightAscension =
      DegArcTan2(DegSin(lambda) * DegCos(eps) - DegTan(beta) * DegSin(eps), DegCos(lambda));
  pos.Declination = DegArcSin(DegSin(beta) * DegCos(eps) + DegCos(beta) * DegSin(eps) * DegSin(lambda));
}

TSkyPosition SolarPosition(TDateTime t) {
  const Extended T = Centuries(t);
  const Extended L0 = 280.46645L + 36000.76983L * T + 0.0003032L * T * T;
  const Extended e = 0.016708617L - 0.000042037L * T - 0.0000001236L * T * T;
  const Extended M = 357.5291L + 35999.0503L * T - 0.0001559L * T * T - 0.00000048L * T * T * T;
  const Extended C = (1.9146L - 0.004817L * T - 0.000014L * T * T) * DegSin(M) +
                     (0.019993L - 0.000101L * T) * DegSin(2 * M) + 0.00029L * DegSin(3 * M);
  const Extended sun = Wrap360(L0 + C);
  const Extended v = M + C;
  // The orbit equation gives astronomical units, and the last factor turns them into kilometres.
  // With e = 0.0167 and v = 0 the result is about 147.1 million km.
  const Extended R = 1.000001018L * (1 - e * e) / (1 + e * DegCos(v)) * 149597869;
  const Extended Om = 125.04452L - 1934.136261L * T + 0.0020708L * T * T + T * T * T / 450000;
  TSkyPosition pos;
  pos.EclipticLon = Wrap360(sun - 0.00569L - 0.00478L * DegSin(Om) - (20.4898L / 3600) / (R / 149597869));
  pos.EclipticLat = 0;
  pos.Distance = R;
  astro_reference::FinishApparentPosition(pos, t);
  return pos;
}

TSkyPosition LunarPosition(TDateTime t) {
  const Extended T = Centuries(t);
  const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const Extended Lp = 218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841 - T4 / 65194000;
  const Extended D = 297.8502042L + 445267.1115168L * T - 0.00163L * T2 + T3 / 545868 - T4 / 113065000;
  const Extended M = 357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000;
  const Extended Mp = 134.9634114L + 477198.8676313L * T + 0.008997L * T2 + T3 / 69699 - T4 / 14712000;
  const Extended F = 93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000 + T4 / 863310000;
  const Extended A1 = 119.75L + 131.849L * T;
  const Extended A2 = 53.09L + 479264.29L * T;
  const Extended A3 = 313.45L + 481266.484L * T;
  const Extended E = 1 - 0.002516L * T - 0.0000074L * T2;

  Extended sumL = 0, sumR = 0, sumB = 0;
  for (const auto& r : tables::kMoonLonDist) {
    const Extended arg = r.d * D + r.m * M + r.mp * Mp + r.f * F;
    sumR += Weight(r.m, E) * r.sigmaR * DegCos(arg);
    sumL += Weight(r.m, E) * r.sigmaL * DegSin(arg);
  }
  for (const auto& r : tables::kMoonLat) {
    const Extended arg = r.d * D + r.m * M + r.mp * Mp + r.f * F;
    sumB += Weight(r.m, E) * r.sigmaB * DegSin(arg);
  }
  // These additive terms belong to no table row and take no E weight. They are in the tables'
  // millionths of a degree, so they must join the sums before the scaling below.
  sumL += 3958 * DegSin(A1) + 1962 * DegSin(Lp - F) + 318 * DegSin(A2);
  sumB += -2235 * DegSin(Lp) + 382 * DegSin(A3) + 175 * DegSin(A1 - F) + 175 * DegSin(A1 + F) +
          127 * DegSin(Lp - Mp) - 115 * DegSin(Lp + Mp);

  TSkyPosition pos;
  // The longitude may lie far outside 0..360 here; FinishApparentPosition wraps it. Distance terms
  // are in thousandths of a kilometre.
  pos.EclipticLon = Lp + sumL * 0.000001L;
  pos.EclipticLat = sumB * 0.000001L;
  pos.Distance = 385000.56L + sumR * 0.001L;
  astro_reference::FinishApparentPosition(pos, t);
  return pos;
}

// The result is positive while the moon is up to 180 degrees ahead of the sun in longitude
// (waxing) and negative beyond that (waning).
Extended LunarPhaseAngle(TDateTime t) {
  const TSkyPosition S = SolarPosition(t);
  const TSkyPosition L = LunarPosition(t);
  const Extended R = S.Distance, Delta = L.Distance;
  const Extended psi = RadArcCos(DegCos(L.EclipticLat) * DegCos(L.EclipticLon - S.EclipticLon));
  const Extended den = Delta - R * std::cos(psi);
  Extended i = 90;
  if (den != 0) {
    const Extended q = R * std::sin(psi) / den;
    i = DegArcTan(q);
    // The arc tangent covers only -90..90, so a negative quotient is moved into 90..180. With psi
    // = 60 degrees, q is about -1.741, the arc tangent -60.13 and the angle 119.87.
    if (q < 0) i += 180;
  }
  return Wrap360(L.EclipticLon - S.EclipticLon) > 180 ? -i : i;
}

// The cosine drops the sign of the phase angle, so waxing and waning moons at equal angles give
// equal fractions: 119.87 degrees gives about 0.25.
Extended LunarIlluminatedFraction(TDateTime t) { return (1 + DegCos(LunarPhaseAngle(t))) / 2; }
Extended LunarDistanceKm(TDateTime t) { return LunarPosition(t).Distance; }
Extended SolarDistanceAu(TDateTime t) { return SolarPosition(t).Distance * (1 / 149597869.0L); }

void ToTopocentric(TSkyPosition& pos, TDateTime t, Extended lat, Extended lon, Extended hm) {
  const Extended u = DegArcTan(0.99664719L * 0.99664719L * DegTan(lat));
  const Extended rhoSin = 0.99664719L * DegSin(u) + (hm / 6378140) * DegSin(lat);
  const Extended rhoCos = DegCos(u) + (hm / 6378140) * DegCos(lat);
  // The parallax uses the moon's distance at t, not pos.Distance, so it is the moon's parallax
  // whatever body pos describes.
  const Extended p = DegArcSin(DegSin(8.794L / 3600) / (LunarDistanceKm(t) / 149597869));
  pos.Parallax = p;
  // Both geocentric values are copied before the fields are overwritten, because the new
  // declination still needs the old one.
  const Extended alpha = pos.RightAscension, delta = pos.Declination;
  const Extended H = GreenwichSiderealDeg(t) - lon - alpha;
  const Extended den = DegCos(delta) - rhoCos * DegSin(p) * DegCos(H);
  const Extended dAlpha = DegArcTan(-rhoCos * DegSin(p) * DegSin(H) / den);
  pos.RightAscension = alpha + dAlpha;
  pos.Declination = DegArcTan((DegSin(delta) - rhoSin * DegSin(p)) * DegCos(dAlpha) / den);
}

namespace {

// Input of one event search: right ascension and declination at 0h of the day before, the day
// itself and the day after, plus sidereal time at 0h, the target altitude and the observer.
struct Work {
  Extended ra[3], dec[3], theta0, h0, lat, lon;
};

// Returns the day fraction to add to the estimate m. For a transit an hour angle of 1 degree gives
// -1/360 day, four minutes earlier. For rise and set the altitude error is divided by the rate of
// climb, which is zero when sin H is zero; BodyEventTime catches the non-finite result.
Extended Correction(const Work& w, TSkyEvent event, Extended m) {
  const Extended alpha = InterpolateThree(w.ra[0], w.ra[1], w.ra[2], m);
  const Extended delta = InterpolateThree(w.dec[0], w.dec[1], w.dec[2], m);
  const Extended theta = w.theta0 + 360.985647L * m;
  Extended H = Wrap360(theta - w.lon - alpha);
  // Brings H into -180..180 so the correction goes the short way: 359 becomes -1 and moves a
  // transit later by 1/360 day.
  if (H > 180) H -= 360;
  const Extended h = DegArcSin(DegSin(w.lat) * DegSin(delta) + DegCos(w.lat) * DegCos(delta) * DegCos(H));
  if (event == seTransit) return -H / 360;
  return (h - w.h0) / (360 * DegCos(delta) * DegCos(w.lat) * DegSin(H));
}

// Truncation goes toward zero, so negatives need the extra day: 1.25 gives 0.25 and -0.25 gives
// 0.75.
Extended Reduce(Extended m) {
  Extended r = m - std::trunc(m);
  return r < 0 ? r + 1 : r;
}

}  // namespace

TDateTime BodyEventTime(bool isSun, TSkyEvent event, TDateTime t, Extended lat, Extended lon) {
  Work w;
  w.lat = lat;
  w.lon = lon;
  if (isSun) {
    w.h0 = -0.8333L;
  } else {
    TSkyPosition p = LunarPosition(t);
    astro_reference::ToTopocentric(p, t, lat, lon, 0);
    // The moon's target altitude depends on its parallax at t itself, time of day included: a
    // parallax of 0.998 gives about 0.159 degrees.
    w.h0 = 0.7275L * p.Parallax - 34.0L / 60;
  }
  // Floor, not a cast, finds the day before the epoch too: -73045.25 belongs to day -73046.
  const Extended d = std::floor(t);
  w.theta0 = GreenwichSiderealDeg(static_cast<TDateTime>(d));
  for (int k = 0; k < 3; ++k) {
    const TDateTime tk = static_cast<TDateTime>(d + k - 1);
    TSkyPosition p = isSun ? SolarPosition(tk) : LunarPosition(tk);
    if (!isSun) astro_reference::ToTopocentric(p, tk, lat, lon, 0);
    w.ra[k] = p.RightAscension;
    w.dec[k] = p.Declination;
  }
  const Extended cosH0 = (DegSin(w.h0) - DegSin(lat) * DegSin(w.dec[1])) / (DegCos(lat) * DegCos(w.dec[1]));
  // A cosine outside -1..1 means the body does not cross the target altitude. H0 = 0 then starts
  // rise and set from the transit estimate.
  const Extended H0 = (cosH0 < -1 || cosH0 > 1) ? 0 : DegArcCos(cosH0);
  const Extended m = (w.ra[1] + lon - w.theta0) / 360;
  Extended m0 = Reduce(m), m1 = Reduce(m - H0 / 360), m2 = Reduce(m + H0 / 360);
  m0 += Correction(w, seTransit, m0);
  m1 += Correction(w, seRise, m1);
  m2 += Correction(w, seSet, m2);
  // One non-finite value resets all three, so the result is the day itself at 0h.
  if (!std::isfinite(m0) || !std::isfinite(m1) || !std::isfinite(m2)) m0 = m1 = m2 = 0;
  const Extended r = event == seRise ? m1 : event == seSet ? m2 : m0;
  return static_cast<TDateTime>(d + r);
}

}  // namespace astro_reference
