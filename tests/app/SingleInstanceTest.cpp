// SPDX-License-Identifier: GPL-3.0-or-later
// One program per preferences folder, and a relaunch that leaves exactly one
// program behind: the program's run in this process with the relaunch timer
// sped up and the launch recorded, and real selvane processes side by side.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/Prefs.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "tests/support/TrayFixture.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;
using app::TSingleInstance;

namespace {

// The program's own window among the top-level widgets.
TForm1* RunningForm() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<TForm1*>(widget)) return form;
  }
  return nullptr;
}

// Lines that start without any message box.
QStringList QuietLines() {
  QStringList lines = core::TMemospara::Defaults();
  lines[core::plLongDegrees] = QStringLiteral("180");
  lines[core::plZoneWhole] = QStringLiteral("0");
  return lines;
}

class RelaunchTest : public support::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The real modal box, as a person sees it.
    TForm1::MessageFunction = nullptr;
    // At the launch the folder must be free for the next program.
    TForm1::LaunchFunction = [this](const QString& program, const QString& directory) {
      launches_ << qMakePair(program, directory);
      TSingleInstance next(directory);
      folderFreeAtLaunch_ = next.Acquire() && next.Held();
    };
  }

  // Speeds the relaunch timer up once a message box is open, and gives up
  // (closing the box) if the program has not ended within the limit.
  void RelaunchInsideTheBox() {
    QTimer::singleShot(0, qApp, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box) boxText_ = box->text();
      if (TForm1* form = RunningForm()) form->Timerstartaom->SetInterval(20);
    });
    guard_.setSingleShot(true);
    QObject::connect(&guard_, &QTimer::timeout, [this] {
      stuck_ = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      QCoreApplication::quit();
    });
    guard_.start(10000);
  }

  QTimer guard_;
  QString boxText_;
  bool stuck_ = false;
  bool folderFreeAtLaunch_ = false;
};

// No preferences file: start-up shows its message box, and the relaunch
// fires inside it. The old program ends there, without entering its own
// event loop, after one launch; the box is gone.
TEST_F(RelaunchTest, InsideTheStartMessageBoxEndsTheOldProgram) {
  RelaunchInsideTheBox();
  EXPECT_EQ(app::RunProgram(), 0);
  EXPECT_FALSE(stuck_);
  EXPECT_EQ(boxText_, core::kLoadErrorText);
  ASSERT_EQ(launches_.size(), 1);
  EXPECT_EQ(launches_[0].first, QCoreApplication::applicationFilePath());
  EXPECT_EQ(launches_[0].second, QDir::currentPath());
  EXPECT_TRUE(folderFreeAtLaunch_);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(RunningForm(), nullptr);
}

// A numeric line that is no number shows its box at start-up too.
TEST_F(RelaunchTest, InsideTheBadLineMessageBoxEndsTheOldProgram) {
  QStringList lines = QuietLines();
  lines[core::plZoneIndex] = QStringLiteral("twelve");
  WritePrefs(lines);
  RelaunchInsideTheBox();
  EXPECT_EQ(app::RunProgram(), 0);
  EXPECT_FALSE(stuck_);
  EXPECT_FALSE(boxText_.isEmpty());
  EXPECT_EQ(launches_.size(), 1);
  EXPECT_TRUE(folderFreeAtLaunch_);
}

