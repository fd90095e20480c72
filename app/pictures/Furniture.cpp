// SPDX-License-Identifier: GPL-3.0-or-later
// The window's furniture: the world map with its place dot, cross-hair lines
// and running bars; the picture buttons; the approximately-equal sign; the
// vertical lettering beside the phase days.
#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

// Draws or loads the window's small pictures for a given device pixel ratio. The detail functions
// pass the ratio through SaneDpr, form a key from a name, a variant number and that ratio, and
// hand Cached a lambda that calls the matching Load or Render function. The lambdas capture by
// value and so use the same adjusted ratio as the key. The functions at the end only turn such an
// image into a pixmap.
QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QImage LoadWorldMap(qreal dpr) {
  // Every ratio above 1 takes the @2x file, 1.5 included; the scaling below then brings it to the
  // exact size.
  const bool hi = dpr > 1.0;
  QImage source(hi ? QStringLiteral(":/selvane/worldmap@2x.png")
                   : QStringLiteral(":/selvane/worldmap.png"));
  if (source.isNull()) return {};
  source = source.convertToFormat(QImage::Format_RGB32);
  const QSize want(qRound(kWorldMapSize.width() * dpr), qRound(kWorldMapSize.height() * dpr));
  if (source.size() != want)
    source = source.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  source.setDevicePixelRatio(dpr);
  return source;
}

// Small pixel-exact pictures are designed at 1x and enlarged by whole pixels.
QImage PixelArt(QSize logical, qreal dpr, const std::function<QRgb(int, int)>& pixel) {
  QImage image = NewImage(logical, dpr);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Truncation picks the design pixel a device pixel falls in: at ratio 2, x = 5 gives 2.5 and
      // so column 2. The min holds the last column when the image is wider than the design times
      // the ratio.
      const int lx = std::min(logical.width() - 1, int(x / dpr));
      const int ly = std::min(logical.height() - 1, int(y / dpr));
      image.setPixel(x, y, pixel(lx, ly));
    }
  return image;
}

QImage RenderDot(qreal dpr) {
  return PixelArt(QSize(4, 4), dpr, [](int x, int y) -> QRgb {
    const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
    if (corner) return qRgba(0, 0, 0, 0);
    const bool centre = (x == 1 || x == 2) && (y == 1 || y == 2);
    return centre ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  });
}

QImage RenderWhite(QSize logical, qreal dpr) {
  QImage image = NewImage(logical, dpr);
  image.fill(Qt::white);
  return image;
}

QString ButtonText(PictureButton b) {
  switch (b) {
    case PictureButton::Exit: return QStringLiteral("Sortie");
    case PictureButton::Hide: return QStringLiteral("Réduire");
    case PictureButton::Save: return QStringLiteral("Sauvegarder");
    case PictureButton::Change: return QStringLiteral("Début de semaine");
    case PictureButton::Help: return QStringLiteral("Aide");
  }
  // A value without a case gives an empty string, and RenderButton then draws the button without
  // words.
  return {};
}

QImage RenderButton(PictureButton b, ButtonState s, qreal dpr) {
  const QSize size = ButtonPictureSize(b);
  QImage image = NewImage(size, dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // A pen one unit wide lies half on each side of its path. Moved in by 0.5, a 99 by 16 button has
  // its outline from 0.5 to 98.5 and from 0.5 to 15.5, so no half of the line is cut off at the
  // border.
  const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool hi = s == ButtonState::Highlight;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, hi ? QColor(0xff, 0xe9, 0xa8) : QColor(0x4d, 0x5b, 0x86));
  g.setColorAt(1.0, hi ? QColor(0xe0, 0xae, 0x3c) : QColor(0x1f, 0x28, 0x48));
  p.setBrush(g);
  p.setPen(QPen(hi ? QColor(0xff, 0xf6, 0xd8) : QColor(0x8e, 0x9c, 0xc8), 1.0));
  p.drawRoundedRect(r, 4, 4);
  p.setFont(PixelFont(10, true));
  p.setPen(hi ? QColor(0x20, 0x18, 0x00) : QColor(0xf4, 0xf6, 0xff));
  p.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, ButtonText(b));
  return image;
}

