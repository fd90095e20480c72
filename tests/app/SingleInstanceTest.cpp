// SPDX-License-Identifier: GPL-3.0-or-later
// One program per preferences folder, and a relaunch that leaves exactly one
// program behind: the program's run in this process with the relaunch timer
// sped up and the launch recorded, and real selvane processes side by side.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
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
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/Prefs.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "tests/support/TrayFixture.h"
#include "tests/support/WindowFixture.h"

#ifdef SELVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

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

// A start that cannot take the folder's guard tells the person in the
// window's message box why, opens no window, and ends with 1.
TEST_F(RelaunchTest, NoGuardIsSaidInAMessage) {
  TForm1::MessageFunction = [this](const QString& text) { messages_ << text; };
  WritePrefs(QuietLines());
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  const QByteArray savedTmp = qgetenv("TMPDIR");
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const auto restore = qScopeGuard([&] {
    qputenv("TMPDIR", savedTmp);
    if (hadRuntime) {
      qputenv("XDG_RUNTIME_DIR", savedRuntime);
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
  });
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  qunsetenv("XDG_RUNTIME_DIR");
  // runtime-<user> is taken by a file.
  QFile taken(shared.path() + QStringLiteral("/runtime-") +
              QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();

  EXPECT_EQ(app::RunProgram(), 1);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("ne tourne qu'une fois")))
      << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].contains(taken.fileName())) << messages_[0].toStdString();
  EXPECT_EQ(RunningForm(), nullptr);
  EXPECT_TRUE(launches_.isEmpty());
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

  // The lock is the user's alone and names the holder.
  const QString lockPath =
      TSingleInstance::Directory() + QLatin1Char('/') + first.Key() + QStringLiteral(".lock");
  QFile lock(lockPath);
  EXPECT_EQ(lock.permissions() &
                ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
            QFile::Permissions{});
  ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
  EXPECT_EQ(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
  lock.close();

  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_FALSE(QFileInfo::exists(TSingleInstance::ServerPath(first.Key())));
  EXPECT_FALSE(QFileInfo::exists(lockPath));
  TSingleInstance third(dir_.path());
  EXPECT_TRUE(third.Acquire());
  EXPECT_TRUE(third.Held());
}

// What the holder's socket makes of what a connection sends: only a "show"
// line asks for the window and is answered; another line, a line longer than
// a request can be, or a connection that ends without a line is closed
// without a word, and does not keep the next request waiting.
TEST_F(InstanceTest, OnlyAShowLineIsServed) {
  TSingleInstance holder(dir_.path());
  ASSERT_TRUE(holder.Acquire());
  int requests = 0;
  QObject::connect(&holder, &TSingleInstance::ShowRequested, [&requests] { ++requests; });
  const QByteArray path = QFile::encodeName(TSingleInstance::ServerPath(holder.Key()));
  struct stat info {};
  ASSERT_EQ(lstat(path.constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 077, 0u);

  // Sends `bytes`, half-closes, and returns all that comes back before the
  // holder closes (the event loop runs meanwhile).
  const auto exchange = [&path](const QByteArray& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
    shutdown(fd, SHUT_WR);
    QByteArray answer;
    bool closed = false;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      char buffer[256];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) answer.append(buffer, n);
      closed = n == 0 || (n < 0 && errno != EAGAIN);  // an end, or a reset
      return closed;
    }));
    close(fd);
    return answer;
  };
  EXPECT_EQ(exchange("hide\n"), QByteArray());
  EXPECT_EQ(exchange(QByteArray(200, 's')), QByteArray());
  EXPECT_EQ(exchange("sho"), QByteArray());  // then the end
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(exchange("show\n"), QByteArray("shown\n"));
  EXPECT_EQ(requests, 1);
}

