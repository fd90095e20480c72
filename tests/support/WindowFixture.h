// SPDX-License-Identifier: GPL-3.0-or-later
// A window test in its own empty current directory, with the clock fixed on
// 20 December 2026 at noon and every message, launch and link recorded
// instead of shown, started or opened.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/Form1.h"

namespace support {

// Lines as the preferences file holds them, each ended by CR LF.
QByteArray CrLf(const QStringList& lines);

// Fixes the clock on that day at noon.
void SetToday(int year, int month, int day);

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void SetToday(int year, int month, int day) { support::SetToday(year, month, day); }
  static QByteArray CrLf(const QStringList& lines) { return support::CrLf(lines); }

  // ovpref.ini in the current directory, replaced whole.
  static void WritePrefs(const QByteArray& bytes);
  static void WritePrefs(const QStringList& lines) { WritePrefs(CrLf(lines)); }
  // Empty when there is no file.
  static QByteArray ReadPrefs();
  static QStringList ReadPrefsLines();

  app::TForm1& Create();

  QTemporaryDir dir_;
  QString previous_;
  QStringList messages_;
  QList<QPair<QString, QString>> launches_;  // program, working directory
  QStringList links_;
  std::unique_ptr<app::TForm1> form_;
};

}  // namespace support
