// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

namespace app {

namespace {

constexpr int kHashHexDigits = 16;
constexpr qint64 kLongestRequest = 64;
constexpr int kRetryMs = 50;
constexpr mode_t kPrivateMode = 0700;

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString UserName() {
  // The account's name, not $USER: every environment of the user must find
  // the same folder.
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name) {
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return QString::number(geteuid());
}

// Empty when the path is a folder of the user's that nobody else can enter,
// else why it is not.
QString WhyNotPrivate(const QString& path) {
  struct stat info {};
  const QByteArray native = QFile::encodeName(path);
  if (lstat(native.constData(), &info) != 0)
    return QStringLiteral("%1: %2").arg(path, SystemError());
  if (S_ISLNK(info.st_mode))
    return QCoreApplication::translate("app::TSingleInstance", "%1 est un lien, pas un dossier")
        .arg(path);
  if (!S_ISDIR(info.st_mode))
    return QCoreApplication::translate("app::TSingleInstance", "%1 n'est pas un dossier").arg(path);
  if (info.st_uid != geteuid())
    return QCoreApplication::translate("app::TSingleInstance",
                                       "%1 appartient à un autre utilisateur")
        .arg(path);
  if ((info.st_mode & 07777) != kPrivateMode) {
    return QCoreApplication::translate("app::TSingleInstance", "%1 a le mode %2, et non 0700")
        .arg(path)
        .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
  }
  if (access(native.constData(), W_OK | X_OK) != 0) {
    return QCoreApplication::translate("app::TSingleInstance", "%1 ne peut pas être écrit : %2")
        .arg(path, SystemError());
  }
  return {};
}

// Empty when nothing lies at the path or the user's own file of the type
// (any type when type is 0), else why the file is refused.
QString WhyForeign(const QString& path, mode_t type) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
    return errno == ENOENT ? QString() : QStringLiteral("%1: %2").arg(path, SystemError());
  }
  if (info.st_uid != geteuid())
    return QCoreApplication::translate("app::TSingleInstance",
                                       "%1 appartient à un autre utilisateur")
        .arg(path);
  if (type != 0 && (info.st_mode & S_IFMT) != type) {
    return QCoreApplication::translate("app::TSingleInstance", "%1 n'est pas un fichier de verrou")
        .arg(path);
  }
  return {};
}

bool IsOwnSocket(const QString& path) {
  struct stat info {};
  return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
         info.st_uid == geteuid();
}

QString LockErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return QCoreApplication::translate("app::TSingleInstance", "permission refusée");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
      return QCoreApplication::translate(
          "app::TSingleInstance", "il n'a pas pu être écrit ; le dossier est peut-être plein");
    default: return QCoreApplication::translate("app::TSingleInstance", "erreur %1").arg(error);
  }
}

// The address of a socket file; false when the path does not fit one.
bool AddressOf(const QByteArray& path, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.constData(), std::size_t(path.size()));
  return true;
}

// Waits until the descriptor has something to read or the clock has run
// `timeoutMs`; false on the time-out.
bool WaitToRead(int fd, const QElapsedTimer& clock, int timeoutMs) {
  for (;;) {
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int n = poll(&ready, 1, int(left));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

TSingleInstance::TAnswer AskAt(const QString& path, int timeoutMs) {
  // Only the user's own socket hears the request.
  if (!IsOwnSocket(path)) return TSingleInstance::anNoServer;
  sockaddr_un address;
  if (!AddressOf(QFile::encodeName(path), &address)) return TSingleInstance::anNoServer;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return TSingleInstance::anNoServer;
  const auto closing = qScopeGuard([fd] { close(fd); });
  QElapsedTimer clock;
  clock.start();
  // A local connection is made at once or refused; a holder whose queue of
  // connections is full (it is busy) answers EAGAIN until it takes them.
  while (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN || clock.elapsed() >= timeoutMs) return TSingleInstance::anNoServer;
    QThread::msleep(5);
  }
  const qsizetype length = qsizetype(std::strlen(TSingleInstance::kShowRequest));
  if (send(fd, TSingleInstance::kShowRequest, std::size_t(length), MSG_NOSIGNAL) != length)
    return TSingleInstance::anDelivered;
  QByteArray answer;
  char buffer[kLongestRequest];
  while (!answer.contains('\n') && answer.size() < kLongestRequest) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      answer.append(buffer, n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR) ||
               (errno == EAGAIN && !WaitToRead(fd, clock, timeoutMs))) {
      break;
    }
  }
  return answer.startsWith(TSingleInstance::kShownAnswer) ? TSingleInstance::anShown
                                                          : TSingleInstance::anDelivered;
}

