// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Sink.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace almanac {

void OutputSink::Fail() {
  // A short write that left errno alone is still a failed one.
  error_ = errno != 0 ? errno : EIO;
}

bool OutputSink::Write(const std::string& text) {
  if (Failed()) return false;
  if (text.empty()) return true;
  errno = 0;
  const int fd = fileno(f_);
  if (fd < 0) {
    if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) Fail();
    return !Failed();
  }
  // Straight to the descriptor in pieces that end at a line end, so that a
  // signal that ends the program between two writes leaves whole rows. A
  // write of at most PIPE_BUF bytes into a pipe is all or nothing, so rows
  // up to that size are packed into one.
  if (std::fflush(f_) != 0) {
    Fail();
    return false;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.size();
    if (end - start > PIPE_BUF) {
      const size_t last = text.rfind('\n', start + PIPE_BUF - 1);
      if (last != std::string::npos && last >= start) {
        end = last + 1;
      } else {
        const size_t next = text.find('\n', start + PIPE_BUF);
        end = next == std::string::npos ? text.size() : next + 1;
      }
    }
    while (start < end) {
      const ssize_t n = ::write(fd, text.data() + start, end - start);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Fail();
        return false;
      }
      start += static_cast<size_t>(n);
    }
  }
  return true;
}

bool OutputSink::Flush() {
  if (Failed()) return false;
  errno = 0;
  if (std::fflush(f_) != 0 || std::ferror(f_)) Fail();
  return !Failed();
}

}  // namespace almanac
