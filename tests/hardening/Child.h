// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test, or a program, in a child process under a time
// bound, so that a hang fails the test instead of stopping it, and reports
// what the child wrote, how it ended and its peak resident memory.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace hardening {

struct ChildOutcome {
  bool ended = false;  // false: still running at the bound, and killed
  int status = -1;     // as waitpid gives it
  std::string output;
  long maxResidentKb = 0;

  bool ExitedWith(int code) const {
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == code;
  }
};

namespace detail {

inline ChildOutcome Collect(pid_t pid, int out, std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + bound;
  const auto left = [&deadline] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  ChildOutcome r;
  char buffer[4096];
  for (;;) {
    pollfd p = {out, POLLIN, 0};
    const int ready = poll(&p, 1, left());
    if (ready <= 0) break;  // the bound has passed
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;  // the child closed its end
    r.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  rusage usage = {};
  for (;;) {
    const pid_t done = wait4(pid, &r.status, WNOHANG, &usage);
    if (done == pid) {
      r.ended = true;
      break;
    }
    if (done < 0 || left() == 0) break;
    usleep(5000);
  }
  if (!r.ended) {
    kill(pid, SIGKILL);
    wait4(pid, &r.status, 0, &usage);
  }
  r.maxResidentKb = usage.ru_maxrss;
  return r;
}

}  // namespace detail

// `body` runs in a forked child and its result is the child's exit status;
// it writes its report to `out`. The child ends with _exit, so nothing of the
// parent's state is torn down twice.
inline ChildOutcome RunChild(const std::function<int(int out)>& body,
                             std::chrono::milliseconds bound) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(fds[0]);
    const int code = body(fds[1]);
    close(fds[1]);
    _exit(code);
  }
  close(fds[1]);
  return detail::Collect(pid, fds[0], bound);
}

// The program's standard output and error both go to the report; its
// standard input is empty.
inline ChildOutcome RunProgram(const std::vector<std::string>& argv,
                               std::chrono::milliseconds bound) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return RunChild(
      [&args](int out) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        fcntl(out, F_SETFD, FD_CLOEXEC);  // the program keeps only its copies
        close(STDIN_FILENO);
        open("/dev/null", O_RDONLY);  // takes the lowest free descriptor, 0
        execv(args[0], args.data());
        return 127;
      },
      bound);
}

}  // namespace hardening
