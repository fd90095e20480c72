// SPDX-License-Identifier: GPL-3.0-or-later
// One program per user and preferences folder: the first start holds a lock
// file and listens on a local socket; a later start in the same folder asks
// the running one to show its window and ends.
//
// Lock and socket live only in folders that the user alone owns (a real
// directory, the user's, mode 0700): $XDG_RUNTIME_DIR when it is such a
// folder, and always the private folder <temporary folder>/runtime-<user>,
// which is made 0700 when missing and refused when it is anything else. The
// program holds the folder in both, so that starts with and without the
// runtime directory in their environment find each other. The temporary
// folder is Qt's (TMPDIR when set), as for Qt's own runtime folder.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

namespace app {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The folder is the preferences folder (the current directory); the key is
  // made of the user and the folder's canonical path, or of its device and
  // inode when it has no path any more (removed while in use).
  explicit TSingleInstance(const QString& folder, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The private folders that hold lock and socket, in the order they are
  // taken; empty when there is none, with the reason in *why.
  static QStringList Directories(QString* why = nullptr);
  // The first of them, or empty.
  static QString Directory();
  // "selvane-<uid>-<hash of the folder>".
  static QString KeyOf(const QString& folder);
  // The socket's path for a key in the first folder.
  static QString ServerPath(const QString& key);

  // True when this process is now the program of the folder; false when
  // another one runs there, which has been asked to show its window, or when
  // the folder cannot be guarded (Error() then says why). A program that
  // cannot be guarded does not run: it could be a second one.
  bool Acquire();
  // Gives the folder free: the sockets close and the locks go. Run before
  // the relaunch starts the next program.
  void Release();
  bool Held() const { return held_; }
  const QString& Key() const { return key_; }
  // Why the last Acquire() could not take the folder, or empty.
  const QString& Error() const { return error_; }

  // What asking the program that holds a key came to.
  enum TAnswer { anNoServer, anDelivered, anShown };
  // Asks the program holding key to show its window: anShown when it
  // answered that it has, anDelivered when the request went out but no
  // answer came in time, anNoServer when nothing of the user's listens
  // under the key in any of the folders.
  static TAnswer AskToShow(const QString& key, int timeoutMs = 2000);

  static constexpr const char* kShowRequest = "show\n";
  static constexpr const char* kShownAnswer = "shown\n";
  // How long a start waits for a holder that has the lock but does not
  // answer yet (it is just starting, or just ending).
  static constexpr int kWaitForHolderMs = 5000;

 signals:
  // Another start asked for the window.
  void ShowRequested();

 private:
  // A lock file held with flock(2): the system lets it go with the process
  // that held it, however that ended, so a lock is never stale. Nothing is
  // written into it and nothing waits for the disk. Removed when let go.
  class TLock {
   public:
    explicit TLock(QString path) : path_(std::move(path)) {}
    ~TLock();
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

    enum TResult { lkHeld, lkBusy, lkFailed };
    // lkFailed leaves the errno of the failure in Errno().
    TResult TryLock();
    int Errno() const { return errno_; }

   private:
    QString path_;
    int fd_ = -1;
    int errno_ = 0;
  };

  // A listening Unix socket, served from the event loop: each connection
  // may send one line, and a "show" line is answered once the window has
  // been asked. The socket file goes with it.
  class TServer {
   public:
    TServer() = default;
    ~TServer();
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;

    // Listens at the path, which must be free; false with errno set.
    bool Listen(const QString& path, TSingleInstance* owner);

   private:
    void Accept();

    QByteArray path_;
    int fd_ = -1;
    TSingleInstance* owner_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
  };

  struct TPlace {
    explicit TPlace(const QString& lockPath) : lock(lockPath) {}
    QString directory;
    TLock lock;
    TServer server;  // goes before the lock
  };
  bool Refuse(const QString& why);

  QString key_;
  QString error_;
  std::vector<std::unique_ptr<TPlace>> places_;
  bool held_ = false;
};

}  // namespace app
