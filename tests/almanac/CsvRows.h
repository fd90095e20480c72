// SPDX-License-Identifier: GPL-3.0-or-later
// The almanac's CSV output read back as rows of column name -> text. The
// text must be one table with LF line ends: a CR or a blank line fails the
// test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream cs(line);
  std::string cell;
  while (std::getline(cs, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

inline std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  if (text.find('\r') != std::string::npos) ADD_FAILURE() << "CSV holds a CR";
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) {
      ADD_FAILURE() << "CSV holds a blank line";
      break;
    }
    rows.push_back(CsvCells(line));
  }
  std::vector<std::map<std::string, std::string>> out;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].size() != rows[0].size()) ADD_FAILURE() << "CSV row " << i << " has another width";
    std::map<std::string, std::string> m;
    for (size_t c = 0; c < rows[0].size() && c < rows[i].size(); ++c) m[rows[0][c]] = rows[i][c];
    out.push_back(m);
  }
  return out;
}

// "2025-06-21T05:47:00+02:00" -> "05:47:00": the window's label text.
inline std::string ClockOf(const std::string& iso) {
  return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

// The window's label for a CSV time: its clock, or "-" where it is empty.
inline std::string LabelOf(const std::string& iso) { return iso.empty() ? "-" : ClockOf(iso); }
