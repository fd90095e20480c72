// SPDX-License-Identifier: GPL-3.0-or-later
// The printed forms of a report: the table (80 columns, or every column with
// --wide), CSV (one table, a header line, LF) and JSON (one document). A
// writer is handed the rows block by block, in order, and gives back the text
// to write after each call, so that a long range streams.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "almanac/Apsides.h"
#include "almanac/Args.h"
#include "almanac/Records.h"
#include "almanac/Texts.h"

namespace almanac {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual void Begin(const ReportHead& head) = 0;
  // A block of day rows in two steps: the text that depends on the rows
  // alone, which the thread that computed them makes (it reads only what
  // Begin set, so several threads may call it at once), then what it takes
  // from the rows before (headers, separators), in order on one thread.
  virtual void FormatDays(std::span<const DayRecord> rows, std::string& text) const = 0;
  virtual void AddDays(std::span<const DayRecord> rows, const std::string& text) = 0;
  void Days(std::span<const DayRecord> rows) {
    std::string text;
    FormatDays(rows, text);
    AddDays(rows, text);
  }
  virtual void Phases(std::span<const PhaseRow> rows) = 0;
  virtual void Seasons(std::span<const SeasonRow> rows) = 0;
  virtual void Apsides(std::span<const ApsisRow> rows) = 0;
  virtual void End() = 0;

  // The text made since the last call.
  std::string TakeText() {
    std::string t;
    t.swap(text_);
    return t;
  }

 protected:
  std::string text_;
};

std::unique_ptr<ReportWriter> MakeWriter(OutputFormat format);

// Seconds since 1970-01-01T00:00:00Z of a local date-time value.
double UnixSeconds(double localValue, int offsetMinutes);
// "%.17g": enough digits to give back the same double.
std::string ExactNumber(double v);
std::string ExactNumber(long double v);
// "new", "first", "full", "last" joined by '+', or empty.
std::string PhaseDayKeys(const DayRecord& r);

}  // namespace almanac
