// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormPictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

#include "app/pictures/Pictures.h"

namespace form1 {

namespace {
// Before a window exists the highest ratio of all screens is the best
// guess: a picture too fine for its screen is only scaled down.
qreal DevicePixelRatio() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}

class RatioFollower : public QObject {
 public:
  explicit RatioFollower(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      switch (event->type()) {
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
          RenderPicturesAt(window_, window_->devicePixelRatioF());
          break;
        default:
          break;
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

QIcon WindowIcon() { return pictures::ApplicationIcon(); }

void FollowDevicePixelRatio(QWidget* window) { new RatioFollower(window); }

int RenderPicturesAt(QWidget* window, qreal devicePixelRatio) {
  int replaced = 0;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QPixmap shown = label->pixmap();
    if (shown.isNull() || label->objectName().isEmpty()) continue;
    if (qFuzzyCompare(shown.devicePixelRatio(), devicePixelRatio)) continue;
    const QPixmap fresh = Picture(label->objectName(), devicePixelRatio);
    if (fresh.isNull()) continue;
    label->setPixmap(fresh);
    ++replaced;
  }
  return replaced;
}

}  // namespace form1
