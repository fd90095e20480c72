// SPDX-License-Identifier: GPL-3.0-or-later
// Shared internals of the sky-accurate mode: not part of the public interface.
#pragma once

#include "astro/Internal.h"
#include "astro/Sky.h"

namespace astro::sky::detail {

// Throws E_OutOfAlgorithRange unless the instant (or year) lies in
// kFirstYear..kLastYear.
void CheckInstant(TDateTime t);
void CheckYear(int year);

// What changes too slowly to matter within a day: Delta T and the nutation.
// Positions within a day of the frame's instant take them from it (the
// nutation moves by about 0.1" a day, Delta T by milliseconds).
struct Frame {
  Extended deltaTDays = 0;
  astro::detail::Nutation nutation;
  Extended equationOfEquinoxes = 0;  // nutation in right ascension, degrees
};

Frame FrameAt(TDateTime ut);

// Julian centuries of dynamical time from J2000.0 for an instant in UT.
Extended DynamicalCenturies(const Frame& frame, TDateTime ut);

// Apparent geocentric positions (see SunPosition and MoonPosition).
TSkyPosition SunAt(const Frame& frame, TDateTime ut);
TSkyPosition MoonAt(const Frame& frame, TDateTime ut);
Extended ApparentSiderealAt(const Frame& frame, TDateTime ut);

}  // namespace astro::sky::detail