// Once the event loop runs, a box of the save command is open when the
// relaunch fires: the box closes and the event loop ends.
TEST_F(RelaunchTest, InsideALaterMessageBoxEndsTheEventLoop) {
  WritePrefs(QuietLines());
  QTimer::singleShot(0, qApp, [this] {
    TForm1* form = RunningForm();
    ASSERT_NE(form, nullptr);
    RelaunchInsideTheBox();
    form->ButtonSparaClick();
  });
  EXPECT_EQ(app::RunProgram(), 0);
  EXPECT_FALSE(stuck_);
  EXPECT_EQ(boxText_, core::kSaveDoneText);
  EXPECT_EQ(launches_.size(), 1);
  EXPECT_TRUE(folderFreeAtLaunch_);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- another start's request --------------------------------------------------------

class BringForwardTest : public TrayFixture {
 protected:
  QStringList StartHiddenLines() {
    QStringList lines = QuietLines();
    lines[core::plStartHidden] = QStringLiteral("1");
    return lines;
  }
};

// Hidden to the tray, or minimised: the request shows the window normal.
TEST_F(BringForwardTest, RequestShowsTheHiddenWindow) {
  for (const bool tray : {true, false}) {
    SCOPED_TRACE(tray ? "tray" : "no tray");
    trayAvailable_ = tray;
    WritePrefs(StartHiddenLines());
    TSingleInstance instance(QDir::currentPath());
    ASSERT_TRUE(instance.Acquire());
    auto form = std::make_unique<TForm1>(&instance);
    TForm1& f = *form;
    f.show();
    f.Timer4Timer();
    ASSERT_EQ(f.HiddenToTray, 1);
    ASSERT_TRUE(!f.isVisible() || f.isMinimized());
    emit instance.ShowRequested();
    EXPECT_EQ(f.HiddenToTray, 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    for (int i = 0; i < 64 && f.Timer1->Enabled(); ++i) f.Timer1Timer();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
  }
}

// A request that comes while start-up's message box is open: the window is
// not hidden at the first tick, although line 10 asks for it.
TEST_F(BringForwardTest, RequestDuringStartUpCancelsTheStartHidden) {
  QStringList lines = StartHiddenLines();
  lines[core::plZoneIndex] = QStringLiteral("x");  // a box at start-up
  WritePrefs(lines);
  TSingleInstance instance(QDir::currentPath());
  ASSERT_TRUE(instance.Acquire());
  TForm1::MessageFunction = [this, &instance](const QString& text) {
    messages_ << text;
    emit instance.ShowRequested();
  };
  TForm1 f(&instance);
  ASSERT_FALSE(messages_.isEmpty());
  EXPECT_TRUE(f.CheckStart->isChecked());
  EXPECT_EQ(f.StartHiddenPending, 0);
  EXPECT_TRUE(f.Timer1->Enabled());
  f.show();
  f.Timer4Timer();
  EXPECT_EQ(f.HiddenToTray, 0);
  EXPECT_TRUE(f.isVisible());
}

// ---- the folder's lock and socket in this process -----------------------------------

class InstanceTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  QTemporaryDir other_;
};

TEST_F(InstanceTest, KeyNamesTheUserAndTheFolder) {
  const QString key = TSingleInstance::KeyOf(dir_.path());
  EXPECT_TRUE(key.startsWith(QStringLiteral("selvane-%1-").arg(getuid())));
  EXPECT_NE(key, TSingleInstance::KeyOf(other_.path()));
  // The same folder by another spelling is the same folder.
  EXPECT_EQ(key, TSingleInstance::KeyOf(dir_.path() + QStringLiteral("/.")));
  const QString link = other_.path() + QStringLiteral("/link");
  ASSERT_TRUE(QFile::link(dir_.path(), link));
  EXPECT_EQ(key, TSingleInstance::KeyOf(link));
  EXPECT_LT(TSingleInstance::ServerPath(key).size(), 100);  // fits a socket address
}

TEST_F(InstanceTest, OnePerFolderAndFreeAfterRelease) {
  TSingleInstance first(dir_.path());
  ASSERT_TRUE(first.Acquire());
  ASSERT_TRUE(first.Held());
  int requests = 0;
  QObject::connect(&first, &TSingleInstance::ShowRequested, [&requests] { ++requests; });

  // Another folder is another program's.
  TSingleInstance elsewhere(other_.path());
  EXPECT_TRUE(elsewhere.Acquire());
  EXPECT_TRUE(elsewhere.Held());

  // A second start in the folder: its request waits for the first one's
  // event loop, which answers it.
  TSingleInstance second(dir_.path());
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }));

  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_FALSE(QFileInfo::exists(TSingleInstance::ServerPath(first.Key())));
  TSingleInstance third(dir_.path());
  EXPECT_TRUE(third.Acquire());
  EXPECT_TRUE(third.Held());
}

