// SPDX-License-Identifier: GPL-3.0-or-later
// "ovpref.ini" that is no regular file (a FIFO, a socket, a device, a
// directory, a link to one of these or to nothing): the window's start-up and
// the almanac's --prefs refuse it at once, each run in a child under a time
// bound so that a wait on the path fails instead of hanging. And the memory
// that reading a file at the size bound costs, measured from children.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <QFile>

#include "core/Prefs.h"
#include "tests/hardening/Child.h"
#include "tests/hardening/WindowFixture.h"

using app::TForm1;

namespace hardening {
namespace {

using namespace std::chrono_literals;

#ifdef SELVANE_HARDENING_SANITIZED
constexpr auto kBound = 10s;  // a window start costs several times more
#else
constexpr auto kBound = 5s;
#endif

const char kName[] = "ovpref.ini";

bool MakeSocket() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, kName);
  // The socket's file stays after the socket is closed.
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

enum Expect { exLoads, exNotRegular, exCannotRead };

struct Kind {
  const char* name;
  std::function<bool()> make;  // in the current directory
  Expect expect;
};

const QByteArray kGood = "100\r\n200\r\n1\r\n13\r\n0\r\n0\r\n0\r\n5\r\n7\r\n1\r\n0\r\n0\r\n";

const Kind kKinds[] = {
    {"FIFO", [] { return mkfifo(kName, 0600) == 0; }, exNotRegular},
    {"socket", MakeSocket, exNotRegular},
    {"link to /dev/null", [] { return symlink("/dev/null", kName) == 0; }, exNotRegular},
    {"link to /dev/zero", [] { return symlink("/dev/zero", kName) == 0; }, exNotRegular},
    {"directory", [] { return mkdir(kName, 0700) == 0; }, exNotRegular},
    {"dangling link", [] { return symlink("nowhere.ini", kName) == 0; }, exCannotRead},
    {"link to a FIFO",
     [] { return mkfifo("fifo.ini", 0600) == 0 && symlink("fifo.ini", kName) == 0; }, exNotRegular},
    // A link to a regular file is read as the file is.
    {"link to a file",
     [] {
       QFile file(QStringLiteral("real.ini"));
       return file.open(QIODevice::WriteOnly) && file.write(kGood) == kGood.size() &&
              symlink("real.ini", kName) == 0;
     },
     exLoads},
};

class PrefsFileKindTest : public WindowTest {
 protected:
  void Make(const Kind& kind) {
    for (const char* name : {kName, "fifo.ini", "real.ini"}) {
      if (unlink(name) != 0) rmdir(name);
    }
    ASSERT_TRUE(kind.make()) << kind.name << ": " << std::strerror(errno);
  }
};

TEST_F(PrefsFileKindTest, WindowStartsAtOnceWithTheLoadMessage) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Make(kind);
    const ChildOutcome r = RunChild(
        [this](int out) {
          TForm1& f = Create();
          const QByteArray report = (messages_.join(QLatin1Char('\n')) +
                                     QStringLiteral("\nline 1: ") + f.Memospara.Line(0))
                                        .toUtf8();
          if (write(out, report.constData(), static_cast<std::size_t>(report.size())) !=
              report.size())
            return 4;
          return f.Timer4->Enabled() ? 0 : 3;
        },
        kBound);
    if (!r.ended) {
      ADD_FAILURE() << "no window within the bound";
      continue;
    }
    EXPECT_TRUE(r.ExitedWith(0)) << r.status;
    const QString expected = kind.expect == exLoads
                                 ? QStringLiteral("\nline 1: 100")
                                 : core::kLoadErrorText + QStringLiteral("\nline 1: 59");
    EXPECT_EQ(QString::fromUtf8(r.output), expected);
  }
}

TEST_F(PrefsFileKindTest, AlmanacRefusesAtOnceWithStatus2) {
  const std::string path = dir_.filePath(QString::fromLatin1(kName)).toStdString();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Make(kind);
    const ChildOutcome r = RunProgram({SELVANE_ALMANAC_PATH, "--prefs", path, "--date",
                                       "2025-06-21", "--no-progress", "--format", "csv"},
                                      kBound);
    if (!r.ended) {
      ADD_FAILURE() << "no answer within the bound";
      continue;
    }
    switch (kind.expect) {
      case exLoads: EXPECT_TRUE(r.ExitedWith(0)) << r.status << " " << r.output; break;
      case exNotRegular:
        EXPECT_TRUE(r.ExitedWith(2)) << r.status;
        EXPECT_EQ(r.output, "selvane-almanac: --prefs: '" + path + "': not a regular file\n");
        break;
      case exCannotRead:
        EXPECT_TRUE(r.ExitedWith(2)) << r.status;
        EXPECT_NE(r.output.find("cannot read '" + path + "'"), std::string::npos) << r.output;
        break;
    }
  }
}

