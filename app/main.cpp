// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application, its title, icon and font, the main window.
#include <QApplication>
#include <QFont>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/Program.h"

int main(int argc, char* argv[]) {
  // Qt 6 always scales; keep fractional ratios (1.5) as they are, since
  // the pictures are rendered for the exact ratio.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(TForm1::kCaption));
  // The base name of selvane.desktop: Wayland finds the icon through it.
  QGuiApplication::setDesktopFileName(QStringLiteral("selvane"));
  QApplication::setWindowIcon(form1::WindowIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // hiding to the tray is no end
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  return form1::RunProgram();
}
