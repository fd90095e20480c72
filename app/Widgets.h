// SPDX-License-Identifier: GPL-3.0-or-later
// Small components of the main window that Qt does not have in the form the
// window's handlers expect: a timer whose setters compare first, a picture
// with pointer events, a radio group whose index runs its handler, a link
// label, and the notification-area icon.
#pragma once

#include <functional>

#include <QAccessible>
#include <QButtonGroup>
#include <QColor>
#include <QFocusFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QAction;
class QKeyEvent;
class QMenu;
class QSystemTrayIcon;

namespace app {

// A timer whose interval and enabled state change only on a real change (a
// change starts the count afresh); QTimer::setInterval restarts even for the
// same value.
//
// A timer can also sleep: it keeps its interval, its enabled state and its
// schedule, but does not wake the program. The ticks that fall due meanwhile
// can be replayed, each as if it came at its own time (a change of interval
// made by the handler counts from that time), before the timer wakes and
// goes on with its schedule.
class TTimer : public QObject {
 public:
  TTimer(int intervalMs, bool enabled, QObject* parent = nullptr);

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  // Milliseconds to the next tick; -1 while disabled.
  int RemainingMs() const;
  void SetInterval(int ms);
  void SetEnabled(bool on);

  void Sleep();
  void Wake();
  bool Asleep() const { return asleep_; }
  // When the next tick is due on the clock below; -1 while disabled.
  qint64 NextTickAt() const { return enabled_ ? due_ : -1; }
  // Runs the next tick on the schedule now, as if the clock showed its time.
  void ReplayNextTick();
  // Moves the schedule on by `ms` without running the ticks in between.
  void Skip(qint64 ms);

  // Milliseconds on a steady clock; during a replay the replayed tick's time.
  static qint64 Now();
  // Replaceable so that tests can let time pass.
  static std::function<qint64()> ClockFunction;

  std::function<void()> OnTimer;

 private:
  void Tick();
  void StartAwake(qint64 firstMs);

  QTimer timer_;
  int interval_;
  bool enabled_;
  bool asleep_ = false;
  bool firstDelay_ = false;  // awake, with the rest of a slept interval still to run
  qint64 due_ = 0;
};

// A picture with the pointer events of the window's picture components; a
// picture without a pixmap is a transparent hit area. Coordinates are local
// pixels.
//
// A picture that takes focus is clicked by Space and Enter as well; OnKey
// sees every key first and takes the ones it handles. Assistive technology
// sees it in AccessibleRole (a picture, or a button whose press action is a
// click).
class TImage : public QLabel {
 public:
  explicit TImage(QWidget* parent = nullptr);

  std::function<void(int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(int x, int y)> OnMouseUp;
  std::function<void()> OnClick;
  std::function<bool(const QKeyEvent& event)> OnKey;
  QAccessible::Role AccessibleRole = QAccessible::Graphic;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
};

// A radio group: setting its index from code runs OnClick as a user's choice
// does, when the index changes.
class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const;
  void SetItemIndex(int index);

  std::function<void()> OnClick;

 private:
  QButtonGroup group_;
};

// A hyperlink label: yellow underlined text with a hand cursor. A left click
// (press and release on the label) hands URL, or the caption when URL is
// empty, to OnOpen; while the left button is held the text takes
// ActiveColor. Its context menu has one item, "Copy", which copies the
// caption to the clipboard. It takes focus, Enter opens it as a click does,
// and assistive technology sees a link.
class TUrlLabel : public QLabel {
 public:
  explicit TUrlLabel(QWidget* parent = nullptr);

  QString URL;
  const QColor& ActiveColor() const { return activeColor_; }
  void SetActiveColor(const QColor& color);
  // The address a click opens.
  QString Address() const { return URL.isEmpty() ? text() : URL; }
  QMenu* ContextMenu() const { return menu_; }
  QAction* CopyAction() const { return copy_; }

  std::function<void(const QString& address)> OnOpen;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetTextColor(const QColor& color);

