// SPDX-License-Identifier: GPL-3.0-or-later
// One program per preferences folder, and a relaunch that leaves exactly one
// program behind: the program's run in this process with the relaunch timer
// sped up and the launch recorded, and real selvane processes side by side.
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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/Form1.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "core/Prefs.h"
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

// selvane processes started in one folder under the offscreen platform;
// whatever a test leaves running is ended by its process id.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile file(dir_.filePath(QStringLiteral("ovpref.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(support::CrLf(QuietLines()));
    file.close();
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

  QProcess& Start() {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(dir_.path());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(SELVANE_BINARY), {});
    processes_.push_back(std::move(process));
    EXPECT_TRUE(processes_.back()->waitForStarted(10000));
    return *processes_.back();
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
  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(ProcessTest, SecondStartShowsTheFirstAndEnds) {
  QProcess& first = Start();
  ASSERT_TRUE(Answers());

  QProcess& second = Start();
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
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
