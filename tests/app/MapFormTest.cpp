// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "calendar/ZDCal.h"
#include "core/DayFigures.h"
#include "core/Place.h"
#include "core/TimeText.h"
#include "app/Form1.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;

namespace {

using core::TMemospara;
using Changes = std::vector<std::pair<int, const char*>>;
using calendar::TZDCalendarModel;

// White marks the position form in use and silver the other one; the screenshot test also compares
// the dot's rim and its bar with this white.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Reads the palette role a QLabel writes its plain text with, so the colour can be checked without
// rendering the window.
QColor TextColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Each test runs in its own current directory with a preferences file (so no
// load message), the clock fixed on 21 June 2025 at noon and every message
// recorded. The window is shown, so that pointer events find their widget by
// position as a user's do.
class MapForm : public support::WindowFixture {
 protected:
  // A fatal failure in the base SetUp returns only from that function, so the check keeps this one
  // from going on with a half-prepared fixture. The date is fixed here, before any test creates
  // its window in Start.
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    SetToday(2025, 6, 21);
  }

  // Paris, 48°N.85 2°E.35, zone +1, unless changed.
  TForm1& Start(const Changes& changes = {}, bool ready = true) {
    QStringList lines = TMemospara::Defaults();
    lines[0] = QStringLiteral("41");
    lines[1] = QStringLiteral("183");
    lines[3] = QStringLiteral("13");
    lines[7] = QStringLiteral("85");
    lines[8] = QStringLiteral("35");
    // Applied last, so a test's change wins over the Paris values. The line number is not checked
    // and must lie within the default lines.
    for (const auto& [line, text] : changes) lines[line] = QString::fromLatin1(text);
    // Must come before Create, since the window takes its stored place, zone and display form from
    // this file as it starts.
    WritePrefs(lines);

    Create();
    form_->show();
    // The pointer events below go to the native window, which has to be on screen before Qt can
    // pass them to the widget at their position.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // With ready false the window stays in its starting state, where a zone change recomputes the
    // calendar but leaves the time labels as they are.
    if (ready) form_->Timer4Timer();  // the first tick also hides the dot
    // The tests tick the dot's and the bars' timers themselves.
    form_->Timer4->SetEnabled(false);
    // Timer3, which hides the cross-hair, is left as the window sets it, because tests check that
    // a move starts it.
    form_->Timerprickrorlig->SetEnabled(false);
    return *form_;
  }

  QPoint OnMap(int x, int y) const { return form_->map->mapTo(form_.get(), QPoint(x, y)); }
  // The event goes to the window and not to the map, so Qt finds the receiving widget itself. A
  // dot or text lying over the map is then hit as it would be by a real pointer.
  void Move(int x, int y) { QTest::mouseMove(form_->windowHandle(), OnMap(x, y)); }
  // Moves first, as a hand does, so the pointer's degrees are already set when the press arrives.
  // ClickWithoutAMoveTakesThePressedPixel covers a press with no move before it.
  void Click(int x, int y) {
    Move(x, y);
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, OnMap(x, y));
  }
  // Moves a list's selection with the keyboard, as a user does.
  static void ChooseRow(QListWidget* list, int row) {
    // End reaches the last row in one key, which spares 361 steps in the longitude list.
    if (row == list->count() - 1) {
      QTest::keyClick(list, Qt::Key_End);
      return;
    }
    // Home and then one Down per row: row 3 takes four keys. The selection passes through the rows
    // between, so the window may update for each of them and not only for the last. A row past the
    // end would stop at the last entry without an error.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
  }
  // The point lies near the left edge, on the box itself; the centre, which QTest would take by
  // default, may fall outside the part of a wide check box that accepts clicks.
  static void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 7)); }
  // Children are listed in the order they were added to the group, so index 0 is the decimal form
  // and 1 the minutes form. An index outside the list gives a null pointer.
  QRadioButton* RadioItem(int index) const {
    const auto buttons = form_->RadioGroup1->findChildren<QRadioButton*>();
    return buttons.value(index);
  }

  // The six time labels show the calendar's values, and the calendar's values
  // are those of an independent model at the window's place and zone.
  void ExpectTimeLabelsOfThePlace() const {
    // The model takes its date, place and zone from the window, so this check finds labels that
    // are stale or wrongly computed but not a wrong place. Tests that change the place compare
    // latitude and longitude on their own.
    const TForm1& f = *form_;
    TZDCalendarModel model;
    model.SetCalendarDate(f.ZDCalendar->CalendarDate());
    model.SetLatitude(f.ZDCalendar->Latitude());
    model.SetLongitude(f.ZDCalendar->Longitude());
    // Called once date and place are set, so that the month is computed from them and the window's
    // zone.
    model.RefreshMonthData(f.ZoneHours);
    const core::TTimeTexts texts = core::TimeTextsOf(model.Astronomy());
    // The loop pairs labels and texts by index, so this order has to match that of TimeTextsOf.
    const QLabel* labels[] = {f.uppgang,    f.nedgang,    f.hogstupp,
                              f.soluppgang, f.solnedgang, f.solhogstupp};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(labels[i]->text(), texts[i]) << labels[i]->objectName().toStdString();
    }
    // Compared exactly and not only through the texts, which would hide a difference smaller than
    // the unit they show.
    EXPECT_EQ(f.ZDCalendar->SunRise(), model.SunRise());
    EXPECT_EQ(f.ZDCalendar->MoonRise(), model.MoonRise());
  }
  // Returns copies of the texts, so a test can keep them and compare them with the labels after a
  // change.
  QStringList TimeLabels() const {
    const TForm1& f = *form_;
    return {f.uppgang->text(),    f.nedgang->text(),    f.hogstupp->text(),
            f.soluppgang->text(), f.solnedgang->text(), f.solhogstupp->text()};
  }
};

