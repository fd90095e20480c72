// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPair>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include "calendar/ZDCal.h"
#include "core/MonthScan.h"
#include "core/Place.h"
#include "app/Components.h"
#include "app/Form1.h"
#include "app/FormPictures.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;
using app::TImage;

namespace {

using core::TMemospara;

// Tests compare messages with these texts character for character, mostly as the whole recorded
// list, so a second, unexpected report fails them too.
const QString kLoadError =
    QStringLiteral("Une erreur s'est produite lors du chargement des paramètres");
const QString kSaved = QStringLiteral("Modifications enregistrées");
// This text has an acute accent in "s´est" where kLoadError has a plain apostrophe. The comparison
// is exact, so the two spellings must not be made alike here alone.
const QString kSaveError =
    QStringLiteral("Une erreur s´est produite, ne peut pas enregistrer les paramètres");
const QString kDayError = QStringLiteral("Erreur de jour, veuillez choisir le jour manuellement");

using calendar::dowMonday;
using calendar::dowSunday;
using calendar::TDayOfWeek;
using calendar::TZDCalendar;
using support::CrLf;

// Builds the twelve default lines with some replaced. The numbers count from 0, so {3, "13"}
// changes the fourth line, and a number past the last default line is out of range. The texts are
// read as Latin-1, so plain ASCII is the sure choice.
QStringList DefaultsWith(std::initializer_list<std::pair<int, const char*>> changes) {
  QStringList lines = TMemospara::Defaults();
  for (const auto& [line, text] : changes) lines[line] = QString::fromLatin1(text);
  return lines;
}

// Each test runs in its own empty current directory with the clock fixed and
// every message, launch and link recorded.
class FormTest : public support::WindowFixture {
 protected:
  // What every start-up must leave, whatever the file held.
  void ExpectUsableStart(const TForm1& f) {
    // Slots count from 1, so element 0 of PhaseImages is left out of the check.
    for (int slot = 1; slot <= core::SlotCount; ++slot) {
      EXPECT_NE(f.PhaseImages[static_cast<std::size_t>(slot)], nullptr) << "slot " << slot;
    }
    // These two fix the ends of the waxing half: slot 1 is the new moon's picture and slot 16 the
    // full moon's.
    EXPECT_EQ(f.PhaseImages[1], f.Image24);
    EXPECT_EQ(f.PhaseImages[16], f.Image13);
    EXPECT_TRUE(f.Timer4->Enabled());
    // The window becomes ready at the first tick of Timer4, not in its constructor, so a fresh
    // window must still say 0.
    EXPECT_EQ(f.FormReady, 0);
    for (const QListWidget* list : {f.ListLat1, f.ListLat2, f.ListLong1, f.ListLong2}) {
      EXPECT_GE(TForm1::SelectedIndex(list), 0) << list->objectName().toStdString();
    }
    // The latitude is kept off zero by at least a thousandth, which is why chosen places read like
    // 45.051 and not 45.05.
    EXPECT_GE(std::fabs(f.ZDCalendar->Latitude()), 0.001f);
    EXPECT_LE(std::fabs(f.ZDCalendar->Latitude()), 90.0f);
    // The bound is 181 and not 180 because the thousandth added to a place, as in 120.001, would
    // carry a longitude of 180 just past itself.
    EXPECT_LE(std::fabs(f.ZDCalendar->Longitude()), 181.0f);
    EXPECT_FALSE(f.latlongdec->text().startsWith(QLatin1String("---")));
  }
};

// ---- start-up ----------------------------------------------------------------------

TEST_F(FormTest, StartWithoutFileTakesTheDefaults) {
  // The scratch directory is empty, so the load fails and is reported once before the defaults are
  // taken.
  TForm1& f = Create();
  EXPECT_EQ(messages_, QStringList{kLoadError});
  EXPECT_EQ(f.Memospara.Lines().mid(0, 1), QStringList{QStringLiteral("59")});
  // Both zone boxes clear and universal time selected: the times are those
  // of universal time, and line 2 says so (the default line 2 is "1").
  EXPECT_DOUBLE_EQ(f.ZoneHours, 0.0);
  // The zone list counts hours from entry 12, so an entry's offset is its index less 12: entry 12
  // gives 0 and entry 13 gives +1.
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox3), 12);
  EXPECT_EQ(f.Memospara.Line(2), QStringLiteral("0"));
  EXPECT_EQ(f.Memospara.Line(3), QStringLiteral("12"));
  EXPECT_FALSE(f.Checksommar->isChecked());
  EXPECT_FALSE(f.Check05->isChecked());
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowSunday);
  EXPECT_EQ(f.StartHiddenPending, 0);
  EXPECT_EQ(f.RestartOnClose, 0);
  ExpectUsableStart(f);
  // The first run matches the lists to the calendar's date.
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox1), 426);
  // The month list counts from 0 while SelMonth counts from 1, so entry 11 stands beside month 12.
  // The year list starts at 1600, which puts 2026 at entry 426.
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox2), 11);
  EXPECT_EQ(f.SelYear, 2026);
  EXPECT_EQ(f.SelMonth, 12);
  EXPECT_EQ(f.SelDay, 20);
  // With no hidden start pending, the phase animation already runs when the constructor is done;
  // StartHiddenHidesAtTheFirstTick has the opposite case.
  EXPECT_TRUE(f.Timer1->Enabled());
  EXPECT_EQ(f.newmoon->text(), QStringLiteral("9"));
  // The default longitude "-18" is no list index: the place falls back.
  EXPECT_EQ(f.Memospara.Line(1), QString::number(TForm1::SelectedIndex(f.ListLong1)));
}

struct LinesCase {
  const char* name;
  QStringList lines;
  double zoneHours;
  bool summer;
  bool halfHour;
  TDayOfWeek week;
};