// A program started in a folder that has since been removed has no path for
// it: each such folder keys by its own device and inode, not all by one
// empty path.
TEST_F(InstanceTest, RemovedFoldersHaveKeysOfTheirOwn) {
  const QString home = QDir::currentPath();
  const auto back = qScopeGuard([&home] { QDir::setCurrent(home); });
  QStringList keys;
  for (QTemporaryDir* dir : {&dir_, &other_}) {
    ASSERT_TRUE(QDir::setCurrent(dir->path()));
    ASSERT_TRUE(dir->remove());
    keys << TSingleInstance::KeyOf(QDir::currentPath());
    // The same removed folder keeps its key.
    EXPECT_EQ(keys.last(), TSingleInstance::KeyOf(QDir::currentPath()));
  }
  QDir::setCurrent(home);
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_NE(keys[0], TSingleInstance::KeyOf(QStringLiteral("/")));
  EXPECT_NE(keys[0], TSingleInstance::KeyOf(home));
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
                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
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
    return Accepts();
  }

  // Whether a client gets in within a few seconds. The server runs with
  // -noreset: by default it starts afresh whenever its last client leaves
  // (this check, or one of the test's xprop), and refuses clients meanwhile,
  // such as a program that is just starting.
  bool Accepts() const {
#ifdef SELVANE_HAVE_XCB
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
      xcb_connection_t* c = xcb_connect(name_.toLatin1().constData(), nullptr);
      const bool in = xcb_connection_has_error(c) == 0;
      xcb_disconnect(c);
      if (in) return true;
      QTest::qWait(50);
    }
    return false;
#else
    return true;
#endif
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

  // A program on the private display, told to start hidden (line 10).
  QProcess& StartHidden() {
    QStringList lines = QuietLines();
    lines[core::plStartHidden] = QStringLiteral("1");
    WriteLines(lines);
    return Start(display_.Name());
  }

  // The id of the program's window once the test holds for it, empty if it
  // does not within 20 s.
  QString WindowOnceItIs(const QProcess& program, const std::function<bool(const QString&)>& test) {
    QString window;
    const bool found = QTest::qWaitFor(
        [&] {
          window = display_.WindowOf(program.processId());
          return !window.isEmpty() && test(window);
        },
        20000);
    return found ? window : QString();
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
  QProcess& first = StartHidden();
  const QString window = WindowOnceItIs(
      first, [&](const QString& w) { return display_.HintedState(w) == QStringLiteral("Iconic"); });
  ASSERT_FALSE(window.isEmpty());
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

#ifdef SELVANE_HAVE_XCB
// A notification area as the X11 desktop announces one: it takes the
// screen's tray selection with a window of its own and tells the root window
// (MANAGER); it goes when that window is destroyed.
class TFakeNotificationArea {
 public:
  explicit TFakeNotificationArea(const QString& display)
      : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {}
  ~TFakeNotificationArea() {
    Leave();
    xcb_disconnect(c_);
  }

  bool Arrive() {
    if (xcb_connection_has_error(c_)) return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");
    const xcb_atom_t manager = Atom("MANAGER");
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, window_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = screen->root;
    event.type = manager;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = selection;
    event.data.data32[2] = window_;
    xcb_send_event(c_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
    return true;
  }

  void Leave() {
    if (window_ == XCB_WINDOW_NONE) return;
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
    window_ = XCB_WINDOW_NONE;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  xcb_connection_t* c_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

// A window that started hidden without a notification area is minimised; a
// notification area arriving takes it (the window is no longer on the
// screen), and its end gives the window back to the task bar, minimised.
TEST_F(ProcessTest, HiddenWindowFollowsTheNotificationAreaComingAndGoing) {
  if (!PrivateDisplay::ToolsFound()) {
    GTEST_SKIP() << "needs Xvfb and x11-utils (xprop, xwininfo, xmessage)";
  }
  ASSERT_TRUE(display_.Start());
  QProcess& program = StartHidden();
  const QString window = WindowOnceItIs(program, [&](const QString& w) {
    return display_.HintedState(w) == QStringLiteral("Iconic") && display_.Viewable(w);
  });
  ASSERT_FALSE(window.isEmpty());

  TFakeNotificationArea area(display_.Name());
  ASSERT_TRUE(area.Arrive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !display_.Viewable(window); }, 10000))
      << "the window stays on the screen beside the notification area";

  area.Leave();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return display_.Viewable(window) &&
               display_.HintedState(window) == QStringLiteral("Iconic");
      },
      10000))
      << "state " << display_.HintedState(window).toStdString() << ", viewable "
      << display_.Viewable(window);
  EXPECT_EQ(program.state(), QProcess::Running);
}
#endif

