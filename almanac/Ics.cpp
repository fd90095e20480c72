// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Ics.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/OwnFiles.h"
#include "almanac/Version.h"

namespace almanac {
namespace {

// Written in pieces of about this size, so that a long calendar needs no
// more memory than that.
constexpr size_t kFlushBytes = 64 * 1024;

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

void Line(std::string& out, const std::string& content) { out += IcsFold(content); }

std::string Reason(int error) { return std::strerror(error); }

std::string WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Reason(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return "";
}

// The file a path names after its links; a planted link is not followed.
bool FollowLinks(const std::string& path, std::string& target, std::string& problem) {
  bool foreign = false;
  if (core::FollowOwnLinks(path, target, foreign)) return true;
  problem =
      foreign ? "a symbolic link of another user in a shared folder, not followed" : Reason(errno);
  return false;
}

// The signals that end a run with the temporary file half written: it is
// removed, and the signal then ends the program as it would have. The path is
// prepared beforehand, so that the handler only calls unlink. One temporary
// file at a time is looked after; a signal the program was started with
// ignored stays ignored.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};
constexpr size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
char gDoomed[PATH_MAX + 1];
volatile sig_atomic_t gArmed = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (gArmed) unlink(gDoomed);
  gArmed = 0;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // Blocked until the handler returns, then it ends the program.
  raise(signal);
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Makes the temporary file (mkstemp: created afresh, no link followed) with
// the signals held, so that none can come between its making and its
// registration.
int MakeGuardedTemporary(std::vector<char>& name) {
  const sigset_t held = EndingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &held, &before);
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  const int reason = errno;
  if (fd >= 0 && !gArmed && name.size() <= sizeof gDoomed) {
    std::memcpy(gDoomed, name.data(), name.size());
    gArmed = 1;
    for (size_t i = 0; i < kSignalCount; ++i) {
      struct sigaction handler {};
      handler.sa_handler = RemoveTemporaryAndEnd;
      sigemptyset(&handler.sa_mask);
      handler.sa_flags = SA_RESTART;
      gInstalled[i] = sigaction(kEndingSignals[i], nullptr, &gPrevious[i]) == 0 &&
                      gPrevious[i].sa_handler != SIG_IGN &&
                      sigaction(kEndingSignals[i], &handler, nullptr) == 0;
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = reason;
  return fd;
}

// After the temporary file is renamed or removed: the signals act as before.
void ReleaseTemporary(const std::string& name) {
  if (!gArmed || name != gDoomed) return;
  gArmed = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (gInstalled[i]) sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    gInstalled[i] = false;
  }
}

}  // namespace

std::string IcsEscape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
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

std::string IcsFold(const std::string& line) {
  constexpr size_t kMax = 75;
  std::string out;
  size_t pos = 0;
  bool first = true;
  while (true) {
    const size_t room = first ? kMax : kMax - 1;  // a continuation starts with a blank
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
  const long long secs = std::llround(utc * 86400.0);
  const long long day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  const long long rest = secs - day * 86400;
  const CivilDate d = FromDayNumber(static_cast<int>(day));
  const int h = static_cast<int>(rest / 3600), m = static_cast<int>(rest / 60 % 60),
            s = static_cast<int>(rest % 60);
  return DateText(d) + "T" + Two(h) + Two(m) + Two(s) + "Z";
}

std::string IcsHead(const std::string& calendarName) {
  std::string out;
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:2.0");
  Line(out, std::string("PRODID:-//Selvane//selvane-almanac ") + kVersion + "//EN");
  Line(out, "CALSCALE:GREGORIAN");
  Line(out, "METHOD:PUBLISH");
  if (!calendarName.empty()) Line(out, "X-WR-CALNAME:" + IcsEscape(calendarName));
  return out;
}

std::string IcsEventText(const IcsEvent& e, double dtstamp) {
  std::string out;
  Line(out, "BEGIN:VEVENT");
  Line(out, "UID:" + e.uid);
  Line(out, "DTSTAMP:" + IcsUtcStamp(dtstamp));
  if (e.timed) {
    Line(out, "DTSTART:" + IcsUtcStamp(e.utcInstant));
  } else {
    const CivilDate next = FromDayNumber(DayNumber(e.date) + 1);
    Line(out, "DTSTART;VALUE=DATE:" + DateText(e.date));
    Line(out, "DTEND;VALUE=DATE:" + DateText(next));
  }
  Line(out, "SUMMARY:" + IcsEscape(e.summary));
  if (!e.description.empty()) Line(out, "DESCRIPTION:" + IcsEscape(e.description));
  Line(out, "TRANSP:TRANSPARENT");
  Line(out, "END:VEVENT");
  return out;
}

std::string IcsTail() {
  std::string out;
  Line(out, "END:VCALENDAR");
  return out;
}

std::string IcsCalendar(const std::vector<IcsEvent>& events, double dtstamp,
                        const std::string& calendarName) {
  std::string out = IcsHead(calendarName);
  for (const IcsEvent& e : events) out += IcsEventText(e, dtstamp);
  return out + IcsTail();
}

std::string ReplacedFile::Open(const std::string& path, bool replaceReadOnly) {
  std::string problem;
  if (!FollowLinks(path, target_, problem)) return problem;
  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Reason(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe or a device (/dev/stdout): a rename would put a plain file in
    // its place. The path is the link's end, so a link there now is new.
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return Reason(errno);
    through_ = true;
    return "";
  }
  // The mode's own write bit, as "chmod a-w" takes it away: root may write
  // any file, and the folder's permission decides a rename anyway.
  if (exists && !replaceReadOnly && !(st.st_mode & S_IWUSR))
    return "the file is read-only (--force replaces it)";
  std::string tmpl = target_ + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  fd_ = MakeGuardedTemporary(name);
  if (fd_ < 0) return Reason(errno);
  temporary_ = name.data();
  if (exists) {
    mode_ = st.st_mode & 07777;
  } else {
    // mkstemp makes the file private; a new file gets the usual rights.
    mode_ = core::NewFileMode();
  }
  return "";
}

std::string ReplacedFile::Write(std::string_view text) {
  if (fd_ < 0) return Reason(EBADF);
  return WriteAll(fd_, text);
}

std::string ReplacedFile::Commit() {
  if (fd_ < 0) return Reason(EBADF);
  std::string err;
  if (through_) {
    if (close(fd_) != 0) err = Reason(errno);
    fd_ = -1;
    return err;
  }
  if (fchmod(fd_, static_cast<mode_t>(mode_)) != 0) err = Reason(errno);
  if (err.empty() && fsync(fd_) != 0) err = Reason(errno);
  if (close(fd_) != 0 && err.empty()) err = Reason(errno);
  fd_ = -1;
  if (err.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) err = Reason(errno);
  if (err.empty()) {
    ReleaseTemporary(temporary_);
    temporary_.clear();
  }
  Discard();
  return err;
}

void ReplacedFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ReleaseTemporary(temporary_);
  }
  temporary_.clear();
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  ReplacedFile file;
  std::string problem = file.Open(path);
  if (problem.empty()) problem = file.Write(text);
  if (problem.empty()) problem = file.Commit();
  return problem;
}

void IcsStream::Add(const IcsEvent& e) {
  if (events_ == 0) pending_ += IcsHead(name_);
  pending_ += IcsEventText(e, dtstamp_);
  ++events_;
  if (pending_.size() >= kFlushBytes) Flush();
}

void IcsStream::Flush() {
  if (problem_.empty() && !pending_.empty()) problem_ = file_.Write(pending_);
  pending_.clear();
}

std::string IcsStream::Finish() {
  if (events_ == 0) {
    file_.Discard();
    return "";
  }
  pending_ += IcsTail();
  Flush();
  if (!problem_.empty()) {
    file_.Discard();
    return problem_;
  }
  return file_.Commit();
}

}  // namespace almanac
