// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/ZDCal.h"

#include <algorithm>
#include <cmath>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include "calendar/ZDCalAccessible.h"

namespace calendar {

namespace {

// Undoes the sRGB curve of each channel and adds the results by weights that sum to 1, so black
// gives 0 and white gives 1. ContrastRatio relies on that range.
double RelativeLuminance(const QColor& c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = c.toRgb();
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

// A fish hook, 6 by 9 pixels: the eye at the top, the shank on the right,
// the bend at the bottom and the point rising on the left with its barb.
constexpr const char* kHook[] = {
    "....#.",  //
    "...#.#",  //
    "....#.",  //
    "....#.",  //
    "#...#.",  //
    "##..#.",  //
    "#...#.",  //
    ".#..#.",  //
    "..##..",  //
};
constexpr int kHookWidth = 6;
constexpr int kHookHeight = 9;

// A five-pointed star, 5 by 5 pixels.
constexpr const char* kStar[] = {
    "..#..",  //
    "#####",  //
    ".###.",  //
    ".###.",  //
    "#...#",  //
};
constexpr int kStarSize = 5;

// Paints a 1 by 1 square for each '#' and leaves the background as it is under the other
// characters. The loops rely on rows holding at least height strings of at least width characters.
void DrawPixels(QPainter& painter, const char* const* rows, int width, int height,
                const QPoint& topLeft, const QColor& ink) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rows[y][x] == '#') painter.fillRect(topLeft.x() + x, topLeft.y() + y, 1, 1, ink);
}

}  // namespace

// Putting the larger luminance on top makes the order of a and b irrelevant. The 0.05 keeps the
// divisor above zero: white on black is (1 + 0.05) / (0 + 0.05) = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ContrastingInk(const QColor& a, const QColor& b) {
  const QColor black(0, 0, 0), white(255, 255, 255);
  // Each ink is judged by the worse of its two contrasts. For blue (0, 0, 255) and white, black
  // scores about 2.4 and 21, so 2.4; white scores about 8.6 and 1, so 1, and black is taken.
  const double onBlack = std::min(ContrastRatio(black, a), ContrastRatio(black, b));
  const double onWhite = std::min(ContrastRatio(white, a), ContrastRatio(white, b));
  return onBlack >= onWhite ? black : white;
}

TZDCalendar::TZDCalendar(QWidget* parent) : TGridWidget(parent) {
  ShortDayName = [](int weekday) {
    // QLocale counts 1 = Monday .. 7 = Sunday.
    const int qtDay = weekday == 0 ? 7 : weekday;
    return QLocale().dayName(qtDay, QLocale::ShortFormat).toStdString();
  };
  InstallCalendarAccessibility();
  AttachCore(this);
  resize(192, 115);
  // Resizing a widget that is not yet shown sends no resize event, so the grid is given its client
  // size by hand, less the border on both sides.
  ClientResized(width() - 2 * kBorder, height() - 2 * kBorder);
}

// The model part goes first; the widget part must not reach it afterwards.
// The accessible table reads the model too, so it goes with it: a reader's
// query while the widget part dies gets a plain widget's interface instead.
TZDCalendar::~TZDCalendar() {
  // Deleting the interface runs ~TZDCalendarAccessible, which reaches back into this object to
  // clear accessible_, so it has to happen while both parts are whole.
  if (accessible_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible_));
  AttachCore(nullptr);
}

QColor TZDCalendar::ToQColor(TColor c) const {
  using namespace calendar;
  if (!IsSystemColor(c)) return QColor(RedOf(c), GreenOf(c), BlueOf(c));
  const QPalette& pal = palette();
  // The low byte of a system colour is its index; a value with no case leaves the switch and gets
  // the Base colour below.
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
  // currentInside_ is what DrawCell last stored for the current cell, so that cell has to be
  // painted before its focus mark.
  const QColor ink = ContrastingInk(ToQColor(BackgroundColors().Selected), currentInside_);
  painter.setPen(QPen(ink, 1));
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
  // hence -3 against +2: a cell 26 wide gets a ring 22 wide, two pixels in on each side.
  painter.drawRect(cell.adjusted(2, 2, -3, -3));
}

