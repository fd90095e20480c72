// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/Pictures.h"

#include "app/pictures/MoonFace.h"

#include <QFile>
#include <QResource>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pictures {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- cache ----

// Images, not pixmaps, are cached: a QImage may outlive the application
// object at exit, a QPixmap may not. A picture that another thread is
// drawing is waited for, not drawn twice.
QMutex cacheMutex;
QWaitCondition cacheDrawn;
QHash<QString, QImage> cache;
QSet<QString> cacheDrawing;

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

// Lets a cached picture go (its users may still hold it).
void Uncache(const QString& key) {
  QMutexLocker lock(&cacheMutex);
  cache.remove(key);
}

QString Key(const char* kind, int index, qreal dpr) {
  return QStringLiteral("%1/%2/%3").arg(QLatin1String(kind)).arg(index).arg(dpr, 0, 'g', 6);
}

// A resource read once: its pages of the program file need not stay in
// memory (they are read back from the file if it is ever read again).
void ForgetPages(const QResource& resource) {
#ifdef __linux__
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(resource.data());
  const auto end = begin + static_cast<std::uintptr_t>(std::max<qint64>(0, resource.size()));
  const std::uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
  if (begin != 0 && first < last)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
  Q_UNUSED(resource);
#endif
}

qreal SaneDpr(qreal dpr) {
  return (dpr > 0.0 && std::isfinite(dpr)) ? std::clamp<qreal>(dpr, 0.25, 8.0) : 1.0;
}

