// SPDX-License-Identifier: GPL-3.0-or-later
// The window shows what the calendar holds: after every key, click and list
// choice, the lists, the shown date, the phase picture, the percentage, the
// phase days and the fishing marks are those of the calendar's date; and the
// first start shows the times of the zone its list shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "calendar/ZDCal.h"
#include "core/MonthScan.h"
#include "core/MoonAge.h"
#include "core/Place.h"
#include "core/SpecialDays.h"
#include "core/TimeText.h"
#include "app/Form1.h"
#include "tests/support/TrayFixture.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;

namespace {

using calendar::EncodeDate;
using calendar::gkLeft;
using calendar::TZDCalendarModel;

struct Date {
  int year, month, day;
  bool operator==(const Date&) const = default;
};

std::string Text(const Date& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

Date CalendarDate(const TForm1& f) {
  return {f.ZDCalendar->Year(), f.ZDCalendar->Month(), f.ZDCalendar->Day()};
}

// One thing a person does: an arrow or paging key on the calendar, a click
// on a day, a choice of month or year in the lists with the mouse, or a key
// in the year list.
struct Step {
  enum Kind { Key, ClickDay, ChooseMonth, ChooseYear, YearListKey } kind;
  int value;
};
Step K(Qt::Key key) { return {Step::Key, key}; }
Step Click(int day) { return {Step::ClickDay, day}; }
Step Month(int month) { return {Step::ChooseMonth, month}; }
Step Year(int year) { return {Step::ChooseYear, year}; }
Step YearKey(Qt::Key key) { return {Step::YearListKey, key}; }

void ChooseEntry(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(item).center());
}

void Do(TForm1& f, const Step& step) {
  switch (step.kind) {
    case Step::Key: QTest::keyClick(f.ZDCalendar, static_cast<Qt::Key>(step.value)); break;
    case Step::ClickDay: {
      const int c = step.value - f.ZDCalendar->FirstCellOffset();
      QTest::mouseClick(f.ZDCalendar, Qt::LeftButton, Qt::NoModifier,
                        f.ZDCalendar->CellRect(c % 7, c / 7 + 1).center());
      break;
    }
    case Step::ChooseMonth: ChooseEntry(f.ListBox2, step.value - 1); break;
    case Step::ChooseYear: ChooseEntry(f.ListBox1, step.value - calendar::kFirstYear); break;
    case Step::YearListKey:
      f.ListBox1->setFocus();
      QTest::keyClick(f.ListBox1, static_cast<Qt::Key>(step.value));
      break;
  }
}

// The lit fraction of a date as a calendar of its own computes it, for the
// window's place and zone.
QString CycleTextOf(const TForm1& f, double date) {
  TZDCalendarModel model;
  model.SetLatitude(f.ZDCalendar->Latitude());
  model.SetLongitude(f.ZDCalendar->Longitude());
  model.SetCalendarDate(date);
  model.RefreshMonthData(f.ZoneHours);
  return core::CycleText(model.MoonCycleValue());
}

// Everything the window shows of the date is that of the calendar's date.
// The calendar's eclipses and supermoons are those of its month at the
// window's place and zone, in the sky-accurate mode.
void ExpectSpecialDaysOfTheMonth(const TForm1& f) {
  const core::TSpecialDayTexts special = core::SpecialDayTextsOf(core::SpecialEventsOf(
      f.ZDCalendar->Year(), f.ZDCalendar->Month(), f.SkyPlace(), f.ZoneHours));
  for (int n = 1; n <= 31; ++n)
    EXPECT_EQ(f.ZDCalendar->DaySpecial(n), special[static_cast<std::size_t>(n)].toStdString())
        << "day " << n;
}

void ExpectShowsTheCalendarDate(const TForm1& f, const std::string& where) {
  SCOPED_TRACE(where);
  const Date d = CalendarDate(f);
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox1), d.year - calendar::kFirstYear);
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox2), d.month - 1);
  EXPECT_EQ((Date{f.SelYear, f.SelMonth, f.SelDay}), d);

  const auto day = [&d](int n) {
    return core::TPhaseDate{static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(d.month),
                            static_cast<std::uint16_t>(d.year)};
  };
  EXPECT_EQ(f.TargetSlot,
            core::TargetSlot(core::PhaseValue(day(d.day)), core::PhaseValue(day(d.day + 1))));
  EXPECT_EQ(f.OrvikVarde->text(), CycleTextOf(f, f.ZDCalendar->CalendarDate()));

  const core::TMonthScan scan = core::ScanMonth(d.year, d.month);
  EXPECT_EQ(f.newmoon->text().toStdString(), core::PhaseDaysText(scan.NewMoon));
  EXPECT_EQ(f.firstq->text().toStdString(), core::PhaseDaysText(scan.FirstQ));
  EXPECT_EQ(f.fullmoon->text().toStdString(), core::PhaseDaysText(scan.FullMoon));
  EXPECT_EQ(f.lastq->text().toStdString(), core::PhaseDaysText(scan.LastQ));
  const bool fishing = f.Checkfiske->isChecked();
  for (int n = 1; n <= 31; ++n) {
    const bool fishingDay =
        n <= scan.Length && scan.Marks[static_cast<std::size_t>(n)] == core::dmMarked;
    EXPECT_EQ(f.ZDCalendar->DayMark(n), fishing && fishingDay) << "day " << n;
    // The calendar tells a reader the phase days the window lists.
    calendar::TDayPhase phase = calendar::dpNone;
    if (scan.NewMoon.Contains(n)) phase = calendar::dpNewMoon;
    if (scan.FirstQ.Contains(n)) phase = calendar::dpFirstQuarter;
    if (scan.FullMoon.Contains(n)) phase = calendar::dpFullMoon;
    if (scan.LastQ.Contains(n)) phase = calendar::dpLastQuarter;
    EXPECT_EQ(f.ZDCalendar->DayPhase(n), phase) << "day " << n;
  }
  ExpectSpecialDaysOfTheMonth(f);
}