// ---- pointer and cross-hair ------------------------------------------------------

TEST_F(MapForm, PointerShowsItsDegreesInsideTheCrossHair) {
  TForm1& f = Start();
  EXPECT_EQ(f.MouseOverMap, 0);
  EXPECT_FALSE(f.latlongmap->isVisible());
  // Latitude is 90 - y and longitude 180 - x, with west positive: (253, 41) gives 49 and -73,
  // written "49°N  73°E". Zero has no letter. The columns run from 180°W to 179°E, so 180°E cannot
  // be pointed at.
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      {253, 41, "49°N  73°E"}, {180, 90, "0°  0°"},       {180, 0, "90°N  0°"},
      {0, 1, "89°N  180°W"},   {359, 179, "89°S  179°E"}, {90, 135, "45°S  90°W"},
  };
  for (const auto& c : cases) {
    Move(c.x, c.y);
    EXPECT_EQ(f.latlongmap->text(), QString::fromUtf8(c.text)) << c.x << "," << c.y;
    // The label has an opaque background, so it must shrink with its text or it would cover more
    // of the map than needed.
    EXPECT_EQ(f.latlongmap->width(),
              f.latlongmap->fontMetrics().horizontalAdvance(f.latlongmap->text()));
    EXPECT_EQ(f.MouseLat, 90 - c.y);
    EXPECT_EQ(f.MouseLong, 180 - c.x);
    EXPECT_EQ(f.MouseOverMap, 1);
    // The lines stand five pixels to each side and leave the pixel under the pointer free. At y 0
    // the upper one goes to -5, outside the panel.
    EXPECT_EQ(f.vansterhoger1->y(), c.y - 5);
    EXPECT_EQ(f.vansterhoger2->y(), c.y + 5);
    EXPECT_EQ(f.uppner1->x(), c.x - 5);
    EXPECT_EQ(f.uppner2->x(), c.x + 5);
    for (const QWidget* w :
         {static_cast<QWidget*>(f.vansterhoger1), static_cast<QWidget*>(f.vansterhoger2),
          static_cast<QWidget*>(f.uppner1), static_cast<QWidget*>(f.uppner2),
          static_cast<QWidget*>(f.latlongmap)}) {
      // isVisible tells whether a widget is shown, not whether it is clipped, so it holds for
      // lines beyond the map's edge too.
      EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    }
  }
  // The text keeps to the bottom-left corner wherever the pointer is.
  EXPECT_EQ(f.latlongmap->pos(), QPoint(0, 160));
  EXPECT_TRUE(f.Timer3->Enabled());
  EXPECT_EQ(f.Panelmap->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(f.map->cursor().shape(), Qt::CrossCursor);
}

TEST_F(MapForm, CrossHairHidesAtTheTimerAndReturnsAtTheNextMove) {
  TForm1& f = Start();
  Move(100, 50);
  // Called directly, so the test need not wait for the interval to pass.
  f.Timer3Timer();
  for (const QWidget* w : {static_cast<QWidget*>(f.vansterhoger1),
                           static_cast<QWidget*>(f.vansterhoger2), static_cast<QWidget*>(f.uppner1),
                           static_cast<QWidget*>(f.uppner2), static_cast<QWidget*>(f.latlongmap)}) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
  EXPECT_FALSE(f.Timer3->Enabled());
  // One pixel further on, so that this is a real change of position.
  Move(101, 50);
  EXPECT_TRUE(f.uppner2->isVisible());
  EXPECT_TRUE(f.latlongmap->isVisible());
  EXPECT_TRUE(f.Timer3->Enabled());
}

// ---- the place update from the map ----------------------------------------------

