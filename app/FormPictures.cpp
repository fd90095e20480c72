#include "app/FormPictures.h"

#include <QGuiApplication>

#include "app/pictures/Pictures.h"

namespace form1 {

namespace {
qreal DevicePixelRatio() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}
}  // namespace

QPixmap Picture(const QString& componentName) {
  return pictures::PictureByName(componentName, DevicePixelRatio());
}

QIcon TrayPicture(int n) { return pictures::TrayPhaseIcon(n); }

QIcon WindowIcon() { return pictures::ApplicationIcon(); }

}  // namespace form1
