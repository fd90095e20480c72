// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac: the window's per-day figures for a range of days, as a
// table, CSV, JSON or an iCalendar file.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/almanac/Almanac.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return almanac::Run(args, stdout, stderr);
}