// Joins the window fixture to a test parameter, so that GetParam works beside Create and
// WritePrefs while the plain FormTest tests need no parameter.
class StartLinesTest : public FormTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(StartLinesTest, ZoneBoxesAndWeekStart) {
  const LinesCase& c = GetParam();
  // The file must be written before Create, because the window reads its settings while it is
  // constructed.
  WritePrefs(CrLf(c.lines));
  TForm1& f = Create();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
  EXPECT_DOUBLE_EQ(f.ZoneHours, c.zoneHours);
  EXPECT_EQ(f.Checksommar->isChecked(), c.summer);
  EXPECT_EQ(f.Check05->isChecked(), c.halfHour);
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), c.week);
  // Lines 2 and 3 in memory say the zone that is used.
  EXPECT_EQ(f.Memospara.Line(2), QString::number(core::ZoneWholeHours(f.ZoneHours)));
  EXPECT_EQ(f.Memospara.Line(3), QString::number(TForm1::SelectedIndex(f.ListBox3)));
  ExpectUsableStart(f);
}

// The closing lambda names each instance after its case. GoogleTest accepts letters, digits and
// underscores there and needs every name to be different, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartLinesTest,
    ::testing::Values(
        // Line 2 "1" beside index 12: the list's universal time holds.
        LinesCase{"Defaults", DefaultsWith({}), 0.0, false, false, dowSunday},
        LinesCase{"SavedByTheWindow", DefaultsWith({{2, "1"}, {3, "13"}}), 1.0, false, false,
                  dowSunday},
        // Both boxes checked: both handlers recompute from lines 3, 4 and 6.
        LinesCase{"SummerAndHalfHour", DefaultsWith({{3, "13"}, {4, "1"}, {6, "0.5"}}), 2.5, true,
                  true, dowSunday},
        LinesCase{"HalfHourOnly", DefaultsWith({{2, "-4"}, {3, "7"}, {6, "0.5"}}), -4.5, false,
                  true, dowSunday},
        // A half-hour line of "1" leaves the box clear, and adds nothing.
        LinesCase{"HalfHourLineOne", DefaultsWith({{2, "3"}, {3, "15"}, {6, "1"}}), 3.0, false,
                  false, dowSunday},
        LinesCase{"Monday", DefaultsWith({{9, "1"}}), 0.0, false, false, dowMonday},
        LinesCase{"AnyOtherWeekText", DefaultsWith({{9, "x"}}), 0.0, false, false, dowMonday}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, ThirteenLinesLoadAndSaveWithTheThirteenth) {
  // Start-up's place update rewrites lines 0, 1, 7 and 8 as plain integers.
  const QByteArray bytes =
      CrLf(DefaultsWith({{0, "40"}, {1, "200"}, {2, "0"}, {7, "5"}, {8, "0"}}) << "thirteen");
  WritePrefs(bytes);
  TForm1& f = Create();
  EXPECT_EQ(f.Memospara.Count(), 13);
  EXPECT_EQ(f.Memospara.Line(12), QStringLiteral("thirteen"));
  f.ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{kSaved});
  EXPECT_EQ(ReadPrefs(), bytes);
}

// A file one line short is no error: the absent line reads as empty, which selects the first
// display form, and reading it does not add it, so the count stays 11.
TEST_F(FormTest, ElevenLinesReadTheTwelfthAsEmpty) {
  QStringList lines = DefaultsWith({});
  lines.removeLast();
  WritePrefs(CrLf(lines));
  TForm1& f = Create();
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(f.Memospara.Count(), 11);
  EXPECT_EQ(f.Memospara.Line(11), QString());
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
  // The window has not been shown, so isVisible would be false for every child. isVisibleTo asks
  // whether the list would appear once the window does.
  EXPECT_FALSE(f.Listlatdeg->isVisibleTo(&f));
}

TEST_F(FormTest, DisplayFormLineOneStartsInMinutes) {
  WritePrefs(CrLf(DefaultsWith({{11, "1"}})));
  TForm1& f = Create();
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
  EXPECT_TRUE(f.Listlatdeg->isVisibleTo(&f));
  EXPECT_EQ(f.Memospara.Line(11), QStringLiteral("1"));
}

// Hiding takes two steps: the constructor notes the wish in StartHiddenPending, and the first tick
// of Timer4 hides the window and clears the note. The window is therefore really visible for a
// moment, which the test checks before it ticks.
TEST_F(FormTest, StartHiddenHidesAtTheFirstTick) {
  WritePrefs(CrLf(DefaultsWith({{10, "1"}})));
  TForm1& f = Create();
  EXPECT_TRUE(f.CheckStart->isChecked());
  EXPECT_EQ(f.StartHiddenPending, 1);
  EXPECT_FALSE(f.Timer1->Enabled());  // nothing animates until the first tick
  f.show();
  ASSERT_TRUE(f.isVisible());
  f.Timer4Timer();
  EXPECT_EQ(f.StartHiddenPending, 0);
  EXPECT_EQ(f.HiddenToTray, 1);
  // Without a notification area (as here) the window goes to the task bar.
  EXPECT_TRUE(!f.isVisible() || f.isMinimized());
  EXPECT_EQ(f.FormReady, 1);
  EXPECT_TRUE(f.Timer1->Enabled());
  f.Timer4Timer();  // later ticks only blink
  EXPECT_EQ(f.HiddenToTray, 1);
}