QImage NewImage(QSize logical, qreal dpr,
                QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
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

QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// ----------------------------------------------------------- the stages ----

// Each picture shows the middle of the moon-age range (0 new .. 10000 full,
// linear in time and so in elongation) for which the window picks it; the
// pictures that are only passed during the animation lie between their
// neighbours.
struct StageEntry {
  int image;
  int age;  // 0..10000
  bool waxing;
};
constexpr std::array<StageEntry, kPhasePictureCount> kStages{{
    {24, 0, true},     {25, 425, true},   {1, 645, true},    {2, 1188, true},   {3, 1980, true},
    {4, 2772, true},   {5, 3564, true},   {6, 4356, true},   {7, 5148, true},   {8, 5940, true},
    {9, 6732, true},   {10, 7524, true},  {11, 8065, true},  {12, 8607, true},  {13, 10000, true},
    {14, 9003, false}, {15, 8660, false}, {16, 8316, false}, {17, 7524, false}, {18, 6732, false},
    {19, 5940, false}, {27, 5148, false}, {20, 4356, false}, {21, 3564, false}, {22, 2772, false},
    {23, 1980, false}, {26, 1188, false}, {28, 570, false},
}};

const StageEntry& EntryOf(int imageNumber) {
  for (const auto& e : kStages)
    if (e.image == imageNumber) return e;
  throw std::out_of_range("phase picture number outside 1..28");
}

// ------------------------------------------------------- moon rendering ----

struct Vec3 {
  double x, y, z;
};
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double LinearToSrgb(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The face the 28 pictures of one pixel ratio share: embedded for the
// ratios the build drew it for, drawn here for any other. It is let go once
// all 28 pictures of its ratio are held.
QMutex faceMutex;
QHash<QString, std::shared_ptr<const MoonFace>> faces;

std::shared_ptr<const MoonFace> MoonFaceFor(qreal dpr) {
  QMutexLocker lock(&faceMutex);
  auto& slot = faces[Key("face", 0, dpr)];
  if (!slot) {
    const int size = qRound(kPhasePictureSize * dpr);
    const double radius = kPhaseDiscRadius * dpr;
    auto face = std::make_shared<MoonFace>();
    bool embedded = false;
    if (dpr == 1.0 || dpr == 2.0) {
      const QResource resource(dpr == 1.0 ? QStringLiteral(":/selvane/moonface.bin")
                                          : QStringLiteral(":/selvane/moonface@2x.bin"));
      const QByteArray bytes = resource.uncompressedData();
      embedded = DecodeMoonFace(std::string_view(bytes.constData(), size_t(bytes.size())), *face) &&
                 face->size == size && face->radius == radius;
      ForgetPages(resource);
    }
    if (!embedded) *face = DrawMoonFace(size, radius);
    slot = face;
  }
  return slot;
}

void ReleaseMoonFace(qreal dpr) {
  QMutexLocker lock(&faceMutex);
  faces.remove(Key("face", 0, dpr));
}

QImage RenderPhase(int imageNumber, qreal dpr) {
  const PhaseStage stage = PhaseStageOf(imageNumber);
  const std::shared_ptr<const MoonFace> face = MoonFaceFor(dpr);
  const MoonFace& map = *face;
  QImage image(map.size, map.size, QImage::Format_RGB32);
  image.fill(Qt::black);
  image.setDevicePixelRatio(dpr);

  // The disc's shift for Image25 and Image28, in whole device pixels so that
  // the shared albedo map applies unchanged.
  const int shift = qRound((PhaseDiscCentre(imageNumber).y() - kPhasePictureSize / 2.0) * dpr);
  const double radius = map.radius;
  const double e = stage.elongation * kPi / 180;
  // Direction of the sun in the moon's frame (z towards the viewer).
  const Vec3 sun{(stage.waxing ? 1.0 : -1.0) * std::sin(e), 0.0, -std::cos(e)};
  const double earthshine = 0.006 * std::pow(1.0 - stage.litFraction, 2.0);
  const double exposure = 1.3;

  for (int y = std::max(0, shift); y < std::min(map.size, map.size + shift); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const float* albedoLine = &map.value[size_t(y - shift) * map.size];
    const float* reliefLine = &map.relief[size_t(y - shift) * map.size];
    for (int x = 0; x < map.size; ++x) {
      const double albedo = albedoLine[x];
      if (albedo < 0) continue;
      const double nx = (x + 0.5 - map.centre) / radius;
      const double ny = (map.centre - (y - shift + 0.5)) / radius;
      const double r = std::sqrt(nx * nx + ny * ny);
      const double coverage = std::clamp((1.0 - r) * radius + 0.5, 0.0, 1.0);
      if (coverage <= 0.0) continue;
      const double rr = std::min(r, 1.0);
      const Vec3 n{r > 0 ? nx * rr / r : 0.0, r > 0 ? ny * rr / r : 0.0,
                   std::sqrt(std::max(0.0, 1.0 - rr * rr))};
      // Cosine of incidence; the relief only matters where the sun is low.
      const double mu0 = Dot(n, sun) + 0.05 * reliefLine[x];
      const double mu = n.z;  // cosine of emission
      double shade = 0;
      if (mu0 > 0) {
        // Lommel-Seeliger keeps the disc bright up to the terminator the way
        // the real moon looks; the Lambert share gives the limb darkening.
        const double ls = 2.0 * mu0 / (mu0 + mu + 1e-9);
        shade = 0.6 * std::min(ls, 1.6) + 0.4 * mu0;
      }
      const double lum = albedo * (exposure * shade + earthshine) * (0.85 + 0.15 * std::sqrt(mu));
      const double red = LinearToSrgb(lum * 1.00), green = LinearToSrgb(lum * 0.97),
                   blue = LinearToSrgb(lum * 0.90);
      line[x] = qRgb(qRound(255 * red * coverage), qRound(255 * green * coverage),
                     qRound(255 * blue * coverage));
    }
  }
  return image;
}

// ------------------------------------------------ held phase pictures ----

// A phase picture as it is held between uses: for each row the pixels from
// its first to its last one that is not black, as three planes (the red
// channel's step from the pixel before, green's from red, blue's from
// green), packed with zlib; all else is black. It unpacks to the very image
// it was made from in a millisecond, at about an eighth of its memory.
struct PackedPhase {
  QSize size;
  qreal dpr = 1;
  std::vector<std::pair<int, int>> spans;  // first and end (exclusive) of each row
  QByteArray planes;
};

PackedPhase Pack(const QImage& image) {
  PackedPhase packed;
  packed.size = image.size();
  packed.dpr = image.devicePixelRatio();
  const int w = image.width(), h = image.height();
  packed.spans.resize(size_t(h));
  qsizetype count = 0;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = 0, end = w;
    while (first < w && (line[first] & 0xffffff) == 0) ++first;
    while (end > first && (line[end - 1] & 0xffffff) == 0) --end;
    packed.spans[size_t(y)] = {first, end};
    count += end - first;
  }
  QByteArray planes(3 * count, Qt::Uninitialized);
  auto* red = reinterpret_cast<uchar*>(planes.data());
  uchar* green = red + count;
  uchar* blue = green + count;
  qsizetype i = 0;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int previous = 0;
    for (int x = packed.spans[size_t(y)].first; x < packed.spans[size_t(y)].second; ++x, ++i) {
      const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
      red[i] = uchar(r - previous);
      green[i] = uchar(g - r);
      blue[i] = uchar(b - g);
      previous = r;
    }
  }
  packed.planes = qCompress(planes, 6);
  packed.planes.squeeze();  // qCompress leaves room for the worst case
  return packed;
}

