// SPDX-License-Identifier: GPL-3.0-or-later
// The save command against a directory it may not write and a disk that
// fills up: the message of a failed save, and the old file left whole.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include <QTemporaryFile>

#include "tests/hardening/Random.h"
#include "tests/hardening/WindowFixture.h"

using app::TForm1;

namespace hardening {
namespace {

constexpr int kChildSkipped = 77;

// Runs `body` in a forked child and returns its report: the exit status and
// what it wrote to `out`. The child ends with _exit, so nothing of the
// parent's state is torn down twice.
struct ChildResult {
  int status = -1;
  std::string text;
};

ChildResult InChild(const std::function<int(int out)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    _exit(body(fds[1]));
  }
  close(fds[1]);
  ChildResult r;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    r.text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

void WriteAll(int fd, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  ssize_t ignored = write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  (void)ignored;
}

class SaveTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    old_ = CrLf(QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("1"),
                            QStringLiteral("13"), QStringLiteral("0"), QStringLiteral("1"),
                            QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("7"),
                            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")});
    WritePrefs(old_);
    Create();
    messages_.clear();
    // Something to save that differs from the file, and is longer.
    form_->Memospara.SetLine(12, QString(300, QLatin1Char('z')));
  }

  // The save in a child made unable to write the directory by `deny`; the
  // child reports its messages, one per line.
  ChildResult SaveInChild(const std::function<bool()>& deny) {
    return InChild([this, &deny](int out) {
      if (!deny()) return kChildSkipped;
      QStringList messages;
      TForm1::MessageFunction = [&messages](const QString& text) { messages << text; };
      form_->ButtonSparaClick();
      WriteAll(out, messages.join(QLatin1Char('\n')));
      return 0;
    });
  }

  void ExpectRefusedAndKept(const ChildResult& r) {
    ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
    if (WEXITSTATUS(r.status) == kChildSkipped)
      GTEST_SKIP() << "cannot take write access away here";
    ASSERT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(QString::fromStdString(r.text), core::kSaveErrorText);
    EXPECT_EQ(ReadPrefs(), old_);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ovpref.ini")});
  }

