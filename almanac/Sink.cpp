// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Sink.h"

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
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) Fail();
  return !Failed();
}

bool OutputSink::Flush() {
  if (Failed()) return false;
  errno = 0;
  if (std::fflush(f_) != 0 || std::ferror(f_)) Fail();
  return !Failed();
}

}  // namespace almanac
