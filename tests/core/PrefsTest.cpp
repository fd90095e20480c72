// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Prefs.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace core {
namespace {

// The accepted range is exactly that of int: 2147483648 is one too many, while its negative still
// fits. That lowest value is written as a subtraction because the literal 2147483648 is no int.
TEST(StrictInt, OptionalMinusAndDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"00", 0},
      {"59", 59},
      {"-18", -18},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5x", std::nullopt},
      {"0.5", std::nullopt},
      {"$1F", std::nullopt},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrictInt(QString::fromLatin1(c.text)), c.value) << "'" << c.text << "'";
  }
  // An Arabic-Indic three, which Unicode classes as a decimal digit, so a general digit test would
  // let it through.
  EXPECT_EQ(StrictInt(QStringLiteral("٣")), std::nullopt);  // other digits are no digits here
}

TEST(ConversionErrorText, QuotesAShortenedCleanText) {
  EXPECT_EQ(ConversionErrorText(QStringLiteral("5x")),
            QStringLiteral("'5x' n'est pas un nombre entier valide"));
  // The limit covers the whole message, its fixed wording included, so the 100,000 sevens must be
  // cut.
  const QString report = ConversionErrorText(QString(100000, QLatin1Char('7')) + QChar(u'\x01'));
  EXPECT_LT(report.size(), 100);
}

TEST(Memospara, LineRules) {
  TMemospara memo;
  EXPECT_EQ(memo.Lines(), TMemospara::Defaults());
  EXPECT_EQ(memo.Count(), 12);
  EXPECT_EQ(memo.Line(12), QString());
  EXPECT_EQ(memo.Line(-1), QString());
  memo.SetLine(3, QStringLiteral("13"));
  EXPECT_EQ(memo.Line(3), QStringLiteral("13"));
  EXPECT_EQ(memo.Line(2), QStringLiteral("1"));
  EXPECT_EQ(memo.Count(), 12);
  memo.SetLine(13, QStringLiteral("x"));  // beyond the end: added, not dropped
  EXPECT_EQ(memo.Count(), 14);
  // The gap is filled with an empty line so that the new text keeps index 13: 12 lines become 14.
  EXPECT_EQ(memo.Line(12), QString());
  EXPECT_EQ(memo.Line(13), QStringLiteral("x"));
  EXPECT_EQ(memo.IntOrDefault(plLongDegrees), -18);
  // StrictInt refuses the plus sign, so the line's default, 12, is returned and not 5.
  memo.SetLine(plZoneIndex, QStringLiteral("+5"));
  EXPECT_EQ(memo.IntOrDefault(plZoneIndex), 12);
}

// Each test gets a new fixture and so an empty temporary directory: the file is missing until
// Write or SaveToFile creates it.
class PrefsFileTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QStringLiteral("ovpref.ini")); }
  // A failed ASSERT leaves this helper but not the calling test. The file is closed on return, so
  // the bytes are on hand for the load that follows.
  void Write(const QByteArray& bytes) const {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty, the same as an empty file.
  QByteArray Read() const {
    QFile file(Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(PrefsFileTest, LoadsEveryLineAndSavesThemBackByteForByte) {
  // The byte e9 is é in Latin-1 and is invalid alone in UTF-8, so one byte must map to one
  // character both ways.
  const QByteArray bytes =
      "90\r\n181\r\n2\r\n13\r\n1\r\n1\r\n0.5\r\n5\r\n99\r\n1\r\n1\r\n1\r\nextra \xe9\r\n";
  Write(bytes);
  TMemospara memo;
  ASSERT_TRUE(memo.LoadFromFile(Path()));
  EXPECT_EQ(memo.Count(), 13);
  EXPECT_EQ(memo.Line(12), QStringLiteral("extra é"));
  // Removed so that Read can find nothing but what SaveToFile wrote.
  ASSERT_TRUE(QFile::remove(Path()));
  ASSERT_TRUE(memo.SaveToFile(Path()));
  EXPECT_EQ(Read(), bytes);
}

TEST_F(PrefsFileTest, LineEndsAndOddContent) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // A line end closes a line and opens no new one after it, so the last CR LF adds nothing, while
  // an empty line in the middle counts. An empty file replaces the twelve defaults with no lines
  // at all. The explicit length 3 is needed because the first byte is zero.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {QByteArray("\x00\xff\x01", 3) + "\r\n", {QString(QChar(0)) + QChar(0xFF) + QChar(1)}},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    TMemospara memo;
    ASSERT_TRUE(memo.LoadFromFile(Path()));
    EXPECT_EQ(memo.Lines(), c.lines) << c.bytes.toHex().constData();
  }
}

TEST_F(PrefsFileTest, FailedLoadKeepsTheLinesAndSaysWhy) {
  TMemospara memo;
  // Differs from the default 59, so a failed load that reset the lines would show at the end.
  memo.SetLine(0, QStringLiteral("7"));
  TLoadFailure why = lfNone;
  EXPECT_FALSE(memo.LoadFromFile(Path(), &why));  // missing
  EXPECT_EQ(why, lfCannotRead);
  // The system's reason is still in errno after the failed load; a later call may overwrite it.
  EXPECT_EQ(errno, ENOENT);
  Write(QByteArray(kMaxPrefsBytes + 1, '0'));
  EXPECT_FALSE(memo.LoadFromFile(Path(), &why));
  EXPECT_EQ(why, lfTooLarge);
  Write(QByteArray(kMaxPrefsLines + 1, '\n'));
  EXPECT_FALSE(memo.LoadFromFile(Path(), &why));
  EXPECT_EQ(why, lfTooLarge);
  // The file has to go first, since mkdir cannot create a directory under a name in use.
  ASSERT_TRUE(QFile::remove(Path()));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("ovpref.ini")));
  EXPECT_FALSE(memo.LoadFromFile(Path(), &why));  // a directory
  EXPECT_EQ(why, lfNotRegular);
  EXPECT_EQ(memo.Line(0), QStringLiteral("7"));
  EXPECT_EQ(memo.Count(), 12);
}

// Without a load the defaults are written as the texts they are: "00" keeps both zeros, and the
// last line is ended too.
TEST_F(PrefsFileTest, SaveWritesCrLfLines) {
  TMemospara memo;
  ASSERT_TRUE(memo.SaveToFile(Path()));
  EXPECT_EQ(Read(),
            QByteArray("59\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n00\r\n00\r\n0\r\n0\r\n0\r\n"));
}

}  // namespace
}  // namespace core
