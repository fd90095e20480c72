// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it takes until its first window is
// mapped on the X display, seen from outside: the watcher asks the server
// for every map under the root window before the program starts.
//
//   startup_watch [--timeout-ms N] [--keep-ms N] -- PROGRAM [ARG...]
//
// Prints the milliseconds from fork to the first MapNotify, and the
// processor time the program's threads had used by then (from
// /proc/PID/task/*/schedstat, steadier than the wall time on a busy
// machine), and ends the program (SIGTERM) after --keep-ms more milliseconds
// (default 0). Exits 2 on a time-out, 1 on other failures.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of all the threads of a process, in milliseconds.
double CpuMs(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (tasks == nullptr) return -1;
  double ns = 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    if (std::FILE* f = std::fopen((dir + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
      unsigned long long onCpu = 0;
      if (std::fscanf(f, "%llu", &onCpu) == 1) ns += static_cast<double>(onCpu);
      std::fclose(f);
    }
  }
  closedir(tasks);
  return ns / 1e6;
}

void Stop(pid_t child) {
  kill(child, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(child, nullptr, WNOHANG) == child) return;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int timeoutMs = 10000, keepMs = 0, first = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      first = i + 1;
      break;
    }
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
      timeoutMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--keep-ms") == 0 && i + 1 < argc) {
      keepMs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--timeout-ms N] [--keep-ms N] -- PROGRAM [ARG...]\n",
                   argv[0]);
      return 1;
    }
  }
  if (first < 0 || first >= argc) {
    std::fprintf(stderr, "usage: %s [--timeout-ms N] [--keep-ms N] -- PROGRAM [ARG...]\n", argv[0]);
    return 1;
  }

  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
    std::fprintf(stderr, "cannot watch the root window (error %d)\n", error->error_code);
    std::free(error);
    return 1;
  }

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }

  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (true) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                          reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root;
      std::free(event);
      if (mapped) {
        const double wall = MsSince(start);
        std::printf("%.2f %.2f\n", wall, CpuMs(child));
        std::fflush(stdout);
        if (keepMs > 0) usleep(static_cast<useconds_t>(keepMs) * 1000);
        Stop(child);
        xcb_disconnect(c);
        return 0;
      }
    }
    const int left = timeoutMs - static_cast<int>(MsSince(start));
    if (left <= 0 || waitpid(child, nullptr, WNOHANG) == child) break;
    poll(&fd, 1, left);
    if (xcb_connection_has_error(c)) break;
  }
  std::fprintf(stderr, "no window was mapped\n");
  Stop(child);
  xcb_disconnect(c);
  return 2;
}