// right() is the last pixel inside the cell, so in a cell from x = 0 to 25 the hook covers 16 to
// 21 and leaves four pixels free beside it.
QRect TZDCalendar::MarkCueRect(const QRect& cell) {
  // Inside the selection frame and the focus ring, clear of centred digits.
  return QRect(cell.right() - 3 - kHookWidth, cell.top() + 4, kHookWidth, kHookHeight);
}

QRect TZDCalendar::SpecialCueRect(const QRect& cell) {
  return QRect(cell.left() + 4, cell.top() + 4, kStarSize, kStarSize);
}

bool TZDCalendar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TGridWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  // day stays 0 off the grid, in the weekday row and in empty cells. DaySpecial(0) yields an empty
  // text, so these all end in the branch that hides the tip.
  int col = 0, row = 0, day = 0;
  if (CellAt(help->pos(), col, row) && row > 0) {
    const int n = col + FirstCellOffset() + 7 * (row - 1);
    if (n >= 1 && n <= DaysInMonth()) day = n;
  }
  const std::string& special = DaySpecial(day);
  if (special.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(special), this,
                       CellRect(col, row));
  }
  return true;
}

template <typename Input>
void TZDCalendar::AnnouncingMoves(Input input) {
  // The dates before and after are compared because the same key or click may move the date or
  // leave it. When the month changes too, DoMonthChange has already announced the new names by the
  // time the cell is announced.
  const int year = Year(), month = Month(), day = Day();
  input();
  if (Year() != year || Month() != month || Day() != day) AnnounceCurrentCell(*this);
}

void TZDCalendar::keyPressEvent(QKeyEvent* event) {
  AnnouncingMoves([&] { TGridWidget::keyPressEvent(event); });
}

void TZDCalendar::mousePressEvent(QMouseEvent* event) {
  AnnouncingMoves([&] { TGridWidget::mousePressEvent(event); });
}

void TZDCalendar::mouseReleaseEvent(QMouseEvent* event) {
  AnnouncingMoves([&] { TGridWidget::mouseReleaseEvent(event); });
}

void TZDCalendar::focusInEvent(QFocusEvent* event) {
  TGridWidget::focusInEvent(event);
  AnnounceCurrentCell(*this);
}

void TZDCalendar::DoMonthChange() {
  // The model part first clears the old month's per-day data and runs OnMonthChange, so a reader
  // that answers the events with queries finds the new month's data.
  TZDCalendarModel::DoMonthChange();
  AnnounceNewMonth(*this);
}

void TZDCalendar::DrawButtonFrame(QPainter& painter, const QRect& r, bool pushed) const {
  const QPalette& pal = palette();
  painter.fillRect(r, pal.color(QPalette::Button));
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
    painter.setPen(QPen(c, 1));
    painter.drawLine(x1, y1, x2, y2);
  };
  // Sunken puts the dark tones at the top and left; the light lines are drawn last and so take the
  // bottom left and top right corners.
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
    if (look.SpecialCue)
      DrawPixels(painter, kStar, kStarSize, kStarSize, SpecialCueRect(rect).topLeft(),
                 painter.pen().color());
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
    // r stays two pixels smaller on each side, so the later fill leaves the frame standing.
    r.adjust(2, 2, -2, -2);
    painter.fillRect(r, ToQColor(look.BrushColor));
  }
  const QColor inside = ToQColor(look.BrushColor);
  if (look.IsCurrent) currentInside_ = inside;
  if (look.Fill) painter.fillRect(r, inside);
  painter.setPen(ToQColor(look.FontColor));
  painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(look.Text));
  const QColor ink = ContrastingInk(inside, inside);
  if (look.MarkCue)
    DrawPixels(painter, kHook, kHookWidth, kHookHeight, MarkCueRect(rect).topLeft(), ink);
  if (look.SpecialCue)
    DrawPixels(painter, kStar, kStarSize, kStarSize, SpecialCueRect(rect).topLeft(), ink);
}

}  // namespace calendar
