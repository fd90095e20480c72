// SPDX-License-Identifier: GPL-3.0-or-later
// Every source file names its licence in its first lines, in its own comment
// form, and tools/spdx-headers.sh puts the line where one is missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "PackagingTestUtil.h"

namespace {

using namespace packaging_test;

struct Expected {
  int line = -1;  // 0-based; -1 for a file that takes no licence line
  QString text;
};

// The licence line a file must have, by its name and its first line.
Expected ExpectedLicenceLine(const QString& path, const QByteArray& content) {
  // The name is judged before the first line, so a .cpp that began with "#!" would still need its
  // line at the top; the "#!" test decides just for names that no suffix above it claims.
  const QString name = QFileInfo(path).fileName();
  const bool script = content.startsWith("#!");
  const bool xml = content.startsWith("<?xml");
  const QString gpl = QStringLiteral("SPDX-License-Identifier: GPL-3.0-or-later");
  for (const char* suffix : {".cpp", ".cc", ".h", ".hpp"}) {
    if (name.endsWith(QLatin1String(suffix))) return {0, QStringLiteral("// ") + gpl};
  }
  if (name.endsWith(QLatin1String(".metainfo.xml")) || name.endsWith(QLatin1String(".metainfo.xml.in")))
    return {xml ? 1 : 0, QStringLiteral("<!-- SPDX-License-Identifier: CC0-1.0 -->")};
  if (name.endsWith(QLatin1String(".1"))) return {0, QStringLiteral(".\\\" ") + gpl};
  if (name == QLatin1String("CMakeLists.txt") || name == QLatin1String("Makefile") ||
      name.endsWith(QLatin1String(".cmake")) || name.endsWith(QLatin1String(".desktop")) ||
      name.endsWith(QLatin1String(".sh")) || script)
    return {script ? 1 : 0, QStringLiteral("# ") + gpl};
  return {};
}

// Splits at line feeds alone: a carriage return stays on its line, so a file with CR LF ends would
// not match the expected text.
QStringList Lines(const QByteArray& content) {
  return QString::fromUtf8(content).split(QLatin1Char('\n'));
}

TEST(Spdx, EverySourceFileNamesItsLicence) {
  const QString source = QStringLiteral(SELVANE_SOURCE_DIR);
  int checked = 0;
  QStringList missing;
  for (const QString& file : SourceFiles(source)) {
    const QByteArray content = ReadFile(source + QLatin1Char('/') + file);
    const Expected expected = ExpectedLicenceLine(file, content);
    if (expected.line < 0) continue;
    ++checked;
    // value() gives an empty string past the end, so a script of one line is reported as missing
    // its licence instead of being read out of range.
    if (Lines(content).value(expected.line) != expected.text) missing << file;
  }
  // An empty or short file list would leave nothing missing and pass, so the count has to show
  // that many files were really looked at.
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(missing.isEmpty()) << "no licence line at the head (tools/spdx-headers.sh puts it there):\n"
                                 << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(Spdx, ScriptAddsTheLineOnceInEachFilesOwnForm) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  struct Case {
    const char* path;
    QByteArray before;
    QByteArray after;
  };
  const QByteArray gpl = "SPDX-License-Identifier: GPL-3.0-or-later";
  // before is what the script finds and after what it must leave. A last line without a newline
  // stays so ("exec x"), but a lone "#!/bin/sh" gains one, since the licence has to start a line
  // of its own.
  const Case cases[] = {
      {"src/a.cpp", "#include <x>\n", "// " + gpl + "\n#include <x>\n"},
      {"src/a.h", "// About a.\n#pragma once\n", "// " + gpl + "\n// About a.\n#pragma once\n"},
      {"src/CMakeLists.txt", "add_library(a a.cpp)\n", "# " + gpl + "\nadd_library(a a.cpp)\n"},
      {"Makefile", "all:\n\ttrue\n", "# " + gpl + "\nall:\n\ttrue\n"},
      {"run.sh", "#!/bin/sh\necho hi\n", "#!/bin/sh\n# " + gpl + "\necho hi\n"},
      {"bin/launcher", "#!/bin/sh\nexec x", "#!/bin/sh\n# " + gpl + "\nexec x"},
      {"bin/oneline", "#!/bin/sh", "#!/bin/sh\n# " + gpl + "\n"},
      {"p/x.desktop", "[Desktop Entry]\n", "# " + gpl + "\n[Desktop Entry]\n"},
      {"p/x.1", ".TH X 1\n", ".\\\" " + gpl + "\n.TH X 1\n"},
      {"p/x.metainfo.xml.in", "<?xml version=\"1.0\"?>\n<component/>\n",
       "<?xml version=\"1.0\"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<component/>\n"},
      // Already named, or no source: left as they are.
      {"src/b.cpp", "// " + gpl + "\nint b;\n", "// " + gpl + "\nint b;\n"},
      {"src/c.cpp", "// About c.\n// SPDX-License-Identifier: MIT\n", "// About c.\n// SPDX-License-Identifier: MIT\n"},
      // Words about the line are no licence line.
      {"tool.sh", "#!/bin/sh\n# Puts \"SPDX-License-Identifier: X\" in files.\n",
       "#!/bin/sh\n# " + gpl + "\n# Puts \"SPDX-License-Identifier: X\" in files.\n"},
      {"README.md", "# Title\n", "# Title\n"},
      {"data.csv", "a,b\n", "a,b\n"},
      {"build/gen.cpp", "int g;\n", "int g;\n"},
  };
  for (const Case& c : cases) {
    const QString path = root + QLatin1Char('/') + QLatin1String(c.path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // Files of every kind are made executable, so that the mode check after each run has a bit to
    // lose.
    ASSERT_TRUE(WriteExecutable(path, c.before));
  }
  // The script is among the files it changes: a copy without its own line
  // runs, as a tree without licence lines would have it.
  QByteArray own = ReadFile(QStringLiteral(SELVANE_SOURCE_DIR "/tools/spdx-headers.sh"));
  ASSERT_TRUE(own.startsWith("#!"));
  own.replace("\n# " + gpl + "\n", "\n");
  const QString script = root + QStringLiteral("/tools/spdx-headers.sh");
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/tools")));
  ASSERT_TRUE(WriteExecutable(script, own));
  // One past the first newline: for "#!/bin/sh\n" the newline is at 9 and this is 10, so left()
  // keeps the whole first line and mid() starts at the second.
  const int firstNewline = int(own.indexOf('\n')) + 1;
  const QByteArray ownAfter = own.left(firstNewline) + "# " + gpl + "\n" + own.mid(firstNewline);
  // The same results are expected of both runs: the first has to add the lines, the second has to
  // find them and add no more.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run == 1 ? "first run" : "second run");
    const RunResult r = RunCommand(QStringLiteral("/bin/bash"), {script, root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const Case& c : cases) {
      const QString path = root + QLatin1Char('/') + QLatin1String(c.path);
      EXPECT_EQ(ReadFile(path), c.after) << c.path;
      EXPECT_TRUE(QFileInfo(path).isExecutable()) << c.path << " lost its mode";
    }
    EXPECT_EQ(ReadFile(script), ownAfter);
    if (run == 2) {
      EXPECT_TRUE(r.out.isEmpty()) << "changed again:\n" << r.out.toStdString();
    }
  }
}

}  // namespace
