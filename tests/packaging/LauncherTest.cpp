// SPDX-License-Identifier: GPL-3.0-or-later
// The menu launcher, run with a fake program beside it and a fake home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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
    ASSERT_TRUE(WriteExecutable(
        launcher_, ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/packaging/selvane-launcher"))));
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

  RunResult Launch(const QStringList& args = {}) {
    return RunCommand(launcher_, args, env_, Cwd());
  }
  // What the fake program saw: its folder, then its arguments.
  QStringList Seen() const {
    return QString::fromUtf8(ReadFile(Out())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  bool PlantedRan() const {
    return QFileInfo::exists(root_.path() + QStringLiteral("/planted-ran"));
  }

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
    {"ShellCharacters", true, "/c 'q\" $(touch ../pwned) `touch ../pwned` *;&",
     "/c 'q\" $(touch ../pwned) `touch ../pwned` *;&/selvane"},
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

// What the launcher writes into a folder without preferences.
const QByteArray kDefaultPrefs = "59\r\n180\r\n0\r\n12\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

TEST_F(Launcher, WritesTheDefaultsIntoAFolderWithoutPreferences) {
  const QString folder = Home() + QStringLiteral("/.config/selvane");
  for (bool folderExists : {false, true}) {
    SCOPED_TRACE(folderExists ? "existing folder" : "new folder");
    QDir(folder).removeRecursively();
    if (folderExists) {
      ASSERT_TRUE(QDir().mkpath(folder));
    }
    const RunResult r = Launch();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/ovpref.ini")), kDefaultPrefs);
    // Only the preferences: no scratch file is left beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ovpref.ini")});
  }
}

TEST_F(Launcher, LeavesALinkNamedLikeThePreferencesAlone) {
  // A link the user made, even one that leads nowhere yet, is theirs.
  const QString folder = Home() + QStringLiteral("/.config/selvane");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = root_.path() + QStringLiteral("/synced/ovpref.ini");
  ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/ovpref.ini")));
  const RunResult r = Launch();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(folder + QStringLiteral("/ovpref.ini")).symLinkTarget(), target);
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(Launcher, StartsWhenThePreferencesCannotBeWritten) {
  // mktemp stands in for a folder that takes no new file (no scratch name)
  // and for a disk that takes no bytes (a scratch name that cannot be
  // written); root writes into read-only folders, so permissions cannot.
  const QString tools = root_.path() + QStringLiteral("/tools");
  ASSERT_TRUE(QDir().mkpath(tools));
  env_.insert(QStringLiteral("PATH"), tools + QStringLiteral(":/usr/bin:/bin"));
  const QString folder = Home() + QStringLiteral("/.config/selvane");
  for (const char* mktemp :
       {"#!/bin/sh\nexit 1\n", "#!/bin/sh\necho /nonexistent/ovpref.ini.tmp\n"}) {
    SCOPED_TRACE(mktemp);
    ASSERT_TRUE(WriteExecutable(tools + QStringLiteral("/mktemp"), mktemp));
    const RunResult r = Launch();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Seen().value(0), QFileInfo(folder).canonicalFilePath());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ovpref.ini")));
  }
}

TEST_F(Launcher, PassesArgumentsAndExitStatusThrough) {
  env_.insert(QStringLiteral("FAKE_RC"), QStringLiteral("7"));
  const QStringList args = {QStringLiteral("two words"), QStringLiteral("$HOME"),
                            QStringLiteral("*")};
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
  env_.insert(QStringLiteral("PATH"),
              QStringLiteral(".:") + elsewhere + QStringLiteral(":/usr/bin:/bin"));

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
  const RunResult r =
      RunCommand(QStringLiteral("/bin/sh"), {QStringLiteral("selvane-launcher")}, env_, Bin());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Seen().value(0),
            QFileInfo(Home() + QStringLiteral("/.config/selvane")).canonicalFilePath());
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

#ifdef SELVANE_LAUNCHER_PROBE
// The real window behind the launcher, on an empty configuration folder.
TEST_F(Launcher, FirstStartOpensTheWindowQuietlyWithTheDefaults) {
  ASSERT_TRUE(QFile::remove(Bin() + QStringLiteral("/selvane")));
  ASSERT_TRUE(
      QFile::link(QStringLiteral(SELVANE_LAUNCHER_PROBE), Bin() + QStringLiteral("/selvane")));
  const QString config = root_.path() + QStringLiteral("/empty config");
  ASSERT_TRUE(QDir().mkpath(config));
  env_.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const RunResult r = Launch();
  ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
  QMap<QString, QString> seen;
  for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) seen.insert(line.left(eq), line.mid(eq + 1));
  }
  const QString folder = config + QStringLiteral("/selvane");
  EXPECT_EQ(seen.value(QStringLiteral("folder")), QFileInfo(folder).canonicalFilePath());
  EXPECT_EQ(seen.value(QStringLiteral("start_messages")), QString()) << "no box at start";
  // Universal time in the zone list and in the hours handed to the calendar,
  // 30°N 0°W, every box clear, the week from Sunday, decimal degrees.
  EXPECT_EQ(seen.value(QStringLiteral("zone_hours")), QStringLiteral("0"));
  EXPECT_EQ(seen.value(QStringLiteral("zone_index")), QStringLiteral("12"));
  EXPECT_EQ(seen.value(QStringLiteral("place")), QStringLiteral("59 0 180 0"));
  EXPECT_EQ(seen.value(QStringLiteral("boxes")), QStringLiteral("0000"));
  EXPECT_EQ(seen.value(QStringLiteral("monday_first")), QStringLiteral("0"));
  EXPECT_EQ(seen.value(QStringLiteral("display_form")), QStringLiteral("0"));
  // The file is what "Sauvegarder les param." writes for that state.
  EXPECT_EQ(seen.value(QStringLiteral("save_messages")),
            QStringLiteral("Modifications enregistrées"));
  const QString written = QString::fromLatin1(kDefaultPrefs)
                              .replace(QStringLiteral("\r"), QStringLiteral("\\r"))
                              .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
  EXPECT_EQ(seen.value(QStringLiteral("file_before")), written);
  EXPECT_EQ(seen.value(QStringLiteral("file_after")), written);
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/ovpref.ini")), kDefaultPrefs);

  // The window's own defaults, in a folder without the file: the one
  // message, and the same place and options; only the zone's whole hours
  // may differ, which the launcher writes to agree with the zone list.
  EXPECT_EQ(seen.value(QStringLiteral("empty_start_messages")),
            QStringLiteral("Une erreur s'est produite lors du chargement des paramètres"));
  for (const char* key : {"zone_index", "place", "boxes", "monday_first", "display_form"})
    EXPECT_EQ(seen.value(QStringLiteral("empty_") + QLatin1String(key)),
              seen.value(QLatin1String(key)))
        << key;
  const QStringList ownLines =
      seen.value(QStringLiteral("empty_file_after")).split(QStringLiteral("\\r\\n"));
  const QStringList launcherLines = written.split(QStringLiteral("\\r\\n"));
  ASSERT_EQ(ownLines.size(), launcherLines.size());
  for (int line = 0; line < ownLines.size(); ++line) {
    if (line != 2) {
      EXPECT_EQ(ownLines[line], launcherLines[line]) << "line " << line;
    }
  }
}
#endif

}  // namespace
