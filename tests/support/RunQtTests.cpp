// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLocale>

#include "tests/support/QtTestMain.h"

namespace support {

int RunQtTests(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Selvane 3.3"));
  // Time texts in a fixed 24-hour form, whatever the machine's locale.
  QLocale::setDefault(QLocale::c());
  return RUN_ALL_TESTS();
}

}  // namespace support