TEST_F(MapForm, ClickSelectsTheEntriesOfThePixel) {
  TForm1& f = Start();
  // North of the equator the latitude index is y - 1, from the equator down it is y, so a click at
  // row 90 takes "00°S" and skips "00°N" at 89. The longitude index is x up to 179 and x + 1 from
  // 180 on, which skips "00°W". The dot's corner lies two pixels left of and above the place: row
  // 90 gives 88.
  const struct {
    int x, y;
    int latIndex, longIndex;
    QPoint dot;
  } cases[] = {
      {0, 1, 0, 0, {-2, -1}},        {359, 179, 179, 360, {357, 177}},
      {180, 90, 90, 181, {178, 88}}, {253, 41, 40, 254, {251, 39}},
      {179, 89, 88, 179, {177, 87}}, {0, 0, 0, 0, {-2, -1}},  // the top row takes "89°N"
  };
  for (const auto& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(TForm1::SelectedIndex(f.ListLat1), c.latIndex) << c.x << "," << c.y;
    EXPECT_EQ(TForm1::SelectedIndex(f.ListLong1), c.longIndex) << c.x << "," << c.y;
    EXPECT_EQ(f.prick->pos(), c.dot) << c.x << "," << c.y;
    EXPECT_EQ(f.Memospara.Line(0), QString::number(c.latIndex));
    EXPECT_EQ(f.Memospara.Line(1), QString::number(c.longIndex));
    // The hundredths keep their stored value through a click, so the expected place combines the
    // clicked degree with whatever ListLat2 still selects.
    EXPECT_EQ(f.ZDCalendar->Latitude(),
              core::PlaceLatitude(c.latIndex, TForm1::SelectedIndex(f.ListLat2)));
    EXPECT_EQ(f.ZDCalendar->Longitude(),
              core::PlaceLongitude(c.longIndex, TForm1::SelectedIndex(f.ListLong2)));
    // The bars beside the dot along their directions.
    EXPECT_EQ(f.prickvanst->x(), c.dot.x() - 5);
    EXPECT_EQ(f.prickhoger->x(), c.dot.x() + 4);
    EXPECT_EQ(f.prickupp->y(), c.dot.y() - 5);
    EXPECT_EQ(f.prickner->y(), c.dot.y() + 4);
    EXPECT_TRUE(f.prick->isVisible());
  }
  EXPECT_EQ(f.MouseLat, 89);  // the top row's place is that of "89°N"
}

TEST_F(MapForm, ClickOnTheEquatorAtTheMeridian) {
  TForm1& f = Start({{7, "0"}, {8, "0"}});
  ASSERT_FALSE(f.prick->isVisible());
  // The first tick left the dot in its two-second dark phase. The click has to show it at once and
  // change to the one-second interval, not wait for the next tick.
  ASSERT_EQ(f.Timer4->Interval(), 2000);
  Click(180, 90);
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("00°S"));
  EXPECT_EQ(f.ListLong1->currentItem()->text(), QStringLiteral("00°E"));
  // Each place carries an extra thousandth with the sign of its hemisphere, so 00°S stays distinct
  // from 00°N and is not zero. South and east are negative: 48°N.85 is 48.851 and 2°E.35 is
  // -2.351.
  EXPECT_EQ(f.ZDCalendar->Latitude(), -0.001f);
  EXPECT_EQ(f.ZDCalendar->Longitude(), -0.001f);
  EXPECT_EQ(f.prick->pos(), QPoint(178, 88));
  EXPECT_TRUE(f.prick->isVisible());
  EXPECT_EQ(f.Timer4->Interval(), 1000);
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("00°S.00  00°E.00"));
  EXPECT_EQ(f.latlongdeg->text(), QStringLiteral("00°S°0  00°E°0"));
  EXPECT_EQ(f.Memospara.Lines().mid(0, 2), (QStringList{"90", "181"}));
  EXPECT_EQ(f.Memospara.Line(7), QStringLiteral("0"));
  EXPECT_EQ(f.Memospara.Line(8), QStringLiteral("0"));
  EXPECT_EQ(f.latlongdec->pos(), QPoint(314, 415));
  // This text is held by its right edge, at the map's own edge of 311 + 360 = 671, while the
  // decimal text is held by its left.
  EXPECT_EQ(f.latlongdeg->x() + f.latlongdeg->width(), 671);
  ExpectTimeLabelsOfThePlace();
}

TEST_F(MapForm, HundredthsStayAndGiveBothTexts) {
  TForm1& f = Start();
  // Chosen before the click, so the click must keep both values. In minutes, 25 hundredths are 15
  // and 5 hundredths are 3.
  ChooseRow(f.ListLat2, 25);
  ChooseRow(f.ListLong2, 5);
  Click(60, 45);  // 45°N 120°W
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("45°N.25  120°W.05"));
  EXPECT_EQ(f.latlongdeg->text(), QStringLiteral("45°N°15  120°W°3"));
  // 45 + 0.25 + 0.001; the longitude below is positive because it is west.
  EXPECT_EQ(f.ZDCalendar->Latitude(), 45.251f);
  EXPECT_EQ(f.ZDCalendar->Longitude(), 120.051f);
  EXPECT_EQ(TForm1::SelectedIndex(f.Listlatdeg), 15);
  EXPECT_EQ(TForm1::SelectedIndex(f.Listlongdeg), 3);
  EXPECT_EQ(f.Memospara.Line(7), QStringLiteral("25"));
  EXPECT_EQ(f.Memospara.Line(8), QStringLiteral("5"));
}

// The pointer may rest on the map while the window appears, so that no move
// comes before the press: the press tells where it is.
TEST_F(MapForm, ClickWithoutAMoveTakesThePressedPixel) {
  TForm1& f = Start();
  // Sent straight to the map with no move before it: 90 - 60 is 30°N and 180 - 100 is 80°W.
  QTest::mouseClick(f.map, Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("30°N"));
  EXPECT_EQ(f.ListLong1->currentItem()->text(), QStringLiteral("80°W"));
  EXPECT_EQ(f.latlongmap->text(), QStringLiteral("30°N  80°W"));
}

