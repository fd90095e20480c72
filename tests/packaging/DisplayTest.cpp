// SPDX-License-Identifier: GPL-3.0-or-later
// The window started where there is no display, as over ssh: one line that
// says so and names the almanac, status 1, and no word from Qt.
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

struct NoDisplayCase {
  const char* name;
  // Variables set to the empty string; the others of DISPLAY,
  // WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset.
  QStringList empty;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, TheWindowSaysSoInOneLineAndEndsWithStatus1) {
  QTemporaryDir folder;  // where a started window would write its settings
  ASSERT_TRUE(folder.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  for (const QString& name : GetParam().empty) env.insert(name, QString());
  env.insert(QStringLiteral("HOME"), folder.path());

  const RunResult r =
      RunCommand(QStringLiteral(SELVANE_BUILD_DIR "/app/selvane"), {}, env, folder.path(), 20000);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.endsWith(QLatin1Char('\n'))) << r.err.toStdString();
  EXPECT_TRUE(r.err.startsWith(QLatin1String("selvane: no graphical display")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String("selvane-almanac"))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QLatin1String("plugin"))) << r.err.toStdString();
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Display, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Unset", {}},
                                           NoDisplayCase{"Empty",
                                                         {QStringLiteral("DISPLAY"),
                                                          QStringLiteral("WAYLAND_DISPLAY"),
                                                          QStringLiteral("QT_QPA_PLATFORM")}}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
