// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged preferences files of many kinds, each loaded by the real start-up:
// afterwards the window must be usable (place, zone, date, the phase picture
// after the first ticks) and must have said at most one thing about the file.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "calendar/ZDCal.h"
#include "core/MoonAge.h"
#include "almanac/Almanac.h"
#include "tests/hardening/Random.h"
#include "tests/hardening/WindowFixture.h"

using app::TForm1;

namespace hardening {
namespace {

// Makes damaged preferences files from a seeded generator and checks what the window and the
// almanac reader make of them. PrefsFileMaker turns a kind into bytes; the window tests write
// them, set the day, start a window and hand it to CheckUsable, which reads the form's state and
// then drives its timer handlers by hand. The almanac test gives files from the same maker to
// ReadPrefsPlace. Window messages collect in the fixture's messages_, which has to be emptied
// before a start whose messages are to be counted. The values of this enumeration index kKindNames
// and offset the seeds, so their order matters, and fkKindCount has to stay last.
enum FileKind {
  fkRandomBytes,
  fkNulBytes,
  fkMegabyteLine,
  fkManyLines,
  fkLfOnly,
  fkCrOnly,
  fkNoFinalNewline,
  fkOutOfRange,
  fkHugeIntegers,
  fkNegativeIndexes,
  fkNonAscii,
  fkMixed,
  fkKindCount
};

// Indexed by FileKind, so a new kind needs its name at the same position. The test names are these
// with everything but letters and digits removed, and they must still differ after that.
const char* const kKindNames[] = {"random bytes",     "NUL bytes",      "1 MB line",
                                  "100 000 lines",    "LF only",        "CR only",
                                  "no final newline", "out of range",   "huge integers",
                                  "negative indexes", "non-ASCII text", "mixed"};

// Mostly values on both sides of the limits that ValidLines keeps to, such as 179 and 180, 361 and
// 362, or 24 and 25. A few are ordinary numbers in odd spellings, with leading zeros or a signed
// zero.
const char* const kBoundaries[] = {"-1",  "0",
                                   "00",  "89",
                                   "90",  "99",
                                   "100", "179",
                                   "180", "181",
                                   "361", "362",
                                   "24",  "25",
                                   "12",  "13",
                                   "-12", "-13",
                                   "14",  "1",
                                   "-0",  "0000000000000000000000000000001"};
// Values at and just past the 32-bit and 64-bit limits. Some fit an int alone but not when added:
// 1073741824 twice is 2147483648, one more than an int holds.
const char* const kHuge[] = {"2147483647",
                             "-2147483648",
                             "2147483648",
                             "-2147483649",
                             "4294967296",
                             "9223372036854775807",
                             "-9223372036854775808",
                             "99999999999999999999999999",
                             "-99999999999999999999999999",
                             "1073741824",
                             "-1073741824",
                             "2000000000",
                             "-2000000000"};
// Texts that one number parser may accept and another refuse: signs, exponents, hexadecimal,
// spaces around a digit, a decimal comma, digits of another script.
const char* const kTexts[] = {"",     " ",  "0.5", "1",    "0",  "+1",    "1e3", "0x10", "NaN",
                              "inf",  "-",  "--1", "1 ",   " 1", "\t0",   "1,5", "0.50", "½",
                              "five", "59", "-18", "0.5 ", "١٢", "1\x01", "\x7f"};
// Two entries are split into adjacent literals because a hexadecimal escape takes in every
// hexadecimal digit after it; joined, the 59 or the 1 would become part of the escape.
const char* const kNonAsciiTexts[] = {"\xe9t\xe9",
                                      "\xc3\xa9t\xc3\xa9",
                                      "\xff\xfe\x31\x00",
                                      "\xef\xbb\xbf"
                                      "59",
                                      "\xd9\xa1\xd9\xa2",
                                      "\x80\x81\x82",
                                      "\xe2\x80\x8b"
                                      "1",
                                      "1\xa0",
                                      "\xb9",
                                      "\xe4\xb8\xad\xe6\x96\x87"};

// Keeps a reference to the caller's generator, which therefore has to outlive the maker.
class PrefsFileMaker {
 public:
  explicit PrefsFileMaker(Rng& rng) : rng_(rng) {}

