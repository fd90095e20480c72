// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the window's pictures. With --write-pictures=DIR the program
// instead writes every picture (and contact sheets) as PNG files into DIR.
#include "app/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include "app/pictures/MoonFace.h"

namespace {

using pictures::PhaseImage;
using pictures::PhaseStageOf;

// Image numbers from new moon through full moon and back, in the order the
// window's phase slots show them.
constexpr std::array<int, 15> kWaxing{24, 25, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Starts with 13, which also ends kWaxing, so the full moon serves as the baseline for the falling
// half. Loops over this list start at index 1 for that reason: comparing 13 with itself would
// break their strict "less than". The two lists together hold 15 + 14 - 1 = 28 different numbers.
constexpr std::array<int, 14> kWaning{13, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22, 23, 26, 28};

// What MeasureLit reads off one picture. The sign of meanX tells the lit side: positive is right,
// negative is left, and 0 also stands for "nothing lit".
struct LitMeasure {
  double fraction = 0;  // lit pixels / disc pixels
  double meanX = 0;     // mean x of lit pixels relative to the disc centre, in radii
};

// Weighted brightness from 0 to 255, as the three weights add up to 1. Alpha is ignored, so
// callers that look at pictures with transparent parts must test qAlpha as well.
double Luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Counts pixels inside the disc and, among them, those bright enough to be sunlit. The disc's
// centre and radius are logical, so both are multiplied by dpr to match the device pixels that the
// loops walk over.
LitMeasure MeasureLit(int imageNumber, qreal dpr = 1.0) {
  const QImage img = PhaseImage(imageNumber, dpr);
  const QPointF c = pictures::PhaseDiscCentre(imageNumber) * dpr;
  const double r = pictures::kPhaseDiscRadius * dpr;
  long disc = 0, lit = 0;
  double sumX = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Adding 0.5 measures from the middle of the pixel; without it the disc would sit half a
      // pixel off and meanX would lean to one side.
      const double dx = x + 0.5 - c.x(), dy = y + 0.5 - c.y();
      // The radius is taken one device pixel short, which keeps blended pixels at the rim out of
      // both counts.
      if (dx * dx + dy * dy > (r - 1) * (r - 1)) continue;
      ++disc;
      if (Luma(img.pixel(x, y)) > 60) {
        ++lit;
        // Dividing by the radius gives a share of it, so results at different ratios can be
        // compared directly.
        sumX += dx / r;
      }
    }
  // The casts avoid integer division. With no lit pixel, as at new moon, the mean would be 0 / 0,
  // so 0 is returned instead.
  return {double(lit) / double(disc), lit ? sumX / lit : 0.0};
}

TEST(PhasePictures, LitFractionRisesToFullAndFallsBackInSlotOrder) {
  // Below any possible fraction, so that the new moon, whose fraction may be exactly 0, still
  // passes the first strict comparison.
  double previous = -1;
  for (int n : kWaxing) {
    const LitMeasure m = MeasureLit(n);
    EXPECT_GT(m.fraction, previous) << "Image" << n;
    previous = m.fraction;
  }
  // After the loop `previous` holds the value of the last waxing entry, Image13, and then carries
  // on as the start of the falling half.
  EXPECT_GT(previous, 0.97) << "full moon Image13";
  for (size_t i = 1; i < kWaning.size(); ++i) {
    const LitMeasure m = MeasureLit(kWaning[i]);
    EXPECT_LT(m.fraction, previous) << "Image" << kWaning[i];
    previous = m.fraction;
  }
  EXPECT_LT(MeasureLit(24).fraction, 0.001) << "new moon Image24 shows no lit part";
}

TEST(PhasePictures, MeasuredFractionMatchesTheStage) {
  for (int n = 1; n <= pictures::kPhasePictureCount; ++n) {
    // The tolerance below grows with the lit area: 0.05 for a half-lit disc (0.03 + 0.04 * 0.5)
    // and 0.07 for a full one.
    const double want = PhaseStageOf(n).litFraction;
    // The threshold loses a sliver of dim disc near the terminator and the limb.
    EXPECT_NEAR(MeasureLit(n).fraction, want, 0.03 + 0.04 * want) << "Image" << n;
  }
}

TEST(PhasePictures, WaxingLitOnTheRightWaningOnTheLeft) {
  for (int n = 1; n <= pictures::kPhasePictureCount; ++n) {
    const auto stage = PhaseStageOf(n);
    // A hair-thin crescent may give no pixel above the threshold, and a nearly full disc has its
    // mean close to the centre, so neither end says anything about sides.
    if (stage.litFraction < 0.003 || stage.litFraction > 0.9) continue;  // no clear side
    const LitMeasure m = MeasureLit(n);
    if (stage.waxing) {
      // The margin of 0.05 radii keeps a mean that is merely off centre by rounding from passing
      // as a lit side.
      EXPECT_GT(m.meanX, 0.05) << "Image" << n;
    } else {
      EXPECT_LT(m.meanX, -0.05) << "Image" << n;
    }
  }
}

TEST(PhasePictures, StagesFollowTheSlotOrder) {
  EXPECT_DOUBLE_EQ(PhaseStageOf(24).litFraction, 0.0);
  EXPECT_DOUBLE_EQ(PhaseStageOf(13).litFraction, 1.0);
  for (size_t i = 1; i < kWaxing.size(); ++i) {
    EXPECT_GT(PhaseStageOf(kWaxing[i]).litFraction, PhaseStageOf(kWaxing[i - 1]).litFraction);
    // Image13 belongs to both halves, so its waxing flag is left open here; the waning loop passes
    // over it too by starting at index 1.
    if (kWaxing[i] != 13) {
      EXPECT_TRUE(PhaseStageOf(kWaxing[i]).waxing) << kWaxing[i];
    }
  }
  for (size_t i = 1; i < kWaning.size(); ++i) {
    EXPECT_LT(PhaseStageOf(kWaning[i]).litFraction, PhaseStageOf(kWaning[i - 1]).litFraction);
    EXPECT_FALSE(PhaseStageOf(kWaning[i]).waxing) << kWaning[i];
  }
  // 0 and 29 are the direct neighbours of the valid range 1 to 28, where an off-by-one in the
  // range check would show.
  EXPECT_THROW(PhaseStageOf(0), std::out_of_range);
  EXPECT_THROW(PhaseStageOf(29), std::out_of_range);
}

TEST(PhasePictures, FullMoonIsBrighterInTheMiddleThanAtTheLimbAndHasMaria) {
  // Asked for at ratio 1, so the picture is 300 x 300 and the centre 150, 150 can be written out
  // below.
  const QImage img = PhaseImage(13);
  // Limb darkening: a ring near the edge is darker on average than the centre region.
  double centre = 0, limb = 0;
  int nc = 0, nl = 0;
  std::vector<double> lumas;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Distance from the centre as a share of the disc radius: 0 in the middle, 1 at the limb.
      const double r = std::hypot(x + 0.5 - 150, y + 0.5 - 150) / pictures::kPhaseDiscRadius;
      const double l = Luma(img.pixel(x, y));
      // The comma joins sum and count into one statement under the `if`; as two statements the
      // count would run for every pixel.
      if (r < 0.3) centre += l, ++nc;
      // Stops at 0.97 so that the edge pixels, which may blend with the black outside, don't
      // darken the ring and make the test pass too easily.
      if (r > 0.9 && r < 0.97) limb += l, ++nl;
      if (r < 0.9) lumas.push_back(l);
    }
  EXPECT_GT(centre / nc, limb / nl + 15);
  // Maria: a good share of the disc is clearly darker than the bright highlands.
  std::sort(lumas.begin(), lumas.end());
  // Percentiles instead of minimum and maximum, so that a few stray pixels can't decide the
  // result. Multiplying before dividing keeps the integer arithmetic right: with 1000 values the
  // indices are 150 and 850.
  const double p15 = lumas[lumas.size() * 15 / 100], p85 = lumas[lumas.size() * 85 / 100];
  EXPECT_GT(p85 - p15, 40) << "no visible maria";
  // Outside the disc stays black so the picture sits in its black panel.
  EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
  // The middle of this pixel lies 147.5 pixels right of the centre, so it checks the narrow black
  // margin beside the disc, while the pixel at 2, 2 checks a corner.
  EXPECT_EQ(img.pixel(297, 150), qRgb(0, 0, 0));
}

