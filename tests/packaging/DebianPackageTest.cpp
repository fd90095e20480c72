// SPDX-License-Identifier: GPL-3.0-or-later
// `cpack -G DEB` makes selvane_*.deb with the installed files, declared
// Qt dependencies and a clean control part. cpack builds nothing first; the
// test command has built everything.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

// Runs cpack on the finished build into a temporary folder, then reads the package back with
// dpkg-deb: the listing for paths, owners and modes, and the control fields one at a time through
// Field, which trims the line end that dpkg-deb prints. A failed build, a second package or a
// failed listing ends the test at once, because the later checks read what those steps gave. Where
// lintian is installed, its report is judged last.
QString Field(const QString& deb, const char* name) {
  return RunCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)})
      .out.trimmed();
}

TEST(DebianPackage, BuildsWithFilesDependenciesAndControlFields) {
#ifdef SELVANE_SANITIZED
  GTEST_SKIP() << "a package is made from the release build, not the sanitizer build";
#endif
  ASSERT_FALSE(FindProgram(QStringLiteral("dpkg-deb")).isEmpty());
  QTemporaryDir out;
  const RunResult built = RunCommand(QStringLiteral(SELVANE_CPACK),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               QStringLiteral(SELVANE_BUILD_DIR "/CPackConfig.cmake"),
                               QStringLiteral("-B"), out.path()});
  ASSERT_EQ(built.exitCode, 0) << (built.out + built.err).toStdString();
  const QStringList debs = QDir(out.path()).entryList({QStringLiteral("selvane_*.deb")}, QDir::Files);
  // Exactly one, since first() below needs an entry and a second package would go unchecked.
  ASSERT_EQ(debs.size(), 1) << debs.join(QLatin1Char(' ')).toStdString();
  const QString deb = out.path() + QLatin1Char('/') + debs.first();

  const RunResult listed = RunCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
  ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
  const QStringList paths = DebPaths(listed.out);
  for (const char* expected :
       {"/usr/bin/selvane", "/usr/bin/selvane-almanac", "/usr/bin/selvane-launcher",
        "/usr/share/applications/selvane.desktop",
        "/usr/share/metainfo/" SELVANE_APPSTREAM_ID ".metainfo.xml",
        "/usr/share/icons/hicolor/scalable/apps/selvane.svg",
        "/usr/share/man/man1/selvane.1.gz", "/usr/share/doc/selvane/copyright",
        "/usr/share/doc/selvane/changelog.Debian.gz"})
    EXPECT_TRUE(paths.contains(QString::fromLatin1(expected))) << expected;
  for (int size : {SELVANE_ICON_SIZES}) {
    const QString icon = QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/selvane.png").arg(size);
    EXPECT_TRUE(paths.contains(icon)) << icon.toStdString();
  }
  for (const QString& path : paths) {
    EXPECT_TRUE(path.startsWith(QLatin1String("/usr/"))) << path.toStdString();
    EXPECT_FALSE(path.startsWith(QLatin1String("/usr/local"))) << path.toStdString();
  }
  // The link target is relative, so it holds wherever the package is unpacked; the line end in the
  // pattern rules out a longer target name.
  EXPECT_TRUE(listed.out.contains(QLatin1String("./usr/share/man/man1/selvane-launcher.1.gz -> selvane.1.gz\n")))
      << listed.out.toStdString();
  for (const QString& line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // An ordinary user may build the package, yet its files must belong to root.
    EXPECT_TRUE(line.contains(QLatin1String(" root/root "))) << line.toStdString();
    // Matching the line's end keeps selvane-almanac out of the test for selvane.
    if (line.endsWith(QLatin1String("/usr/bin/selvane-launcher")) ||
        line.endsWith(QLatin1String("/usr/bin/selvane"))) {
      // The leading dash asks for a regular file: a symbolic link would start with l.
      EXPECT_TRUE(line.startsWith(QLatin1String("-rwxr-xr-x"))) << line.toStdString();
    }
  }

  EXPECT_EQ(Field(deb, "Package"), QStringLiteral("selvane"));
  EXPECT_EQ(Field(deb, "Section"), QStringLiteral("science"));
  EXPECT_FALSE(Field(deb, "Maintainer").isEmpty());
  EXPECT_FALSE(Field(deb, "Description").isEmpty());
  const QString depends = Field(deb, "Depends");
  // Looks for part of the text, so a package name with a suffix, such as libqt6core6t64, satisfies
  // libqt6core6 too.
  for (const char* library : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-liberation2"})
    EXPECT_TRUE(depends.contains(QString::fromLatin1(library))) << library << " in " << depends.toStdString();

  const QString lintian = FindProgram(QStringLiteral("lintian"));
  // The skip leaves the test here, but failures recorded above still count.
  if (lintian.isEmpty()) GTEST_SKIP() << "lintian is not installed; package built and listed";
  // Infos too: the programs carry the hardening of a Debian build.
  const RunResult lint = RunCommand(
      lintian, {QStringLiteral("--info"), QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
  const QString report = lint.out + lint.err;
  // The verdict comes from the report's text; lintian's exit code is not looked at.
  EXPECT_TRUE(Complaints(report).isEmpty()) << report.toStdString();
  EXPECT_FALSE(report.contains(QLatin1String(": hardening-"))) << report.toStdString();
}

}  // namespace
