// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the window's start-up: the least a Qt program does to
// show an empty window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(800, 480);
  window.show();
  return QApplication::exec();
}