  QByteArray Make(FileKind kind) {
    switch (kind) {
      // A length of 0 gives an empty file.
      case fkRandomBytes: return rng_.Bytes(static_cast<int>(rng_.Int(0, 4096)));
      case fkNulBytes: {
        QByteArray bytes = Join(MixedLines(12), "\r\n", true);
        const int n = static_cast<int>(rng_.Int(1, 12));
        // The upper limit is read again on every pass because the array grows by one byte each
        // time; a position equal to the size appends.
        for (int i = 0; i < n; ++i) bytes.insert(rng_.Int(0, bytes.size()), '\0');
        // Now and then the damaged lines are dropped for a file of nothing but NUL bytes, with no
        // line ending in it.
        if (rng_.Chance(0.2)) bytes = QByteArray(static_cast<int>(rng_.Int(1, 600)), '\0');
        return bytes;
      }
      case fkMegabyteLine: {
        QList<QByteArray> lines = MixedLines(12);
        static const char fills[] = {'7', 'x', '0', '-', '\xe9', ' '};
        QByteArray big(1024 * 1024, rng_.Pick(fills));
        // With a fill of 7 this makes a negative number of 1048575 digits, so the sign and the
        // length are tested together.
        if (rng_.Chance(0.3)) big[0] = '-';
        // The index has to stay below the 12 lines made above.
        lines[static_cast<int>(rng_.Int(0, 11))] = big;
        return Join(lines, "\r\n", rng_.Chance(0.5));
      }
      case fkManyLines: {
        QList<QByteArray> lines = MixedLines(12);
        while (lines.size() < 100000) lines << (rng_.Chance(0.5) ? QByteArray("0") : QByteArray());
        return Join(lines, rng_.Chance(0.5) ? "\r\n" : "\n", true);
      }
      case fkLfOnly: return Join(MixedLines(12), "\n", rng_.Chance(0.7));
      case fkCrOnly: return Join(MixedLines(12), "\r", rng_.Chance(0.7));
      case fkNoFinalNewline:
        // Fewer than twelve lines leave the last settings out, and more than twelve add lines that
        // have no setting.
        return Join(MixedLines(static_cast<int>(rng_.Int(1, 14))), "\r\n", false);
      case fkOutOfRange:
        // The function is called once for every line replaced, so two damaged lines in a file can
        // hold different values.
        return NumericVariant([this] {
          return rng_.Chance(0.5) ? QByteArray(rng_.Pick(kBoundaries))
                                  : QByteArray::number(rng_.Int(-100000, 100000));
        });
      case fkHugeIntegers: return NumericVariant([this] { return QByteArray(rng_.Pick(kHuge)); });
      case fkNegativeIndexes:
        return NumericVariant([this] { return QByteArray::number(rng_.Int(-400, -1)); });
      case fkNonAscii: {
        QList<QByteArray> lines = ValidLines();
        for (QByteArray& line : lines) {
          if (rng_.Chance(0.5)) line = rng_.Pick(kNonAsciiTexts);
        }
        return Join(lines, "\r\n", true);
      }
      case fkMixed:
      default:
        // Sharing the branch with default gives the function a result for any value of kind. A
        // count of 0 makes an empty file, whatever the ending.
        return Join(MixedLines(static_cast<int>(rng_.Int(0, 20))), RandomEnding(),
                    rng_.Chance(0.8));
    }
  }

