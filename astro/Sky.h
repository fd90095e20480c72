// SPDX-License-Identifier: GPL-3.0-or-later
// Sky-accurate mode of the astronomy library: instants as published almanacs
// give them, to the minute. Separate from the functions of Astro.h (which it
// leaves untouched and which take universal and dynamical time as one):
//  - Delta T (TT - UT) converts between the universal time of an instant and
//    the dynamical time of the theories;
//  - the sun's apparent longitude counts nutation and aberration once each;
//  - the phases of the moon follow J. Meeus, Astronomical Algorithms, 2nd ed.,
//    ch. 49, and the equinoxes and solstices ch. 27 (24 periodic terms);
//  - rise, set and transit are found by iterating on the instant itself, with
//    the moon's topocentric position, parallax and semidiameter at that instant,
//    34' of refraction and the upper limb; a day without an event says so.
//
// Instants are date-time values (days since 30 December 1899, 0h) in universal
// time, for any date: unlike Astro.h there is no cut-off at 1582, the day count
// simply runs on (proleptic Gregorian). Latitude is positive north, longitude
// positive WEST, as everywhere in the library. Outside the years -500..3000
// (those of the Delta T expressions) the functions that take or give an
// instant throw E_OutOfAlgorithRange.
#pragma once

#include <vector>

#include "astro/Astro.h"

namespace astro::sky {

inline constexpr int kFirstYear = -500;
inline constexpr int kLastYear = 3000;

// ---- time scales ------------------------------------------------------------

// Julian day of a date-time value (no cut-off) and back.
Extended JulianDay(TDateTime t);
TDateTime FromJulianDay(Extended jd);

// The year as a decimal number: 2000.0 at 1 January 2000, 0h.
Extended DecimalYear(TDateTime t);

// TT - UT in seconds: linear between the yearly observed values 1750..2026,
// the expressions of Espenak and Meeus (2006) outside them, blended in from
// the last observed value over 2026..2050; before -500 and after 2150 their
// long-term parabola. Defined for every year (no throw).
Extended DeltaTSeconds(Extended decimalYear);

// The same instant in the other time scale (date-time values).
TDateTime DynamicalFromUniversal(TDateTime ut);
TDateTime UniversalFromDynamical(TDateTime tt);

// ---- positions at an instant in UT ----------------------------------------

// Apparent geocentric positions: EclipticLon (0..360), EclipticLat, Distance
// (km), RightAscension (-90..270) and Declination; Parallax stays 0.
TSkyPosition SunPosition(TDateTime ut);
TSkyPosition MoonPosition(TDateTime ut);
// Greenwich apparent sidereal time, 0..360 degrees.
Extended ApparentSiderealDeg(TDateTime ut);
// Lit fraction of the moon's disc (0..1) and its geocentric distance (km).
Extended MoonIlluminatedFraction(TDateTime ut);
Extended MoonDistanceKm(TDateTime ut);

// ---- phases of the moon -------------------------------------------------------

enum class PhaseKind { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

struct PhaseInstant {
  PhaseKind kind;
  TDateTime ut;
};

// Lunation 0 is the one that begins with the new moon of 6 January 2000;
// each lunation holds its new moon, first quarter, full moon and last quarter
// in this order.
Extended PhaseInstantJDE(long lunation, PhaseKind kind);  // Julian day, TT
TDateTime PhaseInstantUT(long lunation, PhaseKind kind);
// Every principal phase with from <= instant < to (UT), in time order.
std::vector<PhaseInstant> PhaseInstantsUT(TDateTime from, TDateTime to);

// ---- equinoxes and solstices ----------------------------------------------------

struct SeasonInstants {
  TDateTime marchEquinox, juneSolstice, septemberEquinox, decemberSolstice;  // UT
};

Extended SeasonInstantJDE(int year, TSeasonPoint kind);  // Julian day, TT
TDateTime SeasonInstantUT(int year, TSeasonPoint kind);
SeasonInstants SeasonInstantsUT(int year);

// ---- rise, set and transit --------------------------------------------------------

enum class Body { Sun, Moon };

enum class EventStatus {
  Normal,          // the event happens this day, at `ut`
  NoEventThisDay,  // it does not happen this day, though the body rises or sets
  AlwaysAbove,     // no rise and no set: the upper limb stays above the horizon
  AlwaysBelow,     // no rise and no set: it stays below
};

struct DayEvent {
  EventStatus status = EventStatus::NoEventThisDay;
  TDateTime ut = 0;  // UT, when status is Normal: the first of the day
  int count = 0;     // such events in the day (2 on rare days near midnight)
};

struct DayEvents {
  DayEvent rise, set, transit;  // transit: the body's highest point (upper meridian passage)
};

// The events of one local day. `localDate` is the date-time value of the day
// (its time of day is ignored); the day runs from its 0h to the next in local
// time, local = UT + zoneHours. Rise and set are the instants at which the
// upper limb, lifted by 34' of refraction, touches the horizon of a place at
// sea level: for the sun its topocentric centre at -50' (the geocentric
// altitude less the solar parallax, 8.794" at 1 au), for the moon its
// topocentric centre at -34' minus its topocentric semidiameter. A transit happens even
// when the body stays below. Throws E_OutOfAlgorithRange also for a latitude
// outside -90..90, a longitude that is not finite or a zone beyond 24 hours.
DayEvents RiseSetTransit(Body body, TDateTime localDate, Extended zoneHours, Extended latitude,
                         Extended longitudeWest);

enum class EventKind { Rise, Set, Transit };

struct BodyEvent {
  EventKind kind;
  TDateTime ut;
};

struct EventSpan {
  bool aboveAtStart = false;      // the upper limb above the horizon at `from`
  std::vector<BodyEvent> events;  // from <= instant < to, in time order
};

// Every rise, set and transit in an interval of UT (the same rules as above).
EventSpan EventsBetween(Body body, TDateTime from, TDateTime to, Extended latitude,
                        Extended longitudeWest);

}  // namespace astro::sky
