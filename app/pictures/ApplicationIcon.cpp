// SPDX-License-Identifier: GPL-3.0-or-later
// The application and window icon: drawn in code at any size, or read from
// the build's committed files one size at a time.
#include <algorithm>
#include <array>
#include <utility>

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

QImage RenderAppIcon(int size, qreal dpr) {
  QImage image = NewImage(QSize(size, size), dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = size;
  // The same geometry as assets/selvane.svg (a 256 unit square).
  p.scale(s / 256.0, s / 256.0);
  QRadialGradient sky(QPointF(128, 100), 150);
  sky.setColorAt(0.0, QColor(0x2b, 0x3d, 0x78));
  sky.setColorAt(1.0, QColor(0x0a, 0x12, 0x30));
  p.setPen(QPen(QColor(0x8e, 0x9c, 0xc8), 6));
  p.setBrush(sky);
  p.drawEllipse(QPointF(128, 128), 122, 122);
  // A waxing crescent: the moon disc minus a disc moved to the dark side.
  QPainterPath moon;
  moon.addEllipse(QPointF(128, 128), 84, 84);
  QPainterPath bite;
  bite.addEllipse(QPointF(84, 108), 78, 78);
  QRadialGradient light(QPointF(170, 110), 120);
  light.setColorAt(0.0, QColor(0xff, 0xfb, 0xe8));
  light.setColorAt(1.0, QColor(0xf0, 0xd2, 0x86));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawPath(moon.subtracted(bite));
  if (size >= 32) {
    p.setBrush(QColor(0xff, 0xf6, 0xd8));
    for (const auto& star : {std::array<double, 3>{82, 92, 9}, {110, 160, 6}, {64, 150, 5}}) {
      const QPointF c(star[0], star[1]);
      const double r = star[2];
      QPainterPath sparkle;
      sparkle.moveTo(c + QPointF(0, -r * 2));
      sparkle.quadTo(c, c + QPointF(r * 2, 0));
      sparkle.quadTo(c, c + QPointF(0, r * 2));
      sparkle.quadTo(c, c + QPointF(-r * 2, 0));
      sparkle.quadTo(c, c + QPointF(0, -r * 2));
      p.drawPath(sparkle);
    }
  }
  return image;
}

QMutex iconReadMutex;
QHash<QString, QImage> iconsReadAhead;

// An icon file as an image, premultiplied as a pixmap holds it; one read in
// the background is handed out until the window's first frame.
QImage ReadIconFile(const QString& file) {
  {
    QMutexLocker lock(&iconReadMutex);
    const QImage ahead = iconsReadAhead.value(file);
    if (!ahead.isNull()) return ahead;
  }
  return QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString IconFile(int size) { return QStringLiteral(":/selvane/icons/selvane-%1.png").arg(size); }

// The icon's files, each read only when a size is asked for and not kept:
// a window hands every size to the desktop when it is first shown.
// Each answer is the one a QIcon holding all the files would give.
class IconFilesEngine : public QIconEngine {
 public:
  explicit IconFilesEngine(QList<std::pair<QSize, QString>> files) : files_(std::move(files)) {}

  QIconEngine* clone() const override { return new IconFilesEngine(files_); }
  QString key() const override { return QStringLiteral("SelvaneIconFiles"); }
  bool isNull() override { return files_.isEmpty(); }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off)
      for (const auto& file : files_) sizes << file.first;
    return sizes;
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return IconFor(size).actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A file of the very size, asked for as it is: read straight from it,
    // as an image (a pixmap read from a file, like what a QIcon hands out,
    // would stay in the pixmap cache).
    if (mode == QIcon::Normal && state == QIcon::Off)
      for (const auto& file : files_)
        if (file.first == size) return QPixmap::fromImage(ReadIconFile(file.second));
    return IconFor(size).pixmap(size, 1.0, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    IconFor(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

 private:
  // The file a full icon would take for `size`: the smallest that is not
  // smaller, else the largest; as an icon of that file alone.
  QIcon IconFor(const QSize& size) const {
    const std::pair<QSize, QString>* best = nullptr;
    for (const auto& file : files_) {
      const bool fits = file.first.width() >= size.width() && file.first.height() >= size.height();
      const bool bestFits =
          best && best->first.width() >= size.width() && best->first.height() >= size.height();
      const qint64 area = qint64(file.first.width()) * file.first.height();
      const qint64 bestArea = best ? qint64(best->first.width()) * best->first.height() : 0;
      if (!best || (fits && (!bestFits || area < bestArea)) ||
          (!fits && !bestFits && area > bestArea))
        best = &file;
    }
    QIcon icon;
    if (best) icon.addFile(best->second, best->first);
    return icon;
  }

  QList<std::pair<QSize, QString>> files_;
};

}  // namespace

void detail::ReadIconFilesAhead() {
  for (int size : kApplicationIconSizes) {
    if (size > kWindowIconLargest) continue;
    const QString file = IconFile(size);
    QImage image = ReadIconFile(file);
    QMutexLocker lock(&iconReadMutex);
    iconsReadAhead.insert(file, image);
  }
}

void ForgetIconFilesReadAhead() {
  QMutexLocker lock(&iconReadMutex);
  iconsReadAhead.clear();
}

QPixmap ApplicationIconPixmap(int size, qreal dpr) {
  dpr = SaneDpr(dpr);
  size = std::clamp(size, 8, 1024);
  return ToPixmap(Cached(Key("appicon", size, dpr), [=] { return RenderAppIcon(size, dpr); }));
}

QIcon ApplicationIcon(int largest) {
  // The sizes tools/make-icons.sh wrote from ApplicationIconPixmap: reading
  // one costs a fraction of drawing it.
  QList<std::pair<QSize, QString>> files;
  for (int size : kApplicationIconSizes) {
    if (size > largest) continue;
    const QString file = IconFile(size);
    if (!QFile::exists(file)) {
      QIcon drawn;
      for (int each : kApplicationIconSizes)
        if (each <= largest) drawn.addPixmap(ApplicationIconPixmap(each, 1.0));
      return drawn;
    }
    files.append({QSize(size, size), file});
  }
  return QIcon(new IconFilesEngine(files));
}

}  // namespace pictures
