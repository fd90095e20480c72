// SPDX-License-Identifier: GPL-3.0-or-later
// The zone as the command line gives it.
#pragma once

#include <optional>
#include <string>

#include "almanac/Zone.h"

namespace almanac {

// --zone's value: a fixed offset ("+02:00", "-03:30", "+0545", "2", "-4.5";
// any whole number of minutes within 14 hours) or a name the system knows.
// On failure the message says why, without the option's name.
struct ZoneParse {
  std::optional<ZoneSpec> zone;
  std::string error;
};
ZoneParse ParseZone(const std::string& text);

}  // namespace almanac