// The counterpart without a hidden start: the tick leaves the window on screen and has filled the
// time labels, which must no longer read "1-".
TEST_F(FormTest, FirstTickMakesTheWindowReady) {
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  EXPECT_EQ(f.FormReady, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_NE(f.uppgang->text(), QStringLiteral("1-"));
  EXPECT_NE(f.soluppgang->text(), QStringLiteral("1-"));
}

// ---- damaged files -------------------------------------------------------------------

struct GarbageCase {
  const char* name;
  QByteArray bytes;
  int messages;  // the one report expected
};

class GarbageTest : public FormTest, public ::testing::WithParamInterface<GarbageCase> {};

// However many lines are bad, at most one report may appear: the NotIntegers file has three bad
// lines and expects one message. Whole numbers that are merely out of range are put right without
// a report, so those cases expect none.
TEST_P(GarbageTest, StartsUsableAndReportsOnce) {
  WritePrefs(GetParam().bytes);
  TForm1& f = Create();
  EXPECT_EQ(messages_.size(), GetParam().messages)
      << messages_.join(QLatin1Char('|')).toStdString();
  // A report may quote the bad text, so its length is bounded; the case with 200000 digits would
  // otherwise put them all in the message.
  for (const QString& m : messages_) EXPECT_LT(m.size(), 200);
  ExpectUsableStart(f);
}

// Gives the same bytes on each run. As 73 is odd, every 256 steps pass through all 256 byte
// values, among them zero, carriage return and line feed, starting with 11, 84, 157; 4096 bytes
// are 16 such rounds.
QByteArray Binary() {
  QByteArray bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 73 + 11) & 0xFF);
  return bytes;
}

// LongDigits swaps the first two bytes, the default "59", for 200000 sevens, so the rest of the
// file stays well formed and one line alone is too large for an integer.
INSTANTIATE_TEST_SUITE_P(
    Files, GarbageTest,
    ::testing::Values(
        GarbageCase{"Binary", Binary(), 1}, GarbageCase{"Empty", QByteArray(), 1},
        GarbageCase{"LongDigits", CrLf(DefaultsWith({})).replace(0, 2, QByteArray(200000, '7')), 1},
        GarbageCase{"LongText", QByteArray(300000, 'x') + "\r\n", 1},
        GarbageCase{"NotIntegers", CrLf(DefaultsWith({{2, "+5"}, {3, " 5"}, {4, "5x"}})), 1},
        GarbageCase{"OutOfRange",
                    CrLf(DefaultsWith({{0, "500"}, {3, "99"}, {7, "-1"}, {8, "100"}})), 0},
        GarbageCase{"OutOfRangeWithBoxes",
                    CrLf(DefaultsWith({{1, "9999"}, {3, "-3"}, {4, "1"}, {6, "0.5"}})), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, BadNumericLineTakesItsDefault) {
  WritePrefs(CrLf(DefaultsWith({{3, "+13"}})));
  TForm1& f = Create();
  EXPECT_EQ(messages_, QStringList{QStringLiteral("'+13' n'est pas un nombre entier valide")});
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox3), 12);
}

// A directory in the file's place can be neither read nor replaced as a file, whoever runs the
// test, so loading and saving both fail without any change of permissions.
TEST_F(FormTest, DirectoryNamedLikeTheFile) {
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("ovpref.ini")));
  TForm1& f = Create();
  EXPECT_EQ(messages_, QStringList{kLoadError});
  ExpectUsableStart(f);
  // Drops the load report, so that the next comparison sees what the save alone says.
  messages_.clear();
  f.ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{kSaveError});
  // A failed save must not clear the directory out of its way.
  EXPECT_TRUE(QFileInfo(QStringLiteral("ovpref.ini")).isDir());
}

// ---- save ----------------------------------------------------------------------------------

TEST_F(FormTest, SaveAfterAPlaceChangeWritesPlainIndices) {
  TForm1& f = Create();
  // There is no file here, so the load report has to go before the save's message can be compared
  // as the only one.
  messages_.clear();
  // The latitude list runs downwards from 89, so entry 44 is 89 - 44 = 45 and entry 4 would be 85.
  // The longitude list starts at 180 west, so entry 60 is 180 - 60 = 120.
  TForm1::SelectIndex(f.ListLat1, 44);  // "45°N"
  TForm1::SelectIndex(f.ListLat2, 5);
  TForm1::SelectIndex(f.ListLong1, 60);  // "120°W"
  TForm1::SelectIndex(f.ListLong2, 0);
  // SelectIndex runs no handler, so the click is made by hand once all four lists are set; the
  // handler then reads them together.
  f.ListLat1Click();
  // Entry 5 of the second list adds five hundredths and the place its thousandth: 45 + 0.05 +
  // 0.001. West longitudes are positive.
  EXPECT_FLOAT_EQ(f.ZDCalendar->Latitude(), 45.051f);
  EXPECT_FLOAT_EQ(f.ZDCalendar->Longitude(), 120.001f);
  f.ButtonSparaClick();
  EXPECT_EQ(messages_, QStringList{kSaved});
  // Splitting at the line feed alone leaves the carriage return on each piece, so the comparisons
  // below also prove the file's line ends.
  const QList<QByteArray> lines = ReadPrefs().split('\n');
  ASSERT_GE(lines.size(), 9);
  EXPECT_EQ(lines[0], "44\r");
  EXPECT_EQ(lines[1], "60\r");
  EXPECT_EQ(lines[7], "5\r");
  EXPECT_EQ(lines[8], "0\r");
}

// A save that breaks off must leave the old file whole, keep the changed lines in memory so that
// the user can try again, and leave no half-written file beside it.
TEST_F(FormTest, FailedSaveKeepsTheOldFile) {
  const QByteArray old = CrLf(DefaultsWith({{5, "1"}}));
  WritePrefs(old);
  TForm1& f = Create();
  // Changes a line in memory so that the new content differs from the old file; otherwise an
  // overwritten file could pass for an untouched one.
  f.Memospara.SetLine(0, QStringLiteral("100"));
  const QStringList inMemory = f.Memospara.Lines();

  // A file size limit below the new content makes the write fail half-way,
  // also for a privileged user.
  struct sigaction ignore = {};
  struct sigaction previous = {};
  // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error instead and the window can report it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit = {};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without privileges. Ten bytes are less than the twelve lines need.
  limit.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  f.ButtonSparaClick();
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(messages_, QStringList{kSaveError});
  EXPECT_EQ(ReadPrefs(), old);
  EXPECT_EQ(f.Memospara.Lines(), inMemory);
  // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
  // found.
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("ovpref.ini")});
}

