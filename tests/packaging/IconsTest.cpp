// SPDX-License-Identifier: GPL-3.0-or-later
// The committed icons in assets/icons/ are what the icon generator draws
// now, one for each size that the build installs.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

// Runs the icon generator into a temporary folder and compares its files with the committed ones,
// first by name and then picture by picture through LargestDifference. The sizes come from the
// build's own list, so a size added there fails here until its picture is committed.
constexpr int kSizes[] = {SELVANE_ICON_SIZES};

// Largest difference of one channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  // Reads b at a's coordinates, so both must have the same size; the caller asserts that first.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
        largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

TEST(Icons, CommittedIconsAreWhatTheGeneratorDraws) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const RunResult r = RunCommand(QStringLiteral(SELVANE_ICONS_TOOL), {out.path()}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  QStringList expected;
  for (int size : kSizes) expected << QStringLiteral("selvane-%1.png").arg(size);
  // Text order, as in the folder listings: for sizes 16 and 128, selvane-128.png comes before
  // selvane-16.png.
  expected.sort();
  const QStringList drawn = QDir(out.path()).entryList(QDir::Files, QDir::Name);
  const QStringList committed =
      QDir(QStringLiteral(SELVANE_SOURCE_DIR "/assets/icons")).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(committed, expected) << "run tools/make-icons.sh";

  for (int size : kSizes) {
    const QString name = QStringLiteral("/selvane-%1.png").arg(size);
    const QImage now(out.path() + name);
    const QImage kept(QStringLiteral(SELVANE_SOURCE_DIR "/assets/icons") + name);
    // A file that cannot be read gives a null image of size 0x0, so it stops here, before its
    // pixels are compared.
    ASSERT_EQ(now.size(), QSize(size, size)) << name.toStdString();
    ASSERT_EQ(kept.size(), QSize(size, size)) << name.toStdString() << ": run tools/make-icons.sh";
    // Antialiased edges may round differently on another processor.
    EXPECT_LE(LargestDifference(now.convertToFormat(QImage::Format_ARGB32),
                                kept.convertToFormat(QImage::Format_ARGB32)),
              2)
        << name.toStdString() << ": run tools/make-icons.sh";
  }
}

}  // namespace