 private:
  QList<QByteArray> ValidLines() {
    QList<QByteArray> lines;
    // A value's position is its meaning in the file, so the order must not change. The values are
    // valid one by one but drawn independently: the whole zone hours of the third line need not
    // agree with the zone index of the fourth. A braced list is evaluated left to right, which
    // keeps the order of the draws fixed.
    const QByteArray valid[] = {
        QByteArray::number(rng_.Int(0, 179)),  QByteArray::number(rng_.Int(0, 361)),
        QByteArray::number(rng_.Int(-12, 13)), QByteArray::number(rng_.Int(0, 24)),
        rng_.Chance(0.5) ? "1" : "0",          rng_.Chance(0.5) ? "1" : "0",
        rng_.Chance(0.5) ? "0.5" : "0",        QByteArray::number(rng_.Int(0, 99)),
        QByteArray::number(rng_.Int(0, 99)),   rng_.Chance(0.5) ? "1" : "0",
        rng_.Chance(0.3) ? "1" : "0",          rng_.Chance(0.5) ? "1" : "0"};
    for (const QByteArray& v : valid) lines << v;
    return lines;
  }

  QByteArray AnyToken() {
    switch (rng_.Int(0, 5)) {
      case 0: return rng_.Pick(kBoundaries);
      case 1: return rng_.Pick(kHuge);
      case 2: return rng_.Pick(kTexts);
      case 3: return rng_.Pick(kNonAsciiTexts);
      case 4: return QByteArray::number(rng_.Int(-1000, 1000));
      default: {
        QByteArray junk = rng_.Bytes(static_cast<int>(rng_.Int(0, 12)));
        // A line break inside a token would push the later values onto other lines, so both break
        // characters become letters and the damage stays on its own line.
        junk.replace('\r', 'r').replace('\n', 'n');
        return junk;
      }
    }
  }

  // The twelve lines, each valid or replaced by any token.
  QList<QByteArray> MixedLines(int count) {
    QList<QByteArray> valid = ValidLines();
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
      // The size test comes first: it guards the index below and skips the draw. With a count of
      // 14, the last two lines have no valid counterpart and are always tokens.
      const bool keep = i < valid.size() && rng_.Chance(0.5);
      lines << (keep ? valid[i] : AnyToken());
    }
    return lines;
  }

  template <typename Token>
  QByteArray NumericVariant(Token token) {
    QList<QByteArray> lines = ValidLines();
    // These lines hold plain integers over a range of values. The other five, switches and the
    // half hour, stay valid, so that a failure points to the numbers. At a chance of 0.6, about
    // four of the seven are replaced.
    for (int line : {0, 1, 2, 3, 4, 7, 8}) {
      if (rng_.Chance(0.6)) lines[line] = token();
    }
    return Join(lines, "\r\n", true);
  }

  // One ending is drawn for the whole file. The last two are malformed pairs that can leave a
  // stray CR beside a line's text.
  const char* RandomEnding() {
    static const char* const endings[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    return rng_.Pick(endings);
  }

  // The ending goes between lines, and after the last one only on request: "1" and "0" with LF
  // give three bytes without the final ending and four with it. An empty list gives no bytes at
  // all.
  static QByteArray Join(const QList<QByteArray>& lines, const char* ending, bool finalEnding) {
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
      out += lines[i];
      if (i + 1 < lines.size() || finalEnding) out += ending;
    }
    return out;
  }

