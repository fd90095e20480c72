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

class TrayFixture : public support::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // Only the program: what the tray tests compare.
    app::TForm1::LaunchFunction = [this](const QString& program, const QString&) {
      launches_ << program;
    };
    // A notification area unless a test takes it away; nullopt asks Qt.
    app::TTrayIcon::AvailableFunction = [this] { return trayAvailable_.value_or(false); };
  }

  void TearDown() override {
    WindowFixture::TearDown();
    app::TTrayIcon::AvailableFunction = nullptr;
  }

  // Leaves the answer to Qt (none under the offscreen platform).
  void UseRealTray() {
    app::TTrayIcon::AvailableFunction = nullptr;
    trayAvailable_.reset();
  }

  static QStringList ReadPrefs() { return ReadPrefsLines(); }

  app::TForm1& Create() {
    app::TForm1& f = WindowFixture::Create();
    QObject::connect(&f, &app::TForm1::Closed, [this] { ++closed_; });
    return f;
  }

  // Shown, past the first tick and the animation that follows it.
  app::TForm1& CreateReady() {
    app::TForm1& f = Create();
    messages_.clear();  // a missing preferences file is start-up's message
    f.show();
    f.Timer4Timer();
    Settle(f);
    return f;
  }

  static void Settle(app::TForm1& f) {
    for (int i = 0; i < 64 && f.Timer1->Enabled(); ++i) f.Timer1Timer();
  }

  std::optional<bool> trayAvailable_ = true;
  QStringList launches_;  // hides the fixture's (program, directory) pairs
  int closed_ = 0;
};