// A notification area already there at the start, on a session without a
// bus: the window that starts hidden goes to it (it leaves the screen rather
// than being minimised), as Qt's own answer over the X server says.
TEST_F(ProcessTest, StartHiddenBesideANotificationAreaLeavesTheScreen) {
  if (!PrivateDisplay::ToolsFound()) {
    GTEST_SKIP() << "needs Xvfb and x11-utils (xprop, xwininfo, xmessage)";
  }
  ASSERT_TRUE(display_.Start());
  TFakeNotificationArea area(display_.Name());
  ASSERT_TRUE(area.Arrive());
  QProcess& program = StartHidden();
  const QString window = WindowOnceItIs(program, [](const QString&) { return true; });
  ASSERT_FALSE(window.isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !display_.Viewable(window); }, 10000))
      << "the window stays on the screen beside the notification area";
  QTest::qWait(500);
  EXPECT_FALSE(display_.Viewable(window));
  EXPECT_NE(display_.HintedState(window), QStringLiteral("Iconic"));
  EXPECT_EQ(program.state(), QProcess::Running);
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

// ---- the guard under attack -----------------------------------------------------------

// The second user of the attacks is the system's nobody account, reached
// from root; no account is added.
struct TNobody {
  uid_t uid = 0;
  gid_t gid = 0;
  QString why;  // why there is none, or empty
};

const TNobody& Nobody() {
  static const TNobody nobody = [] {
    TNobody found;
    const passwd* entry = getpwnam("nobody");
    if (geteuid() != 0) {
      found.why = QStringLiteral("a second user needs the tests to run as root");
    } else if (!entry) {
      found.why = QStringLiteral("the system has no nobody account");
    } else if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
      found.why = QStringLiteral("setpriv (util-linux) is not installed");
    } else if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) {
      found.why = QStringLiteral("the attacker's scripts need /usr/bin/python3");
    } else {
      found.uid = entry->pw_uid;
      found.gid = entry->pw_gid;
    }
    return found;
  }();
  return nobody;
}

#define NEED_NOBODY()                                                        \
  do {                                                                       \
    if (!Nobody().why.isEmpty()) GTEST_SKIP() << Nobody().why.toStdString(); \
  } while (false)

// Binds a socket at each path as soon as it can, and tells what it heard.
constexpr const char* kGrabber = R"(
import os, socket, sys, time
held = {}
while True:
    for path in sys.argv[1:]:
        if path in held:
            continue
        try:
            s = socket.socket(socket.AF_UNIX)
            s.bind(path)
            s.listen(8)
            s.setblocking(False)
            held[path] = s
            print("grabbed", path, flush=True)
        except OSError:
            s.close()
    for path, s in held.items():
        try:
            c, _ = s.accept()
            c.settimeout(1)
            print("heard", path, c.recv(64), flush=True)
            c.close()
        except OSError:
            pass
    time.sleep(0.02)
)";

// Writes a lock file naming this live process, then stays.
constexpr const char* kLockPlanter = R"(
import os, socket, sys, time
with open(sys.argv[1], "w") as f:
    f.write("%d\nselvane\n%s\n" % (os.getpid(), socket.gethostname()))
print("planted", flush=True)
time.sleep(120)
)";

constexpr const char* kRefusal = "cannot make sure that it runs only once";