// What the refresh writes from the calendar's day: the six times, the lit
// fraction and the distance.
QStringList DayTexts(const TForm1& f) {
  QStringList texts;
  for (const QLabel* label : {f.uppgang, f.nedgang, f.hogstupp, f.soluppgang, f.solnedgang,
                              f.solhogstupp, f.OrvikVarde, f.mandistans}) {
    texts << label->text();
  }
  return texts;
}

struct SyncCase {
  const char* name;
  Date today;
  bool fishing;
  std::vector<Step> steps;
  Date end;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class CalendarSyncTest : public support::WindowFixture,
                         public ::testing::WithParamInterface<SyncCase> {
 protected:
  // Shown and past the first tick, the fishing box as the case says.
  TForm1& Start(const SyncCase& c) {
    SetToday(c.today.year, c.today.month, c.today.day);
    QStringList lines = core::TMemospara::Defaults();
    lines[core::plLongDegrees] = QStringLiteral("180");
    lines[core::plFishing] = QLatin1String(c.fishing ? "1" : "0");
    WritePrefs(lines);
    TForm1& f = Create();
    f.show();
    f.Timer4Timer();
    return f;
  }
};

TEST_P(CalendarSyncTest, EveryStepShowsTheCalendarsDate) {
  const SyncCase& c = GetParam();
  TForm1& f = Start(c);
  ASSERT_EQ(CalendarDate(f), c.today);
  ExpectShowsTheCalendarDate(f, "start");
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    Do(f, c.steps[i]);
    ExpectShowsTheCalendarDate(
        f, "after step " + std::to_string(i + 1) + ", on " + Text(CalendarDate(f)));
  }
  EXPECT_EQ(CalendarDate(f), c.end) << Text(CalendarDate(f));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();

  // A window started on the last date shows that day's figures too.
  SetToday(c.end.year, c.end.month, c.end.day);
  TForm1 started;
  started.show();
  started.Timer4Timer();
  ASSERT_EQ(CalendarDate(started), c.end);
  EXPECT_EQ(DayTexts(f), DayTexts(started));
}

