// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Widgets.h"

#include <algorithm>
#include <utility>

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace app {

namespace {
// The time of the tick being replayed, -1 outside a replay.
qint64 replayedTickAt = -1;
}  // namespace

// Shared by every timer: when set, Now() reads it in place of the running clock, except inside a
// replay.
std::function<qint64()> TTimer::ClockFunction;

// Milliseconds on the scale that due_ uses. Inside a replayed tick this is the tick's own due
// time, so a handler that reads it sees the moment the tick belongs to and not the moment it is
// caught up.
qint64 TTimer::Now() {
  if (replayedTickAt >= 0) return replayedTickAt;
  if (ClockFunction) return ClockFunction();
  // Started by the first call that gets this far, so times count from then.
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return clock.elapsed();
}

TTimer::TTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), enabled_(enabled) {
  timer_.setInterval(interval_);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (enabled_) {
    // Kept beside the QTimer because Sleep() stops that one: due_ alone then tells how much of the
    // interval is left.
    due_ = Now() + interval_;
    timer_.start();
  }
}

void TTimer::Tick() {
  // StartAwake() gave the QTimer a first delay of its own, which it would otherwise go on
  // repeating.
  if (firstDelay_) {
    firstDelay_ = false;
    timer_.setInterval(interval_);  // from this tick on, the whole interval again
  }
  // Set before the handler runs, so that a SetInterval() or SetEnabled() made in the handler has
  // the last word on due_.
  due_ = Now() + interval_;
  if (OnTimer) OnTimer();
}

// -1 when disabled. The QTimer is stopped during sleep, so the rest is then reckoned from due_,
// with 0 for a tick already overdue.
int TTimer::RemainingMs() const {
  if (!enabled_) return -1;
  if (asleep_) return static_cast<int>(std::max<qint64>(0, due_ - Now()));
  return timer_.remainingTime();
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  due_ = Now() + ms;
  // Asleep, moving due_ is enough: set to 200 ms at time 1000, the tick is due at 1200, and a
  // Wake() at 1150 waits the remaining 50.
  if (asleep_) return;
  firstDelay_ = false;
  timer_.setInterval(ms);  // restarts a running timer: the count starts afresh
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  due_ = Now() + interval_;
  // A sleeping timer only notes the change; Wake() starts it if it is enabled by then.
  if (asleep_) return;
  if (on) {
    firstDelay_ = false;
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

// Stops the ticks but leaves enabled_ and due_ alone, so time goes on counting and Wake() can take
// up the old rhythm.
void TTimer::Sleep() {
  if (asleep_) return;
  asleep_ = true;
  firstDelay_ = false;
  timer_.stop();
}

// With an interval of 100, a firstMs of 30 starts the QTimer at 30 and the first Tick() puts 100
// back; a firstMs of -20 becomes 0 and ticks as soon as the event loop runs.
void TTimer::StartAwake(qint64 firstMs) {
  firstDelay_ = firstMs != interval_;
  timer_.start(static_cast<int>(std::clamp<qint64>(firstMs, 0, interval_)));
}

void TTimer::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  if (enabled_) StartAwake(due_ - Now());
}

// Runs one tick as if at its due time, without the QTimer. With due_ 1000 and interval 100, the
// handler sees Now() as 1000 while due_ is already 1100; if it sets the interval to 50, due_
// becomes 1050, counted from the replayed time.
void TTimer::ReplayNextTick() {
  if (!enabled_) return;
  // Put back afterwards, so that a replay started inside another one returns to the outer tick's
  // time.
  const qint64 previous = replayedTickAt;
  replayedTickAt = due_;
  due_ += interval_;
  if (OnTimer) OnTimer();
  replayedTickAt = previous;
}

// Moves the due time without running the handler; a QTimer already started keeps its own count.
void TTimer::Skip(qint64 ms) { due_ += ms; }

TImage::TImage(QWidget* parent) : QLabel(parent) {
  // Without tracking, moves would arrive only while a button is held down.
  setMouseTracking(true);
  setScaledContents(true);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  // Any button reports OnMouseDown, but only the left one prepares a click.
  if (event->button() == Qt::LeftButton) pressed_ = true;
  const QPoint p = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(p.x(), p.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // A click needs the left button both pressed and released on the picture. It is worked out
  // before pressed_ is cleared below, and OnClick runs after OnMouseUp.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(p);
  if (event->button() == Qt::LeftButton) pressed_ = false;
  if (OnMouseUp) OnMouseUp(p.x(), p.y());
  if (click && OnClick) OnClick();
}

void TImage::keyPressEvent(QKeyEvent* event) {
  // OnKey comes first and keeps the key from everything below by returning true.
  if (OnKey && OnKey(*event)) return;
  const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter;
  // The Enter key of the number pad carries KeypadModifier, which must not count as a modifier
  // held down.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  // A picture that takes no focus is no button for the keyboard; its keys go on to QLabel.
  if (press && plain && focusPolicy() != Qt::NoFocus && OnClick) {
    OnClick();
    return;
  }
  QLabel::keyPressEvent(event);
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items.at(i), this);
    // The id is the item's index, which ItemIndex() and SetItemIndex() rely on.
    group_.addButton(button, i);
    layout->addWidget(button);
  }
  // A change from item 0 to item 2 toggles both buttons; only the one switched on counts, so
  // OnClick runs once. It runs for SetItemIndex() too, not just for the user's clicks.
  QObject::connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && OnClick) OnClick();
  });
}