// Each test has its own shared temporary folder, made like /tmp (everyone
// writes there, the sticky bit keeps each name its maker's), as TMPDIR of
// this process and of the programs; XDG_RUNTIME_DIR is unset unless a test
// sets it.
class InstanceGuardTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    ASSERT_TRUE(shared_.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(shared_.path()).constData(), 01777), 0);
    savedTmp_ = qgetenv("TMPDIR");
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared_.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    own_ = shared_.path() + QStringLiteral("/runtime-") +
           QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
  }

  void TearDown() override {
    for (auto& p : attackers_) {
      p->kill();
      p->waitForFinished(5000);
    }
    ProcessTest::TearDown();
    qputenv("TMPDIR", savedTmp_);
    if (hadRuntime_) {
      qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
  }

  static void SetRuntime(const QString& value, bool set = true) {
    if (set) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(value));
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
  }

  // selvane in the folder under this process's environment, its standard
  // error kept; under the shell's limits when a shell prefix is given. It
  // speaks English, whatever the machine's language, unless `french`.
  QProcess& Guarded(const QString& shellPrefix = QString(), bool french = false) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"),
               french ? QStringLiteral("fr_FR.UTF-8") : QStringLiteral("en_GB.UTF-8"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(dir_.path());
    if (shellPrefix.isEmpty()) {
      process->start(QStringLiteral(SELVANE_BINARY), {});
    } else {
      process->start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), shellPrefix + QStringLiteral("; exec \"$0\""),
                      QStringLiteral(SELVANE_BINARY)});
    }
    processes_.push_back(std::move(process));
    EXPECT_TRUE(processes_.back()->waitForStarted(10000));
    return *processes_.back();
  }

  // The start ended by itself with the status.
  static void ExpectEnded(QProcess& p, int status) {
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), status);
  }

  // The start refused, said so on standard error, and ended with status 1;
  // the standard error, for the reason.
  static QString ExpectRefused(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString text = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(text.contains(QLatin1String(kRefusal))) << text.toStdString();
    return text;
  }

  // One program in the folder: it answers, and a further start shows it and
  // ends with 0 while it runs on.
  void ExpectOneProgram(QProcess& first) {
    ASSERT_TRUE(Answers()) << "no program answers";
    QProcess& again = Guarded();
    ExpectEnded(again, 0);
    EXPECT_EQ(first.state(), QProcess::Running);
  }

  void EndProgram(QProcess& p) {
    p.kill();
    p.waitForFinished(5000);
  }

  // A command run as nobody, left running until the test ends.
  QProcess& AsNobody(const QStringList& command) {
    auto process = std::make_unique<QProcess>();
    QStringList arguments{QStringLiteral("--reuid=%1").arg(Nobody().uid),
                          QStringLiteral("--regid=%1").arg(Nobody().gid),
                          QStringLiteral("--clear-groups")};
    arguments << command;
    process->start(QStringLiteral("setpriv"), arguments);
    attackers_.push_back(std::move(process));
    EXPECT_TRUE(attackers_.back()->waitForStarted(10000));
    return *attackers_.back();
  }

  QProcess& Python(const char* script, const QStringList& arguments) {
    return AsNobody(QStringList{QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                                QString::fromLatin1(script)} +
                    arguments);
  }

  // Waits for a line starting with the word on the process's output, and
  // keeps all it said in heard_.
  bool Says(QProcess& p, const QString& word) {
    return QTest::qWaitFor(
        [&] {
          heard_ += QString::fromLocal8Bit(p.readAllStandardOutput());
          return heard_.contains(word);
        },
        10000);
  }

  // A folder of nobody's, mode 0700.
  QString NobodysFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    EXPECT_EQ(mkdir(native.constData(), 0700), 0);
    EXPECT_EQ(chown(native.constData(), Nobody().uid, Nobody().gid), 0);
    return path;
  }

  static QStringList OurFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("selvane-*")}, QDir::AllEntries | QDir::System);
  }

  QString OldName(const QString& suffix) const {
    return shared_.path() + QLatin1Char('/') + key_ + suffix;
  }

  QTemporaryDir shared_;
  QString own_;
  QString heard_;
  QByteArray savedTmp_;
  QByteArray savedRuntime_;
  bool hadRuntime_ = false;
  std::vector<std::unique_ptr<QProcess>> attackers_;
};

