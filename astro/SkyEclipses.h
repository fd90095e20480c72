// SPDX-License-Identifier: GPL-3.0-or-later
// Eclipses of the moon and the sun in the sky-accurate mode, from the sun's
// and moon's apparent positions of Sky.h.
//
// Each full or new moon whose latitude allows it is searched; the instants
// come from the real geometry, not from a quick series:
//  - lunar: the moon's angular distance from the axis of the earth's shadow
//    (the point opposite the apparent sun), the shadow's radii enlarged by
//    1/50 for the atmosphere (Chauvenet's rule);
//  - solar: the moon's shadow on the fundamental plane (Besselian x, y, l1,
//    l2, computed at each instant from the two positions), the earth as an
//    ellipsoid.
// Instants are date-time values in UT; latitudes positive north, longitudes
// positive WEST as everywhere in the library. A contact that does not happen
// is empty.
#pragma once

#include <optional>
#include <vector>

#include "astro/Sky.h"

namespace astro::sky {

// ---- eclipses of the moon ----------------------------------------------------

enum class LunarEclipseKind { Penumbral, Partial, Total };

struct LunarEclipse {
  LunarEclipseKind kind = LunarEclipseKind::Penumbral;
  TDateTime greatest = 0;  // the moon's centre nearest the shadow's axis
  // Distance of the moon's centre from the axis at greatest eclipse, in
  // earth radii, positive when the moon passes north of it.
  Extended gamma = 0;
  // Fractions of the moon's diameter inside the umbra and the penumbra at
  // greatest eclipse (negative: that far outside).
  Extended umbralMagnitude = 0;
  Extended penumbralMagnitude = 0;
  // P1, U1, U2, U3, U4, P4: first and last contacts with the penumbra, the
  // umbra, and the start and end of totality.
  std::optional<TDateTime> p1, u1, u2, u3, u4, p4;
  // Half the length of each phase, in minutes (0 when it does not happen).
  Extended semiDurationPenumbralMin = 0;
  Extended semiDurationPartialMin = 0;
  Extended semiDurationTotalMin = 0;
};

// Every lunar eclipse whose greatest instant lies in from <= t < to.
std::vector<LunarEclipse> LunarEclipsesBetween(TDateTime from, TDateTime to);

// The moon's topocentric altitude (degrees, no refraction) at each contact,
// in the order P1, U1, U2, U3, U4, P4, and at greatest eclipse; `visible`
// when the moon's centre is above the horizon at some moment between P1 and
// P4.
struct LunarEclipseLocal {
  std::optional<Extended> p1, u1, u2, u3, u4, p4;
  Extended greatest = 0;
  bool visible = false;
};
LunarEclipseLocal LunarEclipseAt(const LunarEclipse& e, Extended latitude, Extended longitudeWest);

// ---- eclipses of the sun --------------------------------------------------------

enum class SolarEclipseKind { Partial, Annular, Total, Hybrid };

struct SolarEclipse {
  SolarEclipseKind kind = SolarEclipseKind::Partial;
  TDateTime greatest = 0;  // the shadow's axis nearest the earth's centre
  // That least distance in earth radii, positive when the axis passes north
  // of the centre.
  Extended gamma = 0;
  // At the point of greatest eclipse: the moon's apparent diameter over the
  // sun's for a central eclipse, the fraction of the sun's diameter covered
  // for a partial one.
  Extended magnitude = 0;
  Extended latitude = 0;       // of that point (geodetic), degrees
  Extended longitudeWest = 0;  // degrees, -180..180
  bool central = false;        // the axis meets the earth
};

// Every solar eclipse whose greatest instant lies in from <= t < to.
std::vector<SolarEclipse> SolarEclipsesBetween(TDateTime from, TDateTime to);

// A solar eclipse seen from a place at sea level.
struct SolarEclipseLocal {
  bool eclipsed = false;  // the moon covers part of the sun there (sun up or not)
  SolarEclipseKind kind = SolarEclipseKind::Partial;  // Partial, Annular or Total
  // First and last contacts of the partial phase, and of the total or
  // annular phase, with the sun's altitude at each (degrees, geometric).
  std::optional<TDateTime> c1, c2, c3, c4;
  std::optional<Extended> c1Altitude, c2Altitude, c3Altitude, c4Altitude;
  TDateTime greatest = 0;  // the place nearest the shadow's axis
  Extended greatestAltitude = 0;
  Extended magnitude = 0;    // fraction of the sun's diameter covered then
  Extended obscuration = 0;  // fraction of the sun's disc covered then
  bool visible = false;      // eclipsed while the sun's centre is above the horizon
};
SolarEclipseLocal SolarEclipseAt(const SolarEclipse& e, Extended latitude, Extended longitudeWest);

}  // namespace astro::sky
