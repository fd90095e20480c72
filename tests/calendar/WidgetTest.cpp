// SPDX-License-Identifier: GPL-3.0-or-later
// The TZDCalendar widget under the offscreen platform: real mouse and key
// events through QTest, the painted picture, and a screenshot to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QToolTip>

#include "tests/calendar/WidgetFixture.h"

namespace {

TEST_F(WidgetTest, GeometryOfTheMainWindowGivesItsCellSize) {
  EXPECT_EQ(cal->DefaultColWidth(), (261 - 6) / 7);
  EXPECT_EQ(cal->DefaultRowHeight(), (125 - 6) / 7);
  const QRect last = cal->CellRect(6, 6);
  EXPECT_LE(last.right(), cal->width() - TGridWidget::kBorder - 1);
  EXPECT_LE(last.bottom(), cal->height() - TGridWidget::kBorder - 1);
}

TEST_F(WidgetTest, MouseClickOnADayFiresClickWithTheOldDayThenChangeWithTheNew) {
  QTest::mouseClick(cal.get(), Qt::LeftButton, Qt::NoModifier, CenterOfDay(20));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "click 15");
  EXPECT_EQ(events[1], "change 20");
  EXPECT_EQ(cal->Day(), 20);
  // A click on an empty cell or the header changes nothing.
  events.clear();
  QTest::mouseClick(cal.get(), Qt::LeftButton, Qt::NoModifier, cal->CellRect(0, 1).center());
  QTest::mouseClick(cal.get(), Qt::LeftButton, Qt::NoModifier, cal->CellRect(3, 0).center());
  EXPECT_EQ(cal->Day(), 20);
  EXPECT_EQ(events, std::vector<std::string>{"click 20"});
}

TEST_F(WidgetTest, ArrowKeysCrossTheMonthEdges) {
  cal->setFocus();
  QTest::keyClick(cal.get(), Qt::Key_Right);
  EXPECT_EQ(cal->Day(), 16);
  cal->SetDay(1);
  QTest::keyClick(cal.get(), Qt::Key_Left);
  EXPECT_EQ(std::floor(cal->CalendarDate()), D(2009, 4, 30));
  QTest::keyClick(cal.get(), Qt::Key_Right);
  EXPECT_EQ(std::floor(cal->CalendarDate()), D(2009, 5, 1));
  QTest::keyClick(cal.get(), Qt::Key_Up);  // row 1: previous month's last day
  EXPECT_EQ(std::floor(cal->CalendarDate()), D(2009, 4, 30));
  QTest::keyClick(cal.get(), Qt::Key_Down);  // 30 April is in row 5
  EXPECT_EQ(std::floor(cal->CalendarDate()), D(2009, 4, 30));
  cal->SetMonth(8);  // August 2009: the 31st stands in row 6
  cal->SetDay(31);
  QTest::keyClick(cal.get(), Qt::Key_Down);
  EXPECT_EQ(std::floor(cal->CalendarDate()), D(2009, 9, 1));
}

TEST_F(WidgetTest, WeekdayNamesFromTheLocaleInShortForm) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(cal->CellText(0, 0), "lun.");
  EXPECT_EQ(cal->CellText(6, 0), "dim.");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(cal->CellText(0, 0), "Mon");
  QLocale::setDefault(QLocale::system());
}

TEST_F(WidgetTest, CalendarColoursResolveThroughThePalette) {
  const QPalette& pal = cal->palette();
  EXPECT_EQ(cal->ToQColor(clHighlight), pal.color(QPalette::Highlight));
  EXPECT_EQ(cal->ToQColor(clWindow), pal.color(QPalette::Base));
  EXPECT_EQ(cal->ToQColor(clBtnFace), pal.color(QPalette::Button));
  EXPECT_EQ(cal->ToQColor(clLime), QColor(0, 255, 0));
  EXPECT_EQ(cal->ToQColor(clMaroon), QColor(128, 0, 0));
}

