// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac against odd targets and arguments: --ics over files of
// other permissions, through dangling and looping symbolic links, into a
// folder; --prefs files that cannot be read; arguments too long or full of
// control characters to echo. Each case is one row of a table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hardening {
namespace {

// Runs the almanac program in a fresh temporary folder and compares its exit status, output and
// files with tables of expected results. The fixture's Run starts the program, waits for it and
// returns a Result, whose status stays -1 when the program did not exit by itself. Rows of a table
// share their test's folder, so each prepares names of its own. Messages are compared whole, so a
// change of wording in the program has to be made here too.
struct Result {
  int status = -1;
  std::string out, err;
  double seconds = 0;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// At and Write are public because the tables' prepare functions reach them through an AlmanacFiles
// reference, which protected access would not allow from a test's derived class.
class AlmanacFiles : public ::testing::Test {
 public:
  std::string At(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& text, mode_t mode = 0644) {
    std::ofstream(At(name), std::ios::binary) << text;
    // The mode given at creation is narrowed by the umask: under 022, a wanted 0660 would come out
    // as 0640. chmod sets it exactly.
    chmod(At(name).c_str(), mode);
  }

 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/almanac-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Output goes to files and not to pipes: the parent reads only after waitpid, and a child
  // filling a pipe would block for good. The child sets its own folder, umask and environment, so
  // the test process keeps its own.
  Result Run(const std::vector<std::string>& args) {
    const auto started = std::chrono::steady_clock::now();
    const std::string outPath = At(".stdout"), errPath = At(".stderr");
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      // 126 here and 127 after a failed execv differ from the statuses the tests expect. _exit
      // leaves without running the exit handlers or flushing the buffers copied from the parent.
      if (chdir(dir_.c_str()) != 0) _exit(126);
      // Fixes the rights of new files: 0666 without 022 is the 0644 that the tables expect.
      umask(022);
      setenv("TZ", "UTC", 1);
      setenv("XDG_CONFIG_HOME", At("config").c_str(), 1);
      // execv takes pointers to non-const characters, hence the copies. Neither copy nor exe may
      // change once argv points into them.
      std::vector<std::string> copy = args;
      std::string exe = SELVANE_ALMANAC_PATH;
      std::vector<char*> argv = {exe.data()};
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Result r;
    // An end by signal becomes -1, which matches no expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(outPath);
    r.err = ReadAll(errPath);
    // Clears the captures away, so that a test's folder holds only its own files and the
    // program's.
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
  }

