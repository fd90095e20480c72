// SPDX-License-Identifier: GPL-3.0-or-later
// iCalendar (RFC 5545) output: all-day events and timed events in UTC,
// written as they come into a file that is replaced whole or not at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "almanac/Dates.h"

namespace almanac {

struct IcsEvent {
  std::string uid;  // unique and stable, so that a re-import updates
  std::string summary;
  std::string description;  // may be empty
  CivilDate date;           // all-day event on this date when !timed
  bool timed = false;
  double utcInstant = 0;  // date-time value in UTC when timed
};

// Escapes TEXT values: backslash, semicolon, comma and line breaks.
std::string IcsEscape(const std::string& text);

// Folds one content line (without its CRLF) so that no line exceeds 75
// octets; continuation lines start with one blank. Never splits a UTF-8
// sequence. Returns the folded line with CRLF after each part.
std::string IcsFold(const std::string& line);

// "20250113T222700Z" for a date-time value in UTC, rounded to the second.
std::string IcsUtcStamp(double utc);

// The parts of a calendar: its head, one event (dtstamp is the creation
// instant in UTC), its end.
std::string IcsHead(const std::string& calendarName);
std::string IcsEventText(const IcsEvent& e, double dtstamp);
std::string IcsTail();
// A whole calendar.
std::string IcsCalendar(const std::vector<IcsEvent>& events, double dtstamp,
                        const std::string& calendarName);

// A file that is replaced whole or not at all: the text goes to a temporary
// file in the target's folder, renamed over the target on Commit. Through a
// symbolic link (also one whose file does not exist yet) the file it names
// is the target and the link stays; an existing file keeps its permission
// bits. A pipe or a device is written through instead. A read-only file (its
// owner's write bit unset) is refused unless told to replace it, and a link that
// another user made in a shared sticky folder (as /tmp) is never followed.
// Until the temporary file is renamed or removed, SIGINT, SIGTERM, SIGHUP,
// SIGPIPE and SIGXFSZ remove it before they end the program as they would
// have, leaving the target as it was. Every method returns an empty string on
// success, else the reason.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  ~ReplacedFile() { Discard(); }

  std::string Open(const std::string& path, bool replaceReadOnly = false);
  std::string Write(std::string_view text);
  std::string Commit();
  // Removes the temporary file; a pipe or device keeps what it was sent.
  void Discard();

 private:
  int fd_ = -1;
  bool through_ = false;  // a pipe or device, written directly
  std::string temporary_;
  std::string target_;
  unsigned mode_ = 0;
};

// WriteFileAtomically: ReplacedFile for one text.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

// The events of one calendar written into a ReplacedFile as they come; the
// head is written with the first event, so that a range without any event
// sends nothing (an iCalendar object needs at least one component).
class IcsStream {
 public:
  IcsStream(ReplacedFile& file, double dtstamp, std::string calendarName)
      : file_(file), dtstamp_(dtstamp), name_(std::move(calendarName)) {}

  void Add(const IcsEvent& e);
  int Events() const { return events_; }
  // The first failure of a write, or empty.
  const std::string& Problem() const { return problem_; }
  // Writes the end and commits; with no event, discards and says so.
  std::string Finish();

 private:
  void Flush();

  ReplacedFile& file_;
  double dtstamp_;
  std::string name_;
  std::string pending_;
  std::string problem_;
  int events_ = 0;
};

}  // namespace almanac
