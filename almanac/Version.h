// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name, version and licence, as --version prints them.
#pragma once

namespace almanac {

#ifndef SELVANE_VERSION
#error "SELVANE_VERSION must be defined by the build"
#endif
inline constexpr const char* kVersion = SELVANE_VERSION;
inline constexpr const char* kProgram = "selvane-almanac";

}  // namespace almanac
