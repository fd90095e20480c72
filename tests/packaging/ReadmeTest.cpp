// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that README.md shows ("$ " lines of its code blocks) runs as
// a newcomer would run it, in order, in a fresh copy of the sources with a
// scratch home; where the README shows a command's output, the output must
// be that. Commands that would change the machine run in a harmless form:
// apt-get simulates, `./make.sh test` only lists what it would do, and a
// window is seen to start and then closed.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

struct ReadmeCommand {
  int line = 0;  // 1-based, of the "$ " line
  QString text;
  QStringList output;  // as shown; empty when none is shown
};

// "$ " lines of fenced and indented code blocks, a trailing backslash
// continuing a command on the next line; the block's other lines up to the
// next command are the output shown.
QList<ReadmeCommand> ReadmeCommands(const QString& markdown) {
  QList<ReadmeCommand> commands;
  const QStringList lines = markdown.split(QLatin1Char('\n'));
  bool fenced = false, indented = false, previousBlank = true, continued = false;
  ReadmeCommand* current = nullptr;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const bool blank = line.trimmed().isEmpty();
    QString code;
    bool isCode = false;
    if (line.trimmed().startsWith(QLatin1String("```"))) {
      fenced = !fenced;
      current = nullptr;
      previousBlank = false;
      continue;
    }
    if (fenced) {
      code = line;
      isCode = true;
    } else if (line.startsWith(QLatin1String("    ")) && (indented || previousBlank)) {
      code = line.mid(4);
      isCode = indented = true;
    } else if (blank) {
      isCode = indented;  // a blank line inside an indented block
    } else {
      indented = false;
      current = nullptr;
    }
    previousBlank = blank;
    if (!isCode) continue;
    if (continued && current) {
      current->text = current->text.trimmed() + QLatin1Char(' ') + code.trimmed();
    } else if (code.startsWith(QLatin1String("$ "))) {
      commands.append({i + 1, code.mid(2).trimmed(), {}});
      current = &commands.last();
    } else if (current) {
      current->output << code;
    }
    continued = current && code.endsWith(QLatin1Char('\\'));
    if (continued) current->text.chop(1);
  }
  for (ReadmeCommand& c : commands) {
    while (!c.output.isEmpty() && c.output.last().trimmed().isEmpty()) c.output.removeLast();
  }
  return commands;
}

