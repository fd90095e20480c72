// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac under exhausted resources and failing outputs, run as a
// child process: too few threads, too little memory, a full disk, a closed
// standard output, a reader that goes away, and the full range of years in
// flat memory. Each ends with a clear message and a clean status, never a
// hang or an abort.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hardening {
namespace {

// The exit status of a child whose limit could not be set.
constexpr int kCannotSet = 77;
// Peak resident memory allowed for the full range, in any format.
constexpr long kMaxResidentKb = 64 * 1024;
// Every day the almanac serves: 1 January 1600 to 31 December 2999.
constexpr const char* kAllDays = "511340";

#ifdef SELVANE_HARDENING_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

enum class Output { File, DevFull, Closed, Pipe };

struct Child {
  int status = -1;  // exit code, or -signal
  std::string out, err;
  long maxResidentKb = 0;
  bool CouldNotSet() const { return status == kCannotSet; }
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
  return -1000;
}

class AlmanacLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/almanac-limits-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // A child that runs as nobody writes here too.
    chmod(dir_.c_str(), 0777);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the almanac with `setup` run in the child before the exec (false:
  // the limit cannot be set there). With Output::Pipe the caller reads
  // `pipeFd` and then calls Wait().
  pid_t Start(const std::vector<std::string>& args, Output output,
              const std::function<bool()>& setup = {}, bool probe = false) {
    outPath_ = dir_ + "/stdout";
    errPath_ = dir_ + "/stderr";
    int fds[2] = {-1, -1};
    if (output == Output::Pipe && pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid != 0) {
      if (output == Output::Pipe) {
        close(fds[1]);
        pipeFd = fds[0];
      }
      return pid;
    }
    const int e = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(e, 2);
    switch (output) {
      case Output::File: dup2(open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 1); break;
      case Output::DevFull: dup2(open("/dev/full", O_WRONLY), 1); break;
      case Output::Closed: close(1); break;
      case Output::Pipe:
        close(fds[0]);
        dup2(fds[1], 1);
        break;
    }
    if (chdir(dir_.c_str()) != 0) _exit(126);
    setenv("TZ", "Europe/Paris", 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    // LeakSanitizer stops the world with a thread of its own at exit, which
    // a process limit forbids.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (setup && !setup()) _exit(kCannotSet);
    std::vector<std::string> copy = args;
    std::string exe = SELVANE_ALMANAC_PATH;
    std::string prober = SELVANE_RSS_PROBE_PATH, report = ReportPath();
    std::vector<char*> argv;
    if (probe) argv = {prober.data(), report.data()};
    argv.push_back(exe.data());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  std::string ReportPath() const { return dir_ + "/rusage"; }

  // With the probe, the peak resident size is the almanac's own, as the
  // probe measured it.
  Child Wait(pid_t pid) {
    Child c;
    int raw = 0;
    waitpid(pid, &raw, 0);
    c.status = StatusOf(raw);
    c.out = ReadAll(outPath_);
    c.err = ReadAll(errPath_);
    std::stringstream report(ReadAll(ReportPath()));
    report >> c.maxResidentKb;
    return c;
  }

  Child Run(const std::vector<std::string>& args, Output output = Output::File,
            const std::function<bool()>& setup = {}) {
    return Wait(Start(args, output, setup));
  }

  std::string dir_;
  std::string outPath_, errPath_;
  int pipeFd = -1;
};

// Limits the processes (and so the threads) of the child's user to `count`.
// Root's processes are not limited: as root the child becomes nobody first.
std::function<bool()> ProcessLimit(rlim_t count) {
  return [count] {
    if (getuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
          setuid(nobody->pw_uid) != 0)
        return false;
    }
    const rlimit limit{count, count};
    return setrlimit(RLIMIT_NPROC, &limit) == 0;
  };
}

std::function<bool()> MemoryLimit(rlim_t bytes) {
  return [bytes] {
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_AS, &limit) == 0;
  };
}

const std::vector<std::string> kParis = {"--lat", "48.85",  "--lon",
                                         "2.35",  "--zone", "Europe/Paris"};

std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.end(), kParis.begin(), kParis.end());
  return args;
}

