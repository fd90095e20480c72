// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the main window, rendered in code (or loaded from the
// committed assets) once per device pixel ratio and cached.
//
// All functions need a QGuiApplication (text and QPixmap); they work under
// QT_QPA_PLATFORM=offscreen. Sizes are in logical pixels: a picture asked for
// with dpr 2 has twice as many device pixels and devicePixelRatio() 2.
//
// The pictures are drawn by topic, one source file each: PicturesDetail.h
// lists them.
#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringView>

#include "core/MoonAge.h"

namespace pictures {

inline constexpr int kPhasePictureCount = core::PictureCount;
inline constexpr int kPhasePictureSize = 300;      // Image1..Image28, square
inline constexpr int kPhaseDiscRadius = 141;       // moon disc radius in those
inline constexpr QSize kBackgroundSize{800, 480};  // Image29
inline constexpr QSize kWorldMapSize{360, 180};    // map, one pixel per degree

// Credit for the world map's source, for the credit label and the README.
inline constexpr const char* kWorldMapCredit =
    "World map: NASA Visible Earth (public domain), via Debian's xplanet-images";
inline constexpr const char* kWorldMapCreditUrl = "https://visibleearth.nasa.gov";

// The stage of the moon that a phase picture shows.
struct PhaseStage {
  double elongation;   // sun-moon angle seen from the earth, degrees, 0 new .. 180 full
  double litFraction;  // illuminated fraction of the disc, 0..1
  bool waxing;         // lit limb on the right (northern-hemisphere view)
};

// Stage shown by Image<imageNumber> (1..28); throws std::out_of_range otherwise.
PhaseStage PhaseStageOf(int imageNumber);

// Where the disc centre lies inside Image<imageNumber>: (150, 150) except for
// Image25 and Image28, whose holders sit 3 px lower / higher, so that the disc
// stays put in its panel while the animation passes through them.
QPointF PhaseDiscCentre(int imageNumber);

// Moon phase picture Image1..Image28, 300 x 300, black ground (std::out_of_range outside 1..28).
// Each is drawn once per ratio and then held packed, at an eighth of its
// memory: every call unpacks a copy of its own.
QPixmap PhasePicture(int imageNumber, qreal dpr = 1.0);
// The same as a QImage (RGB32), for tests and for writing files.
QImage PhaseImage(int imageNumber, qreal dpr = 1.0);
// The same, unpacked into `canvas` when nothing else holds that image (then
// the one returned shares it): a window that shows one phase picture at a
// time unpacks each into the same memory.
QImage PhaseImage(int imageNumber, qreal dpr, QImage& canvas);
// Draws and holds the picture if it is not held yet, without unpacking it.
void PreparePhaseImage(int imageNumber, qreal dpr = 1.0);

// Tray phase icon TrayIcon1..TrayIcon28: 16, 22, 24, 32, 48 and 64 px (std::out_of_range
// outside 1..28).
QIcon TrayPhaseIcon(int imageNumber);
// One size of that icon, drawn for the size (not scaled down), transparent ground.
QPixmap TrayPhasePixmap(int imageNumber, int size, qreal dpr = 1.0);

// Window background Image29, 800 x 480: night sky, light panel behind the sun times.
QPixmap BackgroundPicture(qreal dpr = 1.0);

// A picture held packed row by row, at a fraction of its memory, that paints
// any part of itself exactly as the whole picture would: for one that stays
// on the screen but is seldom painted again (the background).
class PackedPicture {
 public:
  explicit PackedPicture(const QImage& image);  // opaque, RGB32
  QSize deviceSize() const { return size_; }
  qreal devicePixelRatio() const { return dpr_; }
  // Paints the part of the picture in `area` (logical pixels, the picture's
  // top left at 0, 0).
  void Paint(QPainter& painter, const QRect& area) const;
  // The whole picture again.
  QImage Unpacked() const;

 private:
  QImage Rows(int first, int last, int left, int right) const;

  static constexpr int kBandRows = 16;