// The settings file itself stays writable here; what fails is making a new entry in its directory.
// The old content must still be there afterwards.
TEST_F(FormTest, SaveIntoAnUnwritableDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "directory permissions do not bind root";
  const QByteArray old = CrLf(DefaultsWith({}));
  WritePrefs(old);
  TForm1& f = Create();
  // Read and execute rights remain so that the directory can still be entered and its file read.
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
  f.ButtonSparaClick();
  // Write permission comes back before the checks, as the scratch directory cannot be emptied
  // without it.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(messages_, QStringList{kSaveError});
  EXPECT_EQ(ReadPrefs(), old);
}

// ---- close and relaunch ------------------------------------------------------------------------

TEST_F(FormTest, RelaunchStartsTheOwnAbsolutePathOnce) {
  TForm1& f = Create();
  int closed = 0;
  QObject::connect(&f, &TForm1::Closed, [&closed] { ++closed; });
  // 14400000 ms are 4 × 60 × 60 × 1000, four hours, so the test calls the handler itself instead
  // of waiting for the timer.
  EXPECT_EQ(f.Timerstartaom->Interval(), 14400000);
  EXPECT_TRUE(f.Timerstartaom->Enabled());
  f.show();
  f.TimerstartaomTimer();
  EXPECT_EQ(f.RestartOnClose, 1);
  // The handler sets RestartOnClose and closes the window, and the close does the launch. One
  // Closed signal and one launch show that the chain ran once.
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(launches_.size(), 1);
  EXPECT_EQ(launches_[0].first, QCoreApplication::applicationFilePath());
  EXPECT_TRUE(QFileInfo(launches_[0].first).isAbsolute());
  // The settings file lies in the current directory, so the new process must start in the same one
  // to find it.
  EXPECT_EQ(launches_[0].second, QDir::currentPath());
}

// Closing by the button leaves RestartOnClose at 0, and a close without it must start nothing.
TEST_F(FormTest, PlainCloseLaunchesNothing) {
  TForm1& f = Create();
  f.show();
  f.Button3Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(launches_.isEmpty());
}

// Tests that call the timer handlers directly would not notice a changed interval. The 100 ms of
// Timer1 set the pace of the phase animation, one slot a tick.
TEST_F(FormTest, TimersHaveTheirDesignIntervals) {
  TForm1& f = Create();
  EXPECT_EQ(f.Timer1->Interval(), 100);
  EXPECT_EQ(f.Timer3->Interval(), 10000);
  EXPECT_TRUE(f.Timer3->Enabled());
  EXPECT_EQ(f.Timer4->Interval(), 1000);
  EXPECT_EQ(f.Timer5->Interval(), 300);
  EXPECT_TRUE(f.Timer5->Enabled());
  EXPECT_EQ(f.Timerprickrorlig->Interval(), 100);
  EXPECT_TRUE(f.Timerprickrorlig->Enabled());
}

// ---- phase picture
// ---------------------------------------------------------------------------------

struct PhaseCase {
  int year;
  int month;
  int day;
  int slot;
  // 0 means that the picture is not compared, only the slot.
  int image;
};

// The slot comes from the phase values of the day and of the day after it, since one value alone
// does not tell a waxing moon from a waning one.
TEST_F(FormTest, PhasePictureOfTheShownDate) {
  TForm1& f = Create();
  const PhaseCase cases[] = {
      {2000, 1, 6, 1, 24},    // new moon
      {2000, 1, 21, 17, 13},  // full moon, waning
      {2000, 1, 31,
       core::TargetSlot(core::PhaseValue({31, 1, 2000}), core::PhaseValue({1, 2, 2000})), 0},
  };
  for (const PhaseCase& c : cases) {
    f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(c.year, c.month, c.day));
    f.Button1Click();
    EXPECT_EQ(f.TargetSlot, c.slot) << c.year << "-" << c.month << "-" << c.day;
    if (c.image != 0) {
      // Compares the widgets themselves and not their pixels: two slots may share one picture, as
      // slots 16 and 17 both do with number 13.
      EXPECT_EQ(f.PhaseImages[static_cast<std::size_t>(f.TargetSlot)], f.ImageNumber(c.image));
    }
    // Button1Click hides the picture; the animation brings it back.
    for (int slot = 1; slot <= core::SlotCount; ++slot) {
      EXPECT_FALSE(f.PhaseImages[static_cast<std::size_t>(slot)]->isVisibleTo(f.Panel1));
    }
  }
  // For 31 January the following day is kept as day 32 of January, while the expected slot was
  // worked out from 1 February. The two must give the same slot, which the last case has just
  // shown.
  EXPECT_EQ(f.PhaseDate.Day, 32);  // the next day of the last one, not wrapped
}

// Start and target are set by hand, so the number of ticks is known in advance: from 1 to 16 takes
// 15, and the last tick stops the timer.
TEST_F(FormTest, AnimationClimbsSlotBySlotAndStops) {
  TForm1& f = Create();
  f.ShownSlot = 1;
  f.TargetSlot = 16;
  f.Timer1->SetEnabled(true);
  QList<int> shown;
  int ticks = 0;
  // The limit of 100 ticks lets the test fail instead of running for ever if the animation does
  // not stop.
  while (f.Timer1->Enabled() && ticks < 100) {
    f.Timer1Timer();
    ++ticks;
    // Counts by picture and not by slot, because a picture shared by two slots would be counted
    // twice.
    int visible = 0;
    for (int n = 1; n <= core::PictureCount; ++n) {
      if (f.ImageNumber(n)->isVisibleTo(f.Panel1)) ++visible;
    }
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)]->isVisibleTo(f.Panel1));
    shown << f.ShownSlot;
  }
  EXPECT_EQ(ticks, 15);  // 1.5 s at 100 ms
  EXPECT_EQ(shown.first(), 2);
  EXPECT_EQ(shown.last(), 16);
  EXPECT_TRUE(f.Image13->isVisibleTo(f.Panel1));

  f.ShownSlot = 30;
  f.TargetSlot = 1;
  f.Timer1->SetEnabled(true);
  ticks = 0;
  while (f.Timer1->Enabled() && ticks < 100) {
    f.Timer1Timer();
    ++ticks;
  }
  // From 30 back to 1 takes 30 - 1 = 29 ticks, one for each slot, with no short cut round the end
  // of the cycle.
  EXPECT_EQ(ticks, 29);
}