TEST_F(AlmanacLimits, TooFewThreadsGoOnWithThoseThereAre) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    rlim_t processes;  // the child itself is one of them
    const char* said;  // the one line on standard error
  } cases[] = {
      {"main thread only",
       With({"--date", "2025-01-01", "--days", "400", "--jobs", "8", "--format", "csv"}), 1,
       "selvane-almanac: could start only 1 of 8 threads; going on with 1\n"},
      {"three of eight",
       With({"--date", "2025-01-01", "--days", "400", "--jobs", "8", "--format", "csv"}), 3,
       "selvane-almanac: could start only 3 of 8 threads; going on with 3\n"},
      {"days and phases in JSON",
       With({"--year", "2025", "--jobs", "4", "--phases", "--format", "json"}), 1,
       "selvane-almanac: could start only 1 of 4 threads; going on with 1\n"},
      {"the iCalendar file too",
       With({"--year", "2025", "--jobs", "4", "--ics", "moon.ics", "--fishing", "--format", "csv"}),
       1, "selvane-almanac: could start only 1 of 4 threads; going on with 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Child free = Run(c.args);
    ASSERT_EQ(free.status, 0) << free.err;
    const std::string freeIcs = ReadAll(dir_ + "/moon.ics");
    const Child limited = Run(c.args, Output::File, ProcessLimit(c.processes));
    if (limited.CouldNotSet())
      GTEST_SKIP() << "the process limit cannot be set here (root, and no user nobody to become)";
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.err, c.said);
    EXPECT_EQ(limited.out, free.out);
    if (!freeIcs.empty()) {
      // Only the creation stamp may differ.
      const std::string ics = ReadAll(dir_ + "/moon.ics");
      EXPECT_EQ(ics.size(), freeIcs.size());
    }
  }
}

// Status 1 with "out of memory", perhaps after the note on threads, and
// nothing else on standard error.
void ExpectOutOfMemoryMessage(const Child& c) {
  const std::string said = "selvane-almanac: out of memory\n";
  ASSERT_GE(c.err.size(), said.size()) << c.err;
  EXPECT_EQ(c.err.substr(c.err.size() - said.size()), said) << c.err;
  EXPECT_EQ(c.err.find("terminate"), std::string::npos) << c.err;
}

// Too little to load the libraries is refused before the program runs: by
// the loader (naming a library, or in a narrow band of limits with a bare
// "out of memory" of its own), or by the initializer of libgomp (which Qt
// Core's hash library pulls in) with a message of its own.
bool LoaderRefused(const Child& c) {
  return (c.status == 127 &&
          c.err.find("error while loading shared libraries") != std::string::npos) ||
         (c.status == 127 && c.err == "out of memory\n") ||
         (c.status == 1 && c.err.rfind("\nlibgomp: Out of memory", 0) == 0) ||
         (c.status == 1 && c.err.rfind("libgomp: Out of memory", 0) == 0);
}

