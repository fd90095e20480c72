// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac --ics ended half way: by each signal that ends a program,
// by the file-size limit and by a reader of standard output that goes away.
// The temporary file is removed, the old calendar is left as it was, the
// table ends at a whole row and the program ends as the signal ends it
// (128 + the signal in a shell), or quietly for a reader that went away.
// Also a read-only --ics target: refused, or replaced with --force.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hardening {
namespace {

using Clock = std::chrono::steady_clock;

const char kOld[] = "old calendar\n";

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Ended {
  bool ended = false;
  int status = -1;  // as waitpid gives it
  std::string out, err;
};

class AlmanacSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/almanac-signals-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    target_ = dir_ + "/y.ics";
    std::ofstream(target_, std::ios::binary) << kOld;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Files beside the target other than the target and the error output.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name != "y.ics" && name != "stderr") names.push_back(name);
    }
    return names;
  }

  // A temporary file that already holds part of the calendar.
  bool TemporaryHasData() const {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      struct stat st {};
      if (name.rfind("y.ics.", 0) == 0 && stat(e.path().c_str(), &st) == 0 && st.st_size > 0)
        return true;
    }
    return false;
  }

  enum Next { kRead, kHold, kClose };

  // The almanac over the whole range with --ics, standard output into a pipe
  // read here. `act` is called as output comes; it may signal the child and
  // says whether to go on reading, to leave the pipe alone for now, or to
  // close it.
  Ended Start(const std::function<void()>& inChild,
              const std::function<Next(pid_t, const std::string&, int pipe)>& act) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string errPath = dir_ + "/stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      dup2(fds[1], 1);
      close(fds[1]);
      dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      setenv("TZ", "UTC", 1);
      if (inChild) inChild();
      execl(SELVANE_ALMANAC_PATH, SELVANE_ALMANAC_PATH, "--date", "1600-01-01", "--days", "511340",
            "--lat", "48.85", "--lon", "2.35", "--zone", "UTC", "--format", "csv", "--jobs", "2",
            "--ics", target_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    Ended r;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    Next next = kRead;
    char buffer[1 << 16];
    while (next != kClose && Clock::now() < deadline) {
      pollfd p = {fds[0], POLLIN, 0};
      if (next == kHold) {
        usleep(2000);
      } else if (poll(&p, 1, 10) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        r.out.append(buffer, static_cast<size_t>(n));
      }
      next = act(pid, r.out, fds[0]);
    }
    close(fds[0]);
    while (Clock::now() < deadline) {
      if (waitpid(pid, &r.status, WNOHANG) == pid) {
        r.ended = true;
        break;
      }
      usleep(5000);
    }
    if (!r.ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &r.status, 0);
    }
    r.err = ReadAll(errPath);
    return r;
  }

  std::string dir_, target_;
};

void ExpectKilledBy(const Ended& r, int signal) {
  ASSERT_TRUE(r.ended);
  ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status << ": " << r.err;
  EXPECT_EQ(WTERMSIG(r.status), signal) << "a shell shows 128 + the signal";
}

TEST_F(AlmanacSignals, ASignalRemovesTheTemporaryFileAndKeepsTheOldOne) {
  const struct {
    const char* name;
    int signal;
  } cases[] = {
      {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
      {"SIGPIPE", SIGPIPE}, {"SIGXFSZ", SIGXFSZ},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Once the calendar is under way the pipe is left to fill, so that the
    // signal finds the program in the middle of writing its rows.
    bool holding = false, sent = false;
    int lastQueued = -1;
    const Ended r = Start({}, [&](pid_t pid, const std::string&, int pipe) {
      if (sent) return kRead;
      if (!holding) {
        holding = TemporaryHasData();
        return holding ? kHold : kRead;
      }
      int queued = 0;
      ioctl(pipe, FIONREAD, &queued);
      // Nearly full (rows of up to PIPE_BUF bytes go in whole) and no longer
      // filling: the program waits in a write.
      const bool full = queued >= fcntl(pipe, F_GETPIPE_SZ) - 2 * PIPE_BUF && queued == lastQueued;
      lastQueued = queued;
      if (!full) return kHold;
      sent = kill(pid, c.signal) == 0;
      return kRead;
    });
    ASSERT_TRUE(sent) << "the run ended before its temporary file had data";
    ExpectKilledBy(r, c.signal);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadAll(target_), kOld);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n') << "standard output ends at a whole row";
  }
}

// The file-size limit reached while the calendar is written.
TEST_F(AlmanacSignals, TheFileSizeLimitRemovesTheTemporaryFile) {
  const Ended r = Start(
      [] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 300 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      [](pid_t, const std::string&, int) { return kRead; });
  ExpectKilledBy(r, SIGXFSZ);
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// "--ics y.ics | head -1": the reader takes one row and goes away.
TEST_F(AlmanacSignals, AReaderThatGoesAwayLeavesNoTemporaryFile) {
  const struct {
    const char* name;
    bool ignorePipe;  // as some shells and services start programs
  } cases[] = {{"SIGPIPE", false}, {"SIGPIPE ignored", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ended r = Start(
        [&c] {
          if (c.ignorePipe) signal(SIGPIPE, SIG_IGN);
        },
        [](pid_t, const std::string& out, int) {
          return out.find('\n') == std::string::npos ? kRead : kClose;
        });
    ASSERT_TRUE(r.ended);
    EXPECT_TRUE((WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGPIPE) ||
                (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1))
        << r.status;
    EXPECT_EQ(r.err, "") << "quietly";
    EXPECT_EQ(ReadAll(target_), kOld);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// A target the user may not write is refused before anything is computed;
// --force replaces it and keeps its mode.
TEST_F(AlmanacSignals, AReadOnlyTargetNeedsForce) {
  const struct {
    const char* name;
    mode_t mode;
    bool force;
    int status;
    bool replaced;
  } cases[] = {
      {"0444", 0444, false, 1, false},
      {"0400", 0400, false, 1, false},
      {"0444 with --force", 0444, true, 0, true},
      {"0644", 0644, false, 0, true},
      {"0644 with --force", 0644, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target_, std::ios::binary | std::ios::trunc) << kOld;
    ASSERT_EQ(chmod(target_.c_str(), c.mode), 0);
    std::vector<std::string> args = {SELVANE_ALMANAC_PATH,
                                     "--month",
                                     "2025-01",
                                     "--lat",
                                     "48.85",
                                     "--lon",
                                     "2.35",
                                     "--zone",
                                     "UTC",
                                     "--ics",
                                     target_};
    if (c.force) args.push_back("--force");
    const std::string errPath = dir_ + "/stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(open("/dev/null", O_WRONLY), 1);
      dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string err = ReadAll(errPath);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << err;
    if (c.replaced) {
      EXPECT_EQ(ReadAll(target_).rfind("BEGIN:VCALENDAR", 0), 0u);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(ReadAll(target_), kOld);
      EXPECT_EQ(err, "selvane-almanac: --ics: cannot write '" + target_ +
                         "': the file is read-only (--force replaces it)\n");
    }
    struct stat st {};
    ASSERT_EQ(stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace hardening
