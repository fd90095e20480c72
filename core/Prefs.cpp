// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <limits>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include "core/OwnFiles.h"

namespace core {

namespace {
// Length of a bad line quoted in a report.
constexpr int kMaxQuoted = 40;
// A save's temporary file lives for the moment of one write; one this old
// belongs to no save still running.
constexpr time_t kStaleTemporarySeconds = 10 * 60;

// Calls onLine(start, length) for every line of the bytes: CR LF, a lone LF
// and a lone CR each end a line; a last line without an ending still counts.
template <typename OnLine>
void ForEachLine(const QByteArray& data, OnLine onLine) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < data.size(); ++i) {
    const char c = data.at(i);
    if (c != '\r' && c != '\n') continue;
    onLine(start, i - start);
    if (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) onLine(start, data.size() - start);
}

qsizetype LineCount(const QByteArray& data) {
  qsizetype count = 0;
  ForEachLine(data, [&count](qsizetype, qsizetype) { ++count; });
  return count;
}

// Where a symbolic link's own path sits.
QByteArray FolderOf(const QByteArray& path) {
  return QByteArray::fromStdString(core::FolderOf(path.toStdString()));
}

bool FollowOwnLinks(const QByteArray& path, QByteArray& target, bool& foreign) {
  std::string to;
  const bool ok = core::FollowOwnLinks(path.toStdString(), to, foreign);
  target = QByteArray::fromStdString(to);
  return ok;
}

// The whole content of a regular file within the byte bound. The path is
// looked at before it is opened, so that no FIFO or device is ever opened;
// the opened file is looked at again, in case the path changed in between.
// Opening does not wait (a FIFO swapped in would otherwise block for a
// writer) and follows no link that appeared since. On lfCannotRead errno
// holds the system's reason.
TLoadFailure ReadRegularFile(const QString& path, QByteArray& data) {
  QByteArray name;
  bool foreign = false;
  if (!FollowOwnLinks(QFile::encodeName(path), name, foreign))
    return foreign ? lfForeignLink : lfCannotRead;
  struct stat info = {};
  if (stat(name.constData(), &info) != 0) return lfCannotRead;
  if (!S_ISREG(info.st_mode)) return lfNotRegular;
  const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return lfCannotRead;
  const auto fail = [fd](TLoadFailure failure) {
    const int reason = errno;
    close(fd);
    errno = reason;
    return failure;
  };
  if (fstat(fd, &info) != 0) return fail(lfCannotRead);
  if (!S_ISREG(info.st_mode)) return fail(lfNotRegular);
  if (info.st_size > kMaxPrefsBytes) return fail(lfTooLarge);

  // The size is a hint only (a file may grow while it is read, and some
  // report none): the read stops one chunk past the bound.
  constexpr qsizetype kChunk = 64 * 1024;
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(info.st_size) + kChunk);
  for (;;) {
    const qsizetype used = bytes.size();
    if (used > kMaxPrefsBytes) return fail(lfTooLarge);
    bytes.resize(used + kChunk);
    const ssize_t n = read(fd, bytes.data() + used, static_cast<size_t>(kChunk));
    if (n < 0 && errno == EINTR) {
      bytes.resize(used);
      continue;
    }
    if (n < 0) return fail(lfCannotRead);
    bytes.resize(used + n);
    if (n == 0) break;
  }
  close(fd);
  if (bytes.size() > kMaxPrefsBytes) return lfTooLarge;
  data = bytes;
  return lfNone;
}

// A save writes its new content under a name of this form beside the file,
// and renames that over the file; a process killed in between leaves it
// behind. No person names a file so, and mkstemp's six letters and digits
// close it.
const QByteArray kTemporaryInfix = QByteArrayLiteral(".selvane-save-");
constexpr qsizetype kTemporaryRandom = 6;

QByteArray TemporaryPrefix(const QByteArray& fileName) { return '.' + fileName + kTemporaryInfix; }

bool IsSaveTemporaryName(const char* entry, const QByteArray& fileName) {
  const QByteArray name(entry);
  const QByteArray prefix = TemporaryPrefix(fileName);
  if (name.size() != prefix.size() + kTemporaryRandom || !name.startsWith(prefix)) return false;
  for (qsizetype i = prefix.size(); i < name.size(); ++i) {
    const char c = name.at(i);
    if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Removes only what a save of ours leaves: a regular file of the temporary
// name with no other link to it, owned by this user, too old to belong to a
// save still running.
void RemoveStaleTemporaries(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray fileName = target.mid(slash + 1);
  DIR* dir = opendir(FolderOf(target).constData());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!IsSaveTemporaryName(entry->d_name, fileName)) continue;
    struct stat info = {};
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != geteuid()) continue;
    if (now - info.st_mtime < kStaleTemporarySeconds) continue;
    unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}