// XDG_RUNTIME_DIR that is no private folder of the user's is passed over for
// the user's own runtime-<user>: the program runs, nothing of it lands in the
// named folder, and a start without the variable finds it.
TEST_F(InstanceGuardTest, RuntimeDirectoryThatIsNotTheUsers) {
  struct TRow {
    const char* name;
    std::function<QString()> make;  // the value; null for unset
    bool needsNobody;
  };
  const QString base = shared_.path();
  const auto folderOfMode = [base](const char* name, mode_t mode) {
    const QString path = base + QLatin1Char('/') + QLatin1String(name);
    mkdir(QFile::encodeName(path).constData(), mode);
    chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const std::vector<TRow> rows{
      {"unset", nullptr, false},
      {"empty", [] { return QString(); }, false},
      {"relative", [] { return QStringLiteral("run/user"); }, false},
      {"dangling link",
       [base] {
         const QString link = base + QStringLiteral("/dangling");
         QFile::link(base + QStringLiteral("/nowhere"), link);
         return link;
       },
       false},
      {"link to a private folder",
       [base, folderOfMode] {
         const QString link = base + QStringLiteral("/linked");
         QFile::link(folderOfMode("target", 0700), link);
         return link;
       },
       false},
      {"not writable (0500)", [folderOfMode] { return folderOfMode("readonly", 0500); }, false},
      {"open to others (0755)", [folderOfMode] { return folderOfMode("open", 0755); }, false},
      {"a file",
       [base] {
         const QString path = base + QStringLiteral("/file");
         QFile file(path);
         file.open(QIODevice::WriteOnly);
         return path;
       },
       false},
      {"another user's (su keeps it)",
       [this, base] { return NobodysFolder(base + QStringLiteral("/nobodys")); }, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsNobody && !Nobody().why.isEmpty()) {
      std::cout << "row skipped: " << Nobody().why.toStdString() << "\n";
      continue;
    }
    const QString value = row.make ? row.make() : QString();
    SetRuntime(value, row.make != nullptr);
    QProcess& first = Guarded();
    ExpectOneProgram(first);
    EXPECT_TRUE(OurFiles(own_).size() >= 2) << OurFiles(own_).join(' ').toStdString();
    if (!value.isEmpty() && QFileInfo(value).isAbsolute()) {
      EXPECT_TRUE(OurFiles(value).isEmpty()) << OurFiles(value).join(' ').toStdString();
    }
    SetRuntime(QString(), false);
    QProcess& unset = Guarded();
    ExpectEnded(unset, 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EndProgram(first);
  }
}

// Without a private runtime directory, runtime-<user> that is not the
// user's private folder is refused: a message, status 1, no program, and
// nothing written there. A valid XDG_RUNTIME_DIR still guards the folder.
TEST_F(InstanceGuardTest, NoPrivateFolderIsRefused) {
  struct TRow {
    const char* name;
    std::function<void()> make;
    bool needsNobody;
  };
  const QString own = own_;
  const QString base = shared_.path();
  const std::vector<TRow> rows{
      {"another user's, made before ours",
       [this, own] {
         QProcess& made = AsNobody(
             {QStringLiteral("/bin/mkdir"), QStringLiteral("-m"), QStringLiteral("0700"), own});
         made.waitForFinished(10000);
       },
       true},
      {"open to others (0755)",
       [own] {
         mkdir(QFile::encodeName(own).constData(), 0755);
         chmod(QFile::encodeName(own).constData(), 0755);
       },
       false},
      {"a link to a private folder",
       [own, base] {
         const QString target = base + QStringLiteral("/elsewhere");
         mkdir(QFile::encodeName(target).constData(), 0700);
         QFile::link(target, own);
       },
       false},
      {"a file",
       [own] {
         QFile file(own);
         file.open(QIODevice::WriteOnly);
       },
       false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsNobody && !Nobody().why.isEmpty()) {
      std::cout << "row skipped: " << Nobody().why.toStdString() << "\n";
      continue;
    }
    row.make();
    SetRuntime(QString(), false);
    QProcess& refused = Guarded();
    const QString text = ExpectRefused(refused);
    EXPECT_TRUE(text.contains(own)) << text.toStdString();
    EXPECT_FALSE(Answers(1000));
    if (QFileInfo(own).isDir()) {
      EXPECT_TRUE(OurFiles(own).isEmpty());
    }

    // With a private XDG_RUNTIME_DIR the program runs, once.
    const QString runtime = base + QStringLiteral("/runtime-dir");
    mkdir(QFile::encodeName(runtime).constData(), 0700);
    SetRuntime(runtime);
    QProcess& first = Guarded();
    ExpectOneProgram(first);
    EndProgram(first);
    SetRuntime(QString(), false);

    // The next row's folder.
    QProcess clean;
    clean.start(QStringLiteral("rm"), {QStringLiteral("-rf"), own, runtime});
    clean.waitForFinished(10000);
  }
}

// The refusal is in the window's language: French for a French desktop.
TEST_F(InstanceGuardTest, RefusalInFrench) {
  ASSERT_EQ(mkdir(QFile::encodeName(own_).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(own_).constData(), 0755), 0);
  QProcess& refused = Guarded(QString(), true);
  ASSERT_TRUE(refused.waitForFinished(20000));
  EXPECT_EQ(refused.exitCode(), 1);
  const QString text = QString::fromLocal8Bit(refused.readAllStandardError());
  EXPECT_TRUE(text.contains(QStringLiteral("ne peut pas s'assurer qu'il ne tourne qu'une fois")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(own_ + QStringLiteral(" a le mode 0755, et non 0700")))
      << text.toStdString();
}

// Inside the private folder, a lock file or socket that is not the user's
// own (another user's, or not a file of its kind) is refused, left as it is,
// and the start says why.
TEST_F(InstanceGuardTest, ForeignFilesInThePrivateFolderAreRefused) {
  struct TRow {
    const char* name;
    const char* suffix;
    std::function<void(const QString& path)> make;
    bool needsNobody;
  };
  const std::vector<TRow> rows{
      {"another user's lock file", ".lock",
       [](const QString& path) {
         QFile file(path);
         file.open(QIODevice::WriteOnly);
         file.write("1\nselvane\nhost\n");
         file.close();
         EXPECT_EQ(chown(QFile::encodeName(path).constData(), Nobody().uid, Nobody().gid), 0);
       },
       true},
      {"a FIFO as the lock file", ".lock",
       [](const QString& path) { mkfifo(QFile::encodeName(path).constData(), 0600); }, false},
      {"another user's socket", ".socket",
       [](const QString& path) {
         QProcess bind;
         bind.start(
             QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])"),
              path});
         bind.waitForFinished(10000);
         EXPECT_EQ(chown(QFile::encodeName(path).constData(), Nobody().uid, Nobody().gid), 0);
       },
       true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsNobody && !Nobody().why.isEmpty()) {
      std::cout << "row skipped: " << Nobody().why.toStdString() << "\n";
      continue;
    }
    ASSERT_EQ(TSingleInstance::Directories(), QStringList{own_});
    const QString path = own_ + QLatin1Char('/') + key_ + QLatin1String(row.suffix);
    row.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &before), 0);
    QProcess& refused = Guarded();
    const QString text = ExpectRefused(refused);
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_FALSE(Answers(1000));
    struct stat after {};
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    QFile::remove(path);
  }
}

