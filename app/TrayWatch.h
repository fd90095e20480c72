// SPDX-License-Identifier: GPL-3.0-or-later
// Follows, by the desktop's own signals, every event that can change whether
// a notification area exists, so that nothing need ask again and again:
//   - a StatusNotifier watcher coming or going on the session bus (where Qt
//     shows its icons over D-Bus);
//   - on X11, a notification area taking the screen's tray selection (its
//     MANAGER message to the root window) or the window that held it going.
#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QVector>

namespace app {

// The first question whether a notification area exists waits for the
// session's bus; this reaches the bus on a thread of its own while the
// window is being built (after the application object is made).
// EndReachingSessionBus waits for that thread, before the application
// object goes.
void StartReachingSessionBus();
void EndReachingSessionBus();

class TTrayWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit TTrayWatch(QObject* parent = nullptr);
  ~TTrayWatch() override;

  // Whether the watch sees every such change on this platform; without it the
  // answer has to be asked for at intervals.
  bool Follows() const { return follows_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  // The notification area may have come or gone: ask again.
  void Changed();

 private:
  // Listens for the end of the windows that hold the tray selections now.
  void WatchOwners();
  // Emits Changed once Qt has handled the event at hand.
  void ChangedAfterQt();

  bool follows_ = false;
  bool filtering_ = false;
  void* connection_ = nullptr;  // the X server connection, on X11
  std::uint32_t manager_ = 0;
  QVector<std::uint32_t> selections_;
  QVector<std::uint32_t> owners_;
};

}  // namespace app