  QSize size_;
  qreal dpr_ = 1;
  std::vector<QByteArray> bands_;
};

// The background Image29 held as a PackedPicture: packed once per ratio
// from BackgroundPicture, which then lets the whole picture go.
std::shared_ptr<const PackedPicture> PackedBackgroundPicture(qreal dpr = 1.0);

// World map, 360 x 180 equirectangular (720 x 360 source above dpr 1).
QPixmap WorldMapPicture(qreal dpr = 1.0);

// Place dot `prick`, 4 x 4: white ring round a black 2 x 2 centre, corners transparent.
QPixmap DotPicture(qreal dpr = 1.0);
// Cross-hair line: Qt::Horizontal 360 x 1 (vansterhoger1/2), Qt::Vertical 1 x 180 (uppner1/2).
QPixmap CrossHairLinePicture(Qt::Orientation orientation, qreal dpr = 1.0);
// Running bar: Qt::Horizontal 5 x 2 (prickvanst, prickhoger), Qt::Vertical 2 x 5 (prickupp,
// prickner).
QPixmap RunningBarPicture(Qt::Orientation orientation, qreal dpr = 1.0);

enum class PictureButton { Exit, Hide, Save, Change, Help };
enum class ButtonState { Normal, Highlight };
// Logical size of a picture button's pictures: 99 x 16, Change 98 x 18.
QSize ButtonPictureSize(PictureButton button);
// Picture button picture: exitimg/exitimg2, hideimg/hideimg2, saveimg/saveimg2,
// changeimg/changeimg2, Helpimg/helpimg2.
QPixmap ButtonPicture(PictureButton button, ButtonState state, qreal dpr = 1.0);

// White approximately-equal sign on transparent ground, 10 x 7 (Imagestrack2, Imagedstrack).
QPixmap ApproxSignPicture(qreal dpr = 1.0);

enum class PrincipalPhase { New, FirstQuarter, Full, LastQuarter };
// Small phase symbol, 30 x 30, transparent ground (newimg, firstimg, fullimg, lastimg).
QPixmap PhaseSymbolPicture(PrincipalPhase phase, qreal dpr = 1.0);

// Vertical lettering beside the phase days: which 31 gives Image31 (9 x 38, "jours"), 32 Image32
// (11 x 50, "du mois").
QPixmap VerticalLetteringPicture(int which, qreal dpr = 1.0);

// Application and window icon (a moon) in the build's icon sizes, as the
// icon generator under tools/icons writes them into assets/icons/.
inline constexpr int kApplicationIconSizes[] = {SELVANE_ICON_SIZES};
// The largest size a window or tray icon is drawn at (32 px at twice the
// density); the larger files are for the desktop's menus and stores.
inline constexpr int kWindowIconLargest = 64;
// The icon in the build's sizes up to `largest` pixels.
QIcon ApplicationIcon(int largest = 1 << 16);
// One size of the application icon, transparent ground.
QPixmap ApplicationIconPixmap(int size, qreal dpr = 1.0);

// Any picture by its component name ("Image13", "Image29", "map", "prick", "vansterhoger1",
// "uppner2", "prickvanst", "prickupp", "exitimg2", "Helpimg", "Imagedstrack", "newimg",
// "Image31", ...); a null pixmap for an unknown name.
QPixmap PictureByName(QStringView name, qreal dpr = 1.0);

// Draws these pictures, and reads the application icon's files, on a thread
// of their own while the window is being built: what the window then asks
// for is ready, or is waited for rather than drawn twice. For pictures
// without text (the window's thread sets up its fonts meanwhile).
void PrepareInBackground(const QStringList& names, qreal dpr = 1.0);
// Waits for that thread to end; before the application object goes.
void EndBackground();
// Lets go of the window icon's files read in the background: the window
// asks for each size twice (when its native window is made, then when it
// is shown), so they are kept until its first frame.
void ForgetIconFilesReadAhead();

// PictureByName, with a phase picture unpacked into `canvas` as PhaseImage
// does it.
QPixmap PictureByName(QStringView name, qreal dpr, QImage& canvas);

// Draws and holds, without unpacking, a picture that is held packed (the
// phase pictures); nothing for any other name.
void PreparePictureByName(QStringView name, qreal dpr = 1.0);

// Every component name that PictureByName knows.
QStringList PictureNames();

// Logical size of the picture of a component name (an empty size for an
// unknown name), without drawing it.
QSize PictureSizeByName(QStringView name);

// A black picture of that size, one per size and ratio however often it is
// asked for: what a component holds until its own picture is drawn.
QPixmap BlankPicture(QSize logical, qreal dpr = 1.0);

}  // namespace pictures