TEST_F(AlmanacLimits, OutOfMemoryEndsWithAMessageAndStatusOne) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
  const std::vector<std::string> args = With(
      {"--date", "1600-01-01", "--days", "3000", "--phases", "--format", "json", "--jobs", "1"});
  const Child free = Run(args);
  ASSERT_EQ(free.status, 0) << free.err;
  const auto limited = [&](rlim_t kb) { return Run(args, Output::File, MemoryLimit(kb * 1024)); };
  if (limited(1 << 22).CouldNotSet()) GTEST_SKIP() << "RLIMIT_AS cannot be set here";

  // The least address space in which the program starts: from there up,
  // step by step, memory runs out somewhere until it suffices.
  rlim_t lo = 4096, hi = 1 << 20;  // KB: refused by the loader, enough to finish
  while (hi - lo > 64) {
    const rlim_t mid = (lo + hi) / 2;
    (LoaderRefused(limited(mid)) ? lo : hi) = mid;
  }
  int outOfMemory = 0, succeeded = 0;
  for (rlim_t kb = hi; kb < hi + 16 * 1024 && succeeded < 3; kb += 256) {
    SCOPED_TRACE(std::to_string(kb) + " KB of address space");
    const Child c = limited(kb);
    if (LoaderRefused(c)) continue;
    ASSERT_TRUE(c.status == 0 || c.status == 1) << "status " << c.status << ": " << c.err;
    if (c.status == 1) {
      ExpectOutOfMemoryMessage(c);
      ++outOfMemory;
    } else {
      EXPECT_EQ(c.out, free.out);
      ++succeeded;
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit from " << hi << " KB on made memory run out";
  EXPECT_GT(succeeded, 0);

  // With every thread: the stacks of the threads are what runs out first.
  const std::vector<std::string> threaded =
      With({"--date", "1600-01-01", "--days", "3000", "--phases", "--format", "json"});
  for (rlim_t mb : {60, 80, 100, 150, 200, 300}) {
    SCOPED_TRACE(std::to_string(mb) + " MB of address space, every thread");
    const Child c = Run(threaded, Output::File, MemoryLimit(mb * 1024 * 1024));
    if (LoaderRefused(c)) continue;
    ASSERT_TRUE(c.status == 0 || c.status == 1) << "status " << c.status << ": " << c.err;
    if (c.status == 1) {
      ExpectOutOfMemoryMessage(c);
    } else {
      EXPECT_EQ(c.out, free.out);
    }
  }
}

// The day table on every thread at the limits that once ended in a signal
// one run in three (in the zone database, on the threads): twenty runs at
// each, every one a whole table; the threads and their pools are sized to
// the room there is.
TEST_F(AlmanacLimits, EveryThreadUnderAnAddressSpaceLimitEndsWithAStatus) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
  const std::vector<std::string> args =
      With({"--date", "2000-01-01", "--days", "2000", "--format", "csv"});
  const Child free = Run(args);
  ASSERT_EQ(free.status, 0) << free.err;
  for (rlim_t kb : {150000, 100000}) {
    SCOPED_TRACE(std::to_string(kb) + " KB of address space");
    int whole = 0;
    for (int run = 0; run < 20; ++run) {
      const Child c = Run(args, Output::File, MemoryLimit(kb * 1024));
      if (c.CouldNotSet()) GTEST_SKIP() << "RLIMIT_AS cannot be set here";
      ASSERT_TRUE(c.status == 0 || c.status == 1) << "status " << c.status << ": " << c.err;
      if (c.status == 1) ExpectOutOfMemoryMessage(c);
      if (c.status == 0 && c.out == free.out) ++whole;
    }
    EXPECT_EQ(whole, 20);
  }
}

// The case that once aborted while the whole range was formatted: now the
// rows stream and the run either ends or says it ran out, at once.
TEST_F(AlmanacLimits, ALongJsonRangeUnderAMemoryLimit) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
  const Child c = Run(With({"--date", "1600-01-01", "--days", "20000", "--format", "json"}),
                      Output::File, MemoryLimit(300000 * 1024ULL));
  if (c.CouldNotSet()) GTEST_SKIP() << "RLIMIT_AS cannot be set here";
  ASSERT_TRUE(c.status == 0 || c.status == 1) << c.status << ": " << c.err;
  if (c.status == 1) ExpectOutOfMemoryMessage(c);
  if (c.status == 0) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(c.out));
    EXPECT_EQ(doc.object()["day_count"].toInt(), 20000);
  }
}

TEST_F(AlmanacLimits, EveryWriteToStandardOutputIsChecked) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    Output output;
    const char* said;
  } cases[] = {
      {"--help into /dev/full",
       {"--help"},
       Output::DevFull,
       "selvane-almanac: cannot write the output: No space left on device\n"},
      {"--version into /dev/full",
       {"--version"},
       Output::DevFull,
       "selvane-almanac: cannot write the output: No space left on device\n"},
      {"--list-zones into /dev/full",
       {"--list-zones"},
       Output::DevFull,
       "selvane-almanac: cannot write the output: No space left on device\n"},
      {"a day into /dev/full", With({"--date", "2025-06-21", "--format", "csv"}), Output::DevFull,
       "selvane-almanac: cannot write the output: No space left on device\n"},
      {"a year of JSON into /dev/full", With({"--year", "2025", "--format", "json"}),
       Output::DevFull, "selvane-almanac: cannot write the output: No space left on device\n"},
      {"--help, output closed",
       {"--help"},
       Output::Closed,
       "selvane-almanac: cannot write the output: Bad file descriptor\n"},
      {"--version, output closed",
       {"--version"},
       Output::Closed,
       "selvane-almanac: cannot write the output: Bad file descriptor\n"},
      {"a day, output closed", With({"--date", "2025-06-21", "--format", "table"}), Output::Closed,
       "selvane-almanac: cannot write the output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Child r = Run(c.args, c.output);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.said);
  }
  // With standard output closed, the --ics file is not taken for it.
  const Child ics =
      Run(With({"--month", "2025-01", "--ics", "moon.ics", "--format", "csv"}), Output::Closed);
  EXPECT_EQ(ics.status, 1);
  EXPECT_EQ(ReadAll(dir_ + "/moon.ics").find("date,"), std::string::npos);
}