// The week starts on Sunday (the default line 9).
const SyncCase kSyncCases[] = {
    // Left on the 1st and back: December is shown again with its marks.
    {"LeftAndRightOverTheFirst",
     {2026, 12, 1},
     true,
     {K(Qt::Key_Left), K(Qt::Key_Right)},
     {2026, 12, 1}},
    {"RightAndLeftOverTheLast",
     {2024, 1, 31},
     true,
     {K(Qt::Key_Right), K(Qt::Key_Left)},
     {2024, 1, 31}},
    {"AcrossTheYear",
     {2027, 1, 1},
     true,
     {K(Qt::Key_Left), K(Qt::Key_Right), K(Qt::Key_Left), K(Qt::Key_Left)},
     {2026, 12, 30}},
    // 15 January 2027 is in row 3: two steps up reach row 1, the third
    // crosses into December.
    {"UpIntoThePreviousMonth",
     {2027, 1, 15},
     true,
     {K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Up)},
     {2026, 12, 24}},
    // 30 August 2026 stands in row 6: down from there reaches 1 September.
    {"DownIntoTheNextMonth",
     {2026, 8, 16},
     true,
     {K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Down)},
     {2026, 9, 8}},
    // 5 December 2026 is in row 1; 30 November is in row 5 with nothing
    // below it, so the down step stays.
    {"UpFromTheFirstRow", {2026, 12, 5}, true, {K(Qt::Key_Up), K(Qt::Key_Down)}, {2026, 11, 30}},
    // 2 March 2024 stands in row 1: up reaches 29 February, not the 28th.
    {"UpIntoALeapFebruary", {2024, 3, 2}, true, {K(Qt::Key_Up)}, {2024, 2, 29}},
    {"FirstDayOfTheYears",
     {1600, 1, 1},
     true,
     {K(Qt::Key_Left), K(Qt::Key_Up), K(Qt::Key_Right)},
     {1600, 1, 2}},
    {"LastDayOfTheYears",
     {2999, 12, 31},
     true,
     {K(Qt::Key_Right), K(Qt::Key_Down), K(Qt::Key_Left)},
     {2999, 12, 30}},
    // Paging moves the current cell inside the month only.
    {"PagingStaysInTheMonth",
     {2026, 12, 16},
     true,
     {K(Qt::Key_PageDown), K(Qt::Key_PageUp), K(Qt::Key_Home), K(Qt::Key_End)},
     {2026, 12, 5}},
    // Clicks and list choices between the keys.
    {"ClicksListsAndKeys",
     {2026, 12, 20},
     true,
     {Click(3), Month(2), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Left), Year(2024),
      K(Qt::Key_Right), Month(3), Click(31), K(Qt::Key_Right), Year(2026), Month(12)},
     {2026, 12, 1}},
    // The year list from 29 February: a common year gives the 28th, as the
    // month list cuts the day; a leap year keeps the 29th.
    {"YearListToACommonYearBefore", {2024, 2, 29}, true, {Year(2023)}, {2023, 2, 28}},
    {"YearListToACommonYearAfter", {2024, 2, 29}, true, {Year(2025)}, {2025, 2, 28}},
    {"YearListToALeapYear", {2024, 2, 29}, true, {Year(2028)}, {2028, 2, 29}},
    {"YearListUpFrom29February", {2024, 2, 29}, true, {YearKey(Qt::Key_Up)}, {2023, 2, 28}},
    {"YearListDownFrom29February", {2024, 2, 29}, true, {YearKey(Qt::Key_Down)}, {2025, 2, 28}},
    // The cut day stays cut on the way back to a leap year.
    {"YearListUpAndDownTwice",
     {2024, 2, 29},
     true,
     {YearKey(Qt::Key_Up), YearKey(Qt::Key_Down), YearKey(Qt::Key_Down)},
     {2025, 2, 28}},
    {"YearListKeepsAnOrdinaryDay", {2024, 3, 15}, true, {Year(2025)}, {2025, 3, 15}},
    {"YearListKeyKeepsAnOrdinaryDay", {2024, 3, 15}, true, {YearKey(Qt::Key_Down)}, {2025, 3, 15}},
    // With the box clear no day is marked, whatever the month.
    {"NoMarksWithoutTheBox",
     {2026, 12, 1},
     false,
     {K(Qt::Key_Left), K(Qt::Key_Right), Month(5), K(Qt::Key_Up), Year(2030)},
     {2030, 4, 30}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, CalendarSyncTest, ::testing::ValuesIn(kSyncCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Turning the box on and off after the calendar moved by itself marks and
// clears that month at once.
TEST_F(CalendarSyncTest, FishingBoxAfterAMonthChangeByKey) {
  TForm1& f = Start({"", {2026, 12, 1}, false, {}, {}});
  QTest::keyClick(f.ZDCalendar, Qt::Key_Left);
  ASSERT_EQ(CalendarDate(f), (Date{2026, 11, 30}));
  f.Checkfiske->setChecked(true);
  ExpectShowsTheCalendarDate(f, "box on");
  int marked = 0;
  for (int n = 1; n <= 30; ++n) marked += f.ZDCalendar->DayMark(n);
  EXPECT_GT(marked, 5);
  f.Checkfiske->setChecked(false);
  ExpectShowsTheCalendarDate(f, "box off");
}

// The eclipses and supermoons follow the place and the zone as well as the
// month, whatever precision the time labels show; a day with one carries the
// star and names them in its tool tip.
TEST_F(CalendarSyncTest, SpecialDaysFollowThePlaceAndTheZone) {
  TForm1& f = Start({"", {2026, 8, 10}, true, {}, {}});
  struct Step {
    const char* name;
    std::function<void()> act;
    int day;       // a day that lists the August solar eclipse
    bool changes;  // that day's text
  } steps[] = {
      {"start", [] {}, 12, true},
      {"a month back and forth by key",
       [&f] {
         f.ZDCalendar->SetDay(1);
         QTest::keyClick(f.ZDCalendar, Qt::Key_Left);
         ASSERT_EQ(f.ZDCalendar->DaySpecial(12), "");
         QTest::keyClick(f.ZDCalendar, Qt::Key_Right);
       },
       12, false},
      {"Tokyo's zone", [&f] { ChooseEntry(f.ListBox3, 21); }, 13, true},
      {"the labels in window precision", [&f] { f.WindowTimes->trigger(); }, 13, false},
      {"Madrid by the map",
       [&f] {
         f.MouseOverMap = 1;
         f.MouseLat = 40;
         f.MouseLong = 4;
         f.mapClick();
       },
       13, true},
      {"Madrid's zone", [&f] { ChooseEntry(f.ListBox3, 14); }, 12, true},
      {"latitude degrees", [&f] { ChooseEntry(f.ListLat1, core::LatitudeIndexOfDegrees(42)); }, 12,
       true},
  };
  QString before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    ExpectSpecialDaysOfTheMonth(f);
    const QString text = QString::fromStdString(f.ZDCalendar->DaySpecial(s.day));
    EXPECT_TRUE(text.contains(QStringLiteral("Soleil"))) << text.toStdString();
    EXPECT_TRUE(f.ZDCalendar
                    ->CellLook((s.day - f.ZDCalendar->FirstCellOffset()) % 7,
                               (s.day - f.ZDCalendar->FirstCellOffset()) / 7 + 1)
                    .SpecialCue);
    EXPECT_EQ(text != before, s.changes) << text.toStdString();
    before = text;
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

// The pointer resting on a day of August 2026 shows that day's eclipse and
// supermoon; under Xvfb the picture is written where
// SELVANE_SCREENSHOT_SPECIAL_TIP points.
TEST_F(CalendarSyncTest, PointerOnASpecialDayShowsItsEvents) {
  TForm1& f = Start({"", {2026, 8, 10}, true, {}, {}});
  while (f.Timer1->Enabled()) f.Timer1Timer();
  const QString expected = QString::fromStdString(f.ZDCalendar->DaySpecial(12));
  ASSERT_EQ(expected.count(QLatin1Char('\n')), 1) << expected.toStdString();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.isActiveWindow(); }));
  const int c = 12 - f.ZDCalendar->FirstCellOffset();
  const QPoint cell = f.ZDCalendar->mapTo(&f, f.ZDCalendar->CellRect(c % 7, c / 7 + 1).center());
  QTest::mouseMove(f.windowHandle(), cell - QPoint(0, 20));
  QTest::mouseMove(f.windowHandle(), cell);
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), expected);
  if (const char* path = std::getenv("SELVANE_SCREENSHOT_SPECIAL_TIP")) {
    QTest::qWait(100);
    f.screen()->grabWindow(0).save(QString::fromLocal8Bit(path));
  }
  QToolTip::hideText();
}