TEST_F(MapForm, ClicksOnTheDotAndTheTextReachTheMap) {
  TForm1& f = Start();
  Click(253, 41);
  const float latitude = f.ZDCalendar->Latitude();
  // Makes sure that the second click falls on the dot: it covers columns 251 to 254 and rows 39 to
  // 42.
  ASSERT_TRUE(f.prick->geometry().contains(QPoint(253, 41)));
  // A second click at the same place, on the dot: the calendar keeps its
  // equal values, the rest of the update runs again.
  f.Memospara.SetLine(0, QStringLiteral("x"));
  // This text and the stored line above it are spoiled by hand, so only a second run of the update
  // can restore them.
  f.latlongdec->setText(QString());
  Click(253, 41);
  EXPECT_EQ(f.Memospara.Line(0), QStringLiteral("40"));
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("49°N.85  73°E.35"));
  EXPECT_EQ(f.ZDCalendar->Latitude(), latitude);
  // The pointer's text covers the bottom-left corner while shown.
  ASSERT_TRUE(f.latlongmap->isVisible());
  // The text's corner is at (0, 160), so this press lands on the label and still has to give the
  // map's 90 - 165 = 75°S.
  Click(10, 165);
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("75°S"));
  EXPECT_EQ(f.ListLong1->currentItem()->text(), QStringLiteral("170°W"));
}

// ---- the place lists --------------------------------------------------------------

TEST_F(MapForm, ListsSetThePlaceWithTheirHemisphere) {
  // Index 89 is "00°N", the entry next to "00°S", so one step in the list changes the hemisphere
  // and nothing else.
  TForm1& f = Start({{0, "89"}, {7, "0"}});
  EXPECT_EQ(f.ZDCalendar->Latitude(), 0.001f);
  const float longitude = f.ZDCalendar->Longitude();
  // Two spaces part the latitude from the longitude; the second half is kept to show that a
  // latitude change leaves it alone.
  const QString longText = f.latlongdec->text().section(QStringLiteral("  "), 1);
  ChooseRow(f.ListLat1, 90);  // "00°N" -> "00°S"
  EXPECT_EQ(f.ZDCalendar->Latitude(), -0.001f);
  EXPECT_EQ(f.ZDCalendar->Longitude(), longitude);
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("00°S.00  ") + longText);
  EXPECT_EQ(f.Memospara.Line(0), QStringLiteral("90"));
  EXPECT_EQ(f.prick->pos(), QPoint(178 + 2, 88));  // 2°E

  // This entry can be reached only through the list, as the map's last column is 179°E. The dot
  // goes to 180 + 180 - 2 = 358, half beyond the edge.
  ChooseRow(f.ListLong1, 361);  // "180°E"
  EXPECT_EQ(f.MouseLong, -180);
  EXPECT_EQ(f.prick->x(), 358);
  // The hundredths are added past 180 too; the value is not wrapped round to the west.
  EXPECT_EQ(f.ZDCalendar->Longitude(), -180.351f);
  EXPECT_EQ(f.Memospara.Line(1), QStringLiteral("361"));
  ExpectTimeLabelsOfThePlace();
}

TEST_F(MapForm, ListAfterThePointerTakesTheLists) {
  TForm1& f = Start();
  // Leaves 80°N 170°W as the pointer's degrees. The list change below must clear MouseOverMap and
  // take the degrees from the lists, or the place would jump to the pointer.
  Move(10, 10);
  ASSERT_EQ(f.MouseOverMap, 1);
  ChooseRow(f.ListLat2, 3);
  EXPECT_EQ(f.MouseOverMap, 0);
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("48°N"));
  EXPECT_EQ(f.ListLong1->currentItem()->text(), QStringLiteral("02°E"));
  EXPECT_EQ(f.ZDCalendar->Latitude(), 48.031f);
  // The pointer's latitude is overwritten as well, from 80 to the list's 48.
  EXPECT_EQ(f.MouseLat, 48);
}

TEST_F(MapForm, EveryMinuteComesBackAfterThePlaceUpdate) {
  // Minute m as hundredths of a degree, m / 60 rounded, except that 50, 53, 56 and 59 are one
  // higher: 50 gives 84 where rounding gives 83. A plain rounding formula would therefore not pass
  // here.
  static constexpr int kHundredths[60] = {
      0,  2,  3,  5,  7,  8,  10, 12, 13, 15, 17, 18, 20, 22, 23, 25, 27, 28, 30, 32,
      33, 35, 37, 38, 40, 42, 43, 45, 47, 48, 50, 52, 53, 55, 57, 58, 60, 62, 63, 65,
      67, 68, 70, 72, 73, 75, 77, 78, 80, 82, 84, 85, 87, 89, 90, 92, 94, 95, 97, 99};
  TForm1& f = Start({{11, "1"}});
  ASSERT_TRUE(f.Listlatdeg->isVisible());
  QTest::keyClick(f.Listlatdeg, Qt::Key_Home);
  QTest::keyClick(f.Listlongdeg, Qt::Key_Home);
  for (int m = 0; m < 60; ++m) {
    if (m > 0) {
      QTest::keyClick(f.Listlatdeg, Qt::Key_Down);
      QTest::keyClick(f.Listlongdeg, Qt::Key_Down);
    }
    EXPECT_EQ(TForm1::SelectedIndex(f.ListLat2), kHundredths[m]) << "minute " << m;
    EXPECT_EQ(TForm1::SelectedIndex(f.ListLong2), kHundredths[m]) << "minute " << m;
    // Choosing a minute sets the hundredths, and the place update derives the minute from them
    // again. If the two conversions disagreed, the selection would slip to a neighbouring minute
    // here.
    EXPECT_EQ(TForm1::SelectedIndex(f.Listlatdeg), m);
    EXPECT_EQ(TForm1::SelectedIndex(f.Listlongdeg), m);
    EXPECT_EQ(f.latlongdeg->text(), QStringLiteral("48°N°%1  02°E°%1").arg(m));
    EXPECT_EQ(f.ZDCalendar->Latitude(), core::PlaceLatitude(41, kHundredths[m]));
  }
}