// Full pictures are loaded when their slot is shown and given up when the next one is. After each
// step exactly one picture may be loaded, the one on screen.
TEST_F(FormTest, EachStepShowsItsOwnPictureAndGivesThePreviousBack) {
  TForm1& f = Create();
  // Nothing is shown before the first step: every picture waits as a stand-in.
  for (int n = 1; n <= core::PictureCount; ++n) EXPECT_TRUE(app::IsPending(f.ImageNumber(n))) << n;
  f.ShownSlot = 1;
  f.TargetSlot = 9;
  f.Timer1->SetEnabled(true);
  while (f.Timer1->Enabled()) {
    f.Timer1Timer();
    const TImage* shown = f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)];
    EXPECT_FALSE(app::IsPending(shown));
    // The reference is fetched at the shown picture's own pixel ratio, so the comparison holds on
    // scaled screens too.
    EXPECT_EQ(shown->pixmap().toImage(),
              app::Picture(shown->objectName(), shown->pixmap().devicePixelRatio()).toImage())
        << shown->objectName().toStdString();
    for (int n = 1; n <= core::PictureCount; ++n) {
      if (f.ImageNumber(n) != shown) {
        EXPECT_TRUE(app::IsPending(f.ImageNumber(n))) << n;
      }
    }
  }
  EXPECT_EQ(f.ShownSlot, 9);
}

// ---- date lists
// --------------------------------------------------------------------------------------

struct CutCase {
  int year;
  int month;
  int day;
  // Months count from 1 here, and the test takes 1 away for the list entry.
  int newMonth;
  int expectMonth;
  int expectDay;
};

// Picking a month that lacks the shown day must cut the day, not fail: 31 January 2024 with April
// chosen gives 30 April. Choosing February again on 29 February 2024 gives the 28th, even though
// that year has a 29th.
TEST_F(FormTest, MonthListCutsTheDay) {
  TForm1& f = Create();
  f.Timer4Timer();
  messages_.clear();
  const CutCase cases[] = {
      {2024, 1, 31, 4, 4, 30}, {2024, 1, 30, 2, 2, 28},  // February is cut to 28 in every year
      {2024, 2, 29, 2, 2, 28}, {2023, 3, 31, 6, 6, 30}, {2023, 3, 15, 11, 11, 15},
  };
  for (const CutCase& c : cases) {
    f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(c.year, c.month, c.day));
    TForm1::SelectIndex(f.ListBox2, c.newMonth - 1);
    f.ListBox2Click();
    EXPECT_EQ(f.ZDCalendar->Month(), c.expectMonth) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(f.ZDCalendar->Day(), c.expectDay) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(f.SelMonth, c.expectMonth);
    EXPECT_EQ(f.SelDay, c.expectDay);
  }
  // The cut happens without a word to the user, so a day error reported on the way fails the test.
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

// The year list needs the same care as the month list: 29 February 2024 has no counterpart in
// 2023, so the day becomes 28 and the month stays.
TEST_F(FormTest, YearWithoutTheDayCutsItTo28) {
  TForm1& f = Create();
  f.Timer4Timer();
  f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2024, 2, 29));
  TForm1::SelectIndex(f.ListBox2, 1);  // the lists and the calendar show the same month
  // The list starts at 1600, so the entry is the year less 1600: 423 for 2023.
  TForm1::SelectIndex(f.ListBox1, 2023 - 1600);
  f.ListBox1Click();
  EXPECT_EQ(f.ZDCalendar->Year(), 2023);
  EXPECT_EQ(f.ZDCalendar->Month(), 2);
  EXPECT_EQ(f.ZDCalendar->Day(), 28);
  TForm1::SelectIndex(f.ListBox1, 2028 - 1600);
  f.ListBox1Click();
  EXPECT_EQ(f.ZDCalendar->Year(), 2028);
  EXPECT_EQ(f.SelYear, 2028);
}

TEST_F(FormTest, UserSelectionRunsTheHandlerCodeSelectionDoesNot) {
  TForm1& f = Create();
  f.Timer4Timer();
  TForm1::SelectIndex(f.ListBox3, 14);  // from code: no handler
  EXPECT_EQ(f.Memospara.Line(3), QStringLiteral("12"));
  f.ListBox3->setFocus();
  QTest::keyClick(f.ListBox3, Qt::Key_Down);  // the user: the handler runs
  EXPECT_EQ(f.Memospara.Line(3), QStringLiteral("15"));
  EXPECT_DOUBLE_EQ(f.ZoneHours, 3.0);
  EXPECT_EQ(f.Memospara.Line(2), QStringLiteral("3"));
}