// -1 while no item is chosen.
int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

// An index without a button, such as -1, changes nothing, so it cannot clear the choice.
void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_.button(index)) button->setChecked(true);
}

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  SetTextColor(Qt::yellow);
  setFocusPolicy(Qt::StrongFocus);
  menu_ = new QMenu(this);
  copy_ = menu_->addAction(QCoreApplication::translate("app::TUrlLabel", "Copier"));
  // Copies the text shown, while opening the link uses Address().
  QObject::connect(copy_, &QAction::triggered, this,
                   [this] { QGuiApplication::clipboard()->setText(text()); });
}

void TUrlLabel::SetActiveColor(const QColor& color) {
  activeColor_ = color;
  // A press under way takes the new colour at once; otherwise it waits for the next press.
  if (pressed_) SetTextColor(color);
}

void TUrlLabel::SetTextColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

void TUrlLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  SetTextColor(activeColor_);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // Cleared and recoloured wherever the release happens, before OnOpen runs.
  pressed_ = false;
  SetTextColor(Qt::yellow);
  // Released outside the label: the press is taken back.
  if (rect().contains(event->position().toPoint()) && OnOpen) OnOpen(Address());
}

// popup() returns at once, without waiting for the menu to close.
void TUrlLabel::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

void TUrlLabel::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (OnOpen) OnOpen(Address());
    return;
  }
  QLabel::keyPressEvent(event);
}

// ---- notification-area icon -----------------------------------------------------

std::function<bool()> TTrayIcon::AvailableFunction;

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent), available_(SystemTrayAvailable()) {
  // Must precede FollowAvailability(), which starts this timer when the desktop's signals cannot
  // be followed.
  poll_.setInterval(kPollMs);
  QObject::connect(&poll_, &QTimer::timeout, this, [this] { CheckAvailability(); });
  FollowAvailability();
}

// The icon is made without a parent, so nothing else deletes it.
TTrayIcon::~TTrayIcon() { delete tray_; }

void TTrayIcon::SetIconVisible(bool on) {
  // Remembered even when there is no notification area: CheckAvailability() installs the icon once
  // one appears.
  visible_ = on;
  if (on) {
    Install();
  } else if (tray_) {
    tray_->hide();
  }
}

void TTrayIcon::SetHint(const QString& hint) {
  hint_ = hint;
  if (tray_) tray_->setToolTip(ShownHint());
}

void TTrayIcon::SetShowHint(bool on) {
  showHint_ = on;
  if (tray_) tray_->setToolTip(ShownHint());
}

void TTrayIcon::SetPopupMenu(QMenu* menu) {
  menu_ = menu;
  if (tray_) tray_->setContextMenu(menu);
}

void TTrayIcon::SetStartMinimized(bool on) {
  startMinimized_ = on;
  ApplyWindowStyle();
}

void TTrayIcon::SetMainWindow(QWidget* window) {
  // The old window must stop reporting here, or its state changes would still reach eventFilter().
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
  ApplyWindowStyle();
}

