// SPDX-License-Identifier: GPL-3.0-or-later
// The TZDCalendar widget as the main window's form sets it up, shown under
// the offscreen platform on a fixed clock (15 May 2009).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>
#include <QTest>

#include "calendar/ZDCal.h"

// The calendar's tests speak its own names.
using namespace calendar;

inline double D(int y, int m, int d, double f = 0) { return EncodeDate(y, m, d) + f; }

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
  QRect CellOfDay(int n) const {
    const int c = n - cal->FirstCellOffset();
    return cal->CellRect(c % 7, c / 7 + 1);
  }
  QPoint CenterOfDay(int n) const { return CellOfDay(n).center(); }
  QImage Render() const {
    QImage image(cal->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    cal->render(&image);
    return image;
  }

  // The pixels of a day's cue box (cue gives the box of a cell) that stand
  // out at 3:1 or more from the day's ground.
  int InkIn(const QImage& image, int day, QRect (*cue)(const QRect&)) const {
    const QRect cell = CellOfDay(day), box = cue(cell);
    const QColor inside(image.pixel(cell.left() + 3, cell.top() + 3));
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        ink += ContrastRatio(QColor(image.pixel(x, y)), inside) >= 3.0;
    return ink;
  }

  std::unique_ptr<TZDCalendar> cal;
  std::vector<std::string> events;
};