// A lock left by a program that no longer runs, with its socket file, does
// not keep the next start out.
TEST_F(InstanceTest, StaleLockAndSocketOfAGoneProgram) {
  QProcess gone;
  gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  gone.kill();
  ASSERT_TRUE(gone.waitForFinished());
  const QString key = TSingleInstance::KeyOf(dir_.path());
  QFile lock(TSingleInstance::Directory() + QLatin1Char('/') + key + QStringLiteral(".lock"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(QByteArray::number(pid) + "\nselvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  lock.close();
  QFile socket(TSingleInstance::ServerPath(key));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  socket.close();

  TSingleInstance next(dir_.path());
  EXPECT_TRUE(next.Acquire());
  EXPECT_TRUE(next.Held());
  EXPECT_EQ(TSingleInstance::AskToShow(key, 200), TSingleInstance::anDelivered);  // it listens
}

// ---- real programs --------------------------------------------------------------------

// A private X server with neither window manager nor notification area, on a
// display that Xvfb picks free; xprop and xwininfo read its windows.
class PrivateDisplay {
 public:
  ~PrivateDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }

  static bool ToolsFound() {
    for (const char* tool : {"Xvfb", "xprop", "xwininfo", "xmessage"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    }
    return true;
  }

  // True once the server takes clients; Name() is then its display.
  bool Start() {
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000)) return false;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 20000) {
      if (!server_.waitForReadyRead(1000) && server_.state() == QProcess::NotRunning) break;
      number += server_.readAllStandardOutput();
    }
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) return false;
    name_ = QStringLiteral(":%1").arg(display);
    return true;
  }

  const QString& Name() const { return name_; }

  // The top-level window that the process put on the screen (Qt's other
  // windows carry no process id), or empty.
  QString WindowOf(qint64 pid) const {
    for (const QString& window : Stack()) {
      const QString line = Read(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_PID")});
      if (line.trimmed().endsWith(QStringLiteral("= %1").arg(pid))) return window;
    }
    return {};
  }

  // "Iconic" or "Normal": the state that the window's WM_HINTS ask for,
  // which is what Qt sets to minimise or restore a window.
  QString HintedState(const QString& window) const {
    static const QRegularExpression state(QStringLiteral("Initial state is (\\w+) State"));
    const QRegularExpressionMatch match = state.match(
        Read(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_HINTS")}));
    return match.hasMatch() ? match.captured(1) : QString();
  }

  bool Viewable(const QString& window) const {
    return Read(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
        .contains(QStringLiteral("Map State: IsViewable"));
  }

  // The highest window on the screen that is mapped, or empty.
  QString TopViewable() const {
    for (const QString& window : Stack()) {
      if (Viewable(window)) return window;
    }
    return {};
  }

 private:
  // The root's children, as xwininfo lists them: from the top of the stack
  // down.
  QStringList Stack() const {
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                          QRegularExpression::MultilineOption);
    QStringList windows;
    const QString tree =
        Read(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    for (auto it = child.globalMatch(tree); it.hasNext();) windows << it.next().captured(1);
    return windows;
  }

  QString Read(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
  }

  QProcess server_;
  QString name_;
};

// selvane processes started in one folder, under the offscreen platform or on
// a private display; whatever a test leaves running is ended by its process
// id, before the display goes.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    WriteLines(QuietLines());
    key_ = TSingleInstance::KeyOf(dir_.path());
  }

  void TearDown() override {
    for (auto& p : processes_) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  void WriteLines(const QStringList& lines) {
    QFile file(dir_.filePath(QStringLiteral("ovpref.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(support::CrLf(lines));
  }

  // A program in the folder, on the display if one is given.
  QProcess& Launch(const QString& program, const QStringList& arguments, const QString& display) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
      env.insert(QStringLiteral("DISPLAY"), display);
      env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(dir_.path());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    processes_.push_back(std::move(process));
    EXPECT_TRUE(processes_.back()->waitForStarted(10000));
    return *processes_.back();
  }

  QProcess& Start(const QString& display = QString()) {
    return Launch(QStringLiteral(SELVANE_BINARY), {}, display);
  }

  // True once a program answers for the folder (its window is shown).
  bool Answers(int timeoutMs = 20000) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
      if (TSingleInstance::AskToShow(key_, 2000) == TSingleInstance::anShown) return true;
      QTest::qWait(100);
    }
    return false;
  }

  QTemporaryDir dir_;
  QString key_;
  PrivateDisplay display_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

// The first program starts minimised (line 10; without a notification area
// on the display "hidden" is minimised), and another program's window comes
// over it. A second start in the folder ends at once, and the first one's
// window is back: restored, shown and on top.
TEST_F(ProcessTest, SecondStartShowsTheFirstAndEnds) {
  if (!PrivateDisplay::ToolsFound()) {
    GTEST_SKIP() << "needs Xvfb and x11-utils (xprop, xwininfo, xmessage)";
  }
  ASSERT_TRUE(display_.Start());
  QStringList lines = QuietLines();
  lines[core::plStartHidden] = QStringLiteral("1");
  WriteLines(lines);

  QProcess& first = Start(display_.Name());
  QString window;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        window = display_.WindowOf(first.processId());
        return !window.isEmpty() && display_.HintedState(window) == QStringLiteral("Iconic");
      },
      20000));
  Launch(QStringLiteral("xmessage"),
         {QStringLiteral("-geometry"), QStringLiteral("1024x768+0+0"),
          QStringLiteral("over the window")},
         display_.Name());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QString top = display_.TopViewable();
        return !top.isEmpty() && top != window;
      },
      10000));

  QProcess& second = Start(display_.Name());
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  const auto restored = [&] {
    return display_.HintedState(window) == QStringLiteral("Normal") && display_.Viewable(window) &&
           display_.TopViewable() == window;
  };
  EXPECT_TRUE(QTest::qWaitFor(restored, 5000))
      << "state " << display_.HintedState(window).toStdString() << ", viewable "
      << display_.Viewable(window) << ", top " << display_.TopViewable().toStdString()
      << ", the window " << window.toStdString();
  // The first one still holds the folder and shows its window on request.
  EXPECT_TRUE(Answers(5000));
}

TEST_F(ProcessTest, AfterAKillTheNextStartRuns) {
  QProcess& first = Start();
  ASSERT_TRUE(Answers());
  ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
  ASSERT_TRUE(first.waitForFinished(10000));
  // Its lock file and socket are left behind.
  EXPECT_TRUE(QFileInfo::exists(TSingleInstance::ServerPath(key_)));

  QProcess& next = Start();
  EXPECT_TRUE(Answers());
  EXPECT_EQ(next.state(), QProcess::Running);
}

}  // namespace
