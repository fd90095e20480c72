// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output with every write checked: the first failure is kept (with
// its errno) and every later write is refused, so that a full disk, a closed
// descriptor or a reader that went away ends the run instead of passing.
// Text goes out in whole lines, so that a run ended by a signal leaves no
// half row.
#pragma once

#include <cstdio>
#include <string>

namespace almanac {

class OutputSink {
 public:
  explicit OutputSink(std::FILE* f) : f_(f) {}

  bool Write(const std::string& text);
  bool Flush();
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  void Fail();

  std::FILE* f_;
  int error_ = 0;
};

}  // namespace almanac
