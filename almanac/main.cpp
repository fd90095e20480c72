// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac: the window's per-day figures for a range of days, as a
// table, CSV, JSON or an iCalendar file.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "almanac/Almanac.h"

namespace {

// A standard descriptor that the caller closed would be taken by the next
// file opened (the --ics file would receive the table). It is held by
// /dev/null opened for reading, so that writing to it still fails.
void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// Under an address-space limit each thread's own malloc pool (64 MB
// reserved a pool) would take the room the days need: the threads share
// one.
void ShareOnePoolUnderALimit() {
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  ShareOnePoolUnderALimit();
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return almanac::Run(args, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("selvane-almanac: out of memory\n", stderr);
    return almanac::kExitFailure;
  }
}
