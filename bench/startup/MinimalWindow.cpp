// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the window's start-up: the least a Qt program does to
// show an empty window of the main window's size. With the argument
// "--label" the window holds one label, which brings in the fonts and text
// shaping that any window with a word in it pays for.
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(800, 480);
  if (label) (new QLabel(QStringLiteral("Selvane"), &window))->move(10, 10);
  window.show();
  return QApplication::exec();
}
