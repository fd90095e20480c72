// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/almanac/Ics.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace almanac {
namespace {

// Pads to at least two digits, so 7 becomes "07"; the time part of a stamp has no separators and
// relies on that width.
std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string DateText(const CivilDate& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.year, d.month, d.day);
  return b;
}

// Values must be escaped before they come here: escaping lengthens the text, and the fold has to
// count the final octets.
void Line(std::string& out, const std::string& content) { out += IcsFold(content); }

}  // namespace

std::string IcsEscape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      // A CR followed by LF is taken as one break, so "a\r\nb" gives a single \n escape, not two.
      // A lone CR counts as a break too.
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

// Cuts by octets, not characters. A 200-octet ASCII line becomes parts of 75, 74 and 51 octets,
// the last two each preceded by a blank that brings the second to 75 again. An empty line yields
// just CRLF.
std::string IcsFold(const std::string& line) {
  constexpr size_t kMax = 75;
  std::string out;
  size_t pos = 0;
  bool first = true;
  while (true) {
    size_t room = first ? kMax : kMax - 1;  // a continuation starts with a blank
    if (line.size() - pos <= room) {
      if (!first) out += ' ';
      out.append(line, pos, std::string::npos);
      out += "\r\n";
      return out;
    }
    size_t cut = pos + room;
    // Back up to the start of a UTF-8 sequence (not a continuation byte).
    while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (!first) out += ' ';
    out.append(line, pos, cut - pos);
    out += "\r\n";
    pos = cut;
    first = false;
  }
}

std::string IcsUtcStamp(double utc) {
  // Rounding comes before the split into day and time, so 23:59:59.7 carries into 00:00:00 of the
  // next day and never prints a 60th second.
  long long secs = std::llround(utc * 86400.0);
  // Integer division truncates toward zero, so negative values are floored by hand: -1 second
  // gives day -1 and a rest of 86399, that is 23:59:59.
  long long day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  long long rest = secs - day * 86400;
  CivilDate d = FromDayNumber(int(day));
  int h = int(rest / 3600), m = int(rest / 60 % 60), s = int(rest % 60);
  return DateText(d) + "T" + Two(h) + Two(m) + Two(s) + "Z";
}

std::string IcsCalendar(const std::vector<IcsEvent>& events, double dtstamp,
                        const std::string& calendarName) {
  std::string out;
  std::string stamp = IcsUtcStamp(dtstamp);
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:2.0");
  Line(out, "PRODID:-//Selvane//selvane-almanac 3.3//EN");
  Line(out, "CALSCALE:GREGORIAN");
  Line(out, "METHOD:PUBLISH");
  if (!calendarName.empty()) Line(out, "X-WR-CALNAME:" + IcsEscape(calendarName));
  for (const IcsEvent& e : events) {
    Line(out, "BEGIN:VEVENT");
    Line(out, "UID:" + e.uid);
    Line(out, "DTSTAMP:" + stamp);
    if (e.timed) {
      Line(out, "DTSTART:" + IcsUtcStamp(e.utcInstant));
    } else {
      // DTEND is exclusive in iCalendar, so a one-day event ends on the following date. Going
      // through the day number carries over month and year ends: 31 January ends on 1 February.
      CivilDate next = FromDayNumber(DayNumber(e.date) + 1);
      Line(out, "DTSTART;VALUE=DATE:" + DateText(e.date));
      Line(out, "DTEND;VALUE=DATE:" + DateText(next));
    }
    Line(out, "SUMMARY:" + IcsEscape(e.summary));
    if (!e.description.empty()) Line(out, "DESCRIPTION:" + IcsEscape(e.description));
    Line(out, "TRANSP:TRANSPARENT");
    Line(out, "END:VEVENT");
  }
  Line(out, "END:VCALENDAR");
  return out;
}

namespace {

// Loops because write may accept only part of the text, as pipes often do; an interrupted call is
// simply retried. Returns an empty string on success, else the system's message.
std::string WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    p += n;
    left -= size_t(n);
  }
  return "";
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  // A pipe or a device (/dev/stdout) is written through: a rename would put
  // a plain file in its place.
  struct stat target{};
  // A directory is deliberately not caught here; it takes the path below and fails there. A path
  // that does not exist yet makes stat fail and also goes on below.
  if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string err = WriteAll(fd, text);
    if (close(fd) != 0 && err.empty()) err = std::strerror(errno);
    return err;
  }
  // Through a symlink, replace the file it names and keep the link.
  std::string real = path;
  // For a file that does not exist yet realpath returns null and the path is used as given. The
  // resolved buffer is allocated by realpath and must be freed here.
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  std::string tmpl = real + ".XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer, which
  // afterwards holds the real temporary name.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return std::strerror(errno);
  // mkstemp creates the file private; give it the usual rights under the umask.
  mode_t mask = umask(0);
  // The umask can only be read by setting it, so it is put back at once. With 022 the file gets
  // 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::string err = WriteAll(fd, text);
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file. Each later step keeps the first error and the rename runs only without one.
  if (err.empty() && fsync(fd) != 0) err = std::strerror(errno);
  if (close(fd) != 0 && err.empty()) err = std::strerror(errno);
  if (err.empty() && std::rename(name.data(), real.c_str()) != 0) err = std::strerror(errno);
  if (!err.empty()) unlink(name.data());
  return err;
}

}  // namespace almanac