TEST_F(FormTest, ClickingADayShowsThatDay) {
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  messages_.clear();
  // Turns a day into its place in the grid: seven columns, with the row of weekday names above,
  // hence the + 1. 10 December 2026 is a Thursday, so with weeks starting on Sunday c is 11, which
  // is column 4 and row 2.
  const int c = 10 - f.ZDCalendar->FirstCellOffset();
  const QRect cell = f.ZDCalendar->CellRect(c % 7, c / 7 + 1);
  QTest::mouseClick(f.ZDCalendar, Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(f.ZDCalendar->Day(), 10);
  EXPECT_EQ(f.SelDay, 10);
  EXPECT_EQ(f.TargetSlot,
            core::TargetSlot(core::PhaseValue({10, 12, 2026}), core::PhaseValue({11, 12, 2026})));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

TEST_F(FormTest, StartsWithTheYearListStoppedAt2400) {
  // The clock must be set before Create, as the constructor reads the date. The half added to the
  // whole day number means noon.
  calendar::SetClock([] { return calendar::EncodeDate(2500, 6, 1) + 0.5; });
  TForm1& f = Create();
  // 2400 - 1600 = 800 is the last year offered, so a clock in 2500 stops there while the month
  // keeps its own entry, June at index 5.
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox1), 800);
  EXPECT_EQ(f.ListBox1->item(800)->text(), QStringLiteral("2400"));
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox2), 5);
}

// Every shown list has its current entry in view before the window is first
// shown, where showing it would have scrolled: showing it scrolls no list.
TEST_F(FormTest, ListsShowTheirEntriesBeforeTheWindowIsShown) {
  calendar::SetClock([] { return calendar::EncodeDate(2750, 9, 1) + 0.5; });
  TForm1& f = Create();
  // Keeps each list's scroll position from before the window is shown, to be compared once it is
  // on screen.
  QList<QPair<QListWidget*, int>> before;
  for (QListWidget* list : f.findChildren<QListWidget*>())
    if (list->isVisibleTo(&f) && list->currentItem())
      before.append({list, list->verticalScrollBar()->value()});
  // Makes sure that lists were really collected; with none, the loop below would pass without
  // checking anything.
  ASSERT_GE(before.size(), 7);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  for (const auto& [list, value] : before) {
    const std::string name = list->objectName().toStdString();
    EXPECT_EQ(list->verticalScrollBar()->value(), value) << name;
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())))
        << name;
    // Every entry is one line of the list's height.
    for (QListWidgetItem* item :
         {list->item(0), list->currentItem(), list->item(list->count() - 1)}) {
      list->scrollToItem(item);
      EXPECT_EQ(list->visualItemRect(item).height(), app::kEntryHeight) << name;
    }
  }
}

// Checks the form of the texts and not their values, so a dash passes as well: a body need not
// rise or set on every day.
TEST_F(FormTest, ValueTextsAfterARefresh) {
  TForm1& f = Create();
  f.Timer4Timer();
  EXPECT_TRUE(f.OrvikVarde->text().endsWith(QLatin1Char('%')));
  EXPECT_TRUE(f.mandistans->text().endsWith(QLatin1String(" km")));
  for (const QLabel* label :
       {f.uppgang, f.nedgang, f.hogstupp, f.soluppgang, f.solnedgang, f.solhogstupp}) {
    const QString text = label->text();
    EXPECT_TRUE(text == QLatin1String("-") ||
                QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid())
        << label->objectName().toStdString() << " " << text.toStdString();
  }
  // At the default place the sun both rises and sets on this day, so equal texts would mean two
  // dashes or one value shown twice.
  EXPECT_NE(f.soluppgang->text(), f.solnedgang->text());
}

// The sun still crosses the meridian when it stays below the horizon all day, so its highest point
// keeps a time while rise and set become dashes.
TEST_F(FormTest, PolarNightDashesTheSunTimes) {
  TForm1& f = Create();
  f.Timer4Timer();
  TForm1::SelectIndex(f.ListLat1, 4);  // "85°N" in December
  f.ListLat1Click();
  EXPECT_EQ(f.soluppgang->text(), QStringLiteral("-"));
  EXPECT_EQ(f.solnedgang->text(), QStringLiteral("-"));
  EXPECT_NE(f.solhogstupp->text(), QStringLiteral("-"));
}

// ---- month scan
// ----------------------------------------------------------------------------------------

TEST_F(FormTest, FishingMarksFollowTheCheckBox) {
  TForm1& f = Create();
  f.Timer4Timer();
  // January 2014 has two new moons, on the 1st and the 30th, so the label must list both days and
  // not just the first.
  f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2014, 1, 10));
  TForm1::SelectIndex(f.ListBox2, 0);
  f.Button1Click();
  EXPECT_EQ(f.newmoon->text(), QStringLiteral("1, 30"));
  EXPECT_EQ(f.firstq->text(), QStringLiteral("8"));
  EXPECT_EQ(f.fullmoon->text(), QStringLiteral("16"));
  EXPECT_EQ(f.lastq->text(), QStringLiteral("23"));
  for (int d = 1; d <= 31; ++d) EXPECT_FALSE(f.ZDCalendar->DayMark(d)) << d;

  f.Checkfiske->setChecked(true);  // runs the handler, which refreshes at once
  EXPECT_EQ(f.Memospara.Line(5), QStringLiteral("1"));
  // The expected marks come from the same scan that core offers, indexed by the day itself from 1
  // to 31.
  const core::TMonthScan scan = core::ScanMonth(2014, 1);
  int marked = 0;
  for (int d = 1; d <= 31; ++d) {
    EXPECT_EQ(f.ZDCalendar->DayMark(d), scan.Marks[static_cast<std::size_t>(d)] == core::dmMarked)
        << d;
    if (f.ZDCalendar->DayMark(d)) ++marked;
  }
  // Without this, a scan that marked nothing would agree with an empty calendar and the test would
  // prove nothing.
  EXPECT_GT(marked, 5);

  f.Checkfiske->setChecked(false);
  EXPECT_EQ(f.Memospara.Line(5), QStringLiteral("0"));
  for (int d = 1; d <= 31; ++d) EXPECT_FALSE(f.ZDCalendar->DayMark(d)) << d;
}

