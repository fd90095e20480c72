// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of the window's pictures by component name (Image1..Image32,
// map, prick, exitimg2, ...): each picture, its size without drawing it, and
// the drawing ahead on a thread of its own while the window is built.
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <QStringList>
#include <QThread>

#include "app/pictures/PicturesDetail.h"

namespace pictures {

using namespace detail;

namespace {

// Looks pictures up by component name in one table of makers and sizes, built on first use and
// only read afterwards. PictureByName calls a maker, while PictureSizeByName answers from the
// table without drawing. The canvas and Prepare forms first ask whether the name is a phase
// picture and, if so, go straight to the phase functions. PrepareInBackground runs makers on a
// thread and drops their images; it pays off because phase pictures, for one, stay held in packed
// form for the next request. EndBackground waits for that thread, so at most one runs at a time.
struct Named {
  QString name;
  std::function<QImage(qreal)> make;
  QSize size;
};

const std::vector<Named>& NamedPictures() {
  // C++ lets just one thread run this initialiser, which matters because the window and the
  // background thread may both ask first.
  static const std::vector<Named> table = [] {
    std::vector<Named> t;
    for (int i = 1; i <= kPhasePictureCount; ++i)
      t.push_back({QStringLiteral("Image%1").arg(i), [i](qreal d) { return PhaseImage(i, d); },
                   QSize(kPhasePictureSize, kPhasePictureSize)});
    t.push_back(
        {QStringLiteral("Image29"), [](qreal d) { return BackgroundImage(d); }, kBackgroundSize});
    t.push_back({QStringLiteral("map"), [](qreal d) { return WorldMapImage(d); }, kWorldMapSize});
    // Sizes written out in this table must match what the drawing functions use: 4 by 4 in
    // RenderDot, 10 by 7 in RenderApprox.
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
    // The spellings are lookup keys and case counts: Helpimg and helpimg2 begin differently, and
    // helpimg finds nothing.
    const std::array<std::tuple<const char*, const char*, PictureButton>, 5> buttons{{
        {"exitimg", "exitimg2", PictureButton::Exit},
        {"hideimg", "hideimg2", PictureButton::Hide},
        {"saveimg", "saveimg2", PictureButton::Save},
        {"changeimg", "changeimg2", PictureButton::Change},
        {"Helpimg", "helpimg2", PictureButton::Help},
    }};
    for (const auto& [normal, highlight, b] : buttons) {
      // A plain copy, because a lambda in C++17 cannot capture a structured binding.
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
  // Compares whole names instead of parsing digits, so Image07 is no match. Image29 and other
  // names give 0, which no phase picture has.
  for (int i = 1; i <= kPhasePictureCount; ++i)
    if (name == QStringLiteral("Image%1").arg(i)) return i;
  return 0;
}
}  // namespace

QPixmap PictureByName(QStringView name, qreal dpr, QImage& canvas) {
  // Only phase pictures can reuse the canvas; for other names it stays untouched.
  if (const int n = PhaseImageNumber(name)) return ToPixmap(PhaseImage(n, dpr, canvas));
  return PictureByName(name, dpr);
}

void PreparePictureByName(QStringView name, qreal dpr) {
  if (const int n = PhaseImageNumber(name)) PreparePhaseImage(n, dpr);
}

namespace {
// No lock guards this pointer, so starting and ending belong on one thread. Once a thread has been
// started, EndBackground must run before the program ends: destroying a running QThread aborts the
// program.
std::unique_ptr<QThread> background;
}  // namespace

void PrepareInBackground(const QStringList& names, qreal dpr) {
  EndBackground();
  // The names are copied in, as the thread outlives this call.
  background.reset(QThread::create([names, dpr] {
    for (const QString& name : names)
      for (const Named& n : NamedPictures())
        if (name == n.name) n.make(dpr);
    // The icon last: the window hands it to the desktop when it is shown.
    ReadIconFilesAhead();
  }));
  background->start();
}

void EndBackground() {
  if (!background) return;
  // Blocks until the thread has gone through every name and the icon files; there is no early
  // stop.
  background->wait();
  background.reset();
}

QSize PictureSizeByName(QStringView name) {
  for (const Named& n : NamedPictures())
    if (name == n.name) return n.size;
  return {};
}

}  // namespace pictures