  // Shared with the test's loop, so a draw added in either place changes every later case of that
  // run.
  Rng& rng_;
};

std::string Printable(const QByteArray& bytes) {
  std::string out;
  for (int i = 0; i < bytes.size() && i < 120; ++i) {
    // Without the unsigned type, a byte such as 0xe9 could widen to a negative int and print as
    // ffffffe9. As it is, an escape takes four characters and the terminator, which fits the
    // buffer.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  // Only the first 120 bytes are shown, so the full size tells a megabyte line from a short file
  // that begins alike.
  if (bytes.size() > 120) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

struct Today {
  int year, month, day;
};

// CheckUsable expects a window fresh from Create and a messages_ that holds only what this start
// said. It runs the first ticks itself, so it alters the window it checks.
class PrefsFuzzTest : public WindowTest {
 protected:
  // Every failed check names the case, so that it can be replayed alone.
  void CheckUsable(TForm1& f, const Today& today, const std::string& what) {
    SCOPED_TRACE(what);
    // A failed ASSERT leaves only this function, not the test that called it, which is why the
    // loop over cases asks HasFailure afterwards.
    ASSERT_LE(messages_.size(), 1) << messages_.join(QLatin1Char('|')).toStdString();
    if (!messages_.isEmpty()) {
      const QString& m = messages_.first();
      EXPECT_TRUE(m == core::kLoadErrorText ||
                  m.endsWith(QStringLiteral("n'est pas un nombre entier valide")))
          << m.toStdString();
      // Keeps a message from quoting a damaged line whole; one kind of file has a line of a
      // megabyte.
      EXPECT_LT(m.size(), 200);
    }
    // Emptied here so that the check at the end sees only messages that came from the ticks.
    messages_.clear();

    // Place.
    for (const QListWidget* list : {f.ListLat1, f.ListLat2, f.ListLong1, f.ListLong2}) {
      EXPECT_GE(TForm1::SelectedIndex(list), 0) << list->objectName().toStdString();
    }
    const float lat = f.ZDCalendar->Latitude(), lon = f.ZDCalendar->Longitude();
    EXPECT_TRUE(std::isfinite(lat) && std::fabs(lat) <= 90.0f) << lat;
    // The longitude lists reach 180°W and 180°E, each with its hundredths.
    EXPECT_TRUE(std::isfinite(lon) && std::fabs(lon) <= 181.0f) << lon;
    // Zone: a multiple of half an hour that some zone of the world has.
    EXPECT_TRUE(std::isfinite(f.ZoneHours)) << f.ZoneHours;
    EXPECT_GE(f.ZoneHours, -12.0);
    EXPECT_LE(f.ZoneHours, 14.0);
    // Exact comparison is sound because halves have an exact binary form: 5.5 doubled is 11, while
    // 5.25 doubled is 10.5 and fails. A NaN fails too, being unequal to itself.
    EXPECT_EQ(f.ZoneHours * 2, std::round(f.ZoneHours * 2)) << f.ZoneHours;
    // Date.
    EXPECT_EQ(f.ZDCalendar->Year(), today.year);
    EXPECT_EQ(f.ZDCalendar->Month(), today.month);
    EXPECT_EQ(f.ZDCalendar->Day(), today.day);
    EXPECT_EQ(f.SelYear, today.year);
    EXPECT_EQ(f.SelMonth, today.month);
    EXPECT_EQ(f.SelDay, today.day);
    EXPECT_TRUE(f.Timer4->Enabled());

    // The first ticks: ready, refreshed, and the picture animates to its slot.
    f.Timer4Timer();
    EXPECT_EQ(f.FormReady, 1);
    int ticks = 0;
    // The limit of 40 makes an animation that does not finish fail the check below instead of
    // looping forever.
    while (f.Timer1->Enabled() && ticks < 40) {
      f.Timer1Timer();
      ++ticks;
    }
    EXPECT_FALSE(f.Timer1->Enabled());
    ASSERT_GE(f.TargetSlot, 1);
    ASSERT_LE(f.TargetSlot, core::SlotCount);
    EXPECT_EQ(f.ShownSlot, f.TargetSlot);
    int visible = 0;
    for (int n = 1; n <= core::PictureCount; ++n) {
      // Visibility is asked relative to the panel, so the answer does not depend on whether the
      // window itself is on screen.
      if (f.ImageNumber(n)->isVisibleTo(f.Panel1)) ++visible;
    }
    EXPECT_EQ(visible, 1);
    // The count above shows that just one picture is visible; this shows that it is the one
    // belonging to the slot.
    EXPECT_TRUE(f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)]->isVisibleTo(f.Panel1));
    for (const QLabel* label : {f.uppgang, f.nedgang, f.soluppgang, f.solnedgang, f.OrvikVarde}) {
      EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
    messages_.clear();
  }
};

// One test per kind of damage, so that a failure names its kind and the
// kinds run side by side.
class PrefsKindTest : public PrefsFuzzTest, public ::testing::WithParamInterface<FileKind> {};

TEST_P(PrefsKindTest, DamagedFilesStartUsable) {
  const Today todays[] = {
      {2026, 12, 20}, {2024, 2, 29}, {1600, 1, 1}, {2400, 12, 31}, {1999, 12, 31}};
  const FileKind kind = GetParam();
  // Every kind has its own seed, so its cases are the same whether it runs alone or with the
  // others.
  Rng rng(20261220 + static_cast<std::uint64_t>(kind));
  PrefsFileMaker maker(rng);
  const int cases = Cases(200);
  for (int i = 0; i < cases; ++i) {
    Today today = todays[static_cast<std::size_t>(rng.Int(0, 4))];
    if (rng.Chance(0.5)) {
      // Any day the window's years serve, at any time of day.
      const auto first = static_cast<long long>(calendar::EncodeDate(1600, 1, 1));
      const auto last = static_cast<long long>(calendar::EncodeDate(2999, 12, 31));
      const double day = static_cast<double>(rng.Int(first, last));
      // Writes the year, month and day over the day picked above. That pick is drawn in either
      // case.
      calendar::DecodeDate(day, today.year, today.month, today.day);
    }
    const QByteArray bytes = maker.Make(kind);
    WritePrefs(bytes);
    // The file and the day have to be in place before Create, because the start-up is what reads
    // them.
    SetToday(today.year, today.month, today.day);
    messages_.clear();
    TForm1& f = Create();
    CheckUsable(f, today, "case " + std::to_string(i) + ": " + Printable(bytes));
    if (HasFailure()) break;
  }
  std::printf("preferences files, %s: %d cases\n", kKindNames[kind], cases);
}

// The end of the range is exclusive, so fkKindCount itself gets no test.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsKindTest, ::testing::Range(fkRandomBytes, fkKindCount),
                         [](const auto& info) {
                           // Test names may not hold spaces or hyphens, so "1 MB line" becomes
                           // 1MBline.
                           std::string name;
                           for (const char c : std::string(kKindNames[info.param])) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// The almanac's --prefs reads the same files: each value is either one the
// window could hold or missing with a reason.
TEST(AlmanacPrefsFuzz, DamagedFilesGiveValidValuesOrReasons) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("ovpref.ini")).toStdString();
  Rng rng(12);
  PrefsFileMaker maker(rng);
  const int cases = Cases(1200);
  int zones = 0;
  for (int i = 0; i < cases; ++i) {
    // Takes the kinds in turn: 1200 cases would give each of the twelve kinds 100 files.
    const auto kind = static_cast<FileKind>(i % fkKindCount);
    const QByteArray bytes = maker.Make(kind);
    {
      // The inner block closes the file, which writes out what Qt still buffers, before the reader
      // opens it by its path.
      QFile file(QString::fromStdString(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const almanac::PrefsPlace p = almanac::ReadPrefsPlace(path);
    SCOPED_TRACE("case " + std::to_string(i) + " (" + kKindNames[kind] + "): " + Printable(bytes));
    // Damaged content must not count as a read error; it has to show in the reasons of the single
    // values.
    EXPECT_TRUE(p.readError.empty()) << p.readError;
    if (p.latitude) {
      EXPECT_TRUE(std::isfinite(*p.latitude) && std::fabs(*p.latitude) <= 90) << *p.latitude;
    } else {
      EXPECT_FALSE(p.latitudeError.empty());
    }
    if (p.longitudeWest) {
      EXPECT_TRUE(std::isfinite(*p.longitudeWest) && std::fabs(*p.longitudeWest) <= 181)
          << *p.longitudeWest;
    } else {
      EXPECT_FALSE(p.longitudeError.empty());
    }
    if (p.zoneHours) {
      ++zones;
      EXPECT_TRUE(*p.zoneHours >= -12 && *p.zoneHours <= 14) << *p.zoneHours;
      EXPECT_EQ(*p.zoneHours * 2, std::round(*p.zoneHours * 2)) << *p.zoneHours;
    } else {
      EXPECT_FALSE(p.zoneError.empty());
    }
    if (HasFailure()) break;
  }
  std::printf("almanac --prefs: %d damaged files, %d with a zone\n", cases, zones);
}

TEST(AlmanacPrefsFuzz, ZoneOfNoListedZoneIsTakenFromTheZoneList) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("ovpref.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The million control bytes make up the tenth line, which is none of the place or zone lines, so
  // the values checked below must come through unharmed.
  file.write("41\r\n183\r\n62\r\n13\r\n0\r\n0\r\n0\r\n85\r\n35\r\n" + QByteArray(1000000, '\x01') +
             "\r\n0\r\n0\r\n");
  // The file object lives until the end of the test, so it is closed by hand to get the bytes onto
  // the disk before the read.
  file.close();
  const almanac::PrefsPlace p = almanac::ReadPrefsPlace(path.toStdString());
  EXPECT_TRUE(p.latitude && p.longitudeWest);
  // As the window starts: 62 hours is no zone, so zone index 13 gives +1.
  ASSERT_TRUE(p.zoneHours) << p.zoneError;
  EXPECT_EQ(*p.zoneHours, 1.0);
}

// Zone lines that no zone of the list gives: the start-up takes the zone
// from the list, and no sum of two stored numbers overflows.
TEST_F(PrefsFuzzTest, ZoneLinesOutOfRangeGiveAListedZone) {
  struct Case {
    const char* whole;
    const char* index;
    const char* summer;
    const char* half;
    double zoneHours;
  };
  // Where the whole hours give no usable zone, the expected value is the index less 12, plus the
  // half hour: index 14 gives 2, index 3 gives -9, and index 12 with 0.5 gives 0.5. The fourth row
  // stores the largest int twice, a pair whose sum does not fit an int.
  const Case cases[] = {
      {"1", "12", "-334", "0.5", 0.5},  // a summer "hour" of -334 reads as off
      {"1000", "14", "0", "0", 2.0},
      {"-1000", "3", "0", "0", -9.0},
      {"2147483647", "12", "2147483647", "0", 0.0},
      {"-2147483648", "30", "-2147483648", "0", 0.0},  // and no zone selected: universal time
      {"13", "24", "0", "0", 12.0},                    // the zone the list shows
      {"5", "17", "01", "0", 5.0},                     // "01" checks no box: no hour
  };
  // SetToday is not called here, so this has to be the day the fixture itself starts with.
  const Today today{2026, 12, 20};
  for (const Case& c : cases) {
    // Starting from the defaults leaves the four zone lines as the only difference between the
    // cases.
    QStringList lines = core::TMemospara::Defaults();
    lines[core::plZoneWhole] = QString::fromLatin1(c.whole);
    lines[core::plZoneIndex] = QString::fromLatin1(c.index);
    lines[core::plSummerTime] = QString::fromLatin1(c.summer);
    lines[core::plHalfHour] = QString::fromLatin1(c.half);
    WritePrefs(CrLf(lines));
    messages_.clear();
    TForm1& f = Create();
    const std::string what = std::string(c.whole) + " " + c.index + " " + c.summer + " " + c.half;
    EXPECT_DOUBLE_EQ(f.ZoneHours, c.zoneHours) << what;
    const std::optional<int> summer = core::StrictInt(f.Memospara.Line(core::plSummerTime));
    // The line kept in memory must itself have become 0 or 1, not just been read that way. An
    // empty optional equals neither, so text that is no integer fails as well.
    EXPECT_TRUE(summer == 0 || summer == 1) << what;
    CheckUsable(f, today, what);
  }
}

// The file is missing or is no file at all: one load message, the defaults.
TEST_F(PrefsFuzzTest, UnreadableFileReportsOnce) {
  const Today today{2026, 12, 20};
  CheckUsable(Create(), today, "no file");
  // This also shows that the start without a file left none behind, since the directory could not
  // be made over it.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("ovpref.ini")));
  messages_.clear();
  TForm1& f = Create();
  // Has to come before CheckUsable, which empties the list and would accept a start that said
  // nothing.
  EXPECT_EQ(messages_, QStringList{core::kLoadErrorText});
  CheckUsable(f, today, "a directory");
}

}  // namespace
}  // namespace hardening