// Into `canvas` when nothing else holds it and it has the size, else into a
// new image.
QImage Unpack(const PackedPhase& packed, QImage* canvas = nullptr) {
  const QByteArray planes = qUncompress(packed.planes);
  QImage image;
  if (canvas && canvas->size() == packed.size && canvas->format() == QImage::Format_RGB32 &&
      canvas->isDetached()) {
    image = std::move(*canvas);
  } else {
    image = QImage(packed.size, QImage::Format_RGB32);
  }
  image.fill(Qt::black);
  image.setDevicePixelRatio(packed.dpr);
  const qsizetype count = planes.size() / 3;
  const auto* red = reinterpret_cast<const uchar*>(planes.constData());
  const uchar* green = red + count;
  const uchar* blue = green + count;
  qsizetype i = 0;
  for (int y = 0; y < packed.size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    uchar r = 0;
    for (int x = packed.spans[size_t(y)].first; x < packed.spans[size_t(y)].second && i < count;
         ++x, ++i) {
      r = uchar(r + red[i]);
      const uchar g = uchar(r + green[i]);
      const uchar b = uchar(g + blue[i]);
      line[x] = qRgb(r, g, b);
    }
  }
  if (canvas) *canvas = image;
  return image;
}

QMutex phaseMutex;
QHash<QString, std::shared_ptr<const PackedPhase>> heldPhases;

// The phase picture, drawn and packed on its first use; with `unpack` false
// only made sure of, and a null image returned.
QImage HeldPhase(int imageNumber, qreal dpr, bool unpack, QImage* canvas = nullptr) {
  const QString key = Key("phase", imageNumber, dpr);
  std::shared_ptr<const PackedPhase> held;
  {
    QMutexLocker lock(&phaseMutex);
    held = heldPhases.value(key);
  }
  if (held) return unpack ? Unpack(*held, canvas) : QImage();
  QImage image = RenderPhase(imageNumber, dpr);
  auto packed = std::make_shared<const PackedPhase>(Pack(image));
  bool all = true;
  {
    QMutexLocker lock(&phaseMutex);
    heldPhases.insert(key, packed);
    for (int n = 1; n <= kPhasePictureCount && all; ++n)
      all = heldPhases.contains(Key("phase", n, dpr));
  }
  if (all) ReleaseMoonFace(dpr);
  return unpack ? image : QImage();
}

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

// ------------------------------------------------------------ background ----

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

// -------------------------------------------------------------- the map ----

