// SPDX-License-Identifier: GPL-3.0-or-later
// Plain evaluation of the series, one degree sine or cosine per term, straight
// from the formulas: the yardstick for the library's fast evaluation.
#pragma once

#include "astro/Astro.h"

namespace astro_reference {

using astro::Extended;
using astro::TDateTime;
using astro::TSkyPosition;

struct Nutation {
  Extended dpsi, deps;  // degrees
};

Nutation NutationAt(TDateTime t);
void FinishApparentPosition(TSkyPosition& pos, TDateTime t);
TSkyPosition SolarPosition(TDateTime t);
TSkyPosition LunarPosition(TDateTime t);
Extended LunarPhaseAngle(TDateTime t);
Extended LunarIlluminatedFraction(TDateTime t);
Extended LunarDistanceKm(TDateTime t);
Extended SolarDistanceAu(TDateTime t);
void ToTopocentric(TSkyPosition& pos, TDateTime t, Extended latitude, Extended longitude,
                   Extended heightMetres);
TDateTime BodyEventTime(bool isSun, astro::TSkyEvent event, TDateTime t, Extended latitude,
                        Extended longitude);

}  // namespace astro_reference
