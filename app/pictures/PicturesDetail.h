// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture files share behind Pictures.h, for them alone: the cache
// and the helpers every picture is drawn with, and the pictures the registry
// of names hands out as images by their ratio, cached.
//
// The pictures by topic:
//   PictureCache.cpp     the cache, the image helpers, the black stand-ins
//   PhasePictures.cpp    Image1..Image28: stages, moon's face, drawing, packing
//   SmallMoons.cpp       tray phase icons and phase symbols
//   Background.cpp       the background Image29, drawn and packed
//   Furniture.cpp        map, dot, lines, bars, picture buttons, sign, lettering
//   ApplicationIcon.cpp  the application and window icon
//   NamedPictures.cpp    every picture by its component name
#pragma once

#include <functional>

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "app/pictures/Pictures.h"

namespace pictures::detail {

inline constexpr double kPi = 3.14159265358979323846;

// ---- cache and helpers (PictureCache.cpp) -----------------------------------
// The image under `key`, drawn by `make` on its first use.
QImage Cached(const QString& key, const std::function<QImage()>& make);
// Lets a cached picture go (its users may still hold it).
void Uncache(const QString& key);
// The cache key of a picture: its kind, index and ratio.
QString Key(const char* kind, int index, qreal dpr);
// The ratio a picture is drawn for: 1 for one that is not a ratio, others
// held between 0.25 and 8.
qreal SaneDpr(qreal dpr);
// A transparent image of `logical` size for the ratio.
QImage NewImage(QSize logical, qreal dpr,
                QImage::Format format = QImage::Format_ARGB32_Premultiplied);
// A pixmap of the image, at the image's ratio.
QPixmap ToPixmap(const QImage& image);

// ---- phase pictures (PhasePictures.cpp) -------------------------------------
// Throws std::out_of_range for a number outside 1..28.
void CheckPhasePictureNumber(int imageNumber);

// ---- the other pictures as images, cached per ratio ----------------------------
QImage BackgroundImage(qreal dpr);  // Background.cpp
// Furniture.cpp
QImage WorldMapImage(qreal dpr);
QImage DotImage(qreal dpr);
QImage CrossHairLineImage(Qt::Orientation o, qreal dpr);
QImage RunningBarImage(Qt::Orientation o, qreal dpr);
QImage ButtonImage(PictureButton button, ButtonState state, qreal dpr);
QImage ApproxSignImage(qreal dpr);
QImage VerticalLetteringImage(int which, qreal dpr);  // a null image but for 31 and 32
// SmallMoons.cpp
QImage PhaseSymbolImage(PrincipalPhase phase, qreal dpr);

// ---- application icon (ApplicationIcon.cpp) ---------------------------------
// Reads the icon's files, each to be handed out once by the icon.
void ReadIconFilesAhead();

}  // namespace pictures::detail
