// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include <cstdio>

#include <QApplication>
#include <QDir>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/SingleInstance.h"

namespace app {

namespace {

// On standard error always, and in a box where one can be seen: the
// offscreen platform has no one to close it.
void ReportNoGuard(const QString& why) {
  const QString text =
      QStringLiteral(
          "Selvane cannot make sure that it runs only once in this folder, so it does "
          "not start.\n%1.")
          .arg(why);
  std::fprintf(stderr, "selvane: %s\n", text.toLocal8Bit().constData());
  if (TForm1::MessageFunction) {
    TForm1::MessageFunction(text);
  } else if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
    TForm1::DefaultMessage(text);
  }
}

}  // namespace

int RunProgram() {
  TSingleInstance instance(QDir::currentPath());
  if (!instance.Acquire()) {
    if (instance.Error().isEmpty()) return 0;
    ReportNoGuard(instance.Error());
    return 1;
  }

  TForm1 form(&instance);
  if (form.HasClosed()) return 0;
  FollowDevicePixelRatio(&form);
  QObject::connect(&form, &TForm1::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  form.show();
  return QApplication::exec();
}

}  // namespace app