// The same ratio in two types: `dpr` goes to the picture functions, and `device` is the whole
// number used for exact size arithmetic and for the test's name.
struct DprCase {
  qreal dpr;
  int device;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DprCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const DprCase& c, std::ostream* os) { *os << "dpr " << c.dpr; }

// Adds nothing of its own; TEST_P needs a class that carries the parameter type.
class PictureDpr : public ::testing::TestWithParam<DprCase> {};

TEST_P(PictureDpr, SizesAndRatio) {
  const auto [dpr, device] = GetParam();
  // One row for each kind of picture, with its size in logical pixels. The table is built inside
  // the test body because a QPixmap needs the QGuiApplication that main creates before the tests
  // run.
  const struct {
    const char* what;
    QPixmap pixmap;
    QSize logical;
  } cases[] = {
      {"phase", pictures::PhasePicture(7, dpr), {300, 300}},
      {"background", pictures::BackgroundPicture(dpr), {800, 480}},
      {"map", pictures::WorldMapPicture(dpr), {360, 180}},
      {"dot", pictures::DotPicture(dpr), {4, 4}},
      {"hline", pictures::CrossHairLinePicture(Qt::Horizontal, dpr), {360, 1}},
      {"vline", pictures::CrossHairLinePicture(Qt::Vertical, dpr), {1, 180}},
      {"hbar", pictures::RunningBarPicture(Qt::Horizontal, dpr), {5, 2}},
      {"vbar", pictures::RunningBarPicture(Qt::Vertical, dpr), {2, 5}},
      {"exit",
       pictures::ButtonPicture(pictures::PictureButton::Exit, pictures::ButtonState::Normal, dpr),
       {99, 16}},
      {"change2",
       pictures::ButtonPicture(pictures::PictureButton::Change, pictures::ButtonState::Highlight,
                               dpr),
       {98, 18}},
      {"approx", pictures::ApproxSignPicture(dpr), {10, 7}},
      {"symbol", pictures::PhaseSymbolPicture(pictures::PrincipalPhase::Full, dpr), {30, 30}},
      {"Image31", pictures::VerticalLetteringPicture(31, dpr), {9, 38}},
      {"Image32", pictures::VerticalLetteringPicture(32, dpr), {11, 50}},
      {"tray", pictures::TrayPhasePixmap(3, 16, dpr), {16, 16}},
      {"app", pictures::ApplicationIconPixmap(32, dpr), {32, 32}},
  };
  for (const auto& c : cases) {
    // ASSERT ends the test here, since the size and ratio of a null pixmap would only add
    // misleading failures.
    ASSERT_FALSE(c.pixmap.isNull()) << c.what;
    // The buffer must hold device pixels: at ratio 3 the 300 x 300 phase needs 900 x 900. The last
    // check divides by the ratio again and must arrive back at the logical size.
    EXPECT_EQ(c.pixmap.size(), c.logical * device) << c.what;
    EXPECT_DOUBLE_EQ(c.pixmap.devicePixelRatio(), dpr) << c.what;
    EXPECT_EQ(c.pixmap.deviceIndependentSize().toSize(), c.logical) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureDpr,
                         ::testing::Values(DprCase{1.0, 1}, DprCase{2.0, 2}, DprCase{3.0, 3}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // whole number is used; to_string on the floating-point ratio would put
                           // a decimal point in the name.
                           return "dpr" + std::to_string(info.param.device);
                         });

TEST(PhasePictures, HighDpiPictureIsTheSameMoonInMoreDetail) {
  const LitMeasure one = MeasureLit(4, 1.0), two = MeasureLit(4, 2.0);
  EXPECT_NEAR(one.fraction, two.fraction, 0.01);
  // A fractional ratio: 300 * 1.5 = 450 comes out whole, so the expected size doesn't depend on a
  // rounding rule.
  const QImage img = PhaseImage(4, 1.5);
  EXPECT_EQ(img.size(), QSize(450, 450));
  EXPECT_EQ(pictures::PhasePicture(4, 1.5).devicePixelRatio(), 1.5);
}

TEST(WorldMap, LandAndSeaAtKnownPlaces) {
  const QImage map = pictures::WorldMapPicture().toImage();
  ASSERT_EQ(map.size(), QSize(360, 180));
  // Column X is 180 - longitude(west positive), row Y is 90 - latitude.
  auto at = [&](double latNorth, double lonEast) {
    // One pixel stands for one degree. The Sahara at 23 north, 10 east is column 180 + 10 = 190,
    // row 90 - 23 = 67. Longitude must stay below 180 and latitude above -90, because column 360
    // and row 180 are already outside the map.
    return map.pixel(int(180 + lonEast), int(90 - latNorth));
  };
  // Sample points well inside a continent or an ocean, so that small differences in the drawn
  // coastline don't matter. South and west are negative.
  const struct {
    const char* place;
    double lat, lonEast;
    bool land;
  } places[] = {
      {"Sahara", 23, 10, true},         {"Atlantic", 25, -40, false},
      {"Pacific", 0, -140, false},      {"Australia", -25, 134, true},
      {"Indian Ocean", -20, 80, false}, {"Amazon", -5, -60, true},
      {"Siberia", 62, 100, true},       {"South Atlantic", -30, -15, false},
  };
  for (const auto& p : places) {
    const QRgb c = at(p.lat, p.lonEast);
    // The oceans are deep blue; land is green, brown or sand.
    const bool sea = qBlue(c) > qRed(c) + 25 && qBlue(c) > qGreen(c) && qRed(c) < 60;
    // Anything that doesn't count as sea counts as land, so one colour rule serves both kinds; the
    // message prints the colour to show which part of the rule failed.
    EXPECT_EQ(!sea, p.land) << p.place << " rgb " << qRed(c) << "," << qGreen(c) << "," << qBlue(c);
  }
  const QRgb sahara = at(23, 10), atlantic = at(25, -40);
  EXPECT_GT(Luma(sahara), Luma(atlantic) + 80);
}

TEST(WorldMap, HighDpiUsesTheDetailedSource) {
  const QImage two = pictures::WorldMapPicture(2.0).toImage();
  // ASSERT, because the pixel read below relies on this size. It looks at the Sahara point of the
  // 1x test with both coordinates doubled: column 380, row 134.
  ASSERT_EQ(two.size(), QSize(720, 360));
  // Same place, same kind of colour as the 1x map: Sahara sand is light.
  EXPECT_GT(Luma(two.pixel(2 * 190, 2 * 67)), 120);
}

TEST(MapFurniture, DotRingAndTransparentCorners) {
  // Converted to a fixed format with alpha, so the exact comparisons below don't depend on the
  // format the pixmap happens to use.
  const QImage dot = pictures::DotPicture().toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Of the 16 pixels, 4 are corners, 4 form the black centre, and the remaining 8 must be the
      // white ring.
      const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
      const bool centre = (x == 1 || x == 2) && (y == 1 || y == 2);
      const QRgb c = dot.pixel(x, y);
      if (corner) {
        EXPECT_EQ(qAlpha(c), 0) << x << "," << y;
      } else {
        EXPECT_EQ(c, centre ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  const QImage bar =
      pictures::RunningBarPicture(Qt::Vertical).toImage().convertToFormat(QImage::Format_ARGB32);
  // Column 1 is the right-hand one of the vertical bar's two columns.
  for (int y = 0; y < 5; ++y) EXPECT_EQ(bar.pixel(1, y), qRgb(255, 255, 255));
}

// A tray icon draws its sizes only when asked for them, and answers every
// request as an icon holding all six would.
TEST(TrayIcons, AnswerAsAnIconWithEverySize) {
  for (int n : {1, 14, 28}) {
    const QIcon lazy = pictures::TrayPhaseIcon(n);
    // The reference: an ordinary QIcon filled with all six pixmaps at once. The lazily drawn icon
    // has to agree with whatever Qt picks and scales from this one.
    QIcon full;
    for (int size : {16, 22, 24, 32, 48, 64}) full.addPixmap(pictures::TrayPhasePixmap(n, size));
    EXPECT_EQ(lazy.availableSizes(), full.availableSizes()) << n;
    // Covers a size that exists, one between two sizes, a ratio of 2, a request that isn't square,
    // one larger than the biggest pixmap, and the disabled look that Qt derives from the normal
    // one.
    const struct {
      QSize size;
      qreal dpr;
      QIcon::Mode mode;
    } asks[] = {
        {{16, 16}, 1.0, QIcon::Normal}, {{20, 20}, 1.0, QIcon::Normal},
        {{22, 22}, 2.0, QIcon::Normal}, {{40, 24}, 1.0, QIcon::Normal},
        {{96, 96}, 1.0, QIcon::Normal}, {{24, 24}, 1.0, QIcon::Disabled},
    };
    for (const auto& ask : asks) {
      const QPixmap a = lazy.pixmap(ask.size, ask.dpr, ask.mode);
      const QPixmap b = full.pixmap(ask.size, ask.dpr, ask.mode);
      EXPECT_EQ(a.size(), b.size()) << n << " " << ask.size.width() << "x" << ask.size.height();
      // QImage's comparison also takes the format into account, so both sides are converted first;
      // otherwise equal pixels could count as different.
      EXPECT_TRUE(a.toImage().convertToFormat(QImage::Format_ARGB32) ==
                  b.toImage().convertToFormat(QImage::Format_ARGB32))
          << n << " " << ask.size.width() << "x" << ask.size.height() << " @" << ask.dpr;
      EXPECT_EQ(lazy.actualSize(ask.size, ask.mode), full.actualSize(ask.size, ask.mode));
    }
  }
  EXPECT_THROW(pictures::TrayPhaseIcon(29), std::out_of_range);
}

TEST(TrayIcons, EverySizeCrispWithOutlineAndTerminator) {
  for (int n = 1; n <= pictures::kPhasePictureCount; ++n) {
    const QIcon icon = pictures::TrayPhaseIcon(n);
    for (int size : {16, 22, 24, 32}) {
      const QImage img =
          icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(img.size(), QSize(size, size)) << n;
      // Outline: the pixel at the top edge centre is a light grey ring, not background.
      EXPECT_GT(qAlpha(img.pixel(size / 2, 0)), 100) << "Image" << n << " size " << size;
      // Corners stay transparent.
      EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
      // Lit side: bright pixels on the right for waxing, on the left for waning, none at new moon.
      const auto stage = PhaseStageOf(n);
      // Bright, opaque pixels are counted for each half. The outermost rows and columns are
      // skipped because the outline runs there. At size 16 that leaves columns 1 to 7 on the left
      // and 8 to 14 on the right, so neither half has an advantage.
      int right = 0, left = 0;
      for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x)
          if (Luma(img.pixel(x, y)) > 200 && qAlpha(img.pixel(x, y)) > 200)
            (x < size / 2 ? left : right)++;
      // Three cases: at new moon nothing may be bright, up to 0.9 the lit side must win, and above
      // that both halves are bright and no side is checked.
      if (stage.litFraction == 0.0) {
        EXPECT_EQ(left + right, 0) << "new moon";
      } else if (stage.litFraction < 0.9) {
        EXPECT_GT(stage.waxing ? right : left, 0) << "Image" << n << " size " << size;
        EXPECT_GT(stage.waxing ? right : left, stage.waxing ? left : right)
            << "Image" << n << " size " << size;
      }
    }
  }
}

TEST(NamedPictures, EveryNameGivesAPicture) {
  const QStringList names = pictures::PictureNames();
  // 57 names in all, of which 28 are the moon phases. Adding or removing a named picture means
  // changing this sum.
  EXPECT_EQ(names.size(), 28 + 1 + 1 + 1 + 4 + 4 + 10 + 2 + 4 + 2);
  for (const QString& name : names)
    EXPECT_FALSE(pictures::PictureByName(name).isNull()) << name.toStdString();
  // An unknown name gives a null pixmap, unlike an unknown phase number, which throws.
  EXPECT_TRUE(pictures::PictureByName(u"nothing").isNull());
  EXPECT_EQ(pictures::PictureByName(u"Image13").toImage(),
            pictures::PhaseImage(13).convertToFormat(QImage::Format_RGB32));
  EXPECT_FALSE(pictures::ApplicationIcon().isNull());
}

TEST(Background, SunPanelLightAndSkyDark) {
  const QImage bg = pictures::BackgroundPicture().toImage();
  // Black sun captions and times lie over x 686..790, y 343..432.
  double minLight = 255;
  for (int y = 343; y <= 432; y += 3)
    for (int x = 686; x <= 780; x += 3) minLight = std::min(minLight, Luma(bg.pixel(x, y)));
  EXPECT_GT(minLight, 150);
  // The white texts' areas stay dark.
  for (QPoint p : {QPoint(320, 10), QPoint(700, 180), QPoint(700, 300), QPoint(60, 330),
                   QPoint(400, 460), QPoint(700, 455)})
    EXPECT_LT(Luma(bg.pixel(p)), 70) << p.x() << "," << p.y();
}

TEST(Background, SameEveryTime) {
  EXPECT_EQ(pictures::BackgroundPicture(1.0).toImage(), pictures::BackgroundPicture(1.0).toImage());
}

// ---- held phase pictures, the moon's face, the icon's files ------------------------

TEST(PhasePictures, HeldPicturesUnpackToTheVeryPicturesDrawn) {
  // A ratio no other test asks for: the first call draws, the later ones unpack.
  for (int n = 1; n <= pictures::kPhasePictureCount; ++n) {
    const QImage drawn = PhaseImage(n, 1.25);
    const QImage held = PhaseImage(n, 1.25);
    ASSERT_EQ(held.size(), drawn.size()) << "Image" << n;
    EXPECT_EQ(held.format(), QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(held.devicePixelRatio(), 1.25);
    EXPECT_TRUE(held == drawn) << "Image" << n;
    // constBits() reads the address without detaching, so different addresses prove separate
    // buffers: a caller that paints on one picture can't change another.
    EXPECT_NE(held.constBits(), drawn.constBits()) << "each call hands out its own copy";
  }
  // One canvas for pictures shown one at a time: reused once let go.
  QImage canvas;
  // Only an address, not a reference to the image, so it doesn't count as a user of the buffer and
  // doesn't hinder its reuse.
  const uchar* first = nullptr;
  {
    // `shown` shares its buffer with `canvas`. The surrounding block destroys it, after which
    // `canvas` is the only owner and the next call may overwrite the same memory.
    const QImage shown = PhaseImage(3, 1.25, canvas);
    EXPECT_TRUE(shown == PhaseImage(3, 1.25));
    first = shown.constBits();
  }
  const QImage next = PhaseImage(4, 1.25, canvas);
  EXPECT_EQ(next.constBits(), first);
  EXPECT_TRUE(next == PhaseImage(4, 1.25));
  const QImage another = PhaseImage(5, 1.25, canvas);  // `next` still holds the canvas
  EXPECT_NE(another.constBits(), first);
  // The reason for the separate buffer: had the call for Image5 reused the canvas, this picture
  // would have changed under its holder.
  EXPECT_TRUE(next == PhaseImage(4, 1.25));
  EXPECT_TRUE(another == PhaseImage(5, 1.25));
  // Drawn and held without unpacking, then asked for: the same picture.
  pictures::PreparePhaseImage(7, 0.75);
  // A ratio below 1 works too: 300 * 0.75 = 225. The brightness check after it shows that the
  // picture isn't just a blank of the right size.
  EXPECT_EQ(PhaseImage(7, 0.75).size(), QSize(225, 225));
  EXPECT_GT(MeasureLit(7, 0.75).fraction, 0.4);
}

TEST(MoonFace, EmbeddedFacesAreTheOnesTheCodeDraws) {
  // The second face is the first one doubled: 600 pixels with radius 282 against 300 with radius
  // 141.
  const struct {
    const char* resource;
    int size;
    double radius;
  } cases[] = {{":/selvane/moonface.bin", 300, 141}, {":/selvane/moonface@2x.bin", 600, 282}};
  for (const auto& c : cases) {
    QFile file(QString::fromLatin1(c.resource));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.resource;
    const QByteArray bytes = file.readAll();
    pictures::MoonFace embedded;
    // The view only borrows the memory of `bytes`, which therefore has to live until decoding is
    // done.
    ASSERT_TRUE(pictures::DecodeMoonFace(std::string_view(bytes.constData(), size_t(bytes.size())),
                                         embedded));
    const pictures::MoonFace drawn = pictures::DrawMoonFace(c.size, c.radius);
    EXPECT_EQ(embedded.size, drawn.size);
    EXPECT_EQ(embedded.radius, drawn.radius);
    EXPECT_EQ(embedded.centre, drawn.centre);
    // Compared exactly, with no tolerance. Any change to what DrawMoonFace computes fails here
    // until the embedded files are made anew.
    EXPECT_TRUE(embedded.value == drawn.value) << c.resource;
    EXPECT_TRUE(embedded.relief == drawn.relief) << c.resource;
  }
}

TEST(MoonFace, FormKeepsEveryFloatAndRefusesDamage) {
  // A small face with a fractional radius, so that a form which rounds the radius to a whole
  // number would be caught.
  const pictures::MoonFace face = pictures::DrawMoonFace(48, 21.5);
  const std::string bytes = pictures::EncodeMoonFace(face);
  pictures::MoonFace back;
  ASSERT_TRUE(pictures::DecodeMoonFace(bytes, back));
  EXPECT_EQ(back.size, 48);
  EXPECT_EQ(back.radius, 21.5);
  EXPECT_TRUE(back.value == face.value);
  EXPECT_TRUE(back.relief == face.relief);
  // Makes sure the round trip wasn't tried on an empty face. A disc of radius 21.5 covers about
  // 1452 pixels (pi * 21.5 * 21.5), so more than 1400 values of zero or above means that it is
  // practically filled.
  EXPECT_GT(std::count_if(face.value.begin(), face.value.end(), [](float v) { return v >= 0; }),
            1400);

  pictures::MoonFace untouched;
  // A marker value: if a refused decode wrote to its output before finding the damage, the 7 would
  // be gone at the end.
  untouched.size = 7;
  // Damages the first byte, one near the start, the middle one and the last one, each on a fresh
  // copy. XOR with 0x10 flips a single bit, so the byte is sure to differ while the length stays
  // the same.
  for (size_t at : {size_t(0), size_t(9), bytes.size() / 2, bytes.size() - 1}) {
    std::string damaged = bytes;
    damaged[at] = char(damaged[at] ^ 0x10);
    EXPECT_FALSE(pictures::DecodeMoonFace(damaged, untouched)) << "byte " << at;
  }
  EXPECT_FALSE(
      pictures::DecodeMoonFace(std::string_view(bytes).substr(0, bytes.size() - 9), untouched));
  // One byte too many is refused as well, so the length has to fit exactly and not just be long
  // enough.
  EXPECT_FALSE(pictures::DecodeMoonFace(bytes + "x", untouched));
  EXPECT_FALSE(pictures::DecodeMoonFace({}, untouched));
  EXPECT_EQ(untouched.size, 7) << "a refused form leaves the face as it was";
}

TEST(ApplicationIcon, ReadsTheSizesTheCodeDraws) {
  const QIcon icon = pictures::ApplicationIcon();
  QList<QSize> sizes;
  for (int size : pictures::kApplicationIconSizes) sizes << QSize(size, size);
  // Lists compare in order, so the icon must also offer its sizes in the order of
  // kApplicationIconSizes.
  EXPECT_EQ(icon.availableSizes(), sizes);
  for (int size : pictures::kApplicationIconSizes) {
    const QImage read =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn =
        pictures::ApplicationIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(read == drawn) << "assets/icons/selvane-" << size
                               << ".png is not what the code draws: run tools/make-icons.sh";
  }
  // Between the sizes the next larger one, scaled down.
  EXPECT_EQ(icon.pixmap(QSize(20, 20), 1.0).size(), QSize(20, 20));
  // A request above the largest size is answered with 256, as QIcon scales pixmaps down but not
  // up.
  EXPECT_EQ(icon.actualSize(QSize(300, 300)), QSize(256, 256));
}

TEST(Background, PackedRowsPaintAnyPartAsTheWholePictureDoes) {
  for (qreal dpr : {1.0, 2.0}) {
    const QImage whole = pictures::BackgroundPicture(dpr).toImage();
    const std::shared_ptr<const pictures::PackedPicture> packed =
        pictures::PackedBackgroundPicture(dpr);
    // Compares the pointers, not the pixels: both calls must return the same shared object.
    EXPECT_EQ(packed, pictures::PackedBackgroundPicture(dpr)) << "drawn and packed once";
    EXPECT_EQ(packed->deviceSize(), whole.size());
    EXPECT_TRUE(packed->Unpacked() == whole) << dpr;
    // The areas are the whole picture, small pieces inside it, a column one pixel wide, and two
    // that stick out: 790 + 30 runs past the right edge at 800, and -4 starts outside the top left
    // corner.
    for (const QRect area : {QRect(0, 0, 800, 480), QRect(311, 235, 5, 2), QRect(686, 169, 111, 14),
                             QRect(0, 15, 1, 40), QRect(790, 470, 30, 30), QRect(-4, -4, 9, 9)}) {
      QImage canvas(whole.size(), QImage::Format_RGB32);
      canvas.setDevicePixelRatio(dpr);
      // Magenta stands out from the picture, so a pixel that Paint leaves out shows up as a
      // difference.
      canvas.fill(Qt::magenta);
      {
        // The inner block ends the painter before the canvas is read below.
        QPainter painter(&canvas);
        painter.setClipRect(area);
        packed->Paint(painter, area);
      }
      // From logical to device pixels: at ratio 2 the area 311, 235 of 5 x 2 becomes 622, 470 of
      // 10 x 4.
      const QRect device(QPoint(area.left() * dpr, area.top() * dpr), area.size() * dpr);
      // Parts outside the picture have nothing to be compared with. Of the 9 x 9 area at -4, -4 a
      // 5 x 5 corner is left at ratio 1.
      const QRect inside = device.intersected(QRect(QPoint(0, 0), whole.size()));
      EXPECT_TRUE(canvas.copy(inside) == whole.copy(inside))
          << dpr << " " << area.x() << "," << area.y();
    }
  }
}

TEST(BlankPicture, OneStandInForEachSizeAndRatio) {
  const QPixmap one = pictures::BlankPicture(QSize(300, 300), 2.0);
  EXPECT_EQ(one.size(), QSize(600, 600));
  EXPECT_DOUBLE_EQ(one.devicePixelRatio(), 2.0);
  EXPECT_EQ(one.toImage().pixelColor(300, 300), QColor(Qt::black));
  // Equal cache keys mean that both pixmaps share the same data, so the second call didn't make a
  // new one.
  EXPECT_EQ(pictures::BlankPicture(QSize(300, 300), 2.0).cacheKey(), one.cacheKey());
  EXPECT_NE(pictures::BlankPicture(QSize(99, 16), 2.0).cacheKey(), one.cacheKey());
  // A default QSize is invalid (-1 x -1) and must give a null pixmap. PictureSizeByName returns
  // the same invalid size for an unknown name, so the two fit together.
  EXPECT_TRUE(pictures::BlankPicture(QSize(), 1.0).isNull());
  EXPECT_EQ(pictures::PictureSizeByName(u"Image25"), QSize(300, 300));
  EXPECT_EQ(pictures::PictureSizeByName(u"changeimg2"), QSize(98, 18));
  EXPECT_EQ(pictures::PictureSizeByName(u"nothing"), QSize());
  // Sizes are given without asking for the picture, so every name is checked against the real one;
  // a size changed in only one place fails here.
  for (const QString& name : pictures::PictureNames())
    EXPECT_EQ(pictures::PictureSizeByName(name),
              pictures::PictureByName(name).deviceIndependentSize().toSize())
        << name.toStdString();
}

// -------------------------------------------------------------------------

QImage ContactSheet(const std::vector<int>& numbers, int cell, int columns) {
  // Rounds up, so that an unfinished last row still gets its space: 28 pictures in 7 columns give
  // (28 + 6) / 7 = 4 rows, and 29 would give 5.
  const int rows = (int(numbers.size()) + columns - 1) / columns;
  QImage sheet(columns * cell, rows * (cell + 14), QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 40));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setPen(Qt::white);
  for (size_t i = 0; i < numbers.size(); ++i) {
    // Each row is 14 pixels taller than the cell, which leaves a strip for the label under the
    // picture.
    const int x = int(i % columns) * cell, y = int(i / columns) * (cell + 14);
    p.drawImage(QRect(x + 2, y + 2, cell - 4, cell - 4), PhaseImage(numbers[i]));
    p.drawText(QRect(x, y + cell - 2, cell, 14), Qt::AlignCenter,
               QStringLiteral("Image%1").arg(numbers[i]));
  }
  return sheet;
}

// Shows the 28 tray icons in two rows of 14. Each cell leaves 3 pixels around the enlarged icon:
// size 16 at zoom 4 gives cells of 70 and a sheet of 980 x 140.
QImage IconSheet(int size, int zoom) {
  const int cell = size * zoom + 6;
  QImage sheet(14 * cell, 2 * cell, QImage::Format_RGB32);
  sheet.fill(QColor(0x20, 0x24, 0x2c));  // a dark panel
  QPainter p(&sheet);
  // Slot order with 13 listed once. The first 14 entries fill the top row, so the full moon opens
  // the second one.
  const std::vector<int> order{24, 25, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22, 23, 26, 28};
  for (size_t i = 0; i < order.size(); ++i) {
    const QImage icon = pictures::TrayPhaseIcon(order[i]).pixmap(QSize(size, size), 1.0).toImage();
    // Smooth scaling is deliberately not switched on: enlarged icons keep hard pixel edges, and
    // each pixel can be judged by itself.
    p.drawImage(QRect(int(i % 14) * cell + 3, int(i / 14) * cell + 3, size * zoom, size * zoom),
                icon);
  }
  return sheet;
}

// The pictures at their places in the 800 x 480 window with a few of its
// texts, to judge legibility.
QImage WindowMock() {
  // The new image holds undefined pixels. The background covers all 800 x 480 of them, so it has
  // to be drawn first.
  QImage img(800, 480, QImage::Format_RGB32);
  QPainter p(&img);
  p.drawPixmap(0, 0, pictures::BackgroundPicture());
  p.fillRect(0, 0, 310, 310, Qt::black);
  p.drawPixmap(5, 5, pictures::PhasePicture(9));
  p.drawPixmap(311, 235, pictures::WorldMapPicture());
  // Subtracting 2, half the dot's width, centres it on map column 178: it covers x 487 to 490,
  // around 311 + 178 = 489.
  p.drawPixmap(311 + 178 - 2, 235 + 88 - 40, pictures::DotPicture());
  QFont bold(QStringLiteral("Liberation Sans"));
  // A size in pixels keeps the text the same height whatever resolution the platform reports.
  bold.setPixelSize(11);
  bold.setBold(true);
  p.setFont(bold);
  // Sets the pen on every call, so no colour carries over from the text before.
  auto text = [&](int x, int y, const QString& t, QColor c) {
    p.setPen(c);
    p.drawText(QRect(x, y, 200, 14), Qt::AlignLeft | Qt::AlignTop, t);
  };
  text(686, 169, QStringLiteral("Lever de la lune:"), Qt::white);
  text(686, 182, QStringLiteral("21:14:05"), Qt::white);
  text(686, 265, QStringLiteral("Cycle de la lune"), Qt::white);
  p.drawPixmap(686, 282, pictures::ApproxSignPicture());
  text(700, 278, QStringLiteral("87%"), Qt::white);
  // The black texts go on the light sun panel. The last one starts at 419 and is 14 high, so it
  // ends at row 432, the lower limit of the area that SunPanelLightAndSkyDark measures.
  text(686, 343, QStringLiteral("Lever du soleil:"), Qt::black);
  text(686, 356, QStringLiteral("08:41:12"), Qt::black);
  text(686, 374, QStringLiteral("Soleil au plus haut:"), Qt::black);
  text(686, 387, QStringLiteral("12:51:40"), Qt::black);
  text(686, 406, QStringLiteral("Coucher du soleil:"), Qt::black);
  text(686, 419, QStringLiteral("17:02:09"), Qt::black);
  text(40, 312, QStringLiteral("Nouvelle"), Qt::white);
  text(40, 328, QStringLiteral("lune:"), Qt::white);
  text(114, 320, QStringLiteral("5, 30"), Qt::white);
  text(311, 87, QStringLiteral("Année:"), Qt::white);
  p.drawPixmap(8, 311, pictures::PhaseSymbolPicture(pictures::PrincipalPhase::New));
  p.drawPixmap(8, 351, pictures::PhaseSymbolPicture(pictures::PrincipalPhase::FirstQuarter));
  p.drawPixmap(8, 391, pictures::PhaseSymbolPicture(pictures::PrincipalPhase::Full));
  p.drawPixmap(8, 431, pictures::PhaseSymbolPicture(pictures::PrincipalPhase::LastQuarter));
  p.drawPixmap(166, 319, pictures::VerticalLetteringPicture(31));
  p.drawPixmap(166, 364, pictures::VerticalLetteringPicture(32));
  // One height for each button. The loop index is cast to PictureButton, so the order of the
  // enum's values decides which button stands where; the second is shown highlighted.
  const int tops[] = {16, 45, 74, 101, 130};
  for (int i = 0; i < 5; ++i)
    p.drawPixmap(690, tops[i],
                 pictures::ButtonPicture(
                     pictures::PictureButton(i),
                     i == 1 ? pictures::ButtonState::Highlight : pictures::ButtonState::Normal));
  return img;
}

// Returns the exit status for main: 0 if every file was written, otherwise 1.
int WritePictures(const QString& dir) {
  QDir().mkpath(dir);
  bool ok = true;
  // A failed file is reported and remembered in `ok`, but the rest are still written, so one run
  // names all the failures.
  auto save = [&](const QImage& img, const QString& name) {
    if (!img.save(dir + QLatin1Char('/') + name)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
      ok = false;
    }
  };
  std::vector<int> order{24, 25, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                         13, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22, 23, 26, 28};
  save(ContactSheet(order, 150, 7), QStringLiteral("phases-sheet.png"));
  save(WindowMock(), QStringLiteral("window-mock.png"));
  // Each name is written at both ratios; "@2x" is Qt's own suffix for the double-size variant.
  for (const QString& name : pictures::PictureNames()) {
    save(pictures::PictureByName(name, 1.0).toImage(), name + QStringLiteral(".png"));
    save(pictures::PictureByName(name, 2.0).toImage(), name + QStringLiteral("@2x.png"));
  }
  // 28 phases in six sizes make 168 files. These come straight from TrayPhasePixmap, whereas the
  // sheets below go through the icon.
  for (int n = 1; n <= pictures::kPhasePictureCount; ++n)
    for (int size : {16, 22, 24, 32, 48, 64})
      save(pictures::TrayPhasePixmap(n, size).toImage(),
           QStringLiteral("TrayIcon%1-%2.png").arg(n).arg(size));
  save(IconSheet(16, 4), QStringLiteral("tray-sheet-16.png"));
  save(IconSheet(32, 2), QStringLiteral("tray-sheet-32.png"));
  save(IconSheet(16, 1), QStringLiteral("tray-sheet-16-actual.png"));
  // Drawn by the code and not read from the icon, so these files show what the ApplicationIcon
  // test expects the icon's own files to contain.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    save(pictures::ApplicationIconPixmap(size).toImage(),
         QStringLiteral("selvane-%1.png").arg(size));
  return ok ? 0 : 1;
}

}  // namespace

// The tests bring their own main because pixmaps need a QGuiApplication that lives through the
// whole run.
int main(int argc, char** argv) {
  // Must come before the application object, which chooses its platform while it is being
  // constructed. Offscreen lets the tests run without a display; a value already set in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    // 17 is the length of "--write-pictures=", so mid(17) leaves just the directory. Returning
    // here means that no test runs in this mode.
    if (arg.startsWith(QStringLiteral("--write-pictures="))) return WritePictures(arg.mid(17));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