QImage LoadWorldMap(qreal dpr) {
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

// ------------------------------------------------------ map furniture ----

// Small pixel-exact pictures are designed at 1x and enlarged by whole pixels.
QImage PixelArt(QSize logical, qreal dpr, const std::function<QRgb(int, int)>& pixel) {
  QImage image = NewImage(logical, dpr);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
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

// ------------------------------------------------------ picture buttons ----

QString ButtonText(PictureButton b) {
  switch (b) {
    case PictureButton::Exit: return QStringLiteral("Sortie");
    case PictureButton::Hide: return QStringLiteral("Réduire");
    case PictureButton::Save: return QStringLiteral("Sauvegarder");
    case PictureButton::Change: return QStringLiteral("Début de semaine");
    case PictureButton::Help: return QStringLiteral("Aide");
  }
  return {};
}

QImage RenderButton(PictureButton b, ButtonState s, qreal dpr) {
  const QSize size = ButtonPictureSize(b);
  QImage image = NewImage(size, dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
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
    wave.cubicTo(2.6, y - 2.0, 4.4, y - 1.2, 5.0, y);
    wave.cubicTo(5.6, y + 1.2, 7.4, y + 2.0, 9.2, y - 0.4);
    p.drawPath(wave);
  }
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

QImage RenderLettering(int which, qreal dpr) {
  const QSize size = which == 31 ? QSize(9, 38) : QSize(11, 50);
  const QString text = which == 31 ? QStringLiteral("jours") : QStringLiteral("du mois");
  QImage image = NewImage(size, dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(QColor(0xe8, 0xec, 0xff));
  p.setFont(PixelFont(which == 31 ? 9 : 10, true));
  // Read from bottom to top, as on a book's spine.
  p.translate(0, size.height());
  p.rotate(-90);
  p.drawText(QRectF(0, 0, size.height(), size.width()), Qt::AlignCenter, text);
  return image;
}

// --------------------------------------------------- application icon ----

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

}  // namespace

// ============================================================== public ====

PhaseStage PhaseStageOf(int imageNumber) {
  const StageEntry& e = EntryOf(imageNumber);
  const double elongation = 180.0 * e.age / 10000.0;
  const double k = (1.0 - std::cos(elongation * kPi / 180.0)) / 2.0;
  return {elongation, std::clamp(k, 0.0, 1.0), e.waxing};
}

QPointF PhaseDiscCentre(int imageNumber) {
  EntryOf(imageNumber);
  const double half = kPhasePictureSize / 2.0;
  if (imageNumber == 25) return {half, half - 3};  // holder at (5, 8)
  if (imageNumber == 28) return {half, half + 3};  // holder at (5, 2)
  return {half, half};
}

QImage PhaseImage(int imageNumber, qreal dpr) {
  dpr = SaneDpr(dpr);
  EntryOf(imageNumber);
  return HeldPhase(imageNumber, dpr, true);
}

QImage PhaseImage(int imageNumber, qreal dpr, QImage& canvas) {
  dpr = SaneDpr(dpr);
  EntryOf(imageNumber);
  return HeldPhase(imageNumber, dpr, true, &canvas);
}

void PreparePhaseImage(int imageNumber, qreal dpr) {
  dpr = SaneDpr(dpr);
  EntryOf(imageNumber);
  HeldPhase(imageNumber, dpr, false);
}

QPixmap PhasePicture(int imageNumber, qreal dpr) { return ToPixmap(PhaseImage(imageNumber, dpr)); }

namespace {

QImage BackgroundImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("background", 29, dpr), [=] { return RenderBackground(dpr); });
}

QMutex packedBackgroundMutex;
QHash<QString, std::shared_ptr<const PackedPicture>> packedBackgrounds;

QImage WorldMapImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("map", 0, dpr), [=] { return LoadWorldMap(dpr); });
}

QImage DotImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("dot", 0, dpr), [=] { return RenderDot(dpr); });
}

QImage CrossHairLineImage(Qt::Orientation o, qreal dpr) {
  dpr = SaneDpr(dpr);
  const QSize size =
      o == Qt::Horizontal ? QSize(kWorldMapSize.width(), 1) : QSize(1, kWorldMapSize.height());
  return Cached(Key("line", int(o), dpr), [=] { return RenderWhite(size, dpr); });
}

QImage RunningBarImage(Qt::Orientation o, qreal dpr) {
  dpr = SaneDpr(dpr);
  const QSize size = o == Qt::Horizontal ? QSize(5, 2) : QSize(2, 5);
  return Cached(Key("bar", int(o), dpr), [=] { return RenderWhite(size, dpr); });
}

QImage ButtonImage(PictureButton button, ButtonState state, qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("button", int(button) * 2 + int(state), dpr),
                [=] { return RenderButton(button, state, dpr); });
}

QImage ApproxSignImage(qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("approx", 0, dpr), [=] { return RenderApprox(dpr); });
}

QImage PhaseSymbolImage(PrincipalPhase phase, qreal dpr) {
  dpr = SaneDpr(dpr);
  return Cached(Key("symbol", int(phase), dpr), [=] { return RenderSymbol(phase, dpr); });
}

QImage VerticalLetteringImage(int which, qreal dpr) {
  dpr = SaneDpr(dpr);
  if (which != 31 && which != 32) return {};
  return Cached(Key("lettering", which, dpr), [=] { return RenderLettering(which, dpr); });
}

}  // namespace

QPixmap TrayPhasePixmap(int imageNumber, int size, qreal dpr) {
  dpr = SaneDpr(dpr);
  EntryOf(imageNumber);
  size = std::clamp(size, 8, 512);
  return ToPixmap(Cached(Key("tray", imageNumber * 1000 + size, dpr),
                         [=] { return RenderTray(imageNumber, size, dpr); }));
}

