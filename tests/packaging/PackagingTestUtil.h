// SPDX-License-Identifier: GPL-3.0-or-later
// Running commands and reading files for the packaging tests.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace packaging_test {

struct RunResult {
  int exitCode = -1;  // -1 when the program could not start or crashed
  QString out;
  QString err;
};

// Runs program with args, in workDir when given, with env when given (the
// caller's environment otherwise); waits at most timeoutMs.
RunResult RunCommand(const QString& program, const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
              const QString& workDir = QString(), int timeoutMs = 200000);

// The absolute path of a program found in PATH, empty when there is none.
QString FindProgram(const QString& name);

QByteArray ReadFile(const QString& path);

// The files of a fresh clone of the source tree, relative to it: those git
// tracks (and still exist), or without git every file but those of .git and
// build folders.
QStringList SourceFiles(const QString& sourceDir);
bool WriteExecutable(const QString& path, const QByteArray& content);

// Lines "-rwxr-xr-x root/root ... ./usr/bin/selvane" of `dpkg-deb -c`
// reduced to their path without the leading ".".
QStringList DebPaths(const QString& listing);

// Width and height from a PNG file's IHDR chunk; false when the file is no PNG.
bool PngSize(const QString& path, int* width, int* height);

// desktop-file-validate and appstreamcli lines that are errors or warnings
// (hints and infos are advice).
QStringList Complaints(const QString& output);

}  // namespace packaging_test
