// SPDX-License-Identifier: GPL-3.0-or-later
// A second local user plants a symbolic link in a folder anyone may write
// that has the sticky bit (as /tmp), pointing at a file of ours: the window's
// load and save of "ovpref.ini" and the almanac's --ics refuse to follow it
// and leave the file as it was. A link of our own there, or anywhere, is
// still followed. The second user is the system's "nobody", reached through
// setpriv, which needs root; without it the planted rows are skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>

#include "core/Prefs.h"
#include "tests/hardening/Child.h"
#include "tests/hardening/WindowFixture.h"

namespace hardening {
namespace {

using namespace std::chrono_literals;

const char kVictimText[] = "secret first line\nsecond line\n";

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Why the planted rows cannot run here, or empty.
std::string NoSecondUser() {
  if (geteuid() != 0) return "a link of another user needs root to make (setpriv to nobody)";
  if (access("/usr/bin/setpriv", X_OK) != 0) return "setpriv is not installed";
  return "";
}

// A symbolic link made by the user nobody.
bool PlantLink(const std::string& to, const std::string& at) {
  const ChildOutcome r = RunProgram({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                     "--clear-groups", "/bin/ln", "-s", to, at},
                                    10s);
  struct stat st {};
  return r.ExitedWith(0) && lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
         st.st_uid != geteuid();
}

// A folder of ours holding the file that a planted link names, and a shared
// sticky folder for the links.
class IcsAndPrefsInSharedFolder : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(private_.isValid());
    victim_ = private_.filePath(QStringLiteral("victim.txt")).toStdString();
    std::ofstream(victim_, std::ios::binary) << kVictimText;
  }

  // The current folder made shared and sticky.
  void ShareCurrentFolder() {
    ASSERT_EQ(chmod(QDir::currentPath().toLocal8Bit().constData(), 01777), 0);
  }

  QTemporaryDir private_;
  std::string victim_;
};

TEST_F(IcsAndPrefsInSharedFolder, WindowRefusesAPlantedPrefsLink) {
  if (const std::string why = NoSecondUser(); !why.empty()) GTEST_SKIP() << why;
  ShareCurrentFolder();
  ASSERT_TRUE(PlantLink(victim_, core::kPrefsFileName));
  Create();
  EXPECT_EQ(messages_, QStringList{core::kLoadErrorText}) << "the load shows nothing of the file";
  messages_.clear();
  form_->ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{core::kSaveErrorText});
  EXPECT_EQ(ReadFile(victim_), kVictimText);
  struct stat st {};
  ASSERT_EQ(lstat(core::kPrefsFileName, &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QString::fromLatin1(core::kPrefsFileName)});
}

// The user's own link is followed, in a shared folder and elsewhere.
TEST_F(IcsAndPrefsInSharedFolder, WindowFollowsItsOwnLink) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared sticky folder" : "private folder");
    if (shared) ShareCurrentFolder();
    const std::string real = private_.filePath(QStringLiteral("real.ini")).toStdString();
    std::ofstream(real, std::ios::binary)
        << "100\r\n200\r\n1\r\n13\r\n0\r\n0\r\n0\r\n5\r\n7\r\n1\r\n0\r\n0\r\n";
    unlink(core::kPrefsFileName);
    ASSERT_EQ(symlink(real.c_str(), core::kPrefsFileName), 0);
    messages_.clear();
    Create();
    EXPECT_EQ(form_->Memospara.Line(core::plLatDegrees), QStringLiteral("100"));
    form_->Memospara.SetLine(core::plLatDegrees, QStringLiteral("42"));
    form_->ButtonSparaClick();
    EXPECT_EQ(messages_.last(), core::kSaveDoneText);
    EXPECT_EQ(ReadFile(real).substr(0, 4), "42\r\n");
    struct stat st {};
    ASSERT_EQ(lstat(core::kPrefsFileName, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
  }
}

// The almanac run in the current folder, its status as a shell gives it.
struct AlmanacRun {
  int status = -1;
  std::string output;
};

AlmanacRun Almanac(const std::string& ics) {
  const ChildOutcome r =
      RunProgram({SELVANE_ALMANAC_PATH, "--month", "2025-01", "--lat", "48.85", "--lon", "2.35",
                  "--zone", "UTC", "--format", "csv", "--ics", ics},
                 60s);
  AlmanacRun run;
  run.output = r.output;
  if (r.ended && WIFEXITED(r.status)) run.status = WEXITSTATUS(r.status);
  return run;
}

TEST_F(IcsAndPrefsInSharedFolder, IcsRefusesAPlantedLink) {
  if (const std::string why = NoSecondUser(); !why.empty()) GTEST_SKIP() << why;
  ShareCurrentFolder();
  const std::string missing = private_.filePath(QStringLiteral("new.ics")).toStdString();
  const struct {
    const char* name;
    std::string to;
  } cases[] = {
      {"to an existing file of ours", victim_},
      {"to a file of ours not made yet", missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unlink("moon.ics");
    ASSERT_TRUE(PlantLink(c.to, "moon.ics"));
    const AlmanacRun r =
        Almanac(QDir::current().filePath(QStringLiteral("moon.ics")).toStdString());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("--ics: cannot write"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("another user"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(victim_), kVictimText);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("moon.ics")});
  }
}

// The almanac's --prefs reads as the window does.
TEST_F(IcsAndPrefsInSharedFolder, PrefsOptionRefusesAPlantedLink) {
  if (const std::string why = NoSecondUser(); !why.empty()) GTEST_SKIP() << why;
  ShareCurrentFolder();
  ASSERT_TRUE(PlantLink(victim_, core::kPrefsFileName));
  const ChildOutcome r = RunProgram(
      {SELVANE_ALMANAC_PATH, "--prefs", QDir::current().filePath("ovpref.ini").toStdString()}, 60s);
  EXPECT_TRUE(r.ExitedWith(2)) << r.output;
  EXPECT_NE(r.output.find("a link of another user in a shared folder, not followed"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("secret"), std::string::npos) << r.output;
}

TEST_F(IcsAndPrefsInSharedFolder, IcsFollowsItsOwnLink) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared sticky folder" : "private folder");
    if (shared) ShareCurrentFolder();
    unlink("moon.ics");
    ASSERT_EQ(symlink(victim_.c_str(), "moon.ics"), 0);
    const AlmanacRun r = Almanac("moon.ics");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadFile(victim_).rfind("BEGIN:VCALENDAR", 0), 0u);
    struct stat st {};
    ASSERT_EQ(lstat("moon.ics", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
    std::ofstream(victim_, std::ios::binary) << kVictimText;
  }
}

}  // namespace
}  // namespace hardening