// Makes the icon on first use and gives it the current picture, hint and menu each time, since the
// setters may have run while there was no icon.
void TTrayIcon::Install() {
  if (!available_) return;
  if (!tray_) {
    tray_ = new QSystemTrayIcon();
    QObject::connect(tray_, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       if (reason == QSystemTrayIcon::Trigger) Press(Qt::LeftButton);
                     });
  }
  tray_->setIcon(icon_);
  tray_->setToolTip(ShownHint());
  tray_->setContextMenu(menu_);
  tray_->show();
}

void TTrayIcon::ApplyWindowStyle() {
  if (!window_) return;
  // A tool window normally has no taskbar entry, so the flag is set only while a notification area
  // offers another way to the window.
  const bool tool = startMinimized_ && available_;
  if (window_->windowFlags().testFlag(Qt::Tool) == tool) return;
  // Changing the flags of a shown window hides it.
  const bool shown = window_->isVisible();
  window_->setWindowFlag(Qt::Tool, tool);
  if (shown) window_->show();
}

void TTrayIcon::HideApplication() {
  // Set before the window changes, and kept so that CheckAvailability() can choose again between
  // hidden and minimized.
  hidden_ = true;
  if (!window_) return;
  if (available_) {
    window_->hide();
  } else {
    window_->showMinimized();
  }
}

void TTrayIcon::ShowApplication() {
  // Cleared first, so that eventFilter() does not take the state changes below for a restore by
  // the user and run OnRestored.
  hidden_ = false;
  if (!window_) return;
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void TTrayIcon::CheckAvailability() {
  const bool now = SystemTrayAvailable();
  if (now == available_) return;
  available_ = now;
  if (!now) {
    // The icon went with the notification area; Qt makes a fresh one later.
    delete tray_;
    tray_ = nullptr;
  }
  // Comes before the hiding below, since it may show the window again after changing its flags.
  ApplyWindowStyle();
  if (now && visible_) Install();
  // A hidden application follows the change: from minimized to hidden when an area appears, from
  // hidden to minimized when it goes, so that the user can still reach it.
  if (hidden_ && window_) {
    if (now) {
      window_->hide();
    } else {
      window_->showMinimized();
    }
  }
}

// An empty icon unless one is really on show, whatever was asked for.
QIcon TTrayIcon::ShownIcon() const {
  if (!visible_ || !tray_ || !tray_->isVisible()) return QIcon();
  return tray_->icon();
}

QString TTrayIcon::ShownHint() const { return showHint_ ? hint_.left(kHintLength) : QString(); }

void TTrayIcon::Press(Qt::MouseButton button) {
  // The left button opens the menu only with leftPopup_ set; without a menu neither button does
  // anything.
  if (!menu_) return;
  if (button == Qt::RightButton || (button == Qt::LeftButton && leftPopup_)) {
    menu_->popup(QCursor::pos());
  }
}

// Notices the user restoring a window that HideApplication() had minimized for want of a
// notification area. The event is only observed and goes on to the window.
bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowStateChange && hidden_ && !available_ &&
      window_->isVisible() && !window_->isMinimized()) {
    // Cleared before the call, so that a further state change does not report the same restore
    // twice.
    hidden_ = false;
    if (OnRestored) OnRestored();
  }
  return QObject::eventFilter(watched, event);
}

// ---- focus ring ---------------------------------------------------------------------

const QColor TFocusRing::kInner(255, 255, 0);
const QColor TFocusRing::kOuter(0, 0, 0);

TFocusRing::TFocusRing(QWidget* window) : QFocusFrame(window), window_(window) {
  setObjectName(QStringLiteral("FocusRing"));
  hide();
  // Needs the QApplication to exist already. When focus leaves the application, the new widget is
  // null and the ring hides.
  QObject::connect(qApp, &QApplication::focusChanged, this,
                   [this](QWidget*, QWidget* now) { Follow(now); });
}

// The window itself is turned down because Place() needs a parent to draw in; a widget accepted
// here always has one.
bool TFocusRing::Wants(const QWidget* widget) const {
  if (!widget || widget == window_ || widget->window() != window_) return false;
  for (const QPointer<QWidget>& excluded : excluded_) {
    // An excluded widget covers its descendants too, and one that has been destroyed reads as null
    // and is passed over.
    if (excluded && (excluded == widget || excluded->isAncestorOf(widget))) return false;
  }
  return true;
}

