#include "app/FormPictures.h"

#include <QColor>

namespace form1 {

// Stand-in until the rendered pictures are linked: flat grey, so that the
// layout can be seen.
QPixmap Picture(const QString& componentName) {
  QPixmap pixmap(componentName == QLatin1String("Image29") ? QSize(800, 480) : QSize(300, 300));
  pixmap.fill(componentName == QLatin1String("Image29") ? QColor(20, 24, 48) : QColor(128, 128, 128));
  return pixmap;
}

QIcon TrayPicture(int /*n*/) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::gray);
  return QIcon(pixmap);
}

QIcon WindowIcon() { return TrayPicture(13); }

}  // namespace form1