  std::string dir_;
};

// One month at one place, enough to give a calendar some events; Ics adds the target.
const std::vector<std::string> kMonth = {"--month", "2025-01", "--lat",        "48.85",    "--lon",
                                         "2.35",    "--zone",  "Europe/Paris", "--format", "csv"};

std::vector<std::string> Ics(const std::string& target) {
  std::vector<std::string> args = kMonth;
  args.insert(args.end(), {"--ics", target});
  return args;
}

// Follows links, so it tells the rights of the file at the end. A missing file gives 0, which no
// row expects.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// lstat looks at the link and not at what it names, so a dangling link counts as well.
bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Writing must go through a link to the file it names and keep an existing file's rights. A
// program that renamed a new file over the target would fail both checks: the link would be gone,
// or the mode would be that of a new file.
TEST_F(AlmanacFiles, IcsTargetsThatWorkKeepWhatTheyAre) {
  const struct {
    const char* name;
    std::function<void(AlmanacFiles&)> prepare;
    const char* target;   // given to --ics
    const char* written;  // where the calendar ends up
    mode_t mode;
    std::vector<const char*> links;  // still symbolic links afterwards
  } cases[] = {
      {"a new file, the usual rights", [](AlmanacFiles&) {}, "new.ics", "new.ics", 0644, {}},
      {"a private file stays private",
       [](AlmanacFiles& t) { t.Write("own.ics", "old", 0600); },
       "own.ics",
       "own.ics",
       0600,
       {}},
      {"a group file stays the group's",
       [](AlmanacFiles& t) { t.Write("group.ics", "old", 0660); },
       "group.ics",
       "group.ics",
       0660,
       {}},
      {"a dangling link: the file it names",
       [](AlmanacFiles& t) { ASSERT_EQ(symlink("real.ics", t.At("moon.ics").c_str()), 0); },
       "moon.ics",
       "real.ics",
       0644,
       {"moon.ics"}},
      {"a dangling link into a folder",
       [](AlmanacFiles& t) {
         ASSERT_EQ(mkdir(t.At("sync").c_str(), 0755), 0);
         ASSERT_EQ(symlink("sync/moon.ics", t.At("link.ics").c_str()), 0);
       },
       "link.ics",
       "sync/moon.ics",
       0644,
       {"link.ics"}},
      {"a chain of links, the last dangling",
       [](AlmanacFiles& t) {
         ASSERT_EQ(symlink("b.ics", t.At("a.ics").c_str()), 0);
         // The first link is relative and this one absolute, so following the chain needs both
         // kinds resolved.
         ASSERT_EQ(symlink(t.At("c.ics").c_str(), t.At("b.ics").c_str()), 0);
       },
       "a.ics",
       "c.ics",
       0644,
       {"a.ics", "b.ics"}},
      {"a live link to a private file",
       [](AlmanacFiles& t) {
         t.Write("private.ics", "old", 0600);
         ASSERT_EQ(symlink("private.ics", t.At("live.ics").c_str()), 0);
       },
       "live.ics",
       "private.ics",
       0600,
       {"live.ics"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(*this);
    const Result r = Run(Ics(c.target));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string ics = ReadAll(At(c.written));
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the header.
    EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << ics.substr(0, 40);
    EXPECT_EQ(ModeOf(At(c.written)), c.mode);
    for (const char* link : c.links) EXPECT_TRUE(IsLink(At(link))) << link;
  }
  // No temporary file is left behind anywhere.
  const Result left = Run({"--list-zones"});
  ASSERT_EQ(left.status, 0);
  // The ! inverts the pipeline: grep succeeds on any name found, so the command gives 0 only when
  // find prints nothing. The pattern wants something after .ics., so moon.ics itself does not
  // match.
  EXPECT_EQ(std::system(("! find '" + dir_ + "' -name '*.ics.*' | grep -q .").c_str()), 0);
}

// A target that cannot be written is found before anything is computed:
// status 1, the reason, nothing on standard output, even for a long range.
TEST_F(AlmanacFiles, IcsTargetsThatCannotBeWrittenFailAtOnce) {
  const struct {
    const char* name;
    std::function<void(AlmanacFiles&)> prepare;
    const char* target;
    const char* reason;
  } cases[] = {
      {"a missing folder", [](AlmanacFiles&) {}, "nowhere/moon.ics", "No such file or directory"},
      {"a folder", [](AlmanacFiles& t) { ASSERT_EQ(mkdir(t.At("folder.ics").c_str(), 0755), 0); },
       "folder.ics", "Is a directory"},
      {"a loop of links",
       [](AlmanacFiles& t) {
         ASSERT_EQ(symlink("y.ics", t.At("x.ics").c_str()), 0);
         ASSERT_EQ(symlink("x.ics", t.At("y.ics").c_str()), 0);
       },
       "x.ics", "Too many levels of symbolic links"},
      {"a link into a missing folder",
       [](AlmanacFiles& t) { ASSERT_EQ(symlink("gone/moon.ics", t.At("away.ics").c_str()), 0); },
       "away.ics", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(*this);
    // 511340 days from 1600-01-01 reach 2999-12-31: 1400 years of 365 days and 340 leap days. The
    // time limit below relies on this length to show that the target is tried before the
    // computation.
    const Result r = Run({"--date", "1600-01-01", "--days", "511340", "--lat", "1", "--lon", "1",
                          "--format", "csv", "--ics", c.target});
    EXPECT_EQ(r.status, 1);
    // The target is named as it was given, even when it is a link and the trouble lies further on.
    EXPECT_EQ(r.err, std::string("selvane-almanac: --ics: cannot write '") + c.target +
                         "': " + c.reason + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_LT(r.seconds, 5.0);
  }
}

TEST_F(AlmanacFiles, PrefsThatCannotBeReadSayWhy) {
  // A regular file, so that the row plain.ini/ovpref.ini uses it as a folder and gets the system's
  // "Not a directory".
  Write("plain.ini", "59\r\n");
  ASSERT_EQ(mkdir(At("folder.ini").c_str(), 0755), 0);
  const struct {
    const char* path;
    const char* said;
  } cases[] = {
      {"missing.ini", "cannot read 'missing.ini': No such file or directory"},
      {"folder.ini", "'folder.ini': not a regular file"},
      {"plain.ini/ovpref.ini", "cannot read 'plain.ini/ovpref.ini': Not a directory"},
      {"gone/ovpref.ini", "cannot read 'gone/ovpref.ini': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result r = Run({"--prefs", c.path, "--date", "2025-06-21"});
    // An unreadable --prefs counts as a wrong argument, status 2, where an --ics target that
    // cannot be written gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("selvane-almanac: --prefs: ") + c.said + "\n");
  }
}

// Messages echo at most 40 characters of an argument, control characters
// as '?': a long or hostile argument cannot flood or drive the terminal.
TEST_F(AlmanacFiles, ArgumentsAreEchoedShortAndPrintable) {
  // 102400 characters, still under the 128 KiB that Linux allows a single argument; a longer one
  // would make execv itself fail.
  const std::string huge(100 * 1024, 'x');
  // The dashes of an unknown option count among the 40 characters. Each control character becomes
  // one '?' and the printable rest of its sequence stays: ESC [2J shows as ?[2J.
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--lat", huge},
       "selvane-almanac: --lat: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' "
       "is not a latitude (48.85, -33.5, 48.85N or 33.5S)\n"},
      {{"--" + huge},
       "selvane-almanac: --xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: unknown "
       "option (see --help)\n"},
      {{huge},
       "selvane-almanac: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: unexpected "
       "argument (see --help)\n"},
      {{"--date", "\x1b]2;owned\x07\x1b[2J"},
       "selvane-almanac: --date: '?]2;owned??[2J' is not a date of the form YYYY-MM-DD\n"},
      {{"--zone", "Europe/\x1b[31mParis"},
       "selvane-almanac: --zone: unknown time zone 'Europe/?[31mParis'; --list-zones prints "
       "the names the system knows\n"},
      {{"--prefs", "\x1b[1mbold.ini"},
       "selvane-almanac: --prefs: cannot read '?[1mbold.ini': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.said);
  }
}

TEST_F(AlmanacFiles, LeadingZerosAreRead) {
  const Result r = Run({"--date", "2025-06-21", "--days", "0000000003", "--jobs", "0002", "--lat",
                        "048.85", "--lon", "002.35", "--zone", "+02:00", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A heading line and three days make four lines, so 0000000003 was read as 3.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4);
  // Zeros alone are still zero, which is refused and echoed as typed.
  const Result none = Run({"--date", "2025-06-21", "--days", "0000", "--lat", "1", "--lon", "1"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "selvane-almanac: --days: '0000' is not a positive whole number of days\n");
}

}  // namespace
}  // namespace hardening