QImage RenderApprox(qreal dpr) {
  QImage image = NewImage(QSize(10, 7), dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
  for (double y : {2.0, 5.0}) {
    QPainterPath wave;
    wave.moveTo(0.8, y + 0.4);
    // The two curves meet at (5, y). Their nearest control points lie 0.6 across and 1.2 up or
    // down from it on opposite sides, so the wave passes through without a kink.
    wave.cubicTo(2.6, y - 2.0, 4.4, y - 1.2, 5.0, y);
    wave.cubicTo(5.6, y + 1.2, 7.4, y + 2.0, 9.2, y - 0.4);
    p.drawPath(wave);
  }
  return image;
}

// The lettering is in the window's language.
QString LetteringText(int which) {
  // VerticalLetteringImage lets only 31 and 32 through, so the second text stands for 32.
  return which == 31 ? QCoreApplication::translate("app::Pictures", "jours")
                     : QCoreApplication::translate("app::Pictures", "du mois");
}

QImage RenderLettering(int which, const QString& text, qreal dpr) {
  const QSize size = which == 31 ? QSize(9, 38) : QSize(11, 50);
  QImage image = NewImage(size, dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(QColor(0xe8, 0xec, 0xff));
  p.setFont(PixelFont(which == 31 ? 9 : 10, true));
  // Read from bottom to top, as on a book's spine.
  p.translate(0, size.height());
  // After the shift to the bottom left corner and this turn, x runs up the picture and y to the
  // right. That is why the text box below swaps the sides: for 31 it is 38 long and 9 high.
  // Turning first would send the shift sideways, out of the picture.
  p.rotate(-90);
  p.drawText(QRectF(0, 0, size.height(), size.width()), Qt::AlignCenter, text);
  return image;
}

}  // namespace

QImage detail::WorldMapImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("map", 0, dpr), [=] { return LoadWorldMap(dpr); });
}

QImage detail::DotImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("dot", 0, dpr), [=] { return RenderDot(dpr); });
}

QImage detail::CrossHairLineImage(Qt::Orientation o, qreal dpr) {
  dpr = SaneDpr(dpr);
  const QSize size =
      o == Qt::Horizontal ? QSize(kWorldMapSize.width(), 1) : QSize(1, kWorldMapSize.height());
  return Cached(Key("line", int(o), dpr), [=] { return RenderWhite(size, dpr); });
}

QImage detail::RunningBarImage(Qt::Orientation o, qreal dpr) {
  dpr = SaneDpr(dpr);
  const QSize size = o == Qt::Horizontal ? QSize(5, 2) : QSize(2, 5);
  return Cached(Key("bar", int(o), dpr), [=] { return RenderWhite(size, dpr); });
}

QImage detail::ButtonImage(PictureButton button, ButtonState state, qreal dpr) {
  dpr = SaneDpr(dpr);
  // Two numbers for each button keep the states apart as long as a state is 0 or 1: button 3 in
  // state 1 gives 7, button 4 in state 0 gives 8. A third state would need a larger factor.
  return Cached(Key("button", int(button) * 2 + int(state), dpr),
                [=] { return RenderButton(button, state, dpr); });
}

QImage detail::ApproxSignImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("approx", 0, dpr), [=] { return RenderApprox(dpr); });
}

QImage detail::VerticalLetteringImage(int which, qreal dpr) {
  dpr = SaneDpr(dpr);
  if (which != 31 && which != 32) return {};
  const QString text = LetteringText(which);
  // The text is in the key because it follows the window's language: another translation gets a
  // key of its own instead of the earlier lettering.
  return Cached(Key("lettering", which, dpr) + QLatin1Char('/') + text,
                [=] { return RenderLettering(which, text, dpr); });
}

QPixmap WorldMapPicture(qreal dpr) { return ToPixmap(WorldMapImage(dpr)); }

QPixmap DotPicture(qreal dpr) { return ToPixmap(DotImage(dpr)); }

QPixmap CrossHairLinePicture(Qt::Orientation o, qreal dpr) {
  return ToPixmap(CrossHairLineImage(o, dpr));
}

QPixmap RunningBarPicture(Qt::Orientation o, qreal dpr) {
  return ToPixmap(RunningBarImage(o, dpr));
}

QSize ButtonPictureSize(PictureButton button) {
  // RenderButton and the NamedPictures table both take the size from here, so a change reaches
  // both.
  return button == PictureButton::Change ? QSize(98, 18) : QSize(99, 16);
}

QPixmap ButtonPicture(PictureButton button, ButtonState state, qreal dpr) {
  return ToPixmap(ButtonImage(button, state, dpr));
}

QPixmap ApproxSignPicture(qreal dpr) { return ToPixmap(ApproxSignImage(dpr)); }

QPixmap VerticalLetteringPicture(int which, qreal dpr) {
  return ToPixmap(VerticalLetteringImage(which, dpr));
}

}  // namespace pictures