TEST_F(WidgetTest, PaintShowsFrameMarksAndButtons) {
  cal->SetDayMark(9, true);
  const QImage image = Render();
  const QColor highlight = cal->palette().color(QPalette::Highlight);
  // Marked day: lime inside, away from the text.
  const QRect marked = cal->CellRect(9 - cal->FirstCellOffset() - 7, 2);
  EXPECT_EQ(QColor(image.pixel(marked.left() + 3, marked.top() + 2)), QColor(0, 255, 0));
  // Selected day 15: a two-pixel frame in the highlight colour, inside white.
  const int c = 15 - cal->FirstCellOffset();
  const QRect sel = cal->CellRect(c % 7, c / 7 + 1);
  EXPECT_EQ(QColor(image.pixel(sel.left(), sel.center().y())), highlight);
  EXPECT_EQ(QColor(image.pixel(sel.left() + 1, sel.center().y())), highlight);
  EXPECT_EQ(QColor(image.pixel(sel.right() - 1, sel.top() + 3)), highlight);
  EXPECT_EQ(QColor(image.pixel(sel.left() + 3, sel.top() + 3)),
            cal->palette().color(QPalette::Base));
  // Header cells are raised buttons: light top edge, button face inside.
  const QRect head = cal->CellRect(2, 0);
  EXPECT_EQ(QColor(image.pixel(head.left() + 4, head.top())),
            cal->palette().color(QPalette::Light));
  EXPECT_EQ(QColor(image.pixel(head.left() + 3, head.top() + 3)),
            cal->palette().color(QPalette::Button));
  // Some maroon text in the Sunday column (May 2009: 3, 10, 17, 24, 31).
  const QRect sunday = cal->CellRect(6, 2);
  bool maroon = false;
  for (int y = sunday.top(); y <= sunday.bottom(); ++y)
    for (int x = sunday.left(); x <= sunday.right(); ++x)
      if (QColor(image.pixel(x, y)).red() > 100 && QColor(image.pixel(x, y)).green() < 60)
        maroon = true;
  EXPECT_TRUE(maroon);
}

// The selection frame covers the cell's edge, where a grid draws its focus
// rectangle: while the calendar has the keyboard focus, and only then, a
// ring runs just inside the frame. With the offscreen palette (highlight
// #308cc6, base white) and the marked day's lime the ring is black: 5.7:1
// against the frame, 21:1 against white, 15.3:1 against lime.
TEST_F(WidgetTest, FocusMarkStandsOutFromTheFrameAndTheInside) {
  cal->SetDayMark(20, true);
  const QColor frame = cal->palette().color(QPalette::Highlight);
  // The colour all round the ring just inside the frame, or invalid when
  // the ring is not of one colour.
  const auto ringColour = [](const QImage& image, const QRect& sel) {
    const QRect ring = sel.adjusted(2, 2, -2, -2);
    const QColor first(image.pixel(ring.topLeft()));
    for (int x = ring.left(); x <= ring.right(); ++x)
      for (int y : {ring.top(), ring.bottom()})
        if (QColor(image.pixel(x, y)) != first) return QColor();
    for (int y = ring.top(); y <= ring.bottom(); ++y)
      for (int x : {ring.left(), ring.right()})
        if (QColor(image.pixel(x, y)) != first) return QColor();
    return first;
  };
  struct FocusCase {
    const char* what;
    int day;
  };
  const FocusCase cases[] = {{"plain day", 15}, {"marked day", 20}};
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.what);
    cal->SetDay(c.day);
    const QRect sel = CellOfDay(c.day);
    cal->clearFocus();
    ASSERT_FALSE(cal->hasFocus());
    const QImage unfocused = Render();
    const QColor inside(unfocused.pixel(sel.left() + 2, sel.center().y()));
    EXPECT_EQ(QColor(unfocused.pixel(sel.left() + 1, sel.center().y())), frame);
    // Without the focus the ring's place shows the inside colour.
    EXPECT_EQ(ringColour(unfocused, sel), inside);

    cal->activateWindow();
    cal->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return cal->hasFocus(); }));
    const QImage focused = Render();
    const QColor ring = ringColour(focused, sel);
    ASSERT_TRUE(ring.isValid());
    EXPECT_GE(ContrastRatio(ring, frame), 3.0) << ring.name().toStdString();
    EXPECT_GE(ContrastRatio(ring, inside), 3.0) << inside.name().toStdString();
    // The frame itself is unchanged, and the day's colour stays inside.
    EXPECT_EQ(QColor(focused.pixel(sel.left(), sel.center().y())), frame);
    EXPECT_EQ(QColor(focused.pixel(sel.left() + 3, sel.center().y())), inside);
    const QString shot = QStringLiteral(CALENDAR_SHOT_DIR "/calendar_focus_%1_x3.png").arg(c.day);
    ASSERT_TRUE(focused.scaled(focused.size() * 3).save(shot));
  }
  // The mark goes with the current cell.
  QTest::keyClick(cal.get(), Qt::Key_Right);
  const QImage moved = Render();
  const QRect next = CellOfDay(21);
  EXPECT_NE(ringColour(moved, next), QColor(moved.pixel(next.left() + 3, next.center().y())));
  EXPECT_NE(QColor(moved.pixel(CellOfDay(20).left(), CellOfDay(20).center().y())), frame);
}

