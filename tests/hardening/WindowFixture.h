// A window test in its own empty current directory, with the clock fixed and
// every message and launch recorded instead of shown or started.
#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/Form1.h"
#include "calendar/DateTime.h"

namespace hardening {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    SetToday(2026, 12, 20);
    TForm1::MessageFunction = [this](const QString& text) { messages_ << text; };
    TForm1::LaunchFunction = [this](const QString& program, const QString& directory) {
      launches_ << qMakePair(program, directory);
    };
    TForm1::LinkFunction = [](const QString&) {};
  }

  void TearDown() override {
    form_.reset();
    TForm1::MessageFunction = nullptr;
    TForm1::LaunchFunction = nullptr;
    TForm1::LinkFunction = nullptr;
    datetime::SetClock(nullptr);
    QDir::setCurrent(previous_);
  }

  static void SetToday(int year, int month, int day) {
    const double today = datetime::EncodeDate(year, month, day) + 0.5;
    datetime::SetClock([today] { return today; });
  }

  static void WritePrefs(const QByteArray& bytes) {
    QFile file(QStringLiteral("ovpref.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  static QByteArray ReadPrefs() {
    QFile file(QStringLiteral("ovpref.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QByteArray CrLf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
    return bytes;
  }

  TForm1& Create() {
    form_.reset();
    form_ = std::make_unique<TForm1>();
    return *form_;
  }

  QTemporaryDir dir_;
  QString previous_;
  QStringList messages_;
  QList<QPair<QString, QString>> launches_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace hardening