void TFocusRing::Follow(QWidget* widget) {
  // Otherwise the widget that lost the focus would go on moving the ring.
  if (target_) target_->removeEventFilter(this);
  target_ = Wants(widget) ? widget : nullptr;
  if (target_) target_->installEventFilter(this);
  Place();
}

void TFocusRing::Place() {
  if (!target_ || !target_->isVisible()) {
    hide();
    return;
  }
  QWidget* parent = target_->parentWidget();
  // The ring is a sibling of its target, so it can reach beyond the target's edges and shares its
  // coordinates. setParent() hides it, hence the show() below.
  if (parentWidget() != parent) setParent(parent);
  const QRect around = target_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth);
  // Cut to the parent: for a widget at x 0 the left side of the ring stays at 0 and covers the
  // widget's own first columns.
  setGeometry(around.intersected(parent->rect()));
  raise();
  show();
  update();
}

bool TFocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      // A target raised above its siblings would cover the ring, so the ring is raised again.
      case QEvent::ZOrderChange: Place(); break;
      default: break;
    }
  }
  return false;
}

void TFocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect ring = rect();
  // With no pen, drawRect() fills exactly the given size, so each side is one pixel thick.
  painter.setPen(Qt::NoPen);
  const auto frame = [&painter](const QRect& r, const QColor& color) {
    painter.setBrush(color);
    painter.drawRect(r.x(), r.y(), r.width(), 1);
    painter.drawRect(r.x(), r.bottom(), r.width(), 1);
    painter.drawRect(r.x(), r.y(), 1, r.height());
    painter.drawRect(r.right(), r.y(), 1, r.height());
  };
  frame(ring, kOuter);
  // One black pixel outside and kWidth - 1 yellow ones within: a kWidth of 3 would give yellow
  // frames inset by 1 and 2.
  for (int i = 1; i < kWidth; ++i) frame(ring.adjusted(i, i, -i, -i), kInner);
}

// ---- assistive technology -------------------------------------------------------------

namespace {

// A component with a press action (a picture button, a link): the action runs
// what a click runs.
class TPressable : public QAccessibleWidget {
 public:
  TPressable(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    // A label given no accessible name is announced by its visible text.
    if (t == QAccessible::Name && text.isEmpty()) {
      if (const auto* label = qobject_cast<const QLabel*>(widget())) text = label->text();
    }
    return text;
  }
  QStringList actionNames() const override {
    if (!Pressable()) return QAccessibleWidget::actionNames();
    // The press action leads the list; those of QAccessibleWidget stay on offer.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // Tests Pressable() as actionNames() does, so an action not offered is not run either.
    if (Pressable() && name == pressAction()) {
      Press();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 protected:
  virtual bool Pressable() const { return true; }
  virtual void Press() = 0;
};

class TLinkAccessible : public TPressable {
 public:
  explicit TLinkAccessible(TUrlLabel* link) : TPressable(link, QAccessible::Link), link_(link) {}

 protected:
  void Press() override {
    if (link_->OnOpen) link_->OnOpen(link_->Address());
  }

 private:
  TUrlLabel* link_;
};

// A picture, or a picture button; its role is read when asked, since the
// window may give the role after the interface was made.
class TImageAccessible : public TPressable {
 public:
  explicit TImageAccessible(TImage* image)
      : TPressable(image, image->AccessibleRole), image_(image) {}

  QAccessible::Role role() const override { return image_->AccessibleRole; }

 protected:
  // A mere picture offers no press, even when OnClick is set.
  bool Pressable() const override { return image_->AccessibleRole == QAccessible::Button; }
  void Press() override {
    if (image_->OnClick) image_->OnClick();
  }

 private:
  TImage* image_;
};

// Qt asks with the class names up the inheritance chain, so both kinds of label arrive as "QLabel"
// and the cast tells them apart. Null for any other label leaves it to Qt's own interface.
QAccessibleInterface* ComponentInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("QLabel")) return nullptr;
  if (auto* link = dynamic_cast<TUrlLabel*>(object)) return new TLinkAccessible(link);
  if (auto* image = dynamic_cast<TImage*>(object)) return new TImageAccessible(image);
  return nullptr;
}

}  // namespace

void InstallAccessibleComponents() {
  // The static runs its initializer once, so repeated calls do not add the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&ComponentInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace app