TEST_F(MapForm, DisplaySwitchChangesOnlyTheBrightText) {
  TForm1& f = Start();
  EXPECT_EQ(f.RadioGroup1->title(), QStringLiteral("Affichage lat. / long."));
  EXPECT_EQ(RadioItem(0)->text(), QStringLiteral("Décimales, degrés"));
  EXPECT_EQ(RadioItem(1)->text(), QStringLiteral("Décimales, minutes"));
  EXPECT_EQ(TextColor(f.Labeldec), kWhite);
  EXPECT_EQ(TextColor(f.Labeldeg), kSilver);
  // Both texts and the latitude are kept to show at the end that switching there and back
  // recomputed nothing.
  const QString dec = f.latlongdec->text();
  const QString deg = f.latlongdeg->text();
  const float latitude = f.ZDCalendar->Latitude();

  // The point lies near the left edge, on the radio button's mark.
  QTest::mouseClick(RadioItem(1), Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
  EXPECT_TRUE(f.Listlatdeg->isVisible());
  EXPECT_TRUE(f.Listlongdeg->isVisible());
  EXPECT_EQ(TextColor(f.latlongdeg), kWhite);
  EXPECT_EQ(TextColor(f.Labeldeg), kWhite);
  EXPECT_EQ(TextColor(f.latlongdec), kSilver);
  EXPECT_EQ(TextColor(f.Labeldec), kSilver);
  // The choice is stored at once, so the next start opens in the same form.
  EXPECT_EQ(f.Memospara.Line(11), QStringLiteral("1"));

  QTest::mouseClick(RadioItem(0), Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_FALSE(f.Listlatdeg->isVisible());
  EXPECT_EQ(TextColor(f.latlongdec), kWhite);
  EXPECT_EQ(TextColor(f.latlongdeg), kSilver);
  EXPECT_EQ(f.Memospara.Line(11), QStringLiteral("0"));
  EXPECT_EQ(f.latlongdec->text(), dec);
  EXPECT_EQ(f.latlongdeg->text(), deg);
  EXPECT_EQ(f.ZDCalendar->Latitude(), latitude);
}

// ---- time zone ----------------------------------------------------------------------

TEST_F(MapForm, ZoneFromTheListAndTheTwoBoxes) {
  // Hours are index - 12, plus 1 for summer time and 0.5 for the half hour: index 7 with the half
  // gives -5 + 0.5 = -4.5. The stored whole part is cut towards zero, so -4.5 is kept as "-4" and
  // -11.5 as "-11".
  const struct {
    int index;
    bool summer, half;
    double hours;
    const char* whole;
  } cases[] = {
      {12, false, false, 0, "0"},   {13, true, false, 2, "2"},      {7, false, true, -4.5, "-4"},
      {24, true, true, 13.5, "13"}, {0, false, true, -11.5, "-11"},
  };
  for (const auto& c : cases) {
    TForm1& f = Start();
    EXPECT_EQ(f.ListBox3->count(), 25);
    // The boxes are ticked before the list is used, so the list change must keep them and count
    // them in.
    if (c.summer) ClickBox(f.Checksommar);
    if (c.half) ClickBox(f.Check05);
    ChooseRow(f.ListBox3, c.index);
    EXPECT_EQ(f.Checksommar->isChecked(), c.summer);
    EXPECT_EQ(f.Check05->isChecked(), c.half);
    EXPECT_DOUBLE_EQ(f.ZoneHours, c.hours) << c.index;
    EXPECT_EQ(f.Memospara.Line(2), QString::fromLatin1(c.whole)) << c.index;
    EXPECT_EQ(f.Memospara.Line(3), QString::number(c.index));
    EXPECT_EQ(f.Memospara.Line(4), c.summer ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(f.Memospara.Line(6), c.half ? QStringLiteral("0.5") : QStringLiteral("0"));
    ExpectTimeLabelsOfThePlace();
    // Closes this window before the next case writes its own preferences and opens another.
    form_.reset();
  }
}

TEST_F(MapForm, ZoneEntriesAsWritten) {
  TForm1& f = Start();
  // Compared to the last character: the trailing spaces and the padding after the number belong to
  // the entries.
  EXPECT_EQ(f.ListBox3->item(0)->text(), QStringLiteral("-12 Nations de l'océan Pacifique "));
  EXPECT_EQ(f.ListBox3->item(3)->text(), QStringLiteral("-9  Alaska, Yukon "));
  EXPECT_EQ(f.ListBox3->item(12)->text(),
            QStringLiteral("0   UTC, Grande-Bretagne, Irlande, Portugal, Afrique de l'Ouest "));
  EXPECT_EQ(f.ListBox3->item(21)->text(),
            QStringLiteral("+9  Corée, Japon, est de l'Indonésie, Iakoutsk (Russie)"));
  EXPECT_EQ(
      f.ListBox3->item(22)->text(),
      QStringLiteral("+10 Papouasie-Nouvelle-Guinée, est de l'Australie, Vladivostok (Russie), "));
  EXPECT_EQ(f.Check05->text(), QStringLiteral("+0.5h (+30 min)"));
  EXPECT_EQ(f.Checksommar->text(), QStringLiteral("Heure d'été"));
  // Both lists hold zero twice, once for each hemisphere: 90 + 90 latitudes here and 181 + 181
  // longitudes below.
  EXPECT_EQ(f.ListLat1->count(), 180);
  EXPECT_EQ(f.ListLat1->item(89)->text(), QStringLiteral("00°N"));
  EXPECT_EQ(f.ListLong1->count(), 362);
  EXPECT_EQ(f.ListLong1->item(80)->text(), QStringLiteral("100°W"));
  EXPECT_EQ(f.ListLong1->item(171)->text(), QStringLiteral("09°W"));
  EXPECT_EQ(f.ListLong1->item(361)->text(), QStringLiteral("180°E"));
  EXPECT_EQ(f.Listlatdeg->count(), 60);
}

TEST_F(MapForm, ZoneBeforeTheWindowIsReadyRecomputesOnlyTheCalendar) {
  TForm1& f = Start({}, false);
  const QStringList labels = TimeLabels();
  // Sunrise is a fraction of a day, so the hour of summer time moves it by 1/24.
  const double sunrise = f.ZDCalendar->SunRise();
  ClickBox(f.Checksommar);
  EXPECT_DOUBLE_EQ(f.ZoneHours, 2);
  EXPECT_NEAR(f.ZDCalendar->SunRise() - sunrise, 1.0 / 24, 1e-6);
  // The labels still show the old zone, because the window has not had its first tick.
  EXPECT_EQ(TimeLabels(), labels);

  f.Timer4Timer();  // ready
  // The same kind of change, now after the tick, reaches the labels as well: 1 + 1 + 0.5 hours.
  ClickBox(f.Check05);
  EXPECT_DOUBLE_EQ(f.ZoneHours, 2.5);
  ExpectTimeLabelsOfThePlace();
}

TEST_F(MapForm, PlaceChangeRewritesTheTimeLabels) {
  Start();
  const QStringList paris = TimeLabels();
  ExpectTimeLabelsOfThePlace();
  // The zone stays at +1, so a change in the labels can come only from the new place.
  Click(40, 30);  // 60°N 140°W, Alaska
  EXPECT_NE(TimeLabels(), paris);
  ExpectTimeLabelsOfThePlace();
}

// ---- start-up ---------------------------------------------------------------------

TEST_F(MapForm, StartUpRunsThePlaceUpdateAndTheDisplayForm) {
  // Not ticked, so what follows is the work of start-up alone. The zone is 7 - 12 + 1 + 0.5 =
  // -3.5.
  TForm1& f = Start({{3, "7"}, {4, "1"}, {6, "0.5"}, {11, "1"}}, false);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QStringLiteral("; ")).toStdString();
  EXPECT_DOUBLE_EQ(f.ZoneHours, -3.5);
  EXPECT_EQ(f.Memospara.Line(2), QStringLiteral("-3"));
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("48°N.85  02°E.35"));
  // The minutes come from the stored hundredths: 85 gives 51 and 35 gives 21.
  EXPECT_EQ(f.latlongdeg->text(), QStringLiteral("48°N°51  02°E°21"));
  EXPECT_EQ(f.ZDCalendar->Latitude(), 48.851f);
  EXPECT_EQ(f.ZDCalendar->Longitude(), -2.351f);
  EXPECT_EQ(f.prick->pos(), QPoint(178 + 2, 88 - 48));
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
  EXPECT_TRUE(f.Listlatdeg->isVisible());
  EXPECT_EQ(TextColor(f.latlongdeg), kWhite);
  ExpectTimeLabelsOfThePlace();
}

TEST_F(MapForm, StoredIndicesOutsideTheListsFallBack) {
  // Two indices are below zero and three past the end of their lists. They are still numbers, so
  // they are replaced one by one without a load message.
  TForm1& f = Start({{0, "400"}, {1, "-18"}, {7, "150"}, {8, "-1"}, {3, "30"}, {4, "1"}});
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(f.ListLat1->currentItem()->text(), QStringLiteral("00°N"));
  EXPECT_EQ(f.ListLong1->currentItem()->text(), QStringLiteral("00°W"));
  // The replacements are written back, so the stored lines agree with what the lists show.
  EXPECT_EQ(f.Memospara.Lines().mid(0, 2), (QStringList{"89", "180"}));
  EXPECT_EQ(f.Memospara.Line(7), QStringLiteral("0"));
  EXPECT_EQ(f.Memospara.Line(8), QStringLiteral("0"));
  EXPECT_EQ(f.ZDCalendar->Latitude(), 0.001f);
  EXPECT_EQ(f.ZDCalendar->Longitude(), 0.001f);
  EXPECT_EQ(f.latlongdec->text(), QStringLiteral("00°N.00  00°W.00"));
  // 00°W and 00°E share one pixel, so the dot stands where a click at (180, 90) would put it.
  EXPECT_EQ(f.prick->pos(), QPoint(178, 88));
  // Summer time ran the zone recomputation, which found no zone: UTC.
  EXPECT_EQ(TForm1::SelectedIndex(f.ListBox3), 12);
  EXPECT_DOUBLE_EQ(f.ZoneHours, 1);
  EXPECT_EQ(f.Memospara.Line(3), QStringLiteral("12"));
}

// ---- dot and bars ------------------------------------------------------------------

TEST_F(MapForm, BarsRunOutwardAndRestartBeyondTheDot) {
  TForm1& f = Start();
  Click(200, 100);  // dot at (198, 98)
  const int left = 198, top = 98;
  ASSERT_EQ(f.prick->pos(), QPoint(left, top));
  // Calls the handler itself, as Start has stopped the timer; the bars' places then follow from
  // the count of ticks alone.
  const auto tick = [&f](int times) {
    for (int i = 0; i < times; ++i) f.TimerprickrorligTimer();
  };
  tick(1);
  // The bars move one pixel a tick. They are two pixels thick and lie one in from the dot's edge,
  // so they run along its middle.
  EXPECT_EQ(f.prickvanst->pos(), QPoint(left - 6, top + 1));
  EXPECT_EQ(f.prickhoger->pos(), QPoint(left + 5, top + 1));
  EXPECT_EQ(f.prickupp->pos(), QPoint(left + 1, top - 6));
  EXPECT_EQ(f.prickner->pos(), QPoint(left + 1, top + 5));
  tick(95);  // 96 ticks: left and upper bars 101 beyond, not yet restarted
  EXPECT_EQ(f.prickvanst->x(), left - 101);
  EXPECT_EQ(f.prickupp->y(), top - 101);
  tick(1);
  // The 97th tick finds both bars more than 100 away and brings them back, the left one to -6 but
  // the upper one to -21. The right bar began at 4 and has a further limit, so it is still
  // running.
  EXPECT_EQ(f.prickvanst->x(), left - 6);
  EXPECT_EQ(f.prickupp->y(), top - 21);
  EXPECT_EQ(f.prickhoger->x(), left + 4 + 97);
  tick(4);  // 101 ticks: right and lower bars at 105, strictly beyond 104
  EXPECT_EQ(f.prickhoger->x(), left + 105);
  EXPECT_EQ(f.prickner->y(), top + 105);
  tick(1);
  // These two also restart at different distances, 10 and 5, so the four bars no longer run in
  // step after their first round.
  EXPECT_EQ(f.prickhoger->x(), left + 10);
  EXPECT_EQ(f.prickner->y(), top + 5);
}

TEST_F(MapForm, DotBlinksOneSecondOnTwoOffAndBringsTheBarsBack) {
  TForm1& f = Start();
  // The click starts the bright phase with the bars beside the dot, which gives the ticks below a
  // known beginning.
  Click(200, 100);
  for (int i = 0; i < 30; ++i) f.TimerprickrorligTimer();
  f.Timer4Timer();
  EXPECT_FALSE(f.prick->isVisible());
  // The interval set at a change is the length of the phase that begins: two seconds dark, then
  // one second bright.
  EXPECT_EQ(f.Timer4->Interval(), 2000);
  EXPECT_EQ(f.prickvanst->x(), 198 - 35);  // the bars run on while the dot is off
  f.Timer4Timer();
  EXPECT_TRUE(f.prick->isVisible());
  EXPECT_EQ(f.Timer4->Interval(), 1000);
  // Showing the dot puts the bars back to their starting places, whatever distance they had
  // reached.
  EXPECT_EQ(f.prickvanst->x(), 198 - 5);
  EXPECT_EQ(f.prickhoger->x(), 198 + 4);
  EXPECT_EQ(f.prickupp->y(), 98 - 5);
  EXPECT_EQ(f.prickner->y(), 98 + 4);
}

// The window as a user sees it, the dot at the stored place; the picture is
// written where SELVANE_SCREENSHOT_DIR points, if set.
TEST_F(MapForm, ScreenshotShowsTheDotAtTheStoredPlace) {
  TForm1& f = Start({{11, "1"}});
  // The tick in Start hid the dot, so a second one is needed before it can be in the picture. It
  // also resets the bars, so the ten ticks below count from the dot.
  f.Timer4Timer();  // the dot back on
  for (int i = 0; i < 10; ++i) f.TimerprickrorligTimer();
  // Brings the cross-hair into the picture. Its lines, at rows 36 and 46 and columns 248 and 258,
  // miss the pixels tested below.
  Move(253, 41);
  const QImage shot = f.grab().toImage();
  // Fatal, because the pixel positions below hold only if one picture pixel is one window pixel; a
  // scaled screen would double them.
  ASSERT_EQ(shot.size(), QSize(800, 480));
  const QPoint dot = f.Panelmap->pos() + f.prick->pos();
  EXPECT_EQ(dot, QPoint(311 + 180, 235 + 40));
  // The dot is a white rim round a black middle: the first two points lie on its edge, the next
  // two inside.
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(1, 0))), kWhite);
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(0, 2))), kWhite);
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(1, 1))), QColor(Qt::black));
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(2, 2))), QColor(Qt::black));
  // Ten ticks: the right bar runs through the dot's middle rows, 14 beyond it.
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(4 + 10, 1))), kWhite);
  // The bar is five pixels long and covers columns 14 to 18; the line above tests its first column
  // and this one its last.
  EXPECT_EQ(QColor(shot.pixel(dot + QPoint(4 + 14, 2))), kWhite);
  if (const char* out = std::getenv("SELVANE_SCREENSHOT_DIR")) {
    EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("map.png"))));
  }
}

}  // namespace

