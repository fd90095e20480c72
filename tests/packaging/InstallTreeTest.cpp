// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a temporary prefix: programs, menu entry, icons,
// AppStream metadata, manual pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

// Installs the finished build once for the whole suite into a temporary prefix; the tests then
// only read the result, through At, and so do not depend on their order. The outcome and the log
// are static because each test gets a new fixture object. SetUp turns a failed install into a
// failure of every test in the suite, with the log as its message. The Licence test at the end
// stands apart: it reads the source tree and needs no install.
class InstallTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made on the heap so that the folder outlives the single tests; it goes when
    // TearDownTestSuite deletes the object.
    prefix_ = new QTemporaryDir();
    const RunResult r = RunCommand(QStringLiteral(SELVANE_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(SELVANE_BUILD_DIR),
                                    QStringLiteral("--prefix"), prefix_->path()});
    installLog_ = new QString(r.out + r.err);
    installed_ = r.exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installLog_;
  }
  // A fatal failure in SetUp keeps the test's body from running on a tree that is not there.
  void SetUp() override { ASSERT_TRUE(installed_) << installLog_->toStdString(); }

  static QString At(const QString& relative) {
    return prefix_->path() + QLatin1Char('/') + relative;
  }

  // The keys of the [Desktop Entry] group.
  static QMap<QString, QString> DesktopEntry() {
    QMap<QString, QString> keys;
    bool inEntry = false;
    const QString text =
        QString::fromUtf8(ReadFile(At(QStringLiteral("share/applications/selvane.desktop"))));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      // Each group header sets the flag anew, so a Name in a later group cannot overwrite the one
      // of the main entry.
      if (line.startsWith(QLatin1Char('['))) inEntry = line == QLatin1String("[Desktop Entry]");
      // Cuts at the first equals sign, so a value may hold more of them; "Name[fr]=Selvane" is
      // stored under the key "Name[fr]".
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (inEntry && eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
  }

  static QTemporaryDir* prefix_;
  static QString* installLog_;
  static bool installed_;
};
QTemporaryDir* InstallTree::prefix_ = nullptr;
QString* InstallTree::installLog_ = nullptr;
bool InstallTree::installed_ = false;

TEST_F(InstallTree, ProgramsAndLauncherInBin) {
  // selvane itself is the program, so that a start from a terminal keeps the
  // terminal's folder; only the launcher changes folder.
  for (const char* name : {"bin/selvane", "bin/selvane-almanac"}) {
    const QFileInfo info(At(QString::fromLatin1(name)));
    EXPECT_TRUE(info.isFile() && info.isExecutable()) << name;
    // The literal is in two parts because a hex escape takes every hex digit after it: written as
    // one, the E of ELF would join 7f.
    EXPECT_TRUE(ReadFile(info.filePath())
                    .startsWith("\x7f"
                                "ELF"))
        << name << " is no program";
  }
  const QFileInfo launcher(At(QStringLiteral("bin/selvane-launcher")));
  EXPECT_TRUE(launcher.isFile() && launcher.isExecutable());
  // The script must arrive byte for byte as it is in the source tree.
  EXPECT_EQ(ReadFile(launcher.filePath()),
            ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/packaging/selvane-launcher")));
}

TEST_F(InstallTree, DesktopFileIsValidAndStartsTheLauncher) {
  const QString path = At(QStringLiteral("share/applications/selvane.desktop"));
  ASSERT_TRUE(QFileInfo::exists(path));
  const QString validator = FindProgram(QStringLiteral("desktop-file-validate"));
  ASSERT_FALSE(validator.isEmpty())
      << "desktop-file-validate (desktop-file-utils) is not installed";
  const RunResult r = RunCommand(validator, {path});
  EXPECT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
  // The validator can print a warning and still end with status 0, so its output is judged as
  // well.
  EXPECT_TRUE(Complaints(r.out + r.err).isEmpty()) << (r.out + r.err).toStdString();

  const QMap<QString, QString> keys = DesktopEntry();
  EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(keys.value(QStringLiteral("Name")), QStringLiteral("Selvane"));
  // The menu speaks the desktop's language, English or French.
  for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
    const QString english = keys.value(QLatin1String(key));
    const QString french = keys.value(QLatin1String(key) + QStringLiteral("[fr]"));
    // value() gives an empty string for a key that is absent, so a missing text and an empty one
    // both fail.
    EXPECT_FALSE(english.isEmpty()) << key;
    EXPECT_FALSE(french.isEmpty()) << key << "[fr]";
    // The program's name may be the same in both languages; the other texts must differ, which
    // catches English copied into the French key.
    if (qstrcmp(key, "Name") != 0) {
      EXPECT_NE(french, english) << key;
    }
  }
  EXPECT_EQ(keys.value(QStringLiteral("Icon")), QStringLiteral("selvane"));
  // One main category, so that the menu lists the program once, and no
  // hint either: Astronomy belongs under Science.
  EXPECT_EQ(keys.value(QStringLiteral("Categories")), QStringLiteral("Science;Astronomy;"));
  EXPECT_FALSE((r.out + r.err).contains(QLatin1String("hint:"))) << (r.out + r.err).toStdString();
  // A Path= key cannot name a per-user folder: the launcher chooses it.
  EXPECT_FALSE(keys.contains(QStringLiteral("Path")));
  const QString exec = keys.value(QStringLiteral("Exec"));
  EXPECT_EQ(exec, QStringLiteral("selvane-launcher"));
  // Exec has no folder and is found through PATH, so a program of that very name has to be in bin.
  EXPECT_TRUE(QFileInfo(At(QStringLiteral("bin/") + exec)).isExecutable());
}