QIcon TrayPhaseIcon(int imageNumber) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(TrayPhasePixmap(imageNumber, size, 1.0));
  return icon;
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

QPixmap WorldMapPicture(qreal dpr) { return ToPixmap(WorldMapImage(dpr)); }

QPixmap DotPicture(qreal dpr) { return ToPixmap(DotImage(dpr)); }

QPixmap CrossHairLinePicture(Qt::Orientation o, qreal dpr) {
  return ToPixmap(CrossHairLineImage(o, dpr));
}

QPixmap RunningBarPicture(Qt::Orientation o, qreal dpr) {
  return ToPixmap(RunningBarImage(o, dpr));
}

QSize ButtonPictureSize(PictureButton button) {
  return button == PictureButton::Change ? QSize(98, 18) : QSize(99, 16);
}

QPixmap ButtonPicture(PictureButton button, ButtonState state, qreal dpr) {
  return ToPixmap(ButtonImage(button, state, dpr));
}

QPixmap ApproxSignPicture(qreal dpr) { return ToPixmap(ApproxSignImage(dpr)); }

QPixmap PhaseSymbolPicture(PrincipalPhase phase, qreal dpr) {
  return ToPixmap(PhaseSymbolImage(phase, dpr));
}

QPixmap VerticalLetteringPicture(int which, qreal dpr) {
  return ToPixmap(VerticalLetteringImage(which, dpr));
}

QPixmap ApplicationIconPixmap(int size, qreal dpr) {
  dpr = SaneDpr(dpr);
  size = std::clamp(size, 8, 1024);
  return ToPixmap(Cached(Key("appicon", size, dpr), [=] { return RenderAppIcon(size, dpr); }));
}

