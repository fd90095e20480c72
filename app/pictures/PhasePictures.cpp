// SPDX-License-Identifier: GPL-3.0-or-later
// The 28 phase pictures Image1..Image28: the stage of the moon each shows,
// the moon's face they share, the drawing of a picture and the packed form
// it is held in between uses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "app/pictures/MoonFace.h"
#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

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

}  // namespace

void detail::CheckPhasePictureNumber(int imageNumber) { EntryOf(imageNumber); }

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

}  // namespace pictures