// Files at the byte bound, shaped for the most cost once read: one line of
// it all, the most lines the bound allows, and lines past the line bound.
// Each is read by a child, and its peak resident memory is compared with that
// of a child reading a twelve-line file.
struct Shape {
  const char* name;
  qint64 lineLength;  // bytes before each LF
  bool loads;
};

const Shape kShapes[] = {
    {"one line", core::kMaxPrefsBytes, true},
    {"the most lines", core::kMaxPrefsBytes / core::kMaxPrefsLines - 1, true},
    {"short lines past the line bound", 1, false},
    {"empty lines past the line bound", 0, false},
};

void WriteShape(const QString& path, const Shape& shape) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QByteArray chunk(1 << 20, '7');
  for (qint64 at = 0; at < core::kMaxPrefsBytes; at += chunk.size()) {
    for (qsizetype i = 0; i < chunk.size(); ++i) {
      chunk[i] = (at + i) % (shape.lineLength + 1) == shape.lineLength ? '\n' : '7';
    }
    ASSERT_EQ(file.write(chunk), chunk.size());
  }
  ASSERT_EQ(file.size(), core::kMaxPrefsBytes);
}

// A few times the bound: the bytes, their text (two bytes a character) and
// the list. Under the sanitizers every allocation carries guard zones, so
// there the figures are printed and the files read, but the bound is not
// theirs to meet.
constexpr long kMaxCostKb = 4 * core::kMaxPrefsBytes / 1024;

TEST_F(PrefsFileKindTest, ReadingAFileAtTheBoundCostsAFewTimesItsSize) {
  // The child's start-up shows the load message exactly when it refuses.
  const auto windowStart = [this](bool loads) {
    return RunChild(
        [this, loads](int) {
          Create();
          return messages_.contains(core::kLoadErrorText) != loads ? 0 : 3;
        },
        kBound * 4);
  };
  const std::string path = dir_.filePath(QString::fromLatin1(kName)).toStdString();
  const auto almanac = [&path] {
    return RunProgram({SELVANE_ALMANAC_PATH, "--prefs", path, "--lat", "1", "--lon", "1", "--zone",
                       "0", "--date", "2025-06-21", "--no-progress", "--format", "csv"},
                      kBound * 4);
  };
  WritePrefs(kGood);
  const ChildOutcome windowBase = windowStart(true);
  const ChildOutcome almanacBase = almanac();
  ASSERT_TRUE(windowBase.ExitedWith(0)) << windowBase.status;
  ASSERT_TRUE(almanacBase.ExitedWith(0)) << almanacBase.status << " " << almanacBase.output;

  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    WriteShape(QString::fromLatin1(kName), shape);
    const ChildOutcome window = windowStart(shape.loads);
    const ChildOutcome tool = almanac();
    ASSERT_TRUE(window.ExitedWith(0)) << window.status;
    EXPECT_TRUE(tool.ExitedWith(shape.loads ? 0 : 2))
        << tool.status << " " << tool.output.substr(0, 200);
    const long windowCost = window.maxResidentKb - windowBase.maxResidentKb;
    const long almanacCost = tool.maxResidentKb - almanacBase.maxResidentKb;
    std::printf(
        "reading %lld MiB, %s: window +%ld KB (from %ld), almanac +%ld KB (from %ld), bound %ld "
        "KB\n",
        static_cast<long long>(core::kMaxPrefsBytes >> 20), shape.name, windowCost,
        windowBase.maxResidentKb, almanacCost, almanacBase.maxResidentKb, kMaxCostKb);
#ifndef SELVANE_HARDENING_SANITIZED
    EXPECT_LE(windowCost, kMaxCostKb);
    EXPECT_LE(almanacCost, kMaxCostKb);
#endif
  }
}

}  // namespace
}  // namespace hardening