// Lines without their trailing blanks, and no trailing empty lines: what a
// reader can see of an output.
QStringList Visible(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// How a command is run.
enum class Way {
  Shell,          // as it stands
  StartWindow,    // must start and keep running; closed then
  MakeRun,        // builds, then its window must start
  MakeDryRun,     // make lists the commands it would run
  AptSimulation,  // apt-get --simulate
  Refused,        // no safe way: the README must not show it
};

Way WayOf(const QString& command) {
  static const QRegularExpression makeRun(QStringLiteral("^(\\./make\\.sh|make) run$"));
  static const QRegularExpression makeTest(QStringLiteral("^(\\./make\\.sh|make) test$"));
  static const QRegularExpression apt(
      QStringLiteral("^sudo apt-get ((install|remove) \\S+|autoremove)$"));
  static const QRegularExpression window(QStringLiteral("^(\\S*/)?selvane(-launcher)?( |$)"));
  if (makeRun.match(command).hasMatch()) return Way::MakeRun;
  if (makeTest.match(command).hasMatch()) return Way::MakeDryRun;
  if (apt.match(command).hasMatch()) return Way::AptSimulation;
  if (command.startsWith(QLatin1String("sudo "))) return Way::Refused;
  if (window.match(command).hasMatch()) return Way::StartWindow;
  return Way::Shell;
}

QList<ReadmeCommand> TheReadmesCommands() {
  return ReadmeCommands(
      QString::fromUtf8(ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/README.md"))));
}

TEST(Readme, ReaderFindsCommandsOutputsAndContinuations) {
  const QString markdown = QStringLiteral(
      "Text\n\n```console\n$ one --a\nout 1  \n\nout 2\n\n$ two \\\n  --b\n```\n\n"
      "    $ three\n    x\n\n    y\nText again\n    $ not code\n\n```\nplain block\n```\n");
  const QList<ReadmeCommand> c = ReadmeCommands(markdown);
  ASSERT_EQ(c.size(), 3);
  EXPECT_EQ(c[0].text, QStringLiteral("one --a"));
  EXPECT_EQ(c[0].line, 4);
  EXPECT_EQ(c[0].output,
            (QStringList{QStringLiteral("out 1  "), QString(), QStringLiteral("out 2")}));
  EXPECT_EQ(c[1].text, QStringLiteral("two --b"));
  EXPECT_TRUE(c[1].output.isEmpty());
  EXPECT_EQ(c[2].text, QStringLiteral("three"));
  EXPECT_EQ(c[2].output, (QStringList{QStringLiteral("x"), QString(), QStringLiteral("y")}));
}

TEST(Readme, ShowsTheTwoCommandsAndNothingWithoutASafeWayToRunIt) {
  QStringList texts;
  for (const ReadmeCommand& c : TheReadmesCommands()) {
    texts << c.text;
    EXPECT_NE(WayOf(c.text), Way::Refused)
        << "README.md:" << c.line << ": " << c.text.toStdString();
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("./make.sh run")));
  EXPECT_TRUE(texts.contains(QStringLiteral("./make.sh test")));
}

// Writes its arguments to $HOME/apt-get.log: make.sh's own installation step
// finds what is missing, but a test installs nothing.
constexpr const char* kAptGetStub = "#!/bin/sh\necho \"apt-get $*\" >> \"$HOME/apt-get.log\"\n";
constexpr const char* kSudoStub = "#!/bin/sh\nexec \"$@\"\n";

class ReadmeRun : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef SELVANE_SANITIZED
    GTEST_SKIP() << "the README's commands build a release of their own";
#endif
    ASSERT_TRUE(root_.isValid());
    clone_ = root_.path() + QStringLiteral("/selvane");
    home_ = root_.path() + QStringLiteral("/home");
    const QString stubs = root_.path() + QStringLiteral("/stubs");
    ASSERT_TRUE(QDir().mkpath(home_) && QDir().mkpath(stubs));
    ASSERT_TRUE(WriteExecutable(stubs + QStringLiteral("/apt-get"), kAptGetStub));
    ASSERT_TRUE(WriteExecutable(stubs + QStringLiteral("/sudo"), kSudoStub));
    ASSERT_NO_FATAL_FAILURE(CopySources());

    env_ = QProcessEnvironment::systemEnvironment();
    // A make above ctest must not hand its job slots or options down.
    for (const char* name :
         {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      env_.remove(QString::fromLatin1(name));
    env_.insert(QStringLiteral("HOME"), home_);
    env_.insert(QStringLiteral("PATH"), QStringList{stubs, home_ + QStringLiteral("/.local/bin"),
                                                    clone_ + QStringLiteral("/build/app"),
                                                    clone_ + QStringLiteral("/build/almanac"),
                                                    env_.value(QStringLiteral("PATH"))}
                                            .join(QLatin1Char(':')));
    env_.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!env_.contains(QStringLiteral("JOBS")))
      env_.insert(QStringLiteral("JOBS"), QStringLiteral("4"));
  }

  void CopySources() {
    const QString source = QStringLiteral(SELVANE_SOURCE_DIR);
    const QStringList files = SourceFiles(source);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
      const QString to = clone_ + QLatin1Char('/') + file;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
      ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + file, to)) << file.toStdString();
    }
  }

  // A process running the window of the clone's build, 0 when there is none.
  pid_t CloneWindow() const {
    const QByteArray window =
        QFileInfo(clone_ + QStringLiteral("/build/app/selvane")).canonicalFilePath().toLocal8Bit();
    if (window.isEmpty()) return 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      bool number = false;
      const pid_t pid = entry.toInt(&number);
      if (!number) continue;
      char target[4096];
      const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
      const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
      if (n > 0 && QByteArray(target, n) == window) return pid;
    }
    return 0;
  }

  void Start(QProcess& process, const QString& command, const QProcessEnvironment& env) const {
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(clone_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    process.closeWriteChannel();
  }

  static void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }

  // Output and exit status, as a terminal would show them.
  RunResult Run(const QString& command, const QProcessEnvironment& env,
                int timeoutMs = 600000) const {
    QProcess process;
    RunResult result;
    Start(process, command, env);
    if (!process.waitForFinished(timeoutMs)) Stop(process);
    result.out = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
    return result;
  }

  void RunShell(const ReadmeCommand& c) {
    // An uninstall by the install's list must find the list and leave
    // nothing of what it names.
    QStringList installed;
    if (c.text.contains(QLatin1String("install_manifest.txt"))) {
      const QString manifest = clone_ + QStringLiteral("/build/install_manifest.txt");
      ASSERT_TRUE(QFileInfo::exists(manifest)) << "the install wrote no list";
      installed =
          QString::fromUtf8(ReadFile(manifest)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      ASSERT_FALSE(installed.isEmpty());
    }
    const RunResult r = Run(c.text, env_);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    if (!c.output.isEmpty()) {
      EXPECT_EQ(Visible(r.out), Visible(c.output.join(QLatin1Char('\n'))));
    }
    for (const QString& file : installed) {
      EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
    }
  }

  void RunWindow(const ReadmeCommand& c) {
    QProcess process;
    Start(process, QStringLiteral("exec ") + c.text, env_);
    const bool ended = process.waitForFinished(3000);
    const QString out = QString::fromUtf8(process.readAll());
    Stop(process);
    EXPECT_FALSE(ended) << "the window ended at once: " << out.toStdString();
    if (c.text.contains(QLatin1String("selvane-launcher"))) {
      EXPECT_TRUE(QFileInfo::exists(home_ + QStringLiteral("/.config/selvane/ovpref.ini")));
    }
  }

  // Those who build from source may never have built the package: what make
  // run leaves must serve the install for oneself on its own. Only the
  // package itself stays, for the README's removal of it.
  void ClearBuildButThePackage() const {
    QDir build(clone_ + QStringLiteral("/build"));
    if (!build.exists()) return;
    for (const QFileInfo& entry :
         build.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
      if (entry.isFile() && entry.suffix() == QLatin1String("deb")) continue;
      if (entry.isDir() && !entry.isSymLink()) {
        ASSERT_TRUE(QDir(entry.filePath()).removeRecursively()) << entry.filePath().toStdString();
      } else {
        ASSERT_TRUE(QFile::remove(entry.filePath())) << entry.filePath().toStdString();
      }
    }
  }

  void RunMakeRun(const ReadmeCommand& c) {
    ASSERT_NO_FATAL_FAILURE(ClearBuildButThePackage());
    QProcess process;
    Start(process, c.text, env_);
    QElapsedTimer clock;
    clock.start();
    pid_t window = 0;
    while (!window && process.state() != QProcess::NotRunning && clock.elapsed() < 600000) {
      process.waitForFinished(200);
      window = CloneWindow();
    }
    if (window) ::kill(window, SIGTERM);
    if (!process.waitForFinished(20000)) Stop(process);
    ASSERT_NE(window, 0) << "no window started:\n"
                         << QString::fromUtf8(process.readAll()).toStdString();
    // It built what it starts, not the tests.
    QDirIterator tests(clone_ + QStringLiteral("/build/tests"), {QStringLiteral("*_tests")},
                       QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(tests.hasNext()) << tests.next().toStdString();
  }

  void RunMakeDryRun(const ReadmeCommand& c) {
    QProcessEnvironment env = env_;
    env.insert(QStringLiteral("MAKEFLAGS"), QStringLiteral("n"));
    const RunResult r = Run(c.text, env);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Every test, in the release build and in the sanitizer build.
    EXPECT_EQ(r.out.count(QLatin1String("ctest ")), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("-DSELVANE_SANITIZE=ON"))) << r.out.toStdString();
  }

  // The package is simulated into the system; it can be simulated out only
  // where it is installed, and elsewhere must at least be the one built.
  void RunAptSimulation(const ReadmeCommand& c) {
    const QString apt = QFileInfo(QStringLiteral("/usr/bin/apt-get")).exists()
                            ? QStringLiteral("/usr/bin/apt-get")
                            : FindProgram(QStringLiteral("apt-get"));
    ASSERT_FALSE(apt.isEmpty());
    const QStringList words = c.text.split(QLatin1Char(' '));  // sudo apt-get VERB [NAME]
    const QString verb = words[2], name = words.value(3);
    if (verb == QLatin1String("autoremove")) {
      const RunResult r = Run(QStringLiteral("%1 --simulate autoremove").arg(apt), env_);
      EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
      return;
    }
    if (verb == QLatin1String("remove")) {
      const QStringList debs =
          QDir(clone_ + QStringLiteral("/build")).entryList({QStringLiteral("*.deb")});
      ASSERT_EQ(debs.size(), 1) << "the README builds one package before it removes it";
      const RunResult field =
          RunCommand(QStringLiteral("dpkg-deb"),
                     {QStringLiteral("-f"), clone_ + QStringLiteral("/build/") + debs[0],
                      QStringLiteral("Package")});
      EXPECT_EQ(field.out.trimmed(), name);
      const RunResult installed =
          RunCommand(QStringLiteral("dpkg-query"),
                     {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
      if (!installed.out.endsWith(QLatin1String(" installed"))) return;
    }
    const RunResult r = Run(QStringLiteral("%1 --simulate %2 %3").arg(apt, verb, name), env_);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        (verb == QLatin1String("install") ? QLatin1String("Inst ") : QLatin1String("Remv ")) +
        QStringLiteral("selvane ")))
        << r.out.toStdString();
  }

  QTemporaryDir root_;
  QString clone_, home_;
  QProcessEnvironment env_;
};

TEST_F(ReadmeRun, EveryCommandRunsAsShown) {
  const QList<ReadmeCommand> commands = TheReadmesCommands();
  ASSERT_FALSE(commands.isEmpty());
  for (const ReadmeCommand& c : commands) {
    SCOPED_TRACE(QStringLiteral("README.md:%1: $ %2").arg(c.line).arg(c.text).toStdString());
    switch (WayOf(c.text)) {
      case Way::Shell: RunShell(c); break;
      case Way::StartWindow: RunWindow(c); break;
      case Way::MakeRun: RunMakeRun(c); break;
      case Way::MakeDryRun: RunMakeDryRun(c); break;
      case Way::AptSimulation: RunAptSimulation(c); break;
      case Way::Refused: ADD_FAILURE() << "no safe way to run it"; break;
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
