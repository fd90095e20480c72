// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/ZDCal.h"

#include <QLocale>
#include <QPainter>

namespace calendar {

TZDCalendar::TZDCalendar(QWidget* parent) : TGridWidget(parent) {
  ShortDayName = [](int weekday) {
    // QLocale counts 1 = Monday .. 7 = Sunday.
    const int qtDay = weekday == 0 ? 7 : weekday;
    return QLocale().dayName(qtDay, QLocale::ShortFormat).toStdString();
  };
  AttachCore(this);
  resize(192, 115);
  ClientResized(width() - 2 * kBorder, height() - 2 * kBorder);
}

// The model part goes first; the widget part must not reach it afterwards.
TZDCalendar::~TZDCalendar() { AttachCore(nullptr); }

QColor TZDCalendar::ToQColor(TColor c) const {
  using namespace calendar;
  if (!IsSystemColor(c)) return QColor(RedOf(c), GreenOf(c), BlueOf(c));
  const QPalette& pal = palette();
  switch (static_cast<TSystemColorIndex>(c & 0xFF)) {
    case sciBtnFace: return pal.color(QPalette::Button);
    case sciBtnText: return pal.color(QPalette::ButtonText);
    case sciWindow: return pal.color(QPalette::Base);
    case sciWindowText: return pal.color(QPalette::Text);
    case sciHighlight: return pal.color(QPalette::Highlight);
    case sciHighlightText: return pal.color(QPalette::HighlightedText);
    case sciBtnShadow: return pal.color(QPalette::Dark);
    case sciBtnHighlight: return pal.color(QPalette::Light);
    case sciWindowFrame: return pal.color(QPalette::Shadow);
  }
  return pal.color(QPalette::Base);
}

void TZDCalendar::Invalidate() { update(); }

void TZDCalendar::InvalidateCell(int col, int row) {
  update(CellRect(col, row).adjusted(-2, -2, 2, 2));
}

void TZDCalendar::RepaintNow() { repaint(); }

void TZDCalendar::DrawFocusMark(QPainter& painter, const QRect& cell) const {
  if (DrawStyle() != cdsColorGrid || !CalendarOptions().Contains(coFrameSelection)) {
    TGridWidget::DrawFocusMark(painter, cell);
    return;
  }
  painter.setPen(QPen(ToQColor(TextColors().Selected), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(cell.adjusted(1, 1, -2, -2));
}

void TZDCalendar::DrawButtonFrame(QPainter& painter, const QRect& r, bool pushed) const {
  const QPalette& pal = palette();
  painter.fillRect(r, pal.color(QPalette::Button));
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
    painter.setPen(QPen(c, 1));
    painter.drawLine(x1, y1, x2, y2);
  };
  if (pushed) {
    line(pal.color(QPalette::Shadow), l, t, rt, t);
    line(pal.color(QPalette::Shadow), l, t, l, b);
    line(pal.color(QPalette::Dark), l + 1, t + 1, rt - 1, t + 1);
    line(pal.color(QPalette::Dark), l + 1, t + 1, l + 1, b - 1);
    line(pal.color(QPalette::Light), l, b, rt, b);
    line(pal.color(QPalette::Light), rt, t, rt, b);
  } else {
    line(pal.color(QPalette::Light), l, t, rt - 1, t);
    line(pal.color(QPalette::Light), l, t, l, b - 1);
    line(pal.color(QPalette::Shadow), l, b, rt, b);
    line(pal.color(QPalette::Shadow), rt, t, rt, b);
    line(pal.color(QPalette::Dark), l + 1, b - 1, rt - 1, b - 1);
    line(pal.color(QPalette::Dark), rt - 1, t + 1, rt - 1, b - 1);
  }
}

void TZDCalendar::DrawCell(QPainter& painter, int col, int row, const QRect& rect) {
  const TCellLook look = CellLook(col, row);
  QRect r = rect;
  QFont f = font();
  f.setBold(look.Bold);
  painter.setFont(f);
  if (!look.UseColors) {
    // Text only, over the grid's default drawing (which chose the pen).
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(look.Text));
    return;
  }
  if (look.ButtonFrame) {
    r.setBottom(r.bottom() + 1);
    DrawButtonFrame(painter, r, look.ButtonPushed);
  }
  if (look.ButtonOutline) {
    r.adjust(1, 1, -1, -1);
    painter.setPen(QPen(ToQColor(look.OutlineColor), 1));
    painter.setBrush(ToQColor(look.BrushColor));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (look.SelectionFrame) {
    // Two pixels wide at the cell's edge, the inside filled below.
    painter.fillRect(r, ToQColor(look.FrameColor));
    r.adjust(2, 2, -2, -2);
    painter.fillRect(r, ToQColor(look.BrushColor));
  }
  if (look.Fill) painter.fillRect(r, ToQColor(look.BrushColor));
  painter.setPen(ToQColor(look.FontColor));
  painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(look.Text));
}

}  // namespace calendar
