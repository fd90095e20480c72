// SPDX-License-Identifier: GPL-3.0-or-later
// Date selection: the year and month lists, the calendar, the refresh and the
// six time labels, in the precision chosen for them.
#include <algorithm>
#include <stdexcept>

#include <QLabel>
#include <QListWidget>

#include "calendar/ZDCal.h"
#include "core/DayFigures.h"
#include "core/SkyTimes.h"
#include "app/Components.h"
#include "app/Form1.h"

namespace app {

using calendar::cdsColorGrid;
using calendar::coAutoDeleteMarks;
using calendar::coCalcAstroData;
using calendar::coFrameSelection;
using calendar::coGridLines;
using calendar::coShowMarks;
using calendar::coUseCurrentDate;
using calendar::dowMonday;
using calendar::gsNone;
using calendar::TCalendarColors;
using calendar::TZDCalendar;

namespace {

const QString kUnwritten = QStringLiteral("1-");

// The number an entry of a year or month list stands for.
int SelectedNumber(const QListWidget* list) {
  const int index = TForm1::SelectedIndex(list);
  if (index < 0) throw std::out_of_range("List index out of bounds (-1)");
  return list->item(index)->text().toInt();
}

}  // namespace

void TForm1::CreateDateComponents() {
  QStringList years;
  for (int year = calendar::kFirstYear; year <= calendar::kLastYear; ++year)
    years << QString::number(year);
  ListBox1 = app::MakeList(this, "ListBox1", QRect(311, 104, 50, 129), years);
  QStringList months;
  for (int month = 1; month <= 12; ++month) months << QString::number(month);
  ListBox2 = app::MakeList(this, "ListBox2", QRect(363, 104, 41, 129), months);

  ZDCalendar = new TZDCalendar(this);
  ZDCalendar->setObjectName(QStringLiteral("ZDCalendar"));
  // The form's stored properties, applied through their writers in the
  // form's order.
  ZDCalendar->SetGermanState(gsNone);
  ZDCalendar->SetCalendarOptions({coAutoDeleteMarks, coCalcAstroData, coGridLines, coFrameSelection,
                                  coShowMarks, coUseCurrentDate});
  ZDCalendar->SetDrawStyle(cdsColorGrid);
  ZDCalendar->SetSaturdayAsSunday(false);
  ZDCalendar->SetLatitude(150);
  ZDCalendar->SetLongitude(150);
  ZDCalendar->SetStartOfWeek(dowMonday);
  ZDCalendar->SetBackgroundColors(TCalendarColors::MainWindowBackground());
  ZDCalendar->SetTextColors(TCalendarColors::MainWindowText());
  ZDCalendar->setGeometry(406, 104, 265, 129);

  const QColor white = Qt::white;
  const QColor black = Qt::black;
  uppgang = app::MakeLabel(this, "uppgang", 686, 182, kUnwritten, true, white);
  hogstupp = app::MakeLabel(this, "hogstupp", 686, 214, kUnwritten, true, white);
  nedgang = app::MakeLabel(this, "nedgang", 686, 246, kUnwritten, true, white);
  OrvikVarde = app::MakeLabel(this, "OrvikVarde", 700, 278, kUnwritten, true, white);
  mandistans = app::MakeLabel(this, "mandistans", 700, 310, kUnwritten, true, white);
  soluppgang = app::MakeLabel(this, "soluppgang", 686, 356, kUnwritten, true, black);
  solhogstupp = app::MakeLabel(this, "solhogstupp", 686, 387, kUnwritten, true, black);
  solnedgang = app::MakeLabel(this, "solnedgang", 686, 419, kUnwritten, true, black);

  newmoon = app::MakeLabel(this, "newmoon", 114, 320, QStringLiteral("newmoon"));
  firstq = app::MakeLabel(this, "firstq", 114, 360, QStringLiteral("firstq"));
  fullmoon = app::MakeLabel(this, "fullmoon", 114, 400, QStringLiteral("fullmoon"));
  lastq = app::MakeLabel(this, "lastq", 114, 440, QStringLiteral("lastq"));
  Checkfiske = app::MakeCheckBox(this, "Checkfiske", QRect(512, 214, 159, 19),
                                 tr("Meilleurs jours de pêche"));
}

void TForm1::ListBox1Click() {
  try {
    const int y = SelectedNumber(ListBox1);
    // Cut 29 February to the 28th first: for a year without that day the
    // calendar would keep its whole date.
    const int length = calendar::DaysPerMonth(y, ZDCalendar->Month());
    if (ZDCalendar->Day() > length) ZDCalendar->SetDay(length);
    ZDCalendar->SetYear(y);
    if (FormReady == 1) CalendarChange();
  } catch (...) {
    ShowMessage(tr(kDayErrorText));
  }
}

void TForm1::ListBox2Click() {
  const int m = SelectedNumber(ListBox2);
  try {
    // Cut the day first, so that the calendar accepts the new month.
    if (ZDCalendar->Day() > 30 && (m == 4 || m == 6 || m == 9 || m == 11)) {
      ZDCalendar->SetDay(30);
      ZDCalendar->SetMonth(m);
    }
    if (ZDCalendar->Day() > 28 && m == 2) {
      ZDCalendar->SetDay(28);
      ZDCalendar->SetMonth(m);
    }
    ZDCalendar->SetMonth(m);
    if (FormReady == 1) CalendarChange();
  } catch (...) {
    ShowMessage(tr(kDayErrorText));
  }
}

void TForm1::CalendarChange() {
  ZDCalendar->RefreshMonthData(ZoneHours);
  // Whichever way the calendar reached its date (a list, an arrow key across
  // the month's edge, code), the lists show it and the whole display follows.
  ShowCalendarMonthInLists();
  try {
    RefreshTimeLabels();
    Button1Click();
  } catch (...) {
    ShowMessage(tr(kDayErrorText));
  }
}

void TForm1::ShowCalendarMonthInLists() {
  // Selected from code: no list handler runs, so nothing writes the date
  // back into the calendar (31 January moved into February stays on 28 or
  // 29 February).
  const int year = std::clamp(ZDCalendar->Year(), calendar::kFirstYear, calendar::kLastYear);
  SelectIndex(ListBox1, year - calendar::kFirstYear);
  SelectIndex(ListBox2, ZDCalendar->Month() - 1);
}

void TForm1::RefreshTimeLabels() {
  core::TTimeTexts texts, seconds;
  core::TSkyTimes sky{};
  if (TimePrecision == core::TTimePrecision::Sky) {
    sky = core::SkyTimesOf(ZDCalendar->CalendarDate(), SkyPlace(), ZoneHours);
    texts = core::SkyTimeTextsOf(sky);
    seconds = core::SkySecondTimeTextsOf(sky);
  } else {
    texts = core::TimeTextsOf(ZDCalendar->Astronomy());
    seconds = core::SecondTimeTextsOf(ZDCalendar->Astronomy());
  }
  const std::array<QLabel*, 6> labels = TimeLabels();
  const std::array<QLabel*, 6> captions = TimeCaptions();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    labels[i]->setText(texts[i]);
    app::FitToText(labels[i]);
    NameValue(labels[i]);
    const QString tip = TimeLabelTip(i, TimePrecision, seconds[i], sky[i].Status);
    labels[i]->setToolTip(tip);
    // A wider target than a label that shows "-".
    captions[i]->setToolTip(tip);
  }
}

}  // namespace app
