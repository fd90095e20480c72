// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFile>

#include "calendar/DateTime.h"

using app::TForm1;

namespace support {

QByteArray CrLf(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
  return bytes;
}

// Whole numbers are midnights, so the half adds twelve hours. The clock keeps a copy of the value
// and does not move until it is set again.
void SetToday(int year, int month, int day) {
  const double today = calendar::EncodeDate(year, month, day) + 0.5;
  calendar::SetClock([today] { return today; });
}

void WindowFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  previous_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  SetToday(2026, 12, 20);
  TForm1::MessageFunction = [this](const QString& text) { messages_ << text; };
  TForm1::LaunchFunction = [this](const QString& program, const QString& directory) {
    launches_ << qMakePair(program, directory);
  };
  TForm1::LinkFunction = [this](const QString& address) { links_ << address; };
}

void WindowFixture::TearDown() {
  // The window goes first, while the recorders are still set and its directory is still the
  // current one, so what it does on closing stays in the test.
  form_.reset();
  TForm1::MessageFunction = nullptr;
  TForm1::LaunchFunction = nullptr;
  TForm1::LinkFunction = nullptr;
  calendar::SetClock(nullptr);
  QDir::setCurrent(previous_);
}

void WindowFixture::WritePrefs(const QByteArray& bytes) {
  QFile file(QStringLiteral("ovpref.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray WindowFixture::ReadPrefs() {
  QFile file(QStringLiteral("ovpref.ini"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each line ends in CR LF, so "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is
// dropped. A missing file gives an empty list the same way.
QStringList WindowFixture::ReadPrefsLines() {
  QStringList lines = QString::fromLatin1(ReadPrefs()).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// A second call destroys the window of the first, so references to that one must not be used
// afterwards.
TForm1& WindowFixture::Create() {
  form_ = std::make_unique<TForm1>();
  // Whole at once: the tests look at parts that the program builds just
  // after the first frame.
  form_->FinishBuilding();
  return *form_;
}

}  // namespace support
