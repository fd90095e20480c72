// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program and writes its peak resident memory (getrusage of the
// child, in KB) and exit status to a file. A process forked from a large one
// carries that one's resident size into its own peak, so the tests start
// this small program, whose child is forked afresh.
// Usage: almanac_rss_probe REPORT PROGRAM [ARGS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* report = std::fopen(argv[1], "w");
  if (!report) return 2;
  std::fprintf(report, "%ld %d\n", usage.ru_maxrss, code);
  std::fclose(report);
  return code;
}