namespace {

// The pointer's text writes degrees below ten plainly; the entries that a
// click selects, and the two position texts built from them, keep two digits.
TEST_F(MapForm, SmallDegreesArePlainOnThePointerTextAndPaddedInTheEntries) {
  TForm1& f = Start({{7, "0"}, {8, "0"}});
  // A zero has no letter in the pointer's text, but the click must choose a hemisphere: row 90
  // becomes "00°S" and column 180 "00°E".
  const struct {
    int x, y;
    const char *pointer, *lat, *lon;
  } cases[] = {
      {175, 85, "5°N  5°W", "05°N", "05°W"},
      {187, 99, "9°S  7°E", "09°S", "07°E"},
      {180, 81, "9°N  0°", "09°N", "00°E"},
      {171, 90, "0°  9°W", "00°S", "09°W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    Click(c.x, c.y);
    EXPECT_EQ(f.latlongmap->text(), QString::fromUtf8(c.pointer));
    const QString lat = QString::fromUtf8(c.lat);
    const QString lon = QString::fromUtf8(c.lon);
    EXPECT_EQ(f.ListLat1->currentItem()->text(), lat);
    EXPECT_EQ(f.ListLong1->currentItem()->text(), lon);
    // Hundredths are padded to two digits and minutes are not, so the same zero reads ".00" here
    // and "°0" below.
    EXPECT_EQ(f.latlongdec->text(), lat + QStringLiteral(".00  ") + lon + QStringLiteral(".00"));
    EXPECT_EQ(f.latlongdeg->text(), lat + QStringLiteral("°0  ") + lon + QStringLiteral("°0"));
  }
}

// The map's components lie one over the other in the order of their design,
// at their design sizes; the pointer's text is bold white 16-pixel type on
// black, the position texts bold 13-pixel.
TEST_F(MapForm, MapComponentsStackInTheirDesignOrder) {
  TForm1& f = Start();
  // Listed from the bottom up. An empty size means that the size is not checked, as the width of
  // the pointer's text changes with its content.
  const struct {
    QWidget* widget;
    QSize size;
  } design[] = {
      {f.map, {360, 180}},         {f.latlongmap, {}},          {f.prick, {4, 4}},
      {f.vansterhoger1, {360, 1}}, {f.vansterhoger2, {360, 1}}, {f.uppner1, {1, 180}},
      {f.uppner2, {1, 180}},       {f.prickvanst, {5, 2}},      {f.prickhoger, {5, 2}},
      {f.prickupp, {2, 5}},        {f.prickner, {2, 5}},
  };
  QList<QWidget*> bottomToTop;
  // Qt keeps child widgets in stacking order, the last one on top; children that are not widgets
  // are passed over.
  for (QObject* child : f.Panelmap->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) bottomToTop << w;
  }
  // Fatal, since the loop below indexes both lists together. A component added to the panel needs
  // its own row in the table.
  ASSERT_EQ(bottomToTop.size(), static_cast<int>(std::size(design)));
  for (std::size_t i = 0; i < std::size(design); ++i) {
    SCOPED_TRACE(design[i].widget->objectName().toStdString());
    EXPECT_EQ(bottomToTop.at(static_cast<int>(i)), design[i].widget);
    if (design[i].size.isValid()) {
      EXPECT_EQ(design[i].widget->size(), design[i].size);
    }
  }
  EXPECT_EQ(f.Panelmap->geometry(), QRect(311, 235, 360, 180));

  const QFont font = f.latlongmap->font();
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_EQ(TextColor(f.latlongmap), kWhite);
  // Without this flag the label would not fill itself with its palette's black, and the white text
  // would stand directly on the map.
  EXPECT_TRUE(f.latlongmap->autoFillBackground());
  EXPECT_EQ(f.latlongmap->palette().color(QPalette::Window), QColor(Qt::black));
  for (const QLabel* text : {f.latlongdec, f.latlongdeg}) {
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(text->font().pixelSize(), 13);
  }
}

}  // namespace
