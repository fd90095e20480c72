// SPDX-License-Identifier: GPL-3.0-or-later
// The small moons: the tray phase icons TrayIcon1..TrayIcon28 and the phase
// symbols newimg, firstimg, fullimg and lastimg, a slate disc with its lit
// part drawn as a path that small sizes widen.
#include <algorithm>
#include <array>
#include <cmath>

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

// Lit part of a disc as a path: the half disc on the lit side, plus or minus
// the half ellipse the terminator projects to. minWidth widens a thin crescent
// (and the dark sliver of a nearly full moon) so that small sizes still show
// it; the widening fades out towards the quarters so the order of the stages
// is kept.
QPainterPath LitPath(const QPointF& c, double r, const PhaseStage& stage, double minWidth) {
  QPainterPath path;
  const double k = stage.litFraction;
  if (k <= 0.0) return path;
  const double sign = stage.waxing ? 1.0 : -1.0;
  // Terminator's horizontal semi-axis: positive for a crescent (it bulges
  // toward the lit limb), negative for a gibbous moon.
  double a = r * std::cos(stage.elongation * kPi / 180);
  if (k < 0.5)
    a -= minWidth * (1.0 - 2.0 * k);
  else if (k < 1.0)
    a += minWidth * (2.0 * k - 1.0);
  a = std::clamp(a, -r, r);
  const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
  path.moveTo(c.x(), c.y() - r);
  path.arcTo(disc, 90, -180 * sign);  // lit limb, top to bottom
  const QRectF ell(c.x() - std::abs(a), c.y() - r, 2 * std::abs(a), 2 * r);
  path.arcTo(ell, 270, (a > 0 ? 180.0 : -180.0) * sign);  // terminator, bottom to top
  path.closeSubpath();
  return path;
}

void DrawSmallMoon(QPainter& p, const QRectF& box, const PhaseStage& stage, bool outline) {
  p.setRenderHint(QPainter::Antialiasing, true);
  const double size = std::min(box.width(), box.height());
  const double pen = size <= 24 ? 1.0 : size / 24.0;
  const QPointF c = box.center();
  const double r = size / 2.0 - pen / 2.0;
  // The dark part stays a visible slate disc with a grey ring on a dark panel.
  p.setPen(outline ? QPen(QColor(0x8c, 0x95, 0xab), pen) : QPen(Qt::NoPen));
  p.setBrush(QColor(0x34, 0x3b, 0x4e));
  p.drawEllipse(c, r, r);
  // The lit part covers the ring on its side, so the bright limb reaches the edge.
  const double lr = r + pen / 2.0;
  QRadialGradient glow(c + QPointF(stage.waxing ? lr * 0.3 : -lr * 0.3, -lr * 0.3), lr * 1.6);
  glow.setColorAt(0.0, QColor(0xff, 0xfd, 0xf2));
  glow.setColorAt(1.0, QColor(0xf0, 0xe2, 0xb8));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawPath(LitPath(c, lr, stage, std::max(2.5, size * 0.17)));
}

QImage RenderTray(int imageNumber, int size, qreal dpr) {
  QImage image = NewImage(QSize(size, size), dpr);
  QPainter p(&image);
  DrawSmallMoon(p, QRectF(0, 0, size, size), PhaseStageOf(imageNumber), true);
  return image;
}

QImage RenderSymbol(PrincipalPhase phase, qreal dpr) {
  QImage image = NewImage(QSize(30, 30), dpr);
  QPainter p(&image);
  PhaseStage stage{0, 0, true};
  switch (phase) {
    case PrincipalPhase::New: stage = {0, 0, true}; break;
    case PrincipalPhase::FirstQuarter: stage = {90, 0.5, true}; break;
    case PrincipalPhase::Full: stage = {180, 1, true}; break;
    case PrincipalPhase::LastQuarter: stage = {90, 0.5, false}; break;
  }
  DrawSmallMoon(p, QRectF(2, 2, 26, 26), stage, true);
  return image;
}

}  // namespace

QImage detail::PhaseSymbolImage(PrincipalPhase phase, qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("symbol", int(phase), dpr), [=] { return RenderSymbol(phase, dpr); });
}

QPixmap TrayPhasePixmap(int imageNumber, int size, qreal dpr) {
  dpr = SaneDpr(dpr);
  CheckPhasePictureNumber(imageNumber);
  size = std::clamp(size, 8, 512);
  return ToPixmap(Cached(Key("tray", imageNumber * 1000 + size, dpr),
                         [=] { return RenderTray(imageNumber, size, dpr); }));
}

namespace {

constexpr std::array kTraySizes{16, 22, 24, 32, 48, 64};

// A tray phase icon that draws a size only when it is asked for (the
// notification area wants one or two of them, a window none); the picture
// cache keeps what was drawn. Each answer is the one a QIcon holding every
// size would give.
class TrayPhaseEngine : public QIconEngine {
 public:
  explicit TrayPhaseEngine(int imageNumber) : imageNumber_(imageNumber) {}

  QIconEngine* clone() const override { return new TrayPhaseEngine(imageNumber_); }
  QString key() const override { return QStringLiteral("SelvaneTrayPhase"); }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off)
      for (int size : kTraySizes) sizes << QSize(size, size);
    return sizes;
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return IconFor(size).actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return IconFor(size).pixmap(size, 1.0, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    IconFor(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

 private:
  // The size a full icon would take: the smallest whose area is not
  // smaller, else the largest; as an icon of that size alone.
  QIcon IconFor(const QSize& asked) const {
    const qint64 area = qint64(asked.width()) * asked.height();
    int best = kTraySizes.back();
    for (int size : kTraySizes) {
      if (qint64(size) * size >= area) {
        best = size;
        break;
      }
    }
    return QIcon(TrayPhasePixmap(imageNumber_, best, 1.0));
  }

  int imageNumber_;
};

}  // namespace

QIcon TrayPhaseIcon(int imageNumber) {
  CheckPhasePictureNumber(imageNumber);
  return QIcon(new TrayPhaseEngine(imageNumber));
}

QPixmap PhaseSymbolPicture(PrincipalPhase phase, qreal dpr) {
  return ToPixmap(PhaseSymbolImage(phase, dpr));
}

}  // namespace pictures