TEST(ContrastRatioTest, KnownPairs) {
  struct Pair {
    QColor a, b;
    double ratio;
  };
  const Pair pairs[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::white, 1.0},
      {QColor(128, 128, 128), QColor(0, 255, 0), 2.88},  // the marked day's digits
      {Qt::black, QColor(0, 255, 0), 15.3},
      {QColor(0, 0, 255), Qt::white, 8.59},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(ContrastRatio(p.a, p.b), p.ratio, 0.01) << p.a.name().toStdString();
    EXPECT_DOUBLE_EQ(ContrastRatio(p.a, p.b), ContrastRatio(p.b, p.a));
  }
  EXPECT_EQ(ContrastingInk(QColor(0, 255, 0), QColor(0, 255, 0)), QColor(Qt::black));
  EXPECT_EQ(ContrastingInk(QColor(0, 0, 128), QColor(128, 0, 0)), QColor(Qt::white));
}

// A marked day carries a dark fish hook in its top right corner, on the
// lime as on the framed selection; an unmarked day has none.
TEST_F(WidgetTest, MarkedDaysCarryAHookThatDoesNotRestOnColour) {
  cal->SetDayMark(9, true);
  cal->SetDayMark(15, true);  // the selected day
  const QImage image = Render();
  const auto inkIn = [&](int day) { return InkIn(image, day, TZDCalendar::MarkCueRect); };
  EXPECT_GE(inkIn(9), 12);
  EXPECT_GE(inkIn(15), 12);
  EXPECT_EQ(inkIn(10), 0);
  EXPECT_EQ(inkIn(16), 0);
  // The hook stays clear of the widest digits, and the lime stays lime.
  const QRect cell = CellOfDay(9);
  const QRect box = TZDCalendar::MarkCueRect(cell);
  EXPECT_GT(box.left(), cell.center().x() + QFontMetrics(cal->font()).horizontalAdvance("28") / 2);
  EXPECT_EQ(QColor(image.pixel(cell.left() + 3, cell.top() + 2)), QColor(0, 255, 0));
}

// A day with special events carries a star in its top left corner in every
// draw style, beside the hook of a fishing day and clear of the digits.
TEST_F(WidgetTest, SpecialDaysCarryAStarInEveryStyle) {
  cal->SetDaySpecial(9, "Éclipse totale de Lune, maximum 21:12");
  cal->SetDaySpecial(15, "Super Lune (périgée 357 000 km)");  // the selected day
  cal->SetDayMark(15, true);
  for (TCalendarDrawStyle style : {cdsColorGrid, cdsButtons, cdsMonoGrid}) {
    SCOPED_TRACE(static_cast<int>(style));
    cal->SetDrawStyle(style);
    const QImage image = Render();
    const auto inkIn = [&](int day) { return InkIn(image, day, TZDCalendar::SpecialCueRect); };
    EXPECT_GE(inkIn(9), 12);
    EXPECT_GE(inkIn(15), 12);
    EXPECT_EQ(inkIn(10), 0);
    EXPECT_EQ(inkIn(16), 0);
  }
  const QRect cell = CellOfDay(9);
  const QRect star = TZDCalendar::SpecialCueRect(cell);
  EXPECT_FALSE(star.intersects(TZDCalendar::MarkCueRect(cell)));
  EXPECT_LT(star.right(),
            cell.center().x() - QFontMetrics(cal->font()).horizontalAdvance("28") / 2);
  // Inside the 2-pixel selection frame and the focus ring just inside it.
  EXPECT_GE(star.left(), cell.left() + 4);
  EXPECT_GE(star.top(), cell.top() + 4);
  // A change of month takes the events with it.
  cal->SetMonth(6);
  EXPECT_EQ(cal->DaySpecial(9), "");
}

