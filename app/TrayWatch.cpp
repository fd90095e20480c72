// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayWatch.h"

#include <memory>
#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QSystemTrayIcon>
#include <QThread>

#ifdef SELVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include "app/Widgets.h"

namespace app {

namespace {

#ifdef SELVANE_HAVE_XCB
// Qt's connection to the X server, or none.
xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The atoms of `names`, asked for together (one round trip to the server);
// XCB_ATOM_NONE for one the server did not give.
QVector<xcb_atom_t> Atoms(xcb_connection_t* c, const QList<QByteArray>& names) {
  QVector<xcb_intern_atom_cookie_t> cookies;
  for (const QByteArray& name : names)
    cookies << xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData());
  QVector<xcb_atom_t> atoms;
  for (const xcb_intern_atom_cookie_t cookie : cookies) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    atoms << (reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    std::free(reply);
  }
  return atoms;
}

// The tray selection of a screen, which a notification area holds.
QByteArray TraySelectionName(int screen) {
  return QByteArrayLiteral("_NET_SYSTEM_TRAY_S") + QByteArray::number(screen);
}

// The window that holds a selection, or XCB_WINDOW_NONE.
xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return owner;
}
#endif

std::unique_ptr<QThread> busThread;

// Whether the session has a bus that libdbus finds without launching one:
// an address given, or the user's bus socket in the runtime folder.
bool SessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// Qt asks the session's bus for a StatusNotifier watcher first. With no bus
// to be found, libdbus would launch one for the display (a process waited
// for) only to find no watcher there: on X11 the answer is then whether a
// notification area holds the tray selection of Qt's screen, which two
// round trips to the server tell. Elsewhere, or with a bus, Qt answers.
std::optional<bool> X11TrayWithoutBus() {
#ifdef SELVANE_HAVE_XCB
  if (SessionBusKnown() || QGuiApplication::platformName() != QStringLiteral("xcb"))
    return std::nullopt;
  xcb_connection_t* c = X11Connection();
  if (!c) return std::nullopt;
  char* host = nullptr;
  int display = 0, screen = 0;
  const int parsed = xcb_parse_display(nullptr, &host, &display, &screen);
  std::free(host);
  if (parsed == 0) return std::nullopt;
  const xcb_atom_t selection = Atoms(c, {TraySelectionName(screen)}).first();
  if (selection == XCB_ATOM_NONE) return std::nullopt;
  return SelectionOwner(c, selection) != XCB_WINDOW_NONE;
#else
  return std::nullopt;
#endif
}

}  // namespace

void StartReachingSessionBus() {
  EndReachingSessionBus();
  // Without one there is no bus to reach: asking would make libdbus try to
  // launch one for the display.
  if (!SessionBusKnown()) return;
  busThread.reset(QThread::create([] { QDBusConnection::sessionBus(); }));
  busThread->start();
}

void EndReachingSessionBus() {
  if (!busThread) return;
  busThread->wait();
  busThread.reset();
}

TTrayWatch::TTrayWatch(QObject* parent) : QObject(parent) {
  // Qt shows its icons over D-Bus while a StatusNotifier watcher is there.
  // Without an address of the session's bus, asking for it would start a bus
  // of its own (and wait for it) only to find no watcher there.
  if (SessionBusKnown()) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
      auto* watcher = new QDBusServiceWatcher(
          QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
          this);
      connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TTrayWatch::Changed);
      connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TTrayWatch::Changed);
    }
  }
  // Elsewhere than on X11 the bus is Qt's only source.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    follows_ = true;
    return;
  }
#ifdef SELVANE_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  connection_ = c;
  QList<QByteArray> names{QByteArrayLiteral("MANAGER")};
  const int screens = xcb_setup_roots_length(xcb_get_setup(c));
  for (int n = 0; n < screens; ++n) names << TraySelectionName(n);
  const QVector<xcb_atom_t> atoms = Atoms(c, names);
  manager_ = atoms.first();
  selections_ = atoms.mid(1);
  if (manager_ == XCB_ATOM_NONE || selections_.contains(XCB_ATOM_NONE)) return;
  // Qt listens to the root window's structure events already: a new
  // notification area's MANAGER message arrives with them.
  QCoreApplication::instance()->installNativeEventFilter(this);
  filtering_ = true;
  WatchOwners();
  follows_ = true;
#endif
}

TTrayWatch::~TTrayWatch() {
  if (filtering_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TTrayWatch::WatchOwners() {
#ifdef SELVANE_HAVE_XCB
  auto* c = static_cast<xcb_connection_t*>(connection_);
  owners_.clear();
  for (const std::uint32_t selection : selections_) {
    const xcb_window_t owner = SelectionOwner(c, selection);
    if (owner == XCB_WINDOW_NONE) continue;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, owner, XCB_CW_EVENT_MASK, &mask);
    owners_ << owner;
  }
  xcb_flush(c);
#endif
}

void TTrayWatch::ChangedAfterQt() {
  // The filter sees an event before Qt does: Qt forgets the notification
  // area's window only when it handles the event itself.
  QMetaObject::invokeMethod(this, &TTrayWatch::Changed, Qt::QueuedConnection);
}

bool TTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef SELVANE_HAVE_XCB
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (m->format == 32 && m->type == manager_ && selections_.contains(m->data.data32[1])) {
        WatchOwners();
        ChangedAfterQt();
      }
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (owners_.removeAll(d->window) > 0) ChangedAfterQt();
      break;
    }
    default: break;
  }
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  return false;
}

// ---- the tray icon's side --------------------------------------------------------------

bool TTrayIcon::SystemTrayAvailable() {
  if (AvailableFunction) return AvailableFunction();
  if (const std::optional<bool> x11 = X11TrayWithoutBus()) return *x11;
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::FollowAvailability() {
  // A replaced answer (the tests') can change at any time: it is asked for.
  if (!AvailableFunction) {
    auto* watch = new TTrayWatch(this);
    if (watch->Follows()) {
      QObject::connect(watch, &TTrayWatch::Changed, this, [this] { CheckAvailability(); });
      return;
    }
    delete watch;
  }
  poll_.start();
}

}  // namespace app
