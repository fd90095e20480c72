// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackagingTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace packaging_test {

// Runs external programs and reads or writes files for the packaging tests, turning what comes
// back into values a test can compare. A command's streams are gathered once it has ended, or been
// killed at the time limit; a kill counts as a crash, so the exit code stays -1 while the output
// so far is kept. The source listing builds on the command runner and program lookup, and the PNG
// check on the file reader. Failures come back as false, -1 or empty results, so the caller has to
// check them.
RunResult RunCommand(const QString& program, const QStringList& args, const QProcessEnvironment& env,
              const QString& workDir, int timeoutMs) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
  process.start(program, args);
  RunResult result;
  if (!process.waitForStarted()) {
    result.err = process.errorString();
    return result;
  }
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

// An unreadable file and an empty one both give an empty array.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QStringList SourceFiles(const QString& sourceDir) {
  QStringList files;
  const QString git = FindProgram(QStringLiteral("git"));
  // In a linked worktree .git is a plain file, so existence is tested, not a folder. If git is
  // absent or fails, the walk below takes over.
  if (!git.isEmpty() && QFileInfo::exists(sourceDir + QStringLiteral("/.git"))) {
    const RunResult listed = RunCommand(git, {QStringLiteral("-C"), sourceDir, QStringLiteral("ls-files")});
    if (listed.exitCode == 0) {
      for (const QString& file : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(sourceDir + QLatin1Char('/') + file)) files << file;
      }
      return files;
    }
  }
  QDirIterator it(sourceDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relative = QDir(sourceDir).relativeFilePath(it.next());
    // Paths are relative, so only names at the top of the tree match; without a slash, "build"
    // also covers a folder such as build-debug.
    if (!relative.startsWith(QLatin1String("build")) && !relative.startsWith(QLatin1String(".git/")))
      files << relative;
  }
  return files;
}

bool WriteExecutable(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (file.write(content) != content.size()) return false;
  file.close();
  return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                             QFileDevice::ExeGroup);
}

QStringList DebPaths(const QString& listing) {
  QStringList paths;
  for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype at = line.indexOf(QLatin1String(" ./"));
    if (at < 0) continue;
    // Skips the blank and the dot: " ./usr/bin/x -> y" becomes "/usr/bin/x -> y", and the cut at
    // the arrow leaves "/usr/bin/x".
    QString path = line.mid(at + 2);
    const qsizetype arrow = path.indexOf(QLatin1String(" -> "));
    if (arrow >= 0) path.truncate(arrow);
    paths << path;
  }
  return paths;
}

bool PngSize(const QString& path, int* width, int* height) {
  const QByteArray data = ReadFile(path);
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes reach just past the height: signature 0-7, chunk length 8-11, type 12-15, width
  // 16-19, height 20-23.
  if (data.size() < 24 || !data.startsWith(QByteArray(kSignature, 8)) ||
      data.mid(12, 4) != "IHDR")
    return false;
  // Big-endian; uchar keeps bytes from 0x80 up from turning negative. Bytes 0 0 1 44 give 256 + 44
  // = 300.
  auto be32 = [&](int at) {
    return (int(uchar(data[at])) << 24) | (int(uchar(data[at + 1])) << 16) |
           (int(uchar(data[at + 2])) << 8) | int(uchar(data[at + 3]));
  };
  *width = be32(16);
  *height = be32(20);
  return true;
}

QStringList Complaints(const QString& output) {
  QStringList lines;
  for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // Trimmed first, so that an indented "E:" or "W:" still counts as a prefix.
    const QString t = line.trimmed();
    if (t.contains(QLatin1String("error:")) || t.contains(QLatin1String("warning:")) ||
        t.startsWith(QLatin1String("E:")) || t.startsWith(QLatin1String("W:")))
      lines << t;
  }
  return lines;
}

}  // namespace packaging_test
