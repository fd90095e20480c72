// SPDX-License-Identifier: GPL-3.0-or-later
// The cache of drawn pictures, shared by the threads that draw them; the
// helpers every picture is drawn with; the black stand-ins.
#include <algorithm>
#include <cmath>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QWaitCondition>

#include "app/pictures/PicturesDetail.h"

namespace pictures {
namespace {

// Images, not pixmaps, are cached: a QImage may outlive the application
// object at exit, a QPixmap may not. A picture that another thread is
// drawing is waited for, not drawn twice.
QMutex cacheMutex;
QWaitCondition cacheDrawn;
QHash<QString, QImage> cache;
QSet<QString> cacheDrawing;

}  // namespace

namespace detail {

QImage Cached(const QString& key, const std::function<QImage()>& make) {
  {
    QMutexLocker lock(&cacheMutex);
    while (cacheDrawing.contains(key)) cacheDrawn.wait(&cacheMutex);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    cacheDrawing.insert(key);
  }
  // Whatever happens in `make`, the key is free again after it.
  struct Done {
    const QString& key;
    ~Done() {
      QMutexLocker lock(&cacheMutex);
      cacheDrawing.remove(key);
      cacheDrawn.wakeAll();
    }
  } done{key};
  QImage image = make();
  QMutexLocker lock(&cacheMutex);
  cache.insert(key, image);
  return image;
}

void Uncache(const QString& key) {
  QMutexLocker lock(&cacheMutex);
  cache.remove(key);
}

QString Key(const char* kind, int index, qreal dpr) {
  return QStringLiteral("%1/%2/%3").arg(QLatin1String(kind)).arg(index).arg(dpr, 0, 'g', 6);
}

qreal SaneDpr(qreal dpr) {
  return (dpr > 0.0 && std::isfinite(dpr)) ? std::clamp<qreal>(dpr, 0.25, 8.0) : 1.0;
}

QImage NewImage(QSize logical, qreal dpr, QImage::Format format) {
  QImage image(std::max(1, qRound(logical.width() * dpr)),
               std::max(1, qRound(logical.height() * dpr)), format);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(dpr);
  return image;
}

QPixmap ToPixmap(const QImage& image) {
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(image.devicePixelRatio());
  return pixmap;
}

}  // namespace detail

using namespace detail;

QPixmap BlankPicture(QSize logical, qreal dpr) {
  dpr = SaneDpr(dpr);
  if (logical.isEmpty()) return {};
  // Keyed by both sides: no picture is wider than 1000 pixels. One bit a
  // pixel: a stand-in is black and seldom seen.
  const QImage image = Cached(Key("blank", logical.width() * 1000 + logical.height(), dpr), [=] {
    QImage mono = NewImage(logical, dpr, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    return mono;
  });
  // Kept as it is, so that every stand-in shares the one image.
  QPixmap pixmap = QPixmap::fromImage(image, Qt::NoFormatConversion);
  pixmap.setDevicePixelRatio(image.devicePixelRatio());
  return pixmap;
}

}  // namespace pictures