// ---- the window
// -------------------------------------------------------------------------------------------

TEST_F(FormTest, LayoutAndScreenshot) {
  TForm1& f = Create();
  EXPECT_EQ(f.size(), QSize(800, 480));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Selvane 3.3"));
  EXPECT_EQ(f.objectName(), QStringLiteral("Form1"));
  struct Place {
    const QWidget* widget;
    QRect rect;
  };
  // Each rectangle is x, y, width and height within the widget's own parent, as geometry() gives
  // it.
  const Place places[] = {
      {f.Panel1, {0, 0, 310, 310}},
      {f.Image24, {5, 5, 300, 300}},
      {f.Image25, {5, 8, 300, 300}},
      {f.Image28, {5, 2, 300, 300}},
      {f.ListBox1, {311, 104, 50, 129}},
      {f.ListBox2, {363, 104, 41, 129}},
      {f.ZDCalendar, {406, 104, 265, 129}},
      {f.ListBox3, {310, 24, 360, 61}},
      {f.Panelmap, {311, 235, 360, 180}},
      {f.ListLat1, {179, 310, 73, 52}},
      {f.ListLong2, {253, 362, 56, 52}},
      {f.RadioGroup1, {176, 415, 133, 59}},
      {f.Checkfiske, {512, 214, 159, 19}},
      {f.CheckStart, {510, 88, 162, 14}},
      {f.Check05, {428, 8, 110, 14}},
      {f.Checksommar, {572, 8, 100, 14}},
      {f.Button3, {680, 12, 120, 25}},
      {f.ButtonSpara, {680, 70, 120, 25}},
      {f.ButtonHelpknapp, {680, 128, 120, 25}},
      {f.PanelHelp, {2, 3, 307, 305}},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
  }
  EXPECT_EQ(f.uppgang->pos(), QPoint(686, 182));
  EXPECT_EQ(f.mandistans->pos(), QPoint(700, 310));
  // QRect::right() is one less than left plus width, hence the + 1. Only the right edge is fixed;
  // 671 is also where the map panel ends, 311 + 360.
  EXPECT_EQ(f.latlongdeg->geometry().right() + 1, 671);
  EXPECT_FALSE(f.Button1->isVisibleTo(&f));
  EXPECT_FALSE(f.PanelHelp->isVisibleTo(&f));

  f.show();
  f.Timer4Timer();
  while (f.Timer1->Enabled()) f.Timer1Timer();
  const QImage shot = f.grab().toImage();
  // The phase picture shows the lit moon at the disc's centre.
  EXPECT_GT(qGray(shot.pixel(155, 155)), 60);
  // Saves the picture only when the variable is set. The current directory is the test's scratch
  // one, so a relative path would land there.
  if (const char* path = std::getenv("SELVANE_SCREENSHOT")) shot.save(QString::fromLocal8Bit(path));
}

// The help panel lies over the moon and must not disturb it: opening and closing it leaves the
// slot and its picture as they were, with no new animation.
TEST_F(FormTest, HelpPanelTogglesOverTheUnchangedPicture) {
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  while (f.Timer1->Enabled()) f.Timer1Timer();
  const int shown = f.ShownSlot;
  f.ButtonHelpknappClick();
  EXPECT_TRUE(f.PanelHelp->isVisible());
  const QImage help = f.grab().toImage();
  // The sampled point lies within both the moon's picture and the panel, so a dark value shows
  // that the panel is drawn on top.
  EXPECT_LT(qGray(help.pixel(155, 250)), 40);  // black panel over the moon
  if (const char* path = std::getenv("SELVANE_SCREENSHOT_HELP"))
    help.save(QString::fromLocal8Bit(path));
  f.helpknappClick();
  EXPECT_FALSE(f.PanelHelp->isVisible());
  EXPECT_EQ(f.ShownSlot, shown);
  EXPECT_TRUE(f.PhaseImages[static_cast<std::size_t>(shown)]->isVisible());
}

TEST_F(FormTest, WeekStartAndStartOptionLines) {
  TForm1& f = Create();
  f.ZDCalendar->SetStartOfWeek(dowMonday);
  f.ButtonweekClick();
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowSunday);
  EXPECT_EQ(f.Memospara.Line(9), QStringLiteral("0"));
  f.changeknappClick();
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowMonday);
  EXPECT_EQ(f.Memospara.Line(9), QStringLiteral("1"));
  f.CheckStart->setChecked(true);
  EXPECT_EQ(f.Memospara.Line(10), QStringLiteral("1"));
  f.CheckStart->setChecked(false);
  EXPECT_EQ(f.Memospara.Line(10), QStringLiteral("0"));
}

}  // namespace

namespace {

// ---- list clicks, labels, scan hookup, relaunch while hidden -------------------

// A click on the entry a list already shows selected is still the user's
// choice: after the calendar has moved into another month, clicking the
// month list's selected month brings the calendar back to it.
TEST_F(FormTest, ClickOnTheSelectedMonthRunsTheHandler) {
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  messages_.clear();
  ASSERT_EQ(TForm1::SelectedIndex(f.ListBox2), 11);
  f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2027, 1, 5));  // as an arrow key would
  ASSERT_EQ(f.ZDCalendar->Month(), 1);
  QListWidgetItem* december = f.ListBox2->item(11);
  // The list is too low to show twelve months at once, so December is scrolled into view before
  // its rectangle is asked for; the click needs a point inside the viewport.
  f.ListBox2->scrollToItem(december);
  QTest::mouseClick(f.ListBox2->viewport(), Qt::LeftButton, Qt::NoModifier,
                    f.ListBox2->visualItemRect(december).center());
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox2), 11);
  EXPECT_EQ(f.ZDCalendar->Month(), 12);
  // The month choice keeps the year the calendar has moved to, so the result is December 2027 and
  // not the December of the fixed clock.
  EXPECT_EQ(f.ZDCalendar->Year(), 2027);
  EXPECT_EQ(f.SelMonth, 12);
  EXPECT_EQ(f.SelYear, 2027);

  // A click that changes the entry runs the handler too (once is enough to
  // see; the handler gives the same result however often it runs).
  QListWidgetItem* march = f.ListBox2->item(2);
  f.ListBox2->scrollToItem(march);
  QTest::mouseClick(f.ListBox2->viewport(), Qt::LeftButton, Qt::NoModifier,
                    f.ListBox2->visualItemRect(march).center());
  EXPECT_EQ(f.ZDCalendar->Month(), 3);
  EXPECT_EQ(f.SelMonth, 3);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

