// SPDX-License-Identifier: GPL-3.0-or-later
// Astronomy library: degree trigonometry, Julian days, sidereal time, sun and
// moon positions, phase quantities, season instants and rise/set/transit.
// Plain C++ on long double; no Qt. The sky-accurate mode, which the window
// does not use, is in astro/Sky.h.
#pragma once

#include <exception>
#include <string>

namespace astro {

using Extended = long double;
using TDateTime = double;  // days since 30 December 1899, 0h

// ---- trigonometry, Julian days, sidereal time ---------------------------
Extended RadTan(Extended x);
Extended RadArcTan2(Extended y, Extended x);  // -pi/2 .. 3pi/2
Extended RadArcSin(Extended x);
Extended RadArcCos(Extended x);
Extended Wrap360(Extended a);                 // 0 <= result < 360
Extended DegSin(Extended a);
Extended DegCos(Extended a);
Extended DegTan(Extended a);
Extended DegArcTan2(Extended y, Extended x);  // -90 .. 270
Extended DegArcSin(Extended x);
Extended DegArcCos(Extended x);
Extended DegArcTan(Extended x);

// Universal minus local time, in minutes, at the moment of the call
// (daylight saving included).
int TimeZoneBiasMinutes();
TDateTime UniversalToLocal(TDateTime t);
Extended DateTimeToJulianDay(TDateTime t);    // 0 before 15 Oct 1582
TDateTime JulianDayToDateTime(Extended j);    // 0 before 15 Oct 1582
Extended GreenwichSiderealDeg(TDateTime t);   // mean sidereal time, 0..360

// ---- positions ------------------------------------------------------------
struct TSkyPosition {
  Extended EclipticLon = 0;     // degrees, 0..360 once finished
  Extended EclipticLat = 0;     // degrees
  Extended Distance = 0;        // km
  Extended RightAscension = 0;  // degrees, -90..270
  Extended Declination = 0;     // degrees
  Extended Parallax = 0;        // degrees, set by ToTopocentric only
};

void FinishApparentPosition(TSkyPosition& pos, TDateTime t);
TSkyPosition SolarPosition(TDateTime t);
TSkyPosition LunarPosition(TDateTime t);

// ---- phase quantities ---------------------------------------------------
Extended LunarPhaseAngle(TDateTime t);           // -180..180
Extended LunarIlluminatedFraction(TDateTime t);  // 0..1
Extended LunarDistanceKm(TDateTime t);
Extended SolarDistanceAu(TDateTime t);

// ---- equinoxes and solstices ------------------------------------------------
enum TSeasonPoint {
  spDecemberSolstice = 0,
  spMarchEquinox = 1,
  spJuneSolstice = 2,
  spSeptemberEquinox = 3
};

class E_OutOfAlgorithRange : public std::exception {
 public:
  E_OutOfAlgorithRange() = default;
  const char* what() const noexcept override { return "Out of range of the algorithm"; }
};

// Local time of the computer; throws E_OutOfAlgorithRange outside -1000..3000.
TDateTime EquinoxSolsticeInstant(int year, TSeasonPoint kind);

// ---- rise, set and transit (results in universal time) -------------------
enum TSkyEvent { seRise = 0, seSet = 1, seTransit = 2 };

void ToTopocentric(TSkyPosition& pos, TDateTime t, Extended latitude,
                   Extended longitude, Extended heightMetres);
Extended InterpolateThree(Extended y1, Extended y2, Extended y3, Extended n);
TDateTime BodyEventTime(bool isSun, TSkyEvent event, TDateTime t,
                        Extended latitude, Extended longitude);

// All three events of one body and day from one set of 0h positions; each
// equals what BodyEventTime gives for it.
struct TSkyEventTimes {
  TDateTime Rise = 0, Set = 0, Transit = 0;
};
TSkyEventTimes BodyEventTimes(bool isSun, TDateTime t, Extended latitude,
                              Extended longitude);

TDateTime SolarRiseTime(TDateTime t, Extended latitude, Extended longitude);
TDateTime SolarSetTime(TDateTime t, Extended latitude, Extended longitude);
TDateTime SolarTransitTime(TDateTime t, Extended latitude, Extended longitude);
TDateTime LunarRiseTime(TDateTime t, Extended latitude, Extended longitude);
TDateTime LunarSetTime(TDateTime t, Extended latitude, Extended longitude);
TDateTime LunarTransitTime(TDateTime t, Extended latitude, Extended longitude);

}  // namespace astro
