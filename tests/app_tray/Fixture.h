// The window in its own empty current directory, with the clock fixed, every
// message, launch and link recorded, and the notification area as the test
// says.
#pragma once

#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/Form1.h"
#include "calendar/DateTime.h"

class TrayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    datetime::SetClock([] { return datetime::EncodeDate(2026, 12, 20) + 0.5; });
    TForm1::MessageFunction = [this](const QString& text) { messages_ << text; };
    TForm1::LaunchFunction = [this](const QString& program, const QString&) {
      launches_ << program;
    };
    TForm1::LinkFunction = [this](const QString& address) { links_ << address; };
    // A notification area unless a test takes it away; nullopt asks Qt.
    TTrayIcon::AvailableFunction = [this] { return trayAvailable_.value_or(false); };
  }

  void TearDown() override {
    form_.reset();
    TForm1::MessageFunction = nullptr;
    TForm1::LaunchFunction = nullptr;
    TForm1::LinkFunction = nullptr;
    TTrayIcon::AvailableFunction = nullptr;
    datetime::SetClock(nullptr);
    QDir::setCurrent(previous_);
  }

  // Leaves the answer to Qt (none under the offscreen platform).
  void UseRealTray() {
    TTrayIcon::AvailableFunction = nullptr;
    trayAvailable_.reset();
  }

  void WritePrefs(const QStringList& lines) {
    QFile file(QStringLiteral("ovpref.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& line : lines) file.write(line.toLatin1() + "\r\n");
  }

  static QStringList ReadPrefs() {
    QFile file(QStringLiteral("ovpref.ini"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }

  TForm1& Create() {
    form_ = std::make_unique<TForm1>();
    QObject::connect(form_.get(), &TForm1::Closed, [this] { ++closed_; });
    return *form_;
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

  QTemporaryDir dir_;
  QString previous_;
  std::optional<bool> trayAvailable_ = true;
  QStringList messages_;
  QStringList launches_;
  QStringList links_;
  int closed_ = 0;
  std::unique_ptr<TForm1> form_;
};