// The picture of the window after Left and Right across the edge of
// December with the marks on, for a person to look at.
TEST_F(CalendarSyncTest, ScreenshotAfterCrossingTheMonthEdge) {
  TForm1& f = Start({"", {2026, 12, 1}, true, {}, {}});
  f.ZDCalendar->setFocus();
  QTest::keyClick(f.ZDCalendar, Qt::Key_Left);
  QTest::keyClick(f.ZDCalendar, Qt::Key_Right);
  for (int i = 0; i < 64 && f.Timer1->Enabled(); ++i) f.Timer1Timer();
  ExpectShowsTheCalendarDate(f, "shot");
  const QImage shot = f.grab().toImage();
  // A marked day's cell is lime green inside.
  int marked = 0;
  for (int n = 1; n <= 31; ++n) {
    if (!f.ZDCalendar->DayMark(n) || n == 1) continue;
    const int c = n - f.ZDCalendar->FirstCellOffset();
    const QRect cell = f.ZDCalendar->CellRect(c % 7, c / 7 + 1).translated(f.ZDCalendar->pos());
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 2, cell.top() + 2)), QColor(0, 255, 0)) << n;
    ++marked;
  }
  EXPECT_GT(marked, 5);
  if (const char* path = std::getenv("SELVANE_SCREENSHOT_FISHING")) {
    shot.save(QString::fromLocal8Bit(path));
  }
}