namespace {

QMutex iconReadMutex;
QHash<QString, QImage> iconsReadAhead;

// An icon file as an image, premultiplied as a pixmap holds it; one read in
// the background is handed out once.
QImage ReadIconFile(const QString& file) {
  {
    QMutexLocker lock(&iconReadMutex);
    const QImage ahead = iconsReadAhead.take(file);
    if (!ahead.isNull()) return ahead;
  }
  return QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString IconFile(int size) { return QStringLiteral(":/selvane/icons/selvane-%1.png").arg(size); }

// The icon's files, each read only when a size is asked for and not kept:
// a window hands every size to the desktop once, when it is first shown.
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

QIcon ApplicationIcon() {
  // The sizes tools/make-icons.sh wrote from ApplicationIconPixmap: reading
  // one costs a fraction of drawing it.
  QList<std::pair<QSize, QString>> files;
  for (int size : kApplicationIconSizes) {
    const QString file = IconFile(size);
    if (!QFile::exists(file)) {
      QIcon drawn;
      for (int each : kApplicationIconSizes) drawn.addPixmap(ApplicationIconPixmap(each, 1.0));
      return drawn;
    }
    files.append({QSize(size, size), file});
  }
  return QIcon(new IconFilesEngine(files));
}

namespace {

struct Named {
  QString name;
  std::function<QImage(qreal)> make;
  QSize size;
};

const std::vector<Named>& NamedPictures() {
  static const std::vector<Named> table = [] {
    std::vector<Named> t;
    for (int i = 1; i <= kPhasePictureCount; ++i)
      t.push_back({QStringLiteral("Image%1").arg(i), [i](qreal d) { return PhaseImage(i, d); },
                   QSize(kPhasePictureSize, kPhasePictureSize)});
    t.push_back(
        {QStringLiteral("Image29"), [](qreal d) { return BackgroundImage(d); }, kBackgroundSize});
    t.push_back({QStringLiteral("map"), [](qreal d) { return WorldMapImage(d); }, kWorldMapSize});
    t.push_back({QStringLiteral("prick"), [](qreal d) { return DotImage(d); }, QSize(4, 4)});
    for (const char* n : {"vansterhoger1", "vansterhoger2"})
      t.push_back({QLatin1String(n), [](qreal d) { return CrossHairLineImage(Qt::Horizontal, d); },
                   QSize(kWorldMapSize.width(), 1)});
    for (const char* n : {"uppner1", "uppner2"})
      t.push_back({QLatin1String(n), [](qreal d) { return CrossHairLineImage(Qt::Vertical, d); },
                   QSize(1, kWorldMapSize.height())});
    for (const char* n : {"prickvanst", "prickhoger"})
      t.push_back({QLatin1String(n), [](qreal d) { return RunningBarImage(Qt::Horizontal, d); },
                   QSize(5, 2)});
    for (const char* n : {"prickupp", "prickner"})
      t.push_back({QLatin1String(n), [](qreal d) { return RunningBarImage(Qt::Vertical, d); },
                   QSize(2, 5)});
    const std::array<std::tuple<const char*, const char*, PictureButton>, 5> buttons{{
        {"exitimg", "exitimg2", PictureButton::Exit},
        {"hideimg", "hideimg2", PictureButton::Hide},
        {"saveimg", "saveimg2", PictureButton::Save},
        {"changeimg", "changeimg2", PictureButton::Change},
        {"Helpimg", "helpimg2", PictureButton::Help},
    }};
    for (const auto& [normal, highlight, b] : buttons) {
      const PictureButton button = b;
      t.push_back({QLatin1String(normal),
                   [button](qreal d) { return ButtonImage(button, ButtonState::Normal, d); },
                   ButtonPictureSize(button)});
      t.push_back({QLatin1String(highlight),
                   [button](qreal d) { return ButtonImage(button, ButtonState::Highlight, d); },
                   ButtonPictureSize(button)});
    }
    for (const char* n : {"Imagestrack2", "Imagedstrack"})
      t.push_back({QLatin1String(n), [](qreal d) { return ApproxSignImage(d); }, QSize(10, 7)});
    t.push_back({QStringLiteral("newimg"),
                 [](qreal d) { return PhaseSymbolImage(PrincipalPhase::New, d); }, QSize(30, 30)});
    t.push_back({QStringLiteral("firstimg"),
                 [](qreal d) { return PhaseSymbolImage(PrincipalPhase::FirstQuarter, d); },
                 QSize(30, 30)});
    t.push_back({QStringLiteral("fullimg"),
                 [](qreal d) { return PhaseSymbolImage(PrincipalPhase::Full, d); }, QSize(30, 30)});
    t.push_back({QStringLiteral("lastimg"),
                 [](qreal d) { return PhaseSymbolImage(PrincipalPhase::LastQuarter, d); },
                 QSize(30, 30)});
    t.push_back({QStringLiteral("Image31"), [](qreal d) { return VerticalLetteringImage(31, d); },
                 QSize(9, 38)});
    t.push_back({QStringLiteral("Image32"), [](qreal d) { return VerticalLetteringImage(32, d); },
                 QSize(11, 50)});
    return t;
  }();
  return table;
}

}  // namespace

QPixmap PictureByName(QStringView name, qreal dpr) {
  for (const Named& n : NamedPictures())
    if (name == n.name) return ToPixmap(n.make(dpr));
  return {};
}

QStringList PictureNames() {
  QStringList names;
  for (const Named& n : NamedPictures()) names << n.name;
  return names;
}

namespace {
int PhaseImageNumber(QStringView name) {
  for (int i = 1; i <= kPhasePictureCount; ++i)
    if (name == QStringLiteral("Image%1").arg(i)) return i;
  return 0;
}
}  // namespace

QPixmap PictureByName(QStringView name, qreal dpr, QImage& canvas) {
  if (const int n = PhaseImageNumber(name)) return ToPixmap(PhaseImage(n, dpr, canvas));
  return PictureByName(name, dpr);
}

void PreparePictureByName(QStringView name, qreal dpr) {
  if (const int n = PhaseImageNumber(name)) PreparePhaseImage(n, dpr);
}

namespace {
std::unique_ptr<QThread> background;
}  // namespace

void PrepareInBackground(const QStringList& names, qreal dpr) {
  EndBackground();
  background.reset(QThread::create([names, dpr] {
    for (const QString& name : names)
      for (const Named& n : NamedPictures())
        if (name == n.name) n.make(dpr);
    // The icon last: the window hands it to the desktop when it is shown.
    for (int size : kApplicationIconSizes) {
      const QString file = IconFile(size);
      QImage image = ReadIconFile(file);
      QMutexLocker lock(&iconReadMutex);
      iconsReadAhead.insert(file, image);
    }
  }));
  background->start();
}

void EndBackground() {
  if (!background) return;
  background->wait();
  background.reset();
}

QSize PictureSizeByName(QStringView name) {
  for (const Named& n : NamedPictures())
    if (name == n.name) return n.size;
  return {};
}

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
