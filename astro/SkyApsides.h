// SPDX-License-Identifier: GPL-3.0-or-later
// Perigees and apogees of the moon in the sky-accurate mode, as published
// almanacs give them (J. Meeus, Astronomical Algorithms, 2nd ed., ch. 50): the
// mean apsis, the periodic terms in D, M and F for its instant, and the
// equatorial horizontal parallax there for its distance. Instants in UT.
//
// The supermoon rule: a new or full moon whose geocentric distance is at most
// the distance of the perigee nearest to it in time plus a tenth of the span
// between that perigee and the apogee nearest to the phase.
#pragma once

#include <vector>

#include "astro/Sky.h"

namespace astro::sky {

enum class ApsisKind { Perigee, Apogee };

struct Apsis {
  ApsisKind kind;
  TDateTime ut;
  Extended distanceKm;  // centre to centre
};

// Apsis n: perigee for even n, apogee for odd n; n = 0 is the perigee of
// 22 December 1999.
Apsis ApsisNumbered(long n);
// Every apsis with from <= instant < to (UT), in time order.
std::vector<Apsis> ApsidesUT(TDateTime from, TDateTime to);

struct SupermoonTest {
  bool supermoon = false;
  Extended distanceKm = 0;    // the moon's at the phase
  Apsis perigee{}, apogee{};  // the nearest of each kind to the phase
  Extended limitKm = 0;       // perigee + 10 % of (apogee - perigee)
};

// The rule above for one phase instant (UT); only new and full moons can be
// supermoons, but the figures are filled for any instant.
SupermoonTest TestSupermoon(PhaseKind kind, TDateTime phaseUt);

}  // namespace astro::sky
