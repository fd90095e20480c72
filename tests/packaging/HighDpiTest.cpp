// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures at the screen's device pixel ratio. Run once per
// QT_SCALE_FACTOR (1, 1.5, 2) by CTest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"

using app::TForm1;

namespace {

qreal ScaleFactor() {
  const char* value = std::getenv("QT_SCALE_FACTOR");
  return value ? std::atof(value) : 1.0;
}

class HighDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    TForm1::MessageFunction = [](const QString&) {};
    form_ = std::make_unique<TForm1>();
    app::FollowDevicePixelRatio(form_.get());
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form_.reset();
    TForm1::MessageFunction = nullptr;
    QDir::setCurrent(previous_);
  }

  // Labels that show a picture component.
  QList<QLabel*> PictureLabels() const {
    const QStringList names = pictures::PictureNames();
    QList<QLabel*> labels;
    for (QLabel* label : form_->findChildren<QLabel*>())
      if (!label->pixmap().isNull() && names.contains(label->objectName())) labels << label;
    return labels;
  }

  void ExpectPicturesAt(qreal dpr) const {
    const QList<QLabel*> labels = PictureLabels();
    ASSERT_GT(labels.size(), 40);
    for (const QLabel* label : labels) {
      const QPixmap shown = label->pixmap();
      const QSize logical = app::Picture(label->objectName(), 1.0).size();
      EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), dpr) << label->objectName().toStdString();
      EXPECT_NEAR(shown.width(), logical.width() * dpr, 1.0) << label->objectName().toStdString();
      EXPECT_NEAR(shown.height(), logical.height() * dpr, 1.0) << label->objectName().toStdString();
    }
  }

  QTemporaryDir dir_;
  QString previous_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(HighDpi, PicturesAreRenderedForTheWindowsRatio) {
  ASSERT_DOUBLE_EQ(form_->devicePixelRatioF(), ScaleFactor());
  ExpectPicturesAt(ScaleFactor());
  // The layout stays in logical pixels.
  EXPECT_EQ(form_->size(), QSize(800, 480));
}

TEST_F(HighDpi, PicturesFollowARatioChange) {
  EXPECT_GT(app::RenderPicturesAt(form_.get(), 3.0), 40);
  ExpectPicturesAt(3.0);
  EXPECT_EQ(app::RenderPicturesAt(form_.get(), 3.0), 0);
  // Shown again (as on a move to another screen), the window takes its own
  // ratio back.
  form_->hide();
  form_->show();
  QApplication::processEvents();
  ExpectPicturesAt(form_->devicePixelRatioF());
}

TEST_F(HighDpi, GrabShowsThePhasePictureDevicePixelForDevicePixel) {
  const qreal dpr = form_->devicePixelRatioF();
  // Start-up ends at the first tick; the animation then reaches its picture.
  form_->Timer4Timer();
  for (int tick = 0; tick < 40; ++tick) form_->Timer1Timer();
  QApplication::processEvents();
  QLabel* phase = nullptr;
  for (int n = 1; n <= pictures::kPhasePictureCount && !phase; ++n) {
    auto* label = form_->findChild<QLabel*>(QStringLiteral("Image%1").arg(n));
    if (label && label->isVisible()) phase = label;
  }
  ASSERT_NE(phase, nullptr) << "no phase picture shown";
  const QImage window = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(window.width(), qRound(800 * dpr));
  // What the picture is at this ratio, drawn for it.
  const QImage expected =
      app::Picture(phase->objectName(), dpr).toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint origin = phase->mapTo(form_.get(), QPoint(0, 0));

  // Fractional ratios may put the picture's corner between device pixels;
  // take the best of the neighbouring placements.
  double bestMismatch = 1.0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x0 = int(std::floor(origin.x() * dpr)) + dx;
      const int y0 = int(std::floor(origin.y() * dpr)) + dy;
      long mismatched = 0, total = 0;
      for (int y = 0; y < expected.height(); y += 2)
        for (int x = 0; x < expected.width(); x += 2) {
          if (x0 + x < 0 || y0 + y < 0 || x0 + x >= window.width() || y0 + y >= window.height())
            continue;
          const QRgb a = window.pixel(x0 + x, y0 + y), b = expected.pixel(x, y);
          ++total;
          if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                  std::abs(qBlue(a) - qBlue(b)) >
              6)
            ++mismatched;
        }
      if (total > 0) bestMismatch = std::min(bestMismatch, double(mismatched) / double(total));
    }
  EXPECT_LT(bestMismatch, 0.005) << "the phase picture is resampled on its way to the screen";
}

TEST_F(HighDpi, IconsAreMultiSize) {
  for (int n : {1, 14, 28}) {
    const QList<QSize> sizes = app::TrayPicture(n).availableSizes();
    for (int size : {16, 22, 24, 32})
      EXPECT_TRUE(sizes.contains(QSize(size, size))) << n << " " << size;
    // At twice the density the notification area gets a pixmap drawn for its
    // pixel size, not one scaled up.
    const QPixmap pixmap = app::TrayPicture(n).pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(32, 32)) << n;
  }
  const QList<QSize> sizes = app::WindowIcon().availableSizes();
  for (int size : {16, 32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  // The desktop's larger sizes come from the installed files, not from the
  // running window.
  for (const QSize& size : sizes) EXPECT_LE(size.width(), 64) << size.width();
  EXPECT_FALSE(QApplication::windowIcon().isNull() && form_->windowIcon().isNull());
}

}  // namespace
