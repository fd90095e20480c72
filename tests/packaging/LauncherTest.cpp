// The menu launcher, run with a fake program beside it and a fake home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

// Writes its folder and then its arguments, one a line, to $FAKE_OUT.
constexpr const char* kFakeProgram =
    "#!/bin/sh\n"
    "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$FAKE_OUT\"\n"
    "exit \"${FAKE_RC:-0}\"\n";
// A program that must never run.
constexpr const char* kPlanted = "#!/bin/sh\ntouch \"$PLANTED_MARK\"\n";

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir().mkpath(Bin()) && QDir().mkpath(Home()) && QDir().mkpath(Cwd()));
    launcher_ = Bin() + QStringLiteral("/selvane-launcher");
    ASSERT_TRUE(WriteExecutable(launcher_, ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/packaging/selvane-launcher"))));
    ASSERT_TRUE(WriteExecutable(Bin() + QStringLiteral("/selvane"), kFakeProgram));
    env_ = QProcessEnvironment();
    env_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env_.insert(QStringLiteral("HOME"), Home());
    env_.insert(QStringLiteral("FAKE_OUT"), Out());
    env_.insert(QStringLiteral("PLANTED_MARK"), root_.path() + QStringLiteral("/planted-ran"));
  }

  QString Bin() const { return root_.path() + QStringLiteral("/inst/bin"); }
  QString Home() const { return root_.path() + QStringLiteral("/home dir"); }
  QString Cwd() const { return root_.path() + QStringLiteral("/terminal"); }
  QString Out() const { return root_.path() + QStringLiteral("/out.txt"); }

  RunResult Launch(const QStringList& args = {}) { return RunCommand(launcher_, args, env_, Cwd()); }
  // What the fake program saw: its folder, then its arguments.
  QStringList Seen() const {
    return QString::fromUtf8(ReadFile(Out())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  bool PlantedRan() const { return QFileInfo::exists(root_.path() + QStringLiteral("/planted-ran")); }

  QTemporaryDir root_;
  QString launcher_;
  QProcessEnvironment env_;
};

struct FolderCase {
  const char* name;
  bool setXdg;
  const char* xdg;       // relative to the temporary root when it starts with '/'
  const char* expected;  // relative to the temporary root
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class LauncherFolder : public Launcher, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(LauncherFolder, CreatesAndEntersTheUsersSelvaneFolder) {
  const FolderCase& c = GetParam();
  QString xdg = QString::fromUtf8(c.xdg);
  if (xdg.startsWith(QLatin1Char('/'))) xdg.prepend(root_.path());
  if (c.setXdg) env_.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg);

  const RunResult r = Launch();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString expected = root_.path() + QString::fromUtf8(c.expected);
  ASSERT_TRUE(QFileInfo(expected).isDir()) << expected.toStdString();
  const QStringList seen = Seen();
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.first(), QFileInfo(expected).canonicalFilePath());
  // Nothing in the value is run by a shell, and a relative value makes no
  // folder in the terminal's folder.
  EXPECT_FALSE(QFileInfo::exists(root_.path() + QStringLiteral("/pwned")));
  EXPECT_TRUE(QDir(Cwd()).isEmpty());
}

const FolderCase kFolderCases[] = {
    {"Unset", false, "", "/home dir/.config/selvane"},
    {"Empty", true, "", "/home dir/.config/selvane"},
    {"Absolute", true, "/conf", "/conf/selvane"},
    {"ShellCharacters", true, "/c 'q\" $(touch ../pwned) `touch ../pwned` *;&", "/c 'q\" $(touch ../pwned) `touch ../pwned` *;&/selvane"},
    {"LeadingDash", true, "/-n -e", "/-n -e/selvane"},
    {"RelativeIgnored", true, "rel/conf", "/home dir/.config/selvane"},
};
INSTANTIATE_TEST_SUITE_P(Xdg, LauncherFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Launcher, KeepsAnExistingFolderAndItsPreferences) {
  const QString folder = Home() + QStringLiteral("/.config/selvane");
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile prefs(folder + QStringLiteral("/ovpref.ini"));
  ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
  prefs.write("2025\r\n");
  prefs.close();
  const RunResult r = Launch();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/ovpref.ini")), QByteArray("2025\r\n"));
}

TEST_F(Launcher, PassesArgumentsAndExitStatusThrough) {
  env_.insert(QStringLiteral("FAKE_RC"), QStringLiteral("7"));
  const QStringList args = {QStringLiteral("two words"), QStringLiteral("$HOME"), QStringLiteral("*")};
  const RunResult r = Launch(args);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(Seen().mid(1), args);
}

TEST_F(Launcher, RunsTheProgramBesideItselfOnly) {
  // A `selvane` in the preferences folder, in the terminal's folder or
  // earlier in PATH must not be the one started.
  const QString folder = Home() + QStringLiteral("/.config/selvane");
  const QString elsewhere = root_.path() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
  for (const QString& dir : {folder, Cwd(), elsewhere})
    ASSERT_TRUE(WriteExecutable(dir + QStringLiteral("/selvane"), kPlanted));
  env_.insert(QStringLiteral("PATH"), QStringLiteral(".:") + elsewhere + QStringLiteral(":/usr/bin:/bin"));

  const RunResult r = Launch();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(PlantedRan());
  EXPECT_FALSE(Seen().isEmpty());
}

TEST_F(Launcher, FollowsALinkToTheInstalledLauncher) {
  const QString links = root_.path() + QStringLiteral("/links");
  ASSERT_TRUE(QDir().mkpath(links));
  ASSERT_TRUE(WriteExecutable(links + QStringLiteral("/selvane"), kPlanted));
  ASSERT_TRUE(QFile::link(launcher_, links + QStringLiteral("/selvane-launcher")));
  const RunResult r = RunCommand(links + QStringLiteral("/selvane-launcher"), {}, env_, Cwd());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(PlantedRan());
  EXPECT_FALSE(Seen().isEmpty());
}

TEST_F(Launcher, StartedThroughTheShellByRelativeName) {
  // `sh selvane-launcher` from the program's folder: $0 has no directory.
  const RunResult r = RunCommand(QStringLiteral("/bin/sh"), {QStringLiteral("selvane-launcher")}, env_, Bin());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Seen().value(0), QFileInfo(Home() + QStringLiteral("/.config/selvane")).canonicalFilePath());
}

TEST_F(Launcher, ReportsAFolderThatCannotBeMadeAndRunsNothing) {
  QFile blocker(root_.path() + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  env_.insert(QStringLiteral("XDG_CONFIG_HOME"), blocker.fileName());
  const RunResult r = Launch();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains(QLatin1String("selvane-launcher"))) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Out()));
}

TEST_F(Launcher, NeedsAHomeWithoutXdgConfigHome) {
  env_.remove(QStringLiteral("HOME"));
  const RunResult r = Launch();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(Out()));
  EXPECT_TRUE(QDir(Cwd()).isEmpty());
}

}  // namespace