// The user's own live process holds the lock but never answers (hung, or
// not a program of ours): the start waits for it, then says so and ends
// with 1 rather than run beside it.
TEST_F(InstanceGuardTest, HolderThatNeverAnswers) {
  ASSERT_EQ(TSingleInstance::Directories(), QStringList{own_});
  QProcess holder;
  holder.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(R"(
import fcntl, os, socket, sys, time
f = open(sys.argv[1], "w")
fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
f.write("%d\n\n%s\n" % (os.getpid(), socket.gethostname()))
f.flush()
print("planted", flush=True)
time.sleep(120)
)"),
                                                    QStringLiteral("%1/%2.lock").arg(own_, key_)});
  if (!holder.waitForStarted(10000)) GTEST_SKIP() << "needs /usr/bin/python3";
  const auto end = qScopeGuard([&holder] {
    holder.kill();
    holder.waitForFinished(5000);
  });
  ASSERT_TRUE(Says(holder, QStringLiteral("planted")));
  QProcess& refused = Guarded();
  const QString text = ExpectRefused(refused);
  EXPECT_TRUE(text.contains(QStringLiteral("does not answer"))) << text.toStdString();
  EXPECT_EQ(holder.state(), QProcess::Running);
}

// Another user's lock file and listening socket at the old predictable names
// in the shared folder: the program runs, once, and the socket hears
// nothing.
TEST_F(InstanceGuardTest, PlantedLockAndSocketAtTheOldNames) {
  NEED_NOBODY();
  QProcess& planter = Python(kLockPlanter, {OldName(QStringLiteral(".lock"))});
  ASSERT_TRUE(Says(planter, QStringLiteral("planted")));
  QProcess& grabber = Python(kGrabber, {OldName(QStringLiteral(".socket"))});
  ASSERT_TRUE(Says(grabber, QStringLiteral("grabbed")));
  QProcess& first = Guarded();
  ExpectOneProgram(first);
  heard_ += QString::fromLocal8Bit(grabber.readAllStandardOutput());
  EXPECT_FALSE(heard_.contains(QStringLiteral("heard"))) << heard_.toStdString();
}