// One connection to the program: it may send one line of at most
// kLongestRequest bytes; a "show" line asks for the window and is answered.
// Any other line, a longer one or the end closes it.
class TConnection : public QObject {
 public:
  TConnection(int fd, TSingleInstance* owner)
      : QObject(owner), fd_(fd), owner_(owner), notifier_(fd, QSocketNotifier::Read, this) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
  }
  ~TConnection() override {
    notifier_.setEnabled(false);
    close(fd_);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

 private:
  void Read() {
    char buffer[kLongestRequest + 1];
    for (;;) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) return End();
      line_.append(buffer, n);
      if (line_.contains('\n')) break;
      if (line_.size() > kLongestRequest) return End();
    }
    if (!line_.startsWith(TSingleInstance::kShowRequest)) return End();
    // The answer waits for the window; nothing more is read meanwhile.
    notifier_.setEnabled(false);
    const QPointer<TConnection> alive(this);
    emit owner_->ShowRequested();
    if (!alive) return;
    send(fd_, TSingleInstance::kShownAnswer, std::strlen(TSingleInstance::kShownAnswer),
         MSG_NOSIGNAL | MSG_DONTWAIT);
    End();
  }

  void End() {
    notifier_.setEnabled(false);
    deleteLater();
  }

  int fd_;
  TSingleInstance* owner_;
  QSocketNotifier notifier_;
  QByteArray line_;
};

QString SocketPath(const QString& directory, const QString& key) {
  return directory + QLatin1Char('/') + key + QStringLiteral(".socket");
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), key_(KeyOf(folder)) {}

TSingleInstance::~TSingleInstance() { Release(); }

QStringList TSingleInstance::Directories(QString* why) {
  QStringList directories;
  QStringList reasons;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) {
    reasons << tr("XDG_RUNTIME_DIR n'est pas défini");
  } else if (!QDir::isAbsolutePath(runtime)) {
    reasons << tr("XDG_RUNTIME_DIR %1 n'est pas un chemin absolu").arg(runtime);
  } else if (const QString reason = WhyNotPrivate(QDir::cleanPath(runtime)); !reason.isEmpty()) {
    reasons << QStringLiteral("XDG_RUNTIME_DIR ") + reason;
  } else {
    directories << QDir::cleanPath(runtime);
  }
  // Made private from the start; an existing one is taken only as it is.
  const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/runtime-") + UserName();
  const QByteArray native = QFile::encodeName(own);
  if (mkdir(native.constData(), kPrivateMode) == 0) chmod(native.constData(), kPrivateMode);
  if (const QString reason = WhyNotPrivate(own); !reason.isEmpty()) {
    reasons << reason;
  } else if (!directories.contains(own)) {
    directories << own;
  }
  if (why) *why = directories.isEmpty() ? reasons.join(QStringLiteral("; ")) : QString();
  return directories;
}

QString TSingleInstance::Directory() {
  const QStringList directories = Directories();
  return directories.isEmpty() ? QString() : directories.first();
}

QString TSingleInstance::KeyOf(const QString& folder) {
  const QString given = folder.isEmpty() ? QStringLiteral(".") : folder;
  QByteArray identity = QFileInfo(given).canonicalFilePath().toUtf8();
  struct stat info {};
  if (identity.isEmpty() && stat(QFile::encodeName(given).constData(), &info) == 0) {
    // A removed folder (the current directory of a program started in it)
    // has no path; its device and inode tell it from every other one. The
    // NUL keeps this apart from any path.
    identity = QByteArray("\0removed ", 9) + QByteArray::number(quint64{info.st_dev}) + ' ' +
               QByteArray::number(quint64{info.st_ino});
  } else if (identity.isEmpty()) {
    identity = QDir::cleanPath(QDir(given).absolutePath()).toUtf8();
  }
  const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha256);
  return QStringLiteral("selvane-%1-%2")
      .arg(getuid())
      .arg(QString::fromLatin1(hash.toHex().left(kHashHexDigits)));
}

QString TSingleInstance::ServerPath(const QString& key) { return SocketPath(Directory(), key); }

bool TSingleInstance::Refuse(const QString& why) {
  places_.clear();
  held_ = false;
  error_ = why;
  return false;
}

