// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/SingleInstance.h"

namespace app {

namespace {

// On standard error always, and in a box where one can be seen: the
// offscreen platform has no one to close it.
void ReportNoGuard(const QString& why) {
  const QString text =
      QCoreApplication::translate("app::Program",
                                  "Selvane ne peut pas s'assurer qu'il ne tourne qu'une fois dans "
                                  "ce dossier, il ne démarre donc pas.\n%1.")
          .arg(why);
  std::fprintf(stderr, "selvane: %s\n", text.toLocal8Bit().constData());
  if (TForm1::MessageFunction) {
    TForm1::MessageFunction(text);
  } else if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
    TForm1::DefaultMessage(text);
  }
}

// The signals that end a program from outside. The handler only notes the
// signal; the event loop then gives the folder free (socket and lock go) and
// the program ends by the same signal, so that its parent sees why.
constexpr std::array kEndingSignals{SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};

void NoteSignal(int number) {
  const auto byte = static_cast<unsigned char>(number);
  const int saved = errno;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = saved;
}

class TEndOnSignals {
 public:
  explicit TEndOnSignals(TSingleInstance* instance) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [instance] {
      unsigned char byte = 0;
      if (read(signalPipe[0], &byte, 1) != 1) return;
      instance->Release();
      signal(byte, SIG_DFL);
      raise(byte);
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
  }

  ~TEndOnSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    notifier_.reset();
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
  }

  TEndOnSignals(const TEndOnSignals&) = delete;
  TEndOnSignals& operator=(const TEndOnSignals&) = delete;

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

}  // namespace

int RunProgram() {
  TSingleInstance instance(QDir::currentPath());
  if (!instance.Acquire()) {
    if (instance.Error().isEmpty()) return 0;
    ReportNoGuard(instance.Error());
    return 1;
  }
  const TEndOnSignals endOnSignals(&instance);

  TForm1 form(&instance);
  if (form.HasClosed()) return 0;
  FollowDevicePixelRatio(&form);
  QObject::connect(&form, &TForm1::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  form.show();
  return QApplication::exec();
}

}  // namespace app
