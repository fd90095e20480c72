// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace app {

namespace {

constexpr int kHashHexDigits = 16;
constexpr qint64 kLongestRequest = 64;
constexpr int kRetryMs = 50;

QString LockPath(const QString& key) {
  return TSingleInstance::Directory() + QLatin1Char('/') + key + QStringLiteral(".lock");
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), key_(KeyOf(folder)), lock_(LockPath(key_)) {
  // Only a holder that no longer runs makes the lock stale; a program that
  // has run for days keeps it.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::ServeConnection);
}

TSingleInstance::~TSingleInstance() { Release(); }

QString TSingleInstance::Directory() {
  // The runtime directory is the user's own (mode 0700): nobody else can
  // plant a lock file or a socket there.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QFileInfo info(runtime);
  if (!runtime.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable()) {
    return QDir::cleanPath(runtime);
  }
  return QDir::cleanPath(QDir::tempPath());
}

QString TSingleInstance::KeyOf(const QString& folder) {
  QString path = QFileInfo(folder).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
  const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("selvane-%1-%2")
      .arg(getuid())
      .arg(QString::fromLatin1(hash.toHex().left(kHashHexDigits)));
}

QString TSingleInstance::ServerPath(const QString& key) {
  return Directory() + QLatin1Char('/') + key + QStringLiteral(".socket");
}

bool TSingleInstance::Acquire() {
  if (held_) return true;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (lock_.tryLock(0)) {
      // A socket left by a holder that was killed would refuse the listen.
      QLocalServer::removeServer(ServerPath(key_));
      server_.setSocketOptions(QLocalServer::UserAccessOption);
      server_.listen(ServerPath(key_));
      held_ = true;
      return true;
    }
    // No lock can be made here at all (an unwritable directory): running
    // unguarded beats not running.
    if (lock_.error() != QLockFile::LockFailedError) return true;
    if (AskToShow(key_) != anNoServer) return false;
    // The holder has the lock but does not listen yet, or no longer.
    if (clock.elapsed() >= kWaitForHolderMs) return false;
    QThread::msleep(kRetryMs);
  }
}

void TSingleInstance::Release() {
  if (!held_) return;
  server_.close();
  lock_.unlock();
  held_ = false;
}

void TSingleInstance::ServeConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest) socket->disconnectFromServer();
        return;
      }
      if (socket->readLine(kLongestRequest + 1) == kShowRequest) {
        emit ShowRequested();
        socket->write(kShownAnswer);
        socket->flush();
      }
      socket->disconnectFromServer();
    });
  }
}

TSingleInstance::TAnswer TSingleInstance::AskToShow(const QString& key, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(ServerPath(key));
  if (!socket.waitForConnected(timeoutMs)) return anNoServer;
  socket.write(kShowRequest);
  socket.waitForBytesWritten(timeoutMs);
  QElapsedTimer clock;
  clock.start();
  QByteArray answer;
  while (!answer.contains('\n') && clock.elapsed() < timeoutMs) {
    if (!socket.waitForReadyRead(static_cast<int>(timeoutMs - clock.elapsed()))) break;
    answer += socket.read(kLongestRequest);
  }
  answer += socket.read(kLongestRequest);
  return answer.startsWith(kShownAnswer) ? anShown : anDelivered;
}

}  // namespace app