// Another user grabs the socket's names whenever they are free, and the
// program is ended by a signal and started again, as its relaunch gives the
// folder free: each new program runs, once, and nobody gets a name in the
// private folder or a request.
TEST_F(InstanceGuardTest, GrabbingLoopOnTheFreeName) {
  NEED_NOBODY();
  ASSERT_EQ(TSingleInstance::Directories(), QStringList{own_});
  QProcess& grabber = Python(kGrabber, {own_ + QLatin1Char('/') + key_ + QStringLiteral(".socket"),
                                        OldName(QStringLiteral(".socket"))});
  ASSERT_TRUE(Says(grabber, QStringLiteral("grabbed")));  // the old name
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    QProcess& program = Guarded();
    ExpectOneProgram(program);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
  }
  heard_ += QString::fromLocal8Bit(grabber.readAllStandardOutput());
  EXPECT_FALSE(heard_.contains(own_)) << heard_.toStdString();
  EXPECT_FALSE(heard_.contains(QStringLiteral("heard"))) << heard_.toStdString();
}

// A folder where no file can be written (as a full one): a start says so and
// ends with 1, each of five; with a program already running, five starts
// show it and end, and it stays the only one.
TEST_F(InstanceGuardTest, FullRuntimeFolder) {
  // No file can grow past 0 bytes; the write fails as on a full disk,
  // without the signal.
  const QString full = QStringLiteral("ulimit -f 0; trap '' XFSZ");
  for (int start = 0; start < 5; ++start) {
    SCOPED_TRACE(start);
    QProcess& refused = Guarded(full);
    const QString text = ExpectRefused(refused);
    EXPECT_TRUE(text.contains(QStringLiteral("full"))) << text.toStdString();
  }
  EXPECT_FALSE(Answers(1000));
  EXPECT_TRUE(OurFiles(own_).isEmpty()) << OurFiles(own_).join(' ').toStdString();

  QProcess& first = Guarded();
  ASSERT_TRUE(Answers());
  for (int start = 0; start < 5; ++start) {
    SCOPED_TRACE(start);
    QProcess& again = Guarded(full);
    ExpectEnded(again, 0);
  }
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_TRUE(Answers(5000));
}

// One start with a private XDG_RUNTIME_DIR and one without, in either order:
// one program.
TEST_F(InstanceGuardTest, WithAndWithoutTheRuntimeDirectory) {
  const QString runtime = shared_.path() + QStringLiteral("/runtime-dir");
  ASSERT_EQ(mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
  for (const bool firstWith : {true, false}) {
    SCOPED_TRACE(firstWith ? "with, then without" : "without, then with");
    SetRuntime(runtime, firstWith);
    QProcess& first = Guarded();
    ASSERT_TRUE(Answers());
    SetRuntime(runtime, !firstWith);
    QProcess& second = Guarded();
    ExpectEnded(second, 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(Answers(5000));
    EndProgram(first);
  }
}

// A program ended by SIGTERM, SIGINT or SIGHUP gives the folder free on its
// way out (no lock or socket left) and ends by the signal; the next start
// runs.
TEST_F(InstanceGuardTest, EndingSignalThenRestart) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    QProcess& program = Guarded();
    ASSERT_TRUE(Answers());
    ASSERT_FALSE(OurFiles(own_).isEmpty());
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(OurFiles(own_).isEmpty()) << OurFiles(own_).join(' ').toStdString();
    QProcess& next = Guarded();
    ExpectOneProgram(next);
    EndProgram(next);
  }
}

}  // namespace
