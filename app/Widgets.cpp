#include "app/Widgets.h"

#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

TTimer::TTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), enabled_(enabled) {
  timer_.setInterval(interval_);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    if (OnTimer) OnTimer();
  });
  if (enabled_) timer_.start();
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  timer_.setInterval(ms);  // restarts a running timer: the count starts afresh
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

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

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (OnOpen) OnOpen(URL.isEmpty() ? text() : URL);
}

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent) {}

TTrayIcon::~TTrayIcon() { delete tray_; }

void TTrayIcon::SetIconVisible(bool on) {
  visible_ = on;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  if (on) {
    if (!tray_) tray_ = new QSystemTrayIcon();
    tray_->setIcon(icon_);
    tray_->setToolTip(Hint.left(63));
    tray_->setContextMenu(PopupMenu);
    tray_->show();
  } else if (tray_) {
    tray_->hide();
  }
}

QIcon TTrayIcon::ShownIcon() const {
  if (!visible_ || !tray_ || !tray_->isVisible()) return QIcon();
  return tray_->icon();
}