// Each time label shows its own value of the calendar.
TEST_F(FormTest, TimeLabelsShowTheirOwnValues) {
  TForm1& f = Create();
  f.Timer4Timer();
  // The expected texts go through the same TimeText as the labels, so the test is about which
  // value each label gets: two labels swapped in the form would show here.
  const TZDCalendar& c = *f.ZDCalendar;
  const std::pair<const QLabel*, double> expected[] = {
      {f.uppgang, c.MoonRise()},   {f.nedgang, c.MoonSet()},   {f.hogstupp, c.MoonTransit()},
      {f.soluppgang, c.SunRise()}, {f.solnedgang, c.SunSet()}, {f.solhogstupp, c.SunTransit()},
  };
  for (const auto& [label, value] : expected) {
    EXPECT_EQ(label->text(), core::TimeText(value)) << label->objectName().toStdString();
  }
}

// Days on which the moon neither rises nor sets dash all three moon texts.
TEST_F(FormTest, MoonWithoutRiseOrSetDashesItsThreeTexts) {
  TForm1& f = Create();
  f.Timer4Timer();
  TForm1::SelectIndex(f.ListLat1, 4);  // "85°N"
  f.ListLat1Click();
  int dashed = 0;
  for (int d = 1; d <= 31; ++d) {
    f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2026, 12, d));
    f.CalendarChange();
    // A day without rise and set is known by both values giving the same text. Days on which the
    // two differ are passed over.
    const bool none =
        core::TimeText(f.ZDCalendar->MoonRise()) == core::TimeText(f.ZDCalendar->MoonSet());
    if (!none) continue;
    ++dashed;
    EXPECT_EQ(f.uppgang->text(), QStringLiteral("-")) << d;
    EXPECT_EQ(f.nedgang->text(), QStringLiteral("-")) << d;
    EXPECT_EQ(f.hogstupp->text(), QStringLiteral("-")) << d;
  }
  // At least one such day must turn up in the month, or the loop has checked nothing.
  EXPECT_GT(dashed, 0);
}

// A PhaseValue of 10000 (21 May 2016) leaves that day's mark as it was.
TEST_F(FormTest, FullValueLeavesTheDaysMark) {
  // The test rests on this value; should the phase formula change, it stops here instead of
  // passing for the wrong reason.
  ASSERT_EQ(core::PhaseValue({21, 5, 2016}), 10000);
  WritePrefs(CrLf(DefaultsWith({{5, "1"}})));
  TForm1& f = Create();
  f.Timer4Timer();
  ASSERT_TRUE(f.Checkfiske->isChecked());
  f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2016, 5, 10));
  TForm1::SelectIndex(f.ListBox2, 4);
  f.Button1Click();
  // The days on either side are marked, so the scan did run over this part of the month and left
  // out the 21st alone.
  EXPECT_TRUE(f.ZDCalendar->DayMark(20));
  EXPECT_TRUE(f.ZDCalendar->DayMark(22));
  // Puts the mark in by hand both ways before each refresh. A refresh that set the mark would fail
  // with false, and one that cleared it would fail with true.
  for (const bool mark : {false, true, false}) {
    f.ZDCalendar->SetDayMark(21, mark);
    f.Button1Click();
    EXPECT_EQ(f.ZDCalendar->DayMark(21), mark);
  }
}

// A calendar moved into another month by code takes the lists along, so the
// fishing box marks that month's days at once.
TEST_F(FormTest, FishingBoxAfterTheCalendarMovedByItself) {
  TForm1& f = Create();
  f.Timer4Timer();
  f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(2014, 1, 10));
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox1), 2014 - 1600);
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox2), 0);
  // Button1Click is not called here, unlike in FishingMarksFollowTheCheckBox: ticking the box must
  // be enough once the lists have followed the calendar.
  f.Checkfiske->setChecked(true);
  EXPECT_EQ(f.Memospara.Line(5), QStringLiteral("1"));
  const core::TMonthScan scan = core::ScanMonth(2014, 1);
  for (int d = 1; d <= 31; ++d) {
    EXPECT_EQ(f.ZDCalendar->DayMark(d), scan.Marks[static_cast<std::size_t>(d)] == core::dmMarked)
        << d;
  }
}

// The relaunch also runs while the window is hidden to the tray, and an
// unsaved change does not reach the file.
TEST_F(FormTest, RelaunchWhileHiddenKeepsTheSavedFile) {
  const QByteArray saved = CrLf(DefaultsWith({{0, "40"}, {1, "200"}}));
  WritePrefs(saved);
  TForm1& f = Create();
  int closed = 0;
  QObject::connect(&f, &TForm1::Closed, [&closed] { ++closed; });
  f.show();
  f.Timer4Timer();
  f.Button2Click();
  ASSERT_EQ(f.HiddenToTray, 1);
  f.Checkfiske->setChecked(true);
  f.TimerstartaomTimer();
  // A hidden window must go through its close as a visible one does, because the launch hangs on
  // it.
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(launches_.size(), 1);
  EXPECT_EQ(launches_[0].first, QCoreApplication::applicationFilePath());
  EXPECT_EQ(ReadPrefs(), saved);
}

}  // namespace