// While the window is hidden to the tray, a month change by key sets the
// icon to the new date's phase.
class HiddenSyncTest : public TrayFixture {};

TEST_F(HiddenSyncTest, TrayIconFollowsAMonthChangeByKey) {
  SetToday(2026, 12, 1);
  TForm1& f = CreateReady();
  f.Button2Click();
  ASSERT_EQ(f.HiddenToTray, 1);
  f.ZDCalendar->KeyPress(gkLeft, 0);
  ASSERT_EQ(f.ZDCalendar->Month(), 11);
  ExpectShowsTheCalendarDate(f, "hidden");
  const QIcon shown = f.Traymoon->ShownIcon();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.cacheKey(), f.TrayIconNumber(core::SlotPicture(f.TargetSlot)).cacheKey());
}

// ---- the first start -------------------------------------------------------------

class FirstStartTest : public support::WindowFixture {};

// Without a preferences file the list shows universal time: the six times
// are those of universal time at the place the lists show.
TEST_F(FirstStartTest, TimesAreThoseOfTheZoneTheListShows) {
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  const int k = TForm1::SelectedIndex(f.ListBox3);
  ASSERT_EQ(k, core::kUtcZoneIndex);
  EXPECT_FALSE(f.Checksommar->isChecked());
  EXPECT_FALSE(f.Check05->isChecked());
  EXPECT_DOUBLE_EQ(f.ZoneHours, k - 12);
  EXPECT_EQ(f.Memospara.Line(core::plZoneWhole), QStringLiteral("0"));
  EXPECT_EQ(f.Memospara.Line(core::plZoneIndex), QStringLiteral("12"));

  TZDCalendarModel model;
  model.SetLatitude(f.ZDCalendar->Latitude());
  model.SetLongitude(f.ZDCalendar->Longitude());
  model.RefreshMonthData(k - 12);
  const std::pair<const QLabel*, double> times[] = {
      {f.uppgang, model.MoonRise()},     {f.nedgang, model.MoonSet()},
      {f.hogstupp, model.MoonTransit()}, {f.soluppgang, model.SunRise()},
      {f.solnedgang, model.SunSet()},    {f.solhogstupp, model.SunTransit()},
  };
  for (const auto& [label, value] : times) {
    EXPECT_EQ(label->text(), core::TimeText(value)) << label->objectName().toStdString();
  }
  // 30°N, 0° on 20 December 2026 in universal time.
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("30°N"));
  EXPECT_EQ(f.soluppgang->text(), QStringLiteral("06:51:05"));
}

