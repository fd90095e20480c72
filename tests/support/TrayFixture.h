// SPDX-License-Identifier: GPL-3.0-or-later
// The window in its own empty current directory, with the clock fixed, every
// message, launch and link recorded, and the notification area as the test
// says.
#pragma once

#include <optional>

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>

#include "calendar/DateTime.h"
#include "tests/support/WindowFixture.h"

class TrayFixture : public selvane::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // Only the program: what the tray tests compare.
    TForm1::LaunchFunction = [this](const QString& program, const QString&) {
      launches_ << program;
    };
    // A notification area unless a test takes it away; nullopt asks Qt.
    TTrayIcon::AvailableFunction = [this] { return trayAvailable_.value_or(false); };
  }

  void TearDown() override {
    WindowFixture::TearDown();
    TTrayIcon::AvailableFunction = nullptr;
  }

  // Leaves the answer to Qt (none under the offscreen platform).
  void UseRealTray() {
    TTrayIcon::AvailableFunction = nullptr;
    trayAvailable_.reset();
  }

  static QStringList ReadPrefs() { return ReadPrefsLines(); }

  TForm1& Create() {
    TForm1& f = WindowFixture::Create();
    QObject::connect(&f, &TForm1::Closed, [this] { ++closed_; });
    return f;
  }

  // Shown, past the first tick and the animation that follows it.
  TForm1& CreateReady() {
    TForm1& f = Create();
    messages_.clear();  // a missing preferences file is start-up's message
    f.show();
    f.Timer4Timer();
    Settle(f);
    return f;
  }

  static void Settle(TForm1& f) {
    for (int i = 0; i < 64 && f.Timer1->Enabled(); ++i) f.Timer1Timer();
  }

  std::optional<bool> trayAvailable_ = true;
  QStringList launches_;  // hides the fixture's (program, directory) pairs
  int closed_ = 0;
};