// A reader that closes the pipe after the first rows ends the run at once
// and quietly, whether the child dies of SIGPIPE or sees EPIPE.
TEST_F(AlmanacLimits, AReaderThatGoesAwayEndsTheRunQuietly) {
  const auto ignorePipe = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; };
  const struct {
    const char* name;
    std::function<bool()> setup;
    const char* format;
  } cases[] = {
      {"SIGPIPE", {}, "csv"},
      {"SIGPIPE ignored", ignorePipe, "csv"},
      {"SIGPIPE, JSON", {}, "json"},
      {"SIGPIPE ignored, table", ignorePipe, "table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = Start(
        With({"--date", "1600-01-01", "--days", kAllDays, "--format", c.format, "--jobs", "2"}),
        Output::Pipe, c.setup);
    ASSERT_GT(pid, 0);
    // Up to the first row of days.
    const std::string firstDay = std::string(c.format) == "json"  ? "{\"date\": \"1600-01-01\""
                                 : std::string(c.format) == "csv" ? "\n1600-01-01,"
                                                                  : "\n01-01";
    std::string got;
    char buf[4096];
    ssize_t n = 0;
    while (got.find(firstDay) == std::string::npos && (n = read(pipeFd, buf, sizeof buf)) > 0)
      got.append(buf, static_cast<size_t>(n));
    const double firstRow =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    close(pipeFd);
    const Child r = Wait(pid);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_NE(got.find(firstDay), std::string::npos) << got;
    EXPECT_TRUE(r.status == -SIGPIPE || r.status == 1) << r.status;
    EXPECT_EQ(r.err, "");
    if (!kSanitized) {
      EXPECT_LT(firstRow, 5.0) << "the first rows come at once";
      EXPECT_LT(total, 10.0) << "the run ends with its reader";
    }
  }
}

// The full range in every format: resident memory stays flat, every row is
// there and JSON is one valid document, parsed here row by row.
class FullRange : public AlmanacLimits, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullRange, StreamsInFlatMemory) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers' shadow memory and quarantine make resident size meaningless";
  const std::string format = GetParam();
  {
    const pid_t pid = Start(With({"--date", "1600-01-01", "--days", kAllDays, "--format", format}),
                            Output::Pipe, {}, true);
    ASSERT_GT(pid, 0);
    long rows = 0, lines = 0, badRows = 0;
    std::string pending, head, tail;
    char buf[1 << 16];
    for (ssize_t n; (n = read(pipeFd, buf, sizeof buf)) > 0;) {
      pending.append(buf, static_cast<size_t>(n));
      size_t start = 0;
      for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = pending.substr(start, end - start);
        ++lines;
        if (lines <= 14) head += line + "\n";
        tail = line;
        if (format == "csv" && line.rfind("date,", 0) != 0) ++rows;
        if (format == "table" && line.size() > 6 && line[2] == '-' &&
            std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::isdigit(static_cast<unsigned char>(line[3])))
          ++rows;
        if (format == "json" && line.rfind("    {\"date\"", 0) == 0) {
          ++rows;
          std::string object = line;
          if (object.back() == ',') object.pop_back();
          QJsonParseError e;
          QJsonDocument::fromJson(QByteArray::fromStdString(object), &e);
          if (e.error != QJsonParseError::NoError) ++badRows;
        }
      }
      pending.erase(0, start);
    }
    close(pipeFd);
    const Child r = Wait(pid);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(rows, 511340);
    EXPECT_EQ(badRows, 0);
    EXPECT_LE(r.maxResidentKb, kMaxResidentKb) << "peak resident " << r.maxResidentKb << " KB";
    std::printf("full range as %s: %ld rows, peak resident %ld KB (bound %ld KB)\n", format.c_str(),
                rows, r.maxResidentKb, kMaxResidentKb);
    if (format == "json") {
      // The frame around the rows: head and end of one document.
      const QJsonDocument frame = QJsonDocument::fromJson(
          QByteArray::fromStdString(head.substr(0, head.find("\"days\": [")) + "\"days\": []}"));
      EXPECT_EQ(frame.object()["day_count"].toInt(), 511340) << head;
      EXPECT_EQ(tail, "}");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FullRange, ::testing::Values("csv", "json", "table"));

}  // namespace
}  // namespace hardening
