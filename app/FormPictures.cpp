// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormPictures.h"

#include <memory>
#include <utility>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/Widgets.h"
#include "app/pictures/Pictures.h"

namespace app {

namespace {
// Decides when the window's labels get their pictures and at which pixel ratio. A label holds
// either its real picture or a blank one of the same size, marked by the property below; its
// object name selects the picture and its current pixmap carries the ratio for the next drawing.
// Work that can wait is queued on a watch object and runs after the window's first paint. A second
// event filter re-renders the labels when the window's ratio changes, pending ones included.
constexpr const char* kPendingProperty = "selvanePendingPicture";

QPixmap StandIn(const QLabel* label, qreal devicePixelRatio) {
  return pictures::BlankPicture(pictures::PictureSizeByName(label->objectName()), devicePixelRatio);
}

// Before a window exists the highest ratio of all screens is the best
// guess: a picture too fine for its screen is only scaled down.
qreal DevicePixelRatio() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}

// Holds the work to run after a window's first frame; a child of the window.
class FirstFrameWatch : public QObject {
 public:
  explicit FirstFrameWatch(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("FirstFrameWatch"));
    window->installEventFilter(this);
  }
  // Work is queued even when the frame is already painted, so it never runs inside the caller's
  // own call.
  void Add(std::function<void()> work) {
    work_.push_back(std::move(work));
    if (framed_) Schedule();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the paint event before the window does, so the frame is not drawn yet; the
    // zero timer defers the work until control is back in the event loop.
    if (watched == window_ && event->type() == QEvent::Paint && !framed_) {
      framed_ = true;
      window_->removeEventFilter(this);
      Schedule();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Schedule() {
    QTimer::singleShot(0, this, [this] {
      std::vector<std::function<void()>> work;
      // Emptied before running: work that itself calls Add would otherwise grow the vector being
      // iterated. Such work gets a turn of its own, and a second timer finding the list empty does
      // nothing.
      work.swap(work_);
      for (const auto& w : work) w();
    });
  }

  QWidget* window_;
  bool framed_ = false;
  std::vector<std::function<void()>> work_;
};

// The first frame paints the whole background; just after it the
// background is packed and the whole picture let go. Follows its own ratio:
// on a screen of another ratio it paints (and then packs) that ratio's.
class TBackground : public TImage {
 public:
  explicit TBackground(QWidget* parent) : TImage(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // After a move from ratio 1 to 2 the rows packed for 1 no longer match, so the whole picture
    // is painted at 2 until the timer has packed that one.
    if (packed_ && packed_->devicePixelRatio() == ratio) {
      packed_->Paint(painter, event->rect());
      return;
    }
    painter.drawPixmap(0, 0, pictures::BackgroundPicture(ratio));
    // Several paints may arrive before the timer fires; only the first queues a packing. If the
    // ratio changes meanwhile, the next paint finds a mismatch and queues another.
    if (!packing_) {
      packing_ = true;
      QTimer::singleShot(0, this, [this, ratio] {
        packed_ = pictures::PackedBackgroundPicture(ratio);
        packing_ = false;
      });
    }
  }

 private:
  std::shared_ptr<const pictures::PackedPicture> packed_;
  bool packing_ = false;
};

class RatioFollower : public QObject {
 public:
  explicit RatioFollower(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      switch (event->type()) {
        // Show catches a window that opens on a screen whose ratio differs from the one guessed
        // before it existed.
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
          RenderPicturesAt(window_, window_->devicePixelRatioF());
          break;
        default: break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};
}  // namespace

QPixmap Picture(const QString& componentName) { return Picture(componentName, DevicePixelRatio()); }

QPixmap Picture(const QString& componentName, qreal devicePixelRatio) {
  return pictures::PictureByName(componentName, devicePixelRatio);
}

QIcon TrayPicture(int n) { return pictures::TrayPhaseIcon(n); }

QIcon WindowIcon() { return pictures::ApplicationIcon(pictures::kWindowIconLargest); }

TImage* MakeBackground(QWidget* parent) {
  auto* background = new TBackground(parent);
  background->setObjectName(QStringLiteral("Image29"));
  return background;
}

void PrepareFirstFrame() {
  pictures::PrepareInBackground(
      {QStringLiteral("Image29"), QStringLiteral("map"), QStringLiteral("prick"),
       QStringLiteral("vansterhoger1"), QStringLiteral("uppner1"), QStringLiteral("prickvanst"),
       QStringLiteral("prickupp"), QStringLiteral("Imagestrack2"), QStringLiteral("newimg"),
       QStringLiteral("firstimg"), QStringLiteral("fullimg"), QStringLiteral("lastimg")},
      DevicePixelRatio());
}

void EndPreparing() { pictures::EndBackground(); }

void HoldPending(QLabel* label, bool soon) {
  label->setPixmap(StandIn(label, DevicePixelRatio()));
  label->setProperty(kPendingProperty, true);
  // The label must already sit in its window, since window() is resolved now. It may be deleted
  // before the work runs, hence the guarded pointer; if it was drawn earlier on demand,
  // DrawPending does nothing.
  if (soon)
    AfterFirstFrame(label->window(), [label = QPointer<QLabel>(label)] {
      if (label) DrawPending(label);
    });
}

void ReleasePicture(QLabel* label) {
  if (IsPending(label)) return;
  label->setPixmap(StandIn(label, label->pixmap().devicePixelRatio()));
  label->setProperty(kPendingProperty, true);
}

void PreparePicture(const QLabel* label) {
  pictures::PreparePictureByName(label->objectName(), label->pixmap().devicePixelRatio());
}

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
  // Direct children only, so that a watch belonging to a nested widget is not taken for this
  // window's.
  auto* watch = window->findChild<FirstFrameWatch*>(QStringLiteral("FirstFrameWatch"),
                                                    Qt::FindDirectChildrenOnly);
  if (!watch) watch = new FirstFrameWatch(window);
  watch->Add(std::move(work));
}

bool IsPending(const QLabel* label) { return label->property(kPendingProperty).toBool(); }

bool DrawPending(QLabel* label) {
  if (!IsPending(label)) return false;
  // The pictures that come and go with each step share one image between
  // them.
  static QImage canvas;
  const QPixmap picture =
      pictures::PictureByName(label->objectName(), label->pixmap().devicePixelRatio(), canvas);
  if (picture.isNull()) return false;
  label->setPixmap(picture);
  label->setProperty(kPendingProperty, false);
  return true;
}

void FollowDevicePixelRatio(QWidget* window) { new RatioFollower(window); }

int RenderPicturesAt(QWidget* window, qreal devicePixelRatio) {
  int replaced = 0;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QPixmap shown = label->pixmap();
    if (shown.isNull() || label->objectName().isEmpty()) continue;
    if (qFuzzyCompare(shown.devicePixelRatio(), devicePixelRatio)) continue;
    // A pending label stays pending: moved from ratio 1 to 1.5 it gets a blank at 1.5, and
    // DrawPending then draws at 1.5.
    const QPixmap fresh = IsPending(label) ? StandIn(label, devicePixelRatio)
                                           : Picture(label->objectName(), devicePixelRatio);
    if (fresh.isNull()) continue;
    label->setPixmap(fresh);
    ++replaced;
  }
  return replaced;
}

}  // namespace app
