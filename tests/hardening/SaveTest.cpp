// The save command against a directory it may not write and a disk that
// fills up: the message of a failed save, and the old file left whole.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/hardening/Random.h"
#include "tests/hardening/WindowFixture.h"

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
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) r.text.append(buffer, static_cast<std::size_t>(n));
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
    if (WEXITSTATUS(r.status) == kChildSkipped) GTEST_SKIP() << "cannot take write access away here";
    ASSERT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(QString::fromStdString(r.text), selvane::kSaveErrorText);
    EXPECT_EQ(ReadPrefs(), old_);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ovpref.ini")});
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
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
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
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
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
      EXPECT_EQ(messages_, QStringList{selvane::kSaveDoneText});
      onDisk = expected;
    } else {
      EXPECT_EQ(messages_, QStringList{selvane::kSaveErrorText});
      ++refused;
    }
    EXPECT_EQ(ReadPrefs(), onDisk);
    EXPECT_EQ(form_->Memospara.Lines(), lines);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ovpref.ini")});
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
  EXPECT_EQ(messages_, QStringList{selvane::kSaveDoneText});
  EXPECT_EQ(ReadPrefs(), CrLf(form_->Memospara.Lines()));
}

}  // namespace
}  // namespace hardening
