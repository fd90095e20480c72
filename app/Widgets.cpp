// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Widgets.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace app {

namespace {
// The time of the tick being replayed, -1 outside a replay.
qint64 replayedTickAt = -1;
}  // namespace

std::function<qint64()> TTimer::ClockFunction;

qint64 TTimer::Now() {
  if (replayedTickAt >= 0) return replayedTickAt;
  if (ClockFunction) return ClockFunction();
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
    due_ = Now() + interval_;
    timer_.start();
  }
}

void TTimer::Tick() {
  if (firstDelay_) {
    firstDelay_ = false;
    timer_.setInterval(interval_);  // from this tick on, the whole interval again
  }
  due_ = Now() + interval_;
  if (OnTimer) OnTimer();
}

int TTimer::RemainingMs() const {
  if (!enabled_) return -1;
  if (asleep_) return static_cast<int>(std::max<qint64>(0, due_ - Now()));
  return timer_.remainingTime();
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  due_ = Now() + ms;
  if (asleep_) return;
  firstDelay_ = false;
  timer_.setInterval(ms);  // restarts a running timer: the count starts afresh
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  due_ = Now() + interval_;
  if (asleep_) return;
  if (on) {
    firstDelay_ = false;
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

void TTimer::Sleep() {
  if (asleep_) return;
  asleep_ = true;
  firstDelay_ = false;
  timer_.stop();
}

void TTimer::StartAwake(qint64 firstMs) {
  firstDelay_ = firstMs != interval_;
  timer_.start(static_cast<int>(std::clamp<qint64>(firstMs, 0, interval_)));
}

void TTimer::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  if (enabled_) StartAwake(due_ - Now());
}

void TTimer::ReplayNextTick() {
  if (!enabled_) return;
  const qint64 previous = replayedTickAt;
  replayedTickAt = due_;
  due_ += interval_;
  if (OnTimer) OnTimer();
  replayedTickAt = previous;
}

void TTimer::Skip(qint64 ms) { due_ += ms; }

TImage::TImage(QWidget* parent) : QLabel(parent) {
  setMouseTracking(true);
  setScaledContents(true);
}

void TImage::mousePressEvent(QMouseEvent* event) {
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
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(p);
  if (event->button() == Qt::LeftButton) pressed_ = false;
  if (OnMouseUp) OnMouseUp(p.x(), p.y());
  if (click && OnClick) OnClick();
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items.at(i), this);
    group_.addButton(button, i);
    layout->addWidget(button);
  }
  QObject::connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && OnClick) OnClick();
  });
}

int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_.button(index)) button->setChecked(true);
}

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  SetTextColor(Qt::yellow);
  menu_ = new QMenu(this);
  copy_ = menu_->addAction(QStringLiteral("Copy"));
  QObject::connect(copy_, &QAction::triggered, this,
                   [this] { QGuiApplication::clipboard()->setText(text()); });
}

void TUrlLabel::SetActiveColor(const QColor& color) {
  activeColor_ = color;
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
  pressed_ = false;
  SetTextColor(Qt::yellow);
  // Released outside the label: the press is taken back.
  if (rect().contains(event->position().toPoint()) && OnOpen) OnOpen(Address());
}

void TUrlLabel::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

// ---- notification-area icon -----------------------------------------------------

std::function<bool()> TTrayIcon::AvailableFunction;

bool TTrayIcon::SystemTrayAvailable() {
  return AvailableFunction ? AvailableFunction() : QSystemTrayIcon::isSystemTrayAvailable();
}

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent), available_(SystemTrayAvailable()) {
  poll_.setInterval(kPollMs);
  QObject::connect(&poll_, &QTimer::timeout, this, [this] { CheckAvailability(); });
  FollowAvailability();
}

TTrayIcon::~TTrayIcon() { delete tray_; }

void TTrayIcon::SetIconVisible(bool on) {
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
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
  ApplyWindowStyle();
}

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
  const bool tool = startMinimized_ && available_;
  if (window_->windowFlags().testFlag(Qt::Tool) == tool) return;
  // Changing the flags of a shown window hides it.
  const bool shown = window_->isVisible();
  window_->setWindowFlag(Qt::Tool, tool);
  if (shown) window_->show();
}

void TTrayIcon::HideApplication() {
  hidden_ = true;
  if (!window_) return;
  if (available_) {
    window_->hide();
  } else {
    window_->showMinimized();
  }
}

void TTrayIcon::ShowApplication() {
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
  ApplyWindowStyle();
  if (now && visible_) Install();
  if (hidden_ && window_) {
    if (now) {
      window_->hide();
    } else {
      window_->showMinimized();
    }
  }
}

QIcon TTrayIcon::ShownIcon() const {
  if (!visible_ || !tray_ || !tray_->isVisible()) return QIcon();
  return tray_->icon();
}

QString TTrayIcon::ShownHint() const { return showHint_ ? hint_.left(kHintLength) : QString(); }

void TTrayIcon::Press(Qt::MouseButton button) {
  if (!menu_) return;
  if (button == Qt::RightButton || (button == Qt::LeftButton && leftPopup_)) {
    menu_->popup(QCursor::pos());
  }
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowStateChange && hidden_ && !available_ &&
      window_->isVisible() && !window_->isMinimized()) {
    hidden_ = false;
    if (OnRestored) OnRestored();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace app