bool WriteAll(int fd, const QByteArray& data) {
  const char* p = data.constData();
  size_t left = static_cast<size_t>(data.size());
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes the bytes to a new file beside the target and renames it over the
// target, so that a failure at any point leaves the old file whole. An
// existing file keeps its permission bits; a new one gets the usual rights.
bool ReplaceFile(const QByteArray& target, const QByteArray& data) {
  struct stat old = {};
  const bool exists = stat(target.constData(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  const mode_t mode = exists ? old.st_mode & 07777 : NewFileMode();
  const qsizetype slash = target.lastIndexOf('/');
  QByteArray name = FolderOf(target) + '/' + TemporaryPrefix(target.mid(slash + 1)) +
                    QByteArray(kTemporaryRandom, 'X');
  // mkostemp creates the file afresh (O_EXCL), so that no link is followed.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(name.constData(), target.constData()) == 0) return true;
  unlink(name.constData());
  return false;
}
}  // namespace

std::optional<int> StrictInt(const QString& text) {
  int pos = 0;
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) pos = 1;
  if (pos >= text.size()) return std::nullopt;
  long long value = 0;
  for (; pos < text.size(); ++pos) {
    const char16_t c = text.at(pos).unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

QString ConversionErrorText(const QString& text) {
  QString quoted = text.left(kMaxQuoted);
  if (text.size() > kMaxQuoted) quoted += QStringLiteral("…");
  // Control bytes of a damaged file would only garble the box.
  for (QChar& c : quoted) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(u'?');
  }
  return QCoreApplication::translate("core::Prefs", "'%1' n'est pas un nombre entier valide")
      .arg(quoted);
}

QString PrefsText(const QString& message) {
  return QCoreApplication::translate("core::Prefs", message.toUtf8().constData());
}

bool IsNumericLine(int line) {
  return (line >= plLatDegrees && line <= plSummerTime) || line == plLatHundredths ||
         line == plLongHundredths;
}

TMemospara::TMemospara() : lines_(Defaults()) {}

const QStringList& TMemospara::Defaults() {
  static const QStringList defaults = {
      QStringLiteral("59"), QStringLiteral("-18"), QStringLiteral("1"), QStringLiteral("12"),
      QStringLiteral("0"),  QStringLiteral("0"),   QStringLiteral("0"), QStringLiteral("00"),
      QStringLiteral("00"), QStringLiteral("0"),   QStringLiteral("0"), QStringLiteral("0"),
  };
  return defaults;
}

int TMemospara::DefaultInt(int line) {
  if (line < 0 || line >= Defaults().size()) return 0;
  return StrictInt(Defaults().at(line)).value_or(0);
}

QString TMemospara::Line(int line) const {
  if (line < 0 || line >= lines_.size()) return QString();
  return lines_.at(line);
}

void TMemospara::SetLine(int line, const QString& text) {
  if (line < 0) return;
  while (lines_.size() <= line) lines_.append(QString());
  lines_[line] = text;
}

int TMemospara::IntOrDefault(int line) const {
  return StrictInt(Line(line)).value_or(DefaultInt(line));
}

bool TMemospara::LoadFromFile(const QString& path, TLoadFailure* failure) {
  QByteArray data;
  TLoadFailure why = ReadRegularFile(path, data);
  const qsizetype count = why == lfNone ? LineCount(data) : 0;
  if (count > kMaxPrefsLines) why = lfTooLarge;
  if (failure) *failure = why;
  if (why != lfNone) return false;

  QStringList lines;
  lines.reserve(count);
  ForEachLine(data, [&](qsizetype start, qsizetype length) {
    lines.append(QString::fromLatin1(data.constData() + start, length));
  });
  lines_ = lines;
  return true;
}

bool TMemospara::SaveToFile(const QString& path) const {
  // Each text unit becomes one byte, so the size is known before building.
  qint64 size = 0;
  for (const QString& line : lines_) size += line.size() + 2;
  if (size > kMaxPrefsBytes) return false;
  QByteArray data;
  data.reserve(static_cast<qsizetype>(size));
  for (const QString& line : lines_) {
    data += line.toLatin1();
    data += "\r\n";
  }
  // A line holding a line end of its own reads back as more lines.
  if (LineCount(data) > kMaxPrefsLines) return false;

  QByteArray target;
  bool foreign = false;
  if (!FollowOwnLinks(QFile::encodeName(path), target, foreign)) return false;
  if (!ReplaceFile(target, data)) return false;
  RemoveStaleTemporaries(target);
  return true;
}

}  // namespace core