// The tool tip over a day cell is the day's events; a day without any, an
// empty cell and a weekday header have none.
TEST_F(WidgetTest, ToolTipOverADayNamesItsEvents) {
  cal->SetDaySpecial(9, "Éclipse totale de Lune, maximum 21:12");
  cal->SetDaySpecial(12,
                     "Super Lune (périgée 363 000 km)\nÉclipse partielle de Soleil, maximum 20:17");
  const auto tipAt = [&](const QPoint& p) {
    QHelpEvent help(QEvent::ToolTip, p, cal->mapToGlobal(p));
    QApplication::sendEvent(cal.get(), &help);
    return help.isAccepted();
  };
  ASSERT_TRUE(tipAt(CenterOfDay(9)));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Éclipse totale de Lune, maximum 21:12"));
  ASSERT_TRUE(tipAt(CellOfDay(12).topLeft() + QPoint(1, 1)));
  EXPECT_EQ(QToolTip::text(),
            QStringLiteral(
                "Super Lune (périgée 363 000 km)\nÉclipse partielle de Soleil, maximum 20:17"));
  const QPoint none[] = {CenterOfDay(10), cal->CellRect(0, 1).center(),
                         cal->CellRect(3, 0).center(), cal->CellRect(6, 6).center()};
  for (const QPoint& p : none) {
    EXPECT_FALSE(tipAt(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  }
}

TEST_F(WidgetTest, ScreenshotsOfTheThreeStyles) {
  cal->SetDayMark(6, true);
  cal->SetDayMark(7, true);
  cal->SetDayMark(22, true);
  cal->SetDaySpecial(22, "Super Lune (périgée 357 000 km)");
  cal->SetDaySpecial(12, "Éclipse totale de Lune, maximum 21:12");
  const QString dir = QStringLiteral(CALENDAR_SHOT_DIR);
  ASSERT_TRUE(cal->grab().save(dir + "/calendar.png"));
  QImage big =
      cal->grab().toImage().scaled(cal->size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation);
  ASSERT_TRUE(big.save(dir + "/calendar_x3.png"));
  cal->SetDrawStyle(cdsButtons);
  ASSERT_TRUE(cal->grab().save(dir + "/calendar_buttons.png"));
  cal->SetDrawStyle(cdsMonoGrid);
  ASSERT_TRUE(cal->grab().save(dir + "/calendar_mono.png"));
}

TEST_F(WidgetTest, MonoGridPaintsHeadersInTheGridsOwnColourNotTheSets) {
  TCalendarColors bg = TCalendarColors::MainWindowBackground();
  bg.Headers = clRed;
  cal->SetBackgroundColors(bg);
  cal->SetDrawStyle(cdsMonoGrid);
  const QImage image = Render();
  const QRect head = cal->CellRect(2, 0);
  EXPECT_EQ(QColor(image.pixel(head.left() + 3, head.top() + 3)),
            cal->palette().color(QPalette::Button));
  // The colour grid covers the header with the system's button face as well.
  cal->SetDrawStyle(cdsColorGrid);
  const QImage colour = Render();
  EXPECT_EQ(QColor(colour.pixel(head.left() + 3, head.top() + 3)),
            cal->palette().color(QPalette::Button));
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
