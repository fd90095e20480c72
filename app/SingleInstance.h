// SPDX-License-Identifier: GPL-3.0-or-later
// One program per user and preferences folder: the first start holds a lock
// file and listens on a local socket; a later start in the same folder asks
// the running one to show its window and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace app {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The folder is the preferences folder (the current directory); the key is
  // made of the user and the folder's absolute, canonical path.
  explicit TSingleInstance(const QString& folder, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // Where the lock file and the socket lie: the user's runtime directory
  // when the session has one, else the temporary directory.
  static QString Directory();
  // "selvane-<uid>-<hash of the folder>".
  static QString KeyOf(const QString& folder);
  // The socket's path for a key.
  static QString ServerPath(const QString& key);

  // True when this process is now the program of the folder (or no lock can
  // be made there at all, so that the program runs unguarded); false when
  // another one runs there, which has been asked to show its window.
  bool Acquire();
  // Gives the folder free: the socket closes and the lock goes. Run before
  // the relaunch starts the next program.
  void Release();
  bool Held() const { return held_; }
  const QString& Key() const { return key_; }

  // What asking the program that holds a key came to.
  enum TAnswer { anNoServer, anDelivered, anShown };
  // Asks the program holding key to show its window: anShown when it
  // answered that it has, anDelivered when the request went out but no
  // answer came in time, anNoServer when nothing listens under the key.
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
  void ServeConnection();

  QString key_;
  QLockFile lock_;
  QLocalServer server_;
  bool held_ = false;
};

}  // namespace app
