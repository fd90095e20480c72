// SPDX-License-Identifier: GPL-3.0-or-later
// The printed forms of a report: the table (80 columns, or every column with
// --wide), CSV (one table, a header line, LF) and JSON (one document). A
// writer is handed the rows block by block, in order, and gives back the text
// to write after each call, so that a long range streams.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "almanac/Args.h"
#include "almanac/Records.h"

namespace almanac {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual void Begin(const ReportHead& head) = 0;
  virtual void Days(std::span<const DayRecord> rows) = 0;
  virtual void Phases(std::span<const PhaseRow> rows) = 0;
  virtual void Seasons(std::span<const SeasonRow> rows) = 0;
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

std::string IsoDate(const CivilDate& d);  // 2025-06-21
// A local date-time value with its offset, to the second as the window
// shows it: "2025-06-21T05:47:00+02:00" (the time part is the window's text).
std::string LocalSecondText(double localValue, int offsetMinutes);
// Its time part alone: "05:47:00".
std::string ClockSecondText(double localValue);
// What the table and the JSON _text say for an event that does not happen:
// "-", or "above" / "below" for a body that stays up or down all day.
const char* TimeStatusText(TimeStatus status);
// The JSON _status: "event", "none", "always_above", "always_below".
const char* TimeStatusKey(TimeStatus status);
// A universal instant to the minute: "2025-01-13T22:27Z", and the same
// instant in local time with its offset: "2025-01-13T23:27+01:00".
std::string UtcMinuteText(double utc);
std::string LocalMinuteText(double utc, int offsetMinutes);
// Seconds since 1970-01-01T00:00:00Z of a local date-time value.
double UnixSeconds(double localValue, int offsetMinutes);
// "%.17g": enough digits to give back the same double.
std::string ExactNumber(double v);
std::string ExactNumber(long double v);
// "new", "first", "full", "last" joined by '+', or empty.
std::string PhaseDayKeys(const DayRecord& r);

}  // namespace almanac