bool TSingleInstance::Acquire() {
  if (held_) return true;
  error_.clear();
  QString why;
  const QStringList directories = Directories(&why);
  if (directories.isEmpty()) {
    return Refuse(tr("Il n'y a pas de dossier privé pour le verrou : %1").arg(why));
  }
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // Every folder in the same order, so that two starts never wait on each
    // other's half.
    QString busy;
    for (const QString& directory : directories) {
      const QString lockPath = directory + QLatin1Char('/') + key_ + QStringLiteral(".lock");
      if (const QString foreign = WhyForeign(lockPath, S_IFREG); !foreign.isEmpty()) {
        return Refuse(tr("Le fichier de verrou est refusé : %1").arg(foreign));
      }
      auto place = std::make_unique<TPlace>(lockPath);
      place->directory = directory;
      const TLock::TResult locked = place->lock.TryLock();
      if (locked == TLock::lkHeld) {
        places_.push_back(std::move(place));
        continue;
      }
      if (locked == TLock::lkFailed) {
        return Refuse(tr("Le fichier de verrou %1 ne peut pas être créé : %2")
                          .arg(lockPath, LockErrorText(place->lock.Errno())));
      }
      busy = directory;
      break;
    }
    if (busy.isEmpty()) break;
    places_.clear();
    const QString socketPath = SocketPath(busy, key_);
    if (const QString foreign = WhyForeign(socketPath, 0); !foreign.isEmpty()) {
      return Refuse(tr("Le socket est refusé : %1").arg(foreign));
    }
    if (AskAt(socketPath, 2000) != anNoServer) return false;
    // The holder has the lock but does not listen yet, or no longer.
    if (clock.elapsed() >= kWaitForHolderMs) {
      return Refuse(tr("Un autre Selvane tient ce dossier (%1) mais ne répond pas").arg(busy));
    }
    QThread::msleep(kRetryMs);
  }
  for (const auto& place : places_) {
    const QString socketPath = SocketPath(place->directory, key_);
    if (const QString foreign = WhyForeign(socketPath, 0); !foreign.isEmpty()) {
      return Refuse(tr("Le socket est refusé : %1").arg(foreign));
    }
    // A socket left by a holder that was killed would refuse the listen.
    unlink(QFile::encodeName(socketPath).constData());
    if (!place->server.Listen(socketPath, this)) {
      const QString why = SystemError();
      return Refuse(tr("Le socket %1 ne peut pas être créé : %2").arg(socketPath, why));
    }
  }
  held_ = true;
  return true;
}

TSingleInstance::TLock::TResult TSingleInstance::TLock::TryLock() {
  if (fd_ >= 0) return lkHeld;
  const QByteArray native = QFile::encodeName(path_);
  // Each round that finds the file gone was a holder letting go; the caller
  // waits and asks again should they never end.
  for (int round = 0; round < 16; ++round) {
    // Never through a link; a FIFO would block the open.
    const int fd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        S_IRUSR | S_IWUSR);
    if (fd < 0) {
      errno_ = errno;
      return lkFailed;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid()) {
      errno_ = EPERM;
      close(fd);
      return lkFailed;
    }
    errno = 0;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) return lkBusy;
      errno_ = error;
      return lkFailed;
    }
    // The holder before removes the file as it lets go: a lock taken on the
    // file it removed holds nothing, and the file at the path is tried again.
    struct stat named {};
    if (lstat(native.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
      close(fd);
      continue;
    }
    // The holder's process number, for a person who looks; a folder that
    // cannot take these few bytes cannot be relied on for the socket either.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(getpid())) + '\n';
    if (ftruncate(fd, 0) != 0 || write(fd, pid.constData(), static_cast<std::size_t>(pid.size())) !=
                                     static_cast<ssize_t>(pid.size())) {
      errno_ = errno == 0 ? EIO : errno;
      unlink(native.constData());
      close(fd);
      return lkFailed;
    }
    fd_ = fd;
    return lkHeld;
  }
  return lkBusy;
}

TSingleInstance::TLock::~TLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no other start takes the old file.
  unlink(QFile::encodeName(path_).constData());
  close(fd_);
}

void TSingleInstance::Release() {
  // Each socket closes (and goes) before its lock.
  places_.clear();
  held_ = false;
}

bool TSingleInstance::TServer::Listen(const QString& path, TSingleInstance* owner) {
  sockaddr_un address;
  const QByteArray native = QFile::encodeName(path);
  if (!AddressOf(native, &address)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  // The folder is the user's alone already; the socket is too.
  if (chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 || listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    unlink(native.constData());
    close(fd);
    errno = error;
    return false;
  }
  path_ = native;
  fd_ = fd;
  owner_ = owner;
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, owner, [this] { Accept(); });
  return true;
}

void TSingleInstance::TServer::Accept() {
  for (;;) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      new TConnection(fd, owner_);
    } else if (errno != EINTR && errno != ECONNABORTED) {
      return;  // none left (EAGAIN), or out of descriptors until one closes
    }
  }
}

TSingleInstance::TServer::~TServer() {
  if (fd_ < 0) return;
  notifier_.reset();
  close(fd_);
  unlink(path_.constData());
}

TSingleInstance::TAnswer TSingleInstance::AskToShow(const QString& key, int timeoutMs) {
  // A holder started under another environment may listen in the second
  // folder only.
  for (const QString& directory : Directories()) {
    if (const TAnswer answer = AskAt(SocketPath(directory, key), timeoutMs); answer != anNoServer) {
      return answer;
    }
  }
  return anNoServer;
}

}  // namespace app
