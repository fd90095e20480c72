// SPDX-License-Identifier: GPL-3.0-or-later
// The window's background Image29: drawn whole for the first frame, then
// held as a PackedPicture that paints any part of itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRadialGradient>

#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

QImage RenderBackground(qreal dpr) {
  QImage image = NewImage(kBackgroundSize, dpr, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF all(QPointF(0, 0), QSizeF(kBackgroundSize));

  QLinearGradient sky(0, 0, 0, all.height());
  sky.setColorAt(0.0, QColor(0x05, 0x0a, 0x1c));
  sky.setColorAt(0.55, QColor(0x0c, 0x16, 0x34));
  sky.setColorAt(1.0, QColor(0x16, 0x22, 0x46));
  p.fillRect(all, sky);

  // A faint halo round the moon's panel at the top left.
  QRadialGradient halo(QPointF(155, 155), 330);
  halo.setColorAt(0.0, QColor(0x4a, 0x5a, 0x8a, 70));
  halo.setColorAt(1.0, QColor(0x4a, 0x5a, 0x8a, 0));
  p.fillRect(all, halo);

  // Stars, fixed seed; kept faint and small so that no text over them suffers.
  uint32_t seed = 4242u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  };
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 140; ++i) {
    const QPointF at(next() * all.width(), next() * all.height());
    const double bright = next();
    const double size = 0.35 + 0.6 * bright * bright;
    const int alpha = int(40 + 110 * bright * bright);
    p.setBrush(QColor(0xdd, 0xe4, 0xff, alpha));
    p.drawEllipse(at, size, size);
  }

  // Light "daylight" panel behind the black sun captions and times
  // (x 686.., y 343..432), in a dawn gradient.
  const QRectF sun(680.5, 337.5, 116, 98);
  QLinearGradient day(sun.topLeft(), sun.bottomLeft());
  day.setColorAt(0.0, QColor(0xf7, 0xe6, 0xb4));
  day.setColorAt(0.5, QColor(0xf1, 0xe9, 0xd2));
  day.setColorAt(1.0, QColor(0xcf, 0xe1, 0xf2));
  p.setBrush(day);
  p.setPen(QPen(QColor(0x8a, 0x7a, 0x4a), 1.0));
  p.drawRoundedRect(sun, 6, 6);
  // A small rising sun in the panel's free bottom-right corner.
  const QPointF sc(sun.right() - 14, sun.bottom() - 1.5);
  p.setClipRect(sun.adjusted(1, 1, -1, -1));
  p.setPen(QPen(QColor(0xe8, 0xa8, 0x30, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 7; ++i) {
    const double a = kPi * (i + 0.5) / 7.0;
    p.drawLine(sc + QPointF(std::cos(a) * 8.5, -std::sin(a) * 8.5),
               sc + QPointF(std::cos(a) * 11.5, -std::sin(a) * 11.5));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf2, 0xb5, 0x3a));
  p.drawEllipse(sc, 6.5, 6.5);
  p.setClipping(false);
  return image;
}

QMutex packedBackgroundMutex;
QHash<QString, std::shared_ptr<const PackedPicture>> packedBackgrounds;

}  // namespace

QImage detail::BackgroundImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("background", 29, dpr), [=] { return RenderBackground(dpr); });
}

QPixmap BackgroundPicture(qreal dpr) { return ToPixmap(BackgroundImage(dpr)); }

// Each row: its pixels' red, green and blue bytes, each the step from the
// pixel before; bands of rows packed with zlib on their own, so that a part
// of the picture unpacks only the bands it touches.
PackedPicture::PackedPicture(const QImage& image)
    : size_(image.size()),
      dpr_(image.devicePixelRatio()),
      bands_(size_t((image.height() + kBandRows - 1) / kBandRows)) {
  const qsizetype rowBytes = 3 * qsizetype(image.width());
  for (size_t band = 0; band < bands_.size(); ++band) {
    const int first = int(band) * kBandRows, last = std::min(image.height(), first + kBandRows);
    QByteArray rows(rowBytes * (last - first), Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(rows.data());
    for (int y = first; y < last; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      QRgb previous = 0;
      for (int x = 0; x < image.width(); ++x, out += 3) {
        const QRgb c = line[x];
        out[0] = uchar(qRed(c) - qRed(previous));
        out[1] = uchar(qGreen(c) - qGreen(previous));
        out[2] = uchar(qBlue(c) - qBlue(previous));
        previous = c;
      }
    }
    bands_[band] = qCompress(rows, 6);
    bands_[band].squeeze();
  }
}

QImage PackedPicture::Rows(int first, int last, int left, int right) const {
  QImage part(right - left, last - first, QImage::Format_RGB32);
  const qsizetype rowBytes = 3 * qsizetype(size_.width());
  for (int band = first / kBandRows; band * kBandRows < last; ++band) {
    const QByteArray rows = qUncompress(bands_[size_t(band)]);
    for (int y = std::max(first, band * kBandRows); y < std::min(last, (band + 1) * kBandRows);
         ++y) {
      const qsizetype at = rowBytes * (y - band * kBandRows);
      if (rows.size() < at + rowBytes) break;
      const auto* in = reinterpret_cast<const uchar*>(rows.constData()) + at;
      auto* line = reinterpret_cast<QRgb*>(part.scanLine(y - first));
      uchar r = 0, g = 0, b = 0;
      for (int x = 0; x < right; ++x) {
        r = uchar(r + in[3 * x]);
        g = uchar(g + in[3 * x + 1]);
        b = uchar(b + in[3 * x + 2]);
        if (x >= left) line[x - left] = qRgb(r, g, b);
      }
    }
  }
  return part;
}

void PackedPicture::Paint(QPainter& painter, const QRect& area) const {
  // The device pixels that the area touches, whole ones.
  const int left = std::max(0, int(std::floor(area.left() * dpr_)));
  const int top = std::max(0, int(std::floor(area.top() * dpr_)));
  const int right = std::min(size_.width(), int(std::ceil((area.right() + 1) * dpr_)));
  const int bottom = std::min(size_.height(), int(std::ceil((area.bottom() + 1) * dpr_)));
  if (left >= right || top >= bottom) return;
  QImage part = Rows(top, bottom, left, right);
  part.setDevicePixelRatio(dpr_);
  painter.drawImage(QPointF(left / dpr_, top / dpr_), part);
}

QImage PackedPicture::Unpacked() const {
  QImage whole = Rows(0, size_.height(), 0, size_.width());
  whole.setDevicePixelRatio(dpr_);
  return whole;
}

std::shared_ptr<const PackedPicture> PackedBackgroundPicture(qreal dpr) {
  dpr = SaneDpr(dpr);
  // Held while it is packed, so that a second asker waits for it.
  QMutexLocker lock(&packedBackgroundMutex);
  auto& slot = packedBackgrounds[Key("background", 29, dpr)];
  if (!slot) {
    slot = std::make_shared<const PackedPicture>(BackgroundImage(dpr));
    Uncache(Key("background", 29, dpr));
  }
  return slot;
}

}  // namespace pictures
