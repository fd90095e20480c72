// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings file: where it lies, the choice of times written and
// read back, and the window's own figures from a file that is missing,
// unreadable or damaged.
#include "core/UserSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using core::TTimePrecision;

TEST(UserSettingsTest, PathFromTheEnvironmentsFolders) {
  struct Row {
    const char* xdg;
    const char* home;
    const char* path;
  } rows[] = {
      {"/x/config", "/home/u", "/x/config/selvane/selvane.conf"},
      {"", "/home/u", "/home/u/.config/selvane/selvane.conf"},
      {"config", "/home/u", "/home/u/.config/selvane/selvane.conf"},  // relative: ignored
      {"~/config", "/home/u", "/home/u/.config/selvane/selvane.conf"},
      {"", "", ""},
      {"config", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.xdg) + " | " + r.home);
    EXPECT_EQ(core::UserSettingsPath(QString::fromUtf8(r.xdg), QString::fromUtf8(r.home)),
              QString::fromUtf8(r.path));
  }
}

TEST(UserSettingsTest, TheChoiceWrittenIsReadBackInItsOwnFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + QStringLiteral("/config/selvane/selvane.conf");
  EXPECT_EQ(core::ReadTimePrecision(path), TTimePrecision::Window);  // no file, no folder
  ASSERT_TRUE(core::WriteTimePrecision(path, TTimePrecision::Sky));
  EXPECT_EQ(core::ReadTimePrecision(path), TTimePrecision::Sky);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[times]\nprecision=sky\n"));
  file.close();
  ASSERT_TRUE(core::WriteTimePrecision(path, TTimePrecision::Window));
  EXPECT_EQ(core::ReadTimePrecision(path), TTimePrecision::Window);
  // Only the file itself: nothing else appears beside it.
  EXPECT_EQ(QDir(dir.path() + QStringLiteral("/config/selvane"))
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{QStringLiteral("selvane.conf")});
}

TEST(UserSettingsTest, WhatGivesTheWindowsOwnFigures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file of its own for each row: within a process QSettings takes a file
  // of the same size and time as one it has read for that one.
  int files = 0;
  const auto write = [&dir, &files](const QByteArray& bytes) {
    const QString path = dir.path() + QStringLiteral("/%1/selvane.conf").arg(++files);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  };
  ASSERT_EQ(core::ReadTimePrecision(write("[times]\nprecision=sky\n")), TTimePrecision::Sky);

  struct Row {
    const char* name;
    QByteArray bytes;
  } rows[] = {
      {"another value", "[times]\nprecision=Sky\n"},
      {"another key", "[times]\nprecisions=sky\n"},
      {"another group", "[time]\nprecision=sky\n"},
      {"empty", ""},
      {"no text", QByteArray("\xff\xfe\0\x01[times\n=\n", 12)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(core::ReadTimePrecision(write(r.bytes)), TTimePrecision::Window);
  }

  EXPECT_EQ(core::ReadTimePrecision(QString()), TTimePrecision::Window);
  EXPECT_FALSE(core::WriteTimePrecision(QString(), TTimePrecision::Sky));

  // A folder where the file should be.
  const QString folder = dir.path() + QStringLiteral("/folder.conf");
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
  EXPECT_EQ(core::ReadTimePrecision(folder), TTimePrecision::Window);
  EXPECT_FALSE(core::WriteTimePrecision(folder, TTimePrecision::Sky));
  // A file where the folder should be.
  const QString file = write("[times]\nprecision=sky\n");
  EXPECT_FALSE(
      core::WriteTimePrecision(file + QStringLiteral("/selvane.conf"), TTimePrecision::Sky));

  // A file the user may not read (the superuser reads every file).
  if (geteuid() != 0) {
    const QString closed = write("[times]\nprecision=sky\n");
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
    EXPECT_EQ(core::ReadTimePrecision(closed), TTimePrecision::Window);
    EXPECT_FALSE(core::WriteTimePrecision(closed, TTimePrecision::Sky));
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

}  // namespace
