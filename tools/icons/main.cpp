// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the application icon with the window's own picture code, one PNG
// per size of the icon theme: selvane-16.png ... selvane-256.png.
// Usage: selvane-icons DIR
#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "app/pictures/Pictures.h"

namespace {

// The sizes come from the build, which installs the same list.
constexpr int kSizes[] = {SELVANE_ICON_SIZES};

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: selvane-icons DIR\n");
    return 2;
  }
  const QString dir = args.at(1);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "selvane-icons: cannot create %s\n", qPrintable(dir));
    return 1;
  }
  for (int size : kSizes) {
    const QString path = QStringLiteral("%1/selvane-%2.png").arg(dir).arg(size);
    // Qt writes no time stamp: the same drawing gives the same bytes.
    if (!pictures::ApplicationIconPixmap(size).toImage().save(path, "PNG")) {
      std::fprintf(stderr, "selvane-icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