  QColor activeColor_{255, 96, 0};
  QMenu* menu_ = nullptr;
  QAction* copy_ = nullptr;
  bool pressed_ = false;
};

// The notification-area icon and the window it hides and shows.
//
// Writing Icon copies the picture but does not update an icon already shown;
// IconVisible adds or removes the icon. HideApplication hides the main window
// to the icon; where no notification area exists it minimises the window
// instead, so that the task-bar button leads back to it. The availability is
// followed by the desktop's signals (TTrayWatch), or polled where they do
// not tell every change: when a notification area appears later, the icon
// shows up there and a window minimised in its stead is hidden to it; when it
// goes away, a hidden window is minimised to the task bar.
class TTrayIcon : public QObject {
 public:
  // Whether the desktop has a notification area; replaceable so that tests
  // can have one.
  static std::function<bool()> AvailableFunction;
  static bool SystemTrayAvailable();
  static constexpr int kPollMs = 2000;
  static constexpr int kHintLength = 63;

  explicit TTrayIcon(QObject* parent = nullptr);
  ~TTrayIcon() override;

  const QIcon& Icon() const { return icon_; }
  void SetIcon(const QIcon& icon) { icon_ = icon; }
  bool IconVisible() const { return visible_; }
  void SetIconVisible(bool on);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool on);
  QMenu* PopupMenu() const { return menu_; }
  void SetPopupMenu(QMenu* menu);
  bool LeftPopup() const { return leftPopup_; }
  void SetLeftPopup(bool on) { leftPopup_ = on; }
  // While a notification area exists, the main window keeps no task-bar
  // button of its own.
  bool StartMinimized() const { return startMinimized_; }
  void SetStartMinimized(bool on);

  // The window that the two operations act on.
  void SetMainWindow(QWidget* window);
  void HideApplication();
  void ShowApplication();

  // Looks again whether a notification area exists (run on the desktop's
  // signal or by the poll timer, callable directly).
  void CheckAvailability();
  // Whether the availability is asked for every kPollMs.
  bool Polls() const { return poll_.isActive(); }

  // The icon as the notification area shows it (null while hidden or where
  // there is none), and its tip.
  QIcon ShownIcon() const;
  QString ShownHint() const;
  // What a press on the icon does: the menu opens at the pointer on a right
  // press, and on a left one when LeftPopup is set.
  void Press(Qt::MouseButton button);

  // The user brought back the window that was minimised in lieu of hiding.
  std::function<void()> OnRestored;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Install();
  void ApplyWindowStyle();
  // Connects CheckAvailability to the desktop's signals, or starts the poll.
  void FollowAvailability();

  QIcon icon_;
  bool visible_ = false;
  QString hint_;
  bool showHint_ = true;
  QMenu* menu_ = nullptr;
  bool leftPopup_ = false;
  bool startMinimized_ = false;
  QWidget* window_ = nullptr;
  bool hidden_ = false;
  bool available_ = false;
  QSystemTrayIcon* tray_ = nullptr;
  QTimer poll_;
};

// The keyboard focus mark of a window's controls: a ring round the control
// that has focus, one pixel of black outside two of yellow, so that one of
// the two stands out against any ground at 4.4:1 or more. Where the
// control fills its parent the ring lies just inside the control's edge. A
// focus frame, so that assistive technology does not list it among the
// window's objects.
class TFocusRing : public QFocusFrame {
 public:
  static constexpr int kWidth = 3;
  static const QColor kInner;
  static const QColor kOuter;

  explicit TFocusRing(QWidget* window);

  // Controls that draw their own mark (and their children) get no ring.
  void Exclude(QWidget* widget) { excluded_.append(widget); }
  QWidget* Target() const { return target_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QWidget* widget);
  void Place();
  bool Wants(const QWidget* widget) const;

  QWidget* window_;
  QPointer<QWidget> target_;
  QList<QPointer<QWidget>> excluded_;
};

// Assistive technology's view of the window's own components (pictures,
// picture buttons, links); installed once by the window.
void InstallAccessibleComponents();

}  // namespace app