TEST_F(InstallTree, MetainfoIsValidAndNamesTheScreenshot) {
  const QString path = At(QStringLiteral("share/metainfo/" SELVANE_APPSTREAM_ID ".metainfo.xml"));
  const QString text = QString::fromUtf8(ReadFile(path));
  ASSERT_FALSE(text.isEmpty()) << path.toStdString();
  // The file's name and the id inside it come from the same macro and so have to agree.
  EXPECT_TRUE(text.contains(QLatin1String("<id>" SELVANE_APPSTREAM_ID "</id>")));
  EXPECT_TRUE(
      text.contains(QLatin1String("<launchable type=\"desktop-id\">selvane.desktop</launchable>")));
  EXPECT_TRUE(text.contains(QLatin1String("screenshot.png</image>")));
  // CMake's placeholders have the form @NAME@. The test refuses every at sign, so the text cannot
  // hold one for another purpose either.
  EXPECT_FALSE(text.contains(QLatin1Char('@'))) << "unconfigured placeholder left";
  EXPECT_TRUE(text.contains(QLatin1String("<project_license>GPL-3.0-or-later</project_license>")));
  EXPECT_TRUE(text.contains(QLatin1String("<metadata_license>CC0-1.0</metadata_license>")));
  // French beside each English text: the summary, both paragraphs, the caption.
  for (const char* element : {"<summary", "<p", "<caption"}) {
    const QString tag = QString::fromLatin1(element);
    // The closing bracket is part of the pattern, so "<p>" does not count <project_license>. Only
    // the numbers are compared: three English paragraphs beside two French ones fail, but a French
    // text in the wrong place does not.
    EXPECT_EQ(text.count(tag + QLatin1Char('>')),
              text.count(tag + QStringLiteral(" xml:lang=\"fr\">")))
        << element;
  }

  const QString appstream = FindProgram(QStringLiteral("appstreamcli"));
  // Everything above has been checked by now; only the validator's part is skipped.
  if (appstream.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed";
  const RunResult r = RunCommand(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--pedantic"), path});
  const QString report = r.out + r.err;
  EXPECT_EQ(r.exitCode, 0) << report.toStdString();
  // Not even a pedantic remark on the licences or the categories.
  for (const QString& line : report.split(QLatin1Char('\n'))) {
    // The shortened words match both spellings, licence and license, and both category and
    // categories.
    EXPECT_FALSE(line.contains(QLatin1String("licen"), Qt::CaseInsensitive) ||
                 line.contains(QLatin1String("categor"), Qt::CaseInsensitive))
        << line.toStdString();
  }
}

TEST_F(InstallTree, HicolorIconsHaveTheirSizes) {
  for (int size : {SELVANE_ICON_SIZES}) {
    const QString path = At(QStringLiteral("share/icons/hicolor/%1x%1/apps/selvane.png").arg(size));
    int width = 0, height = 0;
    // Fatal, because without a readable PNG header the two numbers below would mean nothing.
    ASSERT_TRUE(PngSize(path, &width, &height)) << path.toStdString();
    // The folder's name tells the icon theme the size, so a 64 pixel picture in 48x48 would be
    // taken for the wrong one.
    EXPECT_EQ(width, size) << path.toStdString();
    EXPECT_EQ(height, size) << path.toStdString();
  }
  const QByteArray svg =
      ReadFile(At(QStringLiteral("share/icons/hicolor/scalable/apps/selvane.svg")));
  EXPECT_TRUE(svg.contains("<svg"));
}

TEST_F(InstallTree, ManualPagesAndDocuments) {
  for (const char* name :
       {"share/man/man1/selvane.1.gz", "share/man/man1/selvane-launcher.1.gz",
        "share/man/man1/selvane-almanac.1.gz", "share/doc/selvane/changelog.Debian.gz"}) {
    // gzip magic, and no time stamp, so that two builds give the same bytes.
    const QByteArray data = ReadFile(At(QString::fromLatin1(name)));
    // A gzip header is 10 bytes long, with the magic in bytes 0 and 1 and the time in 4 to 7.
    // Shorter data must stop here, before it is indexed.
    ASSERT_GE(data.size(), 10) << name;
    EXPECT_EQ(uchar(data[0]), 0x1f) << name;
    EXPECT_EQ(uchar(data[1]), 0x8b) << name;
    EXPECT_EQ(data.mid(4, 4), QByteArray(4, '\0')) << name;
  }
  // The launcher's page is the window's, through a link.
  EXPECT_EQ(QFileInfo(At(QStringLiteral("share/man/man1/selvane-launcher.1.gz"))).symLinkTarget(),
            QFileInfo(At(QStringLiteral("share/man/man1/selvane.1.gz"))).absoluteFilePath());
}

TEST_F(InstallTree, CopyrightIsMachineReadableAndNamesTheLicence) {
  const QString text =
      QString::fromUtf8(ReadFile(At(QStringLiteral("share/doc/selvane/copyright"))));
  ASSERT_TRUE(text.startsWith(QLatin1String(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
  // Paragraphs of "Field: value" lines with indented continuations; every
  // Files paragraph names a copyright and a licence that the file explains.
  QStringList named, explained;
  for (const QString& paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
    QMap<QString, QString> fields;
    for (const QString& line : paragraph.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      // A continuation belongs to the field above it and is not stored; only the field's first
      // line is compared.
      if (line.startsWith(QLatin1Char(' '))) continue;
      const qsizetype colon = line.indexOf(QLatin1String(": "));
      // "Files: *" gives the field Files with the value *. A field with nothing after its colon
      // fails, even if its text follows on indented lines.
      ASSERT_GT(colon, 0) << line.toStdString();
      fields.insert(line.left(colon), line.mid(colon + 2));
    }
    if (fields.contains(QStringLiteral("Files"))) {
      EXPECT_FALSE(fields.value(QStringLiteral("Copyright")).isEmpty()) << paragraph.toStdString();
      named << fields.value(QStringLiteral("License"));
    }
    // A licence counts as explained if its paragraph has an indented line. A Files paragraph
    // without one only names its licence, which then needs a paragraph of its own with the text.
    if (fields.contains(QStringLiteral("License")) && paragraph.contains(QLatin1String("\n ")))
      explained << fields.value(QStringLiteral("License"));
  }
  EXPECT_TRUE(text.contains(
      QLatin1String("\nFiles: *\nCopyright: 2026 the Selvane developers\nLicense: GPL-3+\n")));
  // Names are compared whole: GPL-3 would not be explained by a paragraph for GPL-3+.
  for (const QString& licence : named)
    EXPECT_TRUE(explained.contains(licence)) << licence.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("/usr/share/common-licenses/GPL-3")));
}

TEST(Licence, FileIsTheGplVersion3) {
  const QByteArray licence = ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/LICENSE"));
  EXPECT_TRUE(
      licence.startsWith("                    GNU GENERAL PUBLIC LICENSE\n                       "
                         "Version 3, 29 June 2007\n"));
  const QByteArray debian = ReadFile(QStringLiteral("/usr/share/common-licenses/GPL-3"));
  // The system's copy is there on Debian and its relatives; elsewhere the heading check above is
  // all that runs.
  if (debian.isEmpty()) GTEST_SKIP() << "no /usr/share/common-licenses/GPL-3 to compare with";
  EXPECT_EQ(licence, debian);
}

}  // namespace