// A file whose whole hours disagree with its zone entry and boxes starts
// with the zone those show, and says so in lines 2 and 3.
TEST_F(FirstStartTest, LinesThatDisagreeTakeTheListsZone) {
  const struct {
    const char* name;
    const char* whole;
    const char* index;
    const char* summer;
    const char* half;
    double zone;
    const char* wholeAfter;
  } cases[] = {
      {"defaults", "1", "12", "0", "0", 0.0, "0"},
      {"summer", "5", "15", "1", "0", 4.0, "4"},
      {"half hour", "0", "7", "0", "0.5", -4.5, "-4"},
      {"half-hour line 1", "-4", "7", "0", "1", -5.0, "-5"},
      {"saved by the window", "-4", "7", "0", "0.5", -4.5, "-4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList lines = core::TMemospara::Defaults();
    lines[core::plLongDegrees] = QStringLiteral("180");
    lines[core::plZoneWhole] = QString::fromLatin1(c.whole);
    lines[core::plZoneIndex] = QString::fromLatin1(c.index);
    lines[core::plSummerTime] = QString::fromLatin1(c.summer);
    lines[core::plHalfHour] = QString::fromLatin1(c.half);
    WritePrefs(lines);
    TForm1& f = Create();
    EXPECT_DOUBLE_EQ(f.ZoneHours, c.zone);
    EXPECT_EQ(f.Memospara.Line(core::plZoneWhole), QString::fromLatin1(c.wholeAfter));
    EXPECT_EQ(f.Memospara.Line(core::plZoneIndex), QString::fromLatin1(c.index));
    // A later zone choice gives the same with the boxes as they stand.
    f.Timer4Timer();
    f.ListBox3Click();
    EXPECT_DOUBLE_EQ(f.ZoneHours, c.zone);
  }
}

// ---- tool tips -------------------------------------------------------------------

TEST_F(FirstStartTest, ToolTipsOnCutEntriesAndPictureButtons) {
  TForm1& f = Create();
  f.show();
  int tipped = 0;
  for (int row = 0; row < f.ListBox3->count(); ++row) {
    const QListWidgetItem* item = f.ListBox3->item(row);
    const QRect shown = f.ListBox3->visualItemRect(item);
    const int needed = QFontMetrics(f.ListBox3->font()).horizontalAdvance(item->text().trimmed());
    if (item->toolTip().isEmpty()) {
      EXPECT_LE(needed, shown.width()) << row;
    } else {
      EXPECT_GT(needed, shown.width() - 8) << row;
      EXPECT_EQ(item->toolTip(), item->text().trimmed()) << row;
      ++tipped;
    }
  }
  EXPECT_GT(tipped, 0);
  EXPECT_EQ(f.ListBox3->item(20)->toolTip(),
            QStringLiteral("+8  Chine, Hong Kong, Irkoutsk (Russie), Philippines, centre de "
                           "l'Indonésie, ouest de l'Australie"));
  EXPECT_TRUE(f.ListBox3->item(16)->toolTip().isEmpty());  // "+4  Samara (Russie) "

  for (const QWidget* w :
       {static_cast<QWidget*>(f.exitknapp), static_cast<QWidget*>(f.hideknapp),
        static_cast<QWidget*>(f.saveknapp), static_cast<QWidget*>(f.changeknapp),
        static_cast<QWidget*>(f.helpknapp), static_cast<QWidget*>(f.Imagestrack2),
        static_cast<QWidget*>(f.Imagedstrack)}) {
    EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
  }
  // The pointer meets the push button over each picture button: it says the same.
  EXPECT_EQ(f.Button3->toolTip(), f.exitknapp->toolTip());
  EXPECT_EQ(f.Buttonweek->toolTip(), f.Imagestrack2->toolTip());
  EXPECT_EQ(f.Imagestrack2->toolTip(), f.Imagedstrack->toolTip());
}

}  // namespace
