// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the published almanac samples under tests/astro/data, and the
// statistics the sky-accurate mode is held to.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/Astro.h"
#include "tests/astro/ClockText.h"

namespace usno {

// Reads a sample file into rows of text cells, turns their time stamps into date-time values and
// sums up a list of differences. Failures come back as values: an unreadable file gives no rows
// and a malformed time gives NaN, so callers check the row count before looping.
inline std::string DataPath(const std::string& name) { return std::string(SELVANE_ASTRO_TEST_DATA) + "/" + name; }

// The cells of every row after the header.
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(DataPath(name));
  std::string line;
  // Drops the header; a file that did not open also ends here.
  if (!std::getline(in, line)) return rows;
  while (std::getline(in, line)) {
    // With CRLF line ends the '\r' would otherwise stick to the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// "2019-01-01T08:12Z" as a date-time value; NaN when malformed.
inline astro::TDateTime ParseUtc(const std::string& s) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  char z = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d%c", &y, &mo, &d, &h, &mi, &z) != 6 || z != 'Z') return 0.0 / 0.0;
  // 08:12 is 492 minutes, or 492 / 1440 = 0.3417 of a day.
  return static_cast<astro::TDateTime>(SerialDay(y, mo, d)) + (h * 60 + mi) / 1440.0;
}

// atoi stops at the first dash, so a whole time stamp gives its year.
inline int YearOf(const std::string& s) { return std::atoi(s.c_str()); }

struct Stats {
  double median = 0, max = 0;
  double FractionWithin(double limit) const {
    // Avoids 0 / 0 when there is nothing to count.
    if (values.empty()) return 0;
    return static_cast<double>(std::count_if(values.begin(), values.end(), [&](double v) { return v <= limit; })) /
           static_cast<double>(values.size());
  }
  std::vector<double> values;  // absolute differences, minutes
};

inline Stats Summarise(std::vector<double> minutes) {
  Stats s;
  // Copied before the sort, so values keeps the order given.
  s.values = minutes;
  if (minutes.empty()) return s;
  std::sort(minutes.begin(), minutes.end());
  const std::size_t n = minutes.size();
  // An even count takes the mean of the middle pair: 1, 2, 4, 9 gives 3.
  s.median = n % 2 ? minutes[n / 2] : (minutes[n / 2 - 1] + minutes[n / 2]) / 2;
  s.max = minutes.back();
  return s;
}

}  // namespace usno
