// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include <QApplication>
#include <QDir>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/SingleInstance.h"

namespace form1 {

int RunProgram() {
  TSingleInstance instance(QDir::currentPath());
  if (!instance.Acquire()) return 0;

  TForm1 form(&instance);
  if (form.HasClosed()) return 0;
  FollowDevicePixelRatio(&form);
  QObject::connect(&form, &TForm1::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  form.show();
  return QApplication::exec();
}

}  // namespace form1
