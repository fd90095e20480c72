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
#include <QImage>
#include <QLocale>
#include <QTest>

#include "calendar/ZDCal.h"

using namespace calendar;

namespace {

double D(int y, int m, int d, double f = 0) { return EncodeDate(y, m, d) + f; }

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return D(2009, 5, 15, 0.4); });
    cal = std::make_unique<TZDCalendar>();
    // As the main window's form sets it up.
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    cal->setFont(font);
    cal->SetGermanState(gsNone);
    cal->SetCalendarOptions({coAutoDeleteMarks, coCalcAstroData, coGridLines, coFrameSelection,
                             coShowMarks, coUseCurrentDate});
    cal->SetStartOfWeek(dowMonday);
    cal->SetBackgroundColors(TCalendarColors::MainWindowBackground());
    cal->SetTextColors(TCalendarColors::MainWindowText());
    cal->setGeometry(406, 104, 265, 129);
    cal->move(0, 0);
    cal->OnClick = [this](TZDCalendarModel& s) {
      events.push_back("click " + std::to_string(s.Day()));
    };
    cal->OnChange = [this](TZDCalendarModel& s) {
      events.push_back("change " + std::to_string(s.Day()));
    };
    cal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cal.get()));
  }
  void TearDown() override {
    cal.reset();
    SetClock(nullptr);
  }
  QPoint CenterOfDay(int n) const {
    const int c = n - cal->FirstCellOffset();
    return cal->CellRect(c % 7, c / 7 + 1).center();
  }
  QImage Render() const {
    QImage image(cal->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    cal->render(&image);
    return image;
  }

  std::unique_ptr<TZDCalendar> cal;
  std::vector<std::string> events;
};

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
// rectangle: the calendar draws its mark on the frame, in the frame's
// contrast colour, while it has the keyboard focus, and only then.
TEST_F(WidgetTest, FocusMarkShowsOnTheFramedCellWhileFocused) {
  const auto cellOf = [this](int day) {
    const int c = day - cal->FirstCellOffset();
    return cal->CellRect(c % 7, c / 7 + 1);
  };
  const QColor mark = cal->palette().color(QPalette::HighlightedText);
  // Pixels of the mark's colour on the inner ring of the frame.
  const auto markPixels = [&](const QImage& image, const QRect& sel) {
    int n = 0;
    for (int x = sel.left() + 1; x < sel.right(); ++x) {
      n += QColor(image.pixel(x, sel.top() + 1)) == mark;
      n += QColor(image.pixel(x, sel.bottom() - 1)) == mark;
    }
    for (int y = sel.top() + 1; y < sel.bottom(); ++y) {
      n += QColor(image.pixel(sel.left() + 1, y)) == mark;
      n += QColor(image.pixel(sel.right() - 1, y)) == mark;
    }
    return n;
  };
  const QRect sel = cellOf(15);
  cal->clearFocus();
  ASSERT_FALSE(cal->hasFocus());
  EXPECT_EQ(markPixels(Render(), sel), 0);

  cal->activateWindow();
  cal->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return cal->hasFocus(); }));
  const QImage focused = Render();
  // A dotted line: about half the pixels of the ring round the text.
  EXPECT_GT(markPixels(focused, sel), sel.width() / 2);
  // The outer ring stays the frame's colour.
  const QColor frame = cal->palette().color(QPalette::Highlight);
  EXPECT_EQ(QColor(focused.pixel(sel.left(), sel.center().y())), frame);
  const QString dir = QStringLiteral(CALENDAR_SHOT_DIR);
  ASSERT_TRUE(focused.scaled(focused.size() * 3).save(dir + "/calendar_focus_x3.png"));

  // The mark goes with the current cell.
  QTest::keyClick(cal.get(), Qt::Key_Right);
  const QImage moved = Render();
  EXPECT_GT(markPixels(moved, cellOf(16)), sel.width() / 2);
  EXPECT_NE(QColor(moved.pixel(sel.left(), sel.center().y())), frame);
}

TEST_F(WidgetTest, ScreenshotsOfTheThreeStyles) {
  cal->SetDayMark(6, true);
  cal->SetDayMark(7, true);
  cal->SetDayMark(22, true);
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
