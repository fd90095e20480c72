// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Ics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/almanac/IcsCheck.h"

using namespace almanac;

namespace {

// Checks iCalendar text (folding, escaping, UTC stamps, whole calendars) and the replacement of a
// file on disk. Unfolded undoes IcsFold by gluing each line that starts with a space to the one
// before it, so the folding tests can compare a round trip with the input. The calendar test
// builds events and hands the text to CheckIcs, which a later test feeds damaged copies to prove
// that it notices them. The disk tests share a fixture that gives each test its own temporary
// folder and counts what is left in it.
std::vector<std::string> Unfolded(const std::string& ics) {
  std::vector<std::string> out;
  for (const std::string& l : almanac_test::PhysicalLines(ics)) {
    if (!l.empty() && l[0] == ' ')
      out.back() += l.substr(1);
    else
      out.push_back(l);
  }
  return out;
}

TEST(AlmanacIcs, FoldsAt75OctetsAndUnfoldsToTheSameLine) {
  // The lengths sit around the fold points. A continuation line spends one of its 75 octets on the
  // leading space, so two full lines carry 75 + 74 = 149 octets and 150 is the first length that
  // needs a third.
  for (size_t len : std::vector<size_t>{0, 74, 75, 76, 149, 150, 151, 400}) {
    std::string line = "DESCRIPTION:";
    while (line.size() < len) line += static_cast<char>('a' + line.size() % 26);
    line.resize(std::max(len, static_cast<size_t>(12)));
    const std::string folded = IcsFold(line);
    for (const std::string& l : almanac_test::PhysicalLines(folded)) EXPECT_LE(l.size(), 75u);
    EXPECT_EQ(Unfolded(folded), std::vector<std::string>{line}) << len;
    EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
  }
}

TEST(AlmanacIcs, FoldingNeverSplitsAUtf8Sequence) {
  std::string line = "SUMMARY:";
  // The prefix is 8 bytes and every character takes two, so characters end on even offsets. A
  // plain cut after 75 bytes would fall inside one, and the fold has to come earlier.
  for (int i = 0; i < 60; ++i) line += "é°";  // two- and two-byte sequences
  const std::string folded = IcsFold(line);
  for (const std::string& l : almanac_test::PhysicalLines(folded)) {
    EXPECT_LE(l.size(), 75u);
    size_t start = (l.rfind(' ', 0) == 0) ? 1 : 0;
    // Stops a continuation that holds nothing but its space from being read past its end on the
    // next line.
    ASSERT_LT(start, l.size());
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 exactly for
    // them.
    EXPECT_NE(static_cast<unsigned char>(l[start]) & 0xC0, 0x80) << "starts inside a sequence";
  }
  EXPECT_EQ(Unfolded(folded), std::vector<std::string>{line});
}

TEST(AlmanacIcs, EscapesTextValues) {
  EXPECT_EQ(IcsEscape("a,b;c\\d\ne\r\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
  EXPECT_EQ(IcsEscape("plain"), "plain");
}

TEST(AlmanacIcs, UtcStampsRoundToTheSecond) {
  // The fraction 0.93542 is 80820.288 seconds, which rounds to 80820, or 22:27:00.
  EXPECT_EQ(IcsUtcStamp(45670.93542), "20250113T222700Z");
  EXPECT_EQ(IcsUtcStamp(45829.0), "20250621T000000Z");
  // A fifth of a second before midnight rounds up, and the carry has to reach the date as well.
  EXPECT_EQ(IcsUtcStamp(45829.0 - 0.2 / 86400), "20250621T000000Z");
  // Below zero the day is the floor and the fraction counts forward: -73045.7 is day -73046 plus
  // 0.3, or 07:12.
  EXPECT_EQ(IcsUtcStamp(-73045.7), "17000101T071200Z");
}

TEST(AlmanacIcs, CalendarHasTheStructureAStrictParserWants) {
  std::vector<IcsEvent> events(2);
  events[0].uid = "20250113-full@almanac.selvane";
  events[0].summary = "Full moon";
  events[0].description = std::string(120, 'x') + ", with a comma; and a semicolon";
  events[0].date = {2025, 12, 31};
  events[1].uid = "20250113T222700Z-full@almanac.selvane";
  events[1].summary = "Full moon";
  events[1].timed = true;
  events[1].utcInstant = 45670.93542;
  const std::string ics = IcsCalendar(events, 46376.5, "Selvane moon phases");
  std::string problem = almanac_test::CheckIcs(ics);
  EXPECT_EQ(problem, "");
  // DTEND is exclusive for all-day events, so an event on 31 December ends on 1 January of the
  // next year.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20251231\r\nDTEND;VALUE=DATE:20260101\r\n"),
            std::string::npos);
  EXPECT_NE(ics.find("DTSTART:20250113T222700Z\r\n"), std::string::npos);
  EXPECT_NE(ics.find("DTSTAMP:20261220T120000Z\r\n"), std::string::npos);
}

TEST(AlmanacIcs, CheckerCatchesBrokenFiles) {
  std::vector<IcsEvent> events(1);
  events[0].uid = "u@x";
  events[0].summary = "s";
  events[0].date = {2025, 1, 1};
  const std::string good = IcsCalendar(events, 46376.5, "");
  ASSERT_EQ(almanac_test::CheckIcs(good), "");
  // The text must occur in the good calendar exactly as given, because erase throws when find
  // returns npos.
  auto without = [&](const std::string& what) {
    std::string s = good;
    s.erase(s.find(what), what.size());
    return s;
  };
  EXPECT_NE(almanac_test::CheckIcs(without("UID:u@x\r\n")), "");
  EXPECT_NE(almanac_test::CheckIcs(without("DTSTAMP:20261220T120000Z\r\n")), "");
  EXPECT_NE(almanac_test::CheckIcs(without("END:VEVENT\r\n")), "");
  EXPECT_NE(almanac_test::CheckIcs(good.substr(0, good.size() - 2) + "\n"), "");
  std::string bare = good;
  bare.replace(bare.find("\r\n"), 2, "\n");
  EXPECT_NE(almanac_test::CheckIcs(bare), "");
  std::string longLine = good;
  // "SUMMARY:s" has 9 characters, so the insertion makes an unfolded line of 89 octets, over the
  // limit of 75.
  longLine.insert(longLine.find("SUMMARY:s") + 9, std::string(80, 's'));
  EXPECT_NE(almanac_test::CheckIcs(longLine), "");
}

class AlmanacAtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array and not a literal.
    char tmpl[] = "/tmp/almanac-ics-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Uses ls -A so that a leftover temporary with a leading dot is counted too. Returns -1 when the
  // command can't be run or prints no number, which matches no expected count.
  int FileCount() const {
    FILE* p = popen(("ls -A '" + dir_ + "' | wc -l").c_str(), "r");
    int n = -1;
    if (p && fscanf(p, "%d", &n) != 1) n = -1;
    if (p) pclose(p);
    return n;
  }
  std::string dir_;
};

TEST_F(AlmanacAtomicWrite, ReplacesTheFileWholeAndLeavesNoTemporary) {
  const std::string path = dir_ + "/moon.ics";
  ASSERT_EQ(WriteFileAtomically(path, "old"), "");
  ASSERT_EQ(WriteFileAtomically(path, "new text"), "");
  EXPECT_EQ(Read(path), "new text");
  EXPECT_EQ(FileCount(), 1);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IRUSR, 0u);
}

TEST_F(AlmanacAtomicWrite, FailureLeavesNothing) {
  EXPECT_NE(WriteFileAtomically(dir_ + "/missing/moon.ics", "x"), "");
  EXPECT_EQ(FileCount(), 0);
}

}  // namespace

namespace {

TEST_F(AlmanacAtomicWrite, ThroughASymlinkTheTargetIsReplacedAndTheLinkKept) {
  // A calendar linked into a synced folder must be updated there.
  const std::string target = dir_ + "/real.ics", link = dir_ + "/moon.ics";
  ASSERT_EQ(WriteFileAtomically(target, "old"), "");
  // The link text is relative, so it resolves against the folder of the link and not the working
  // directory of the test.
  ASSERT_EQ(symlink("real.ics", link.c_str()), 0);
  ASSERT_EQ(WriteFileAtomically(link, "new text"), "");
  struct stat st {};
  // lstat describes the link itself, while stat would follow it and report a regular file even if
  // the link were intact.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read(target), "new text");
  EXPECT_EQ(FileCount(), 2);
}

}  // namespace