  QByteArray old_;
};

// As root permissions bind nobody, so the child becomes the unprivileged
// user first; as anyone else the directory's own mode is enough.
TEST_F(SaveTest, ReadOnlyDirectoryForAnUnprivilegedUser) {
  const std::string dir = dir_.path().toStdString();
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  const ChildResult r = SaveInChild([] {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 &&
           geteuid() == 65534;
  });
  chmod(dir.c_str(), 0700);
  ExpectRefusedAndKept(r);
}

// A read-only bind mount binds root as well; it needs a private mount
// namespace, which containers may refuse.
TEST_F(SaveTest, ReadOnlyMount) {
  const std::string dir = dir_.path().toStdString();
  const ChildResult r = SaveInChild([&dir] {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return false;
    // The current directory still names the directory under the mount.
    return chdir(dir.c_str()) == 0 && access(".", W_OK) != 0;
  });
  ExpectRefusedAndKept(r);
}

// A file-size limit stands for a full disk: every limit below the new
// content fails the save and keeps the old file; a limit that fits saves all.
TEST_F(SaveTest, FullDiskAtEverySizeKeepsTheOldFileOrWritesAll) {
  Rng rng(65534);
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved = {};
  getrlimit(RLIMIT_FSIZE, &saved);

  QTemporaryDir staging;
  ASSERT_TRUE(staging.isValid());
  const int cases = Cases(800);
  int refused = 0;
  QByteArray onDisk = old_;
  for (int i = 0; i < cases; ++i) {
    QStringList lines;
    const int count = static_cast<int>(rng.Int(1, 40));
    for (int l = 0; l < count; ++l) {
      QString line;
      const int size = static_cast<int>(rng.Chance(0.05) ? rng.Int(0, 20000) : rng.Int(0, 12));
      for (int c = 0; c < size; ++c) line += QChar(static_cast<char16_t>(rng.Int(0x20, 0xFF)));
      lines << line;
    }
    // The list in memory becomes exactly these lines, as a load would make it.
    const QByteArray expected = CrLf(lines);
    {
      QFile staged(staging.filePath(QStringLiteral("lines")));
      ASSERT_TRUE(staged.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(staged.write(expected), expected.size());
    }
    ASSERT_TRUE(form_->Memospara.LoadFromFile(staging.filePath(QStringLiteral("lines"))));
    const bool fits = rng.Chance(0.25);
    rlimit limit = saved;
    limit.rlim_cur = fits ? static_cast<rlim_t>(expected.size() + rng.Int(0, 100))
                          : static_cast<rlim_t>(rng.Int(0, expected.size() - 1));
    messages_.clear();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    form_->ButtonSparaClick();
    setrlimit(RLIMIT_FSIZE, &saved);

    SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(expected.size()) +
                 " bytes, limit " + std::to_string(limit.rlim_cur));
    if (fits) {
      EXPECT_EQ(messages_, QStringList{core::kSaveDoneText});
      onDisk = expected;
    } else {
      EXPECT_EQ(messages_, QStringList{core::kSaveErrorText});
      ++refused;
    }
    EXPECT_EQ(ReadPrefs(), onDisk);
    EXPECT_EQ(form_->Memospara.Lines(), lines);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ovpref.ini")});
    if (HasFailure()) break;
  }
  sigaction(SIGXFSZ, &previous, nullptr);
  std::printf("full disk: %d saves, %d refused\n", cases, refused);
}

// A process killed in the middle of writing (the size limit's own signal)
// still leaves the old file whole.
TEST_F(SaveTest, KilledHalfWayLeavesTheOldFile) {
  const ChildResult r = InChild([this](int) {
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 20;
    setrlimit(RLIMIT_FSIZE, &limit);
    form_->ButtonSparaClick();
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
  EXPECT_EQ(WTERMSIG(r.status), SIGXFSZ);
  EXPECT_EQ(ReadPrefs(), old_);
}

// A shorter save over a longer file leaves no tail of the old one.
TEST_F(SaveTest, ShorterSaveLeavesNoTail) {
  WritePrefs(QByteArray(100000, 'x'));
  form_->ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{core::kSaveDoneText});
  EXPECT_EQ(ReadPrefs(), CrLf(form_->Memospara.Lines()));
}

// The save writes nothing that the next start would refuse: past the byte
// bound once every line ends in CR LF (an LF-only file near the bound grows
// past it), or past the line bound (also by line ends inside a line). Each
// refusal gives the save message and leaves the old file; a list just inside
// the bounds is saved and loads again.
TEST_F(SaveTest, RefusesWhatTheNextStartWouldRefuse) {
  using core::kMaxPrefsBytes;
  using core::kMaxPrefsLines;
  const auto repeated = [](qsizetype count, const char* line) {
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) lines << QString::fromLatin1(line);
    return lines;
  };
  // Lines of 166 characters: 167 bytes each with LF, 168 with CR LF.
  const qsizetype lfLines = kMaxPrefsBytes / 167;
  struct Case {
    const char* what;
    std::function<QStringList()> lines;
    bool fromLfFile;  // else set line by line, as handlers do
    bool saved;
  };
  const Case cases[] = {
      {"an LF-only file near the byte bound",
       [&] { return repeated(lfLines, QByteArray(166, '7')); }, true, false},
      {"the same lines, fewer of them",
       [&] { return repeated(kMaxPrefsBytes / 168, QByteArray(166, '7')); }, true, true},
      {"one line a byte past",
       [] { return QStringList{QString(kMaxPrefsBytes - 1, QLatin1Char('x'))}; }, true, false},
      {"one line at the byte bound",
       [] { return QStringList{QString(kMaxPrefsBytes - 2, QLatin1Char('x'))}; }, true, true},
      {"a line past the line bound", [&] { return repeated(kMaxPrefsLines + 1, "0"); }, false,
       false},
      {"lines at the line bound", [&] { return repeated(kMaxPrefsLines, "0"); }, true, true},
      {"line ends inside a line, past the line bound",
       [] { return QStringList{QString(kMaxPrefsLines, QLatin1Char('\n'))}; }, false, false},
      {"line ends inside a line, at the line bound",
       [] { return QStringList{QString(kMaxPrefsLines - 1, QLatin1Char('\r'))}; }, false, true},
  };
  QTemporaryDir staging;
  ASSERT_TRUE(staging.isValid());
  const QString scratch = staging.filePath(QStringLiteral("lines"));
  const auto stage = [&scratch](const QStringList& lines, const char* ending) {
    QFile file(scratch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines) file.write(line.toLatin1() + ending);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList lines = c.lines();
    core::TMemospara memo;
    stage(c.fromLfFile ? lines : QStringList(), "\n");
    ASSERT_TRUE(memo.LoadFromFile(scratch));
    if (c.fromLfFile) {
      ASSERT_EQ(memo.Lines(), lines);
    } else {
      for (qsizetype l = 0; l < lines.size(); ++l) memo.SetLine(static_cast<int>(l), lines[l]);
    }
    form_->Memospara = memo;
    WritePrefs(old_);
    messages_.clear();
    form_->ButtonSparaClick();

    core::TMemospara next;
    core::TLoadFailure why = core::lfNone;
    if (c.saved) {
      EXPECT_EQ(messages_, QStringList{core::kSaveDoneText});
      EXPECT_TRUE(next.LoadFromFile(QStringLiteral("ovpref.ini"), &why)) << why;
    } else {
      EXPECT_EQ(messages_, QStringList{core::kSaveErrorText});
      EXPECT_EQ(ReadPrefs(), old_);
      // What was refused is what the start would refuse.
      stage(memo.Lines(), "\r\n");
      EXPECT_FALSE(next.LoadFromFile(scratch, &why));
      EXPECT_EQ(why, core::lfTooLarge);
    }
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ovpref.ini")});
  }
}

// A save killed between writing its temporary file and renaming it over
// "ovpref.ini" leaves the temporary file; the next save that succeeds removes
// such files, and nothing else: no name a person could have chosen (any
// word after "ovpref.ini.", of whatever letter case), not a link, a hard
// link, a directory or a FIFO, not another user's file, not one young enough
// to belong to a save running.
TEST_F(SaveTest, RemovesOnlyItsOwnStaleTemporaries) {
  enum Type { tFile, tDirectory, tLink, tHardLink, tFifo, tOtherUsersFile };
  struct Entry {
    QString name;
    Type type;
    int ageSeconds;
    bool removed;
  };
  const int old = 3600;
  QList<Entry> entries = {
      {".ovpref.ini.selvane-save-Qx1bZa", tFile, old, true},
      {".ovpref.ini.selvane-save-qxtbza", tFile, 11 * 60, true},
      {".ovpref.ini.selvane-save-QxTbZb", tFile, 30, false},
      {".ovpref.ini.selvane-save-QxTbZ", tFile, old, false},
      {".ovpref.ini.selvane-save-QxTbZab", tFile, old, false},
      {".ovpref.ini.selvane-save-Qx-bZa", tFile, old, false},
      {"ovpref.ini.selvane-save-QxTbZa", tFile, old, false},
      {".other.ini.selvane-save-QxTbZa", tFile, old, false},
      {".ovpref.ini.selvane-save-DrTbZa", tDirectory, old, false},
      {".ovpref.ini.selvane-save-LnTbZa", tLink, old, false},
      {".ovpref.ini.selvane-save-HlTbZa", tHardLink, old, false},
      {".ovpref.ini.selvane-save-FfTbZa", tFifo, old, false},
      // Names a person gives, some with the six mixed-case letters of Qt's
      // own temporary names.
      {"ovpref.ini.Summer", tFile, old, false},
      {"ovpref.ini.Winter", tFile, old, false},
      {"ovpref.ini.Backup", tFile, old, false},
      {"ovpref.ini.HardLk", tHardLink, old, false},
      {"ovpref.ini.QxTbZa", tFile, old, false},
      {"ovpref.ini.backup", tFile, old, false},
      {"ovpref.ini.BACKUP", tFile, old, false},
  };
  if (geteuid() == 0) {
    entries.append({".ovpref.ini.selvane-save-OuTbZa", tOtherUsersFile, old, false});
  } else {
    std::printf("another user's file: not made, which needs root\n");
  }
  // A name as the save makes it.
  {
    QByteArray made = ".ovpref.ini.selvane-save-XXXXXX";
    const int fd = mkstemp(made.data());
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(unlink(made.constData()), 0);
    entries.append({QString::fromLatin1(made), tFile, old, true});
  }

  QByteArray target = "kept";
  WritePrefs(old_);
  for (const Entry& e : entries) {
    const QByteArray name = QFile::encodeName(e.name);
    switch (e.type) {
      case tFile:
      case tOtherUsersFile: {
        QFile file(e.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old_);
        file.close();
        if (e.type == tOtherUsersFile) {
          ASSERT_EQ(chown(name.constData(), 65534, 65534), 0);
        }
        break;
      }
      case tDirectory: ASSERT_EQ(mkdir(name.constData(), 0700), 0); break;
      case tLink: {
        QFile file(QStringLiteral("target.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(target);
        file.close();
        ASSERT_EQ(symlink("target.txt", name.constData()), 0);
        break;
      }
      case tHardLink: {
        QFile file(QStringLiteral("kept.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(target);
        file.close();
        ASSERT_EQ(link("kept.txt", name.constData()), 0);
        break;
      }
      case tFifo: ASSERT_EQ(mkfifo(name.constData(), 0600), 0); break;
    }
    const timespec at = {std::time(nullptr) - e.ageSeconds, 0};
    const timespec times[2] = {at, at};
    ASSERT_EQ(utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << e.name.toStdString();
    if (e.type == tLink) {
      ASSERT_EQ(utimensat(AT_FDCWD, "target.txt", times, 0), 0);
    }
  }
  const auto present = [](const QString& name) {
    struct stat info = {};
    return lstat(QFile::encodeName(name).constData(), &info) == 0;
  };

  // A refused save removes nothing.
  const core::TMemospara kept = form_->Memospara;
  form_->Memospara.SetLine(0, QString(core::kMaxPrefsBytes, QLatin1Char('x')));
  form_->ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{core::kSaveErrorText});
  for (const Entry& e : entries) EXPECT_TRUE(present(e.name)) << e.name.toStdString();

  form_->Memospara = kept;
  messages_.clear();
  form_->ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{core::kSaveDoneText});
  EXPECT_EQ(ReadPrefs(), CrLf(kept.Lines()));
  for (const Entry& e : entries) EXPECT_EQ(present(e.name), !e.removed) << e.name.toStdString();
  for (const char* kept : {"target.txt", "kept.txt"}) {
    QFile file(QString::fromLatin1(kept));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kept;
    EXPECT_EQ(file.readAll(), target) << kept;
  }
}

}  // namespace
}  // namespace hardening
