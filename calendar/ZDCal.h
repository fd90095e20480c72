// SPDX-License-Identifier: GPL-3.0-or-later
// The month calendar control TZDCalendar: the calendar model of
// ZDCalModel.h shown and driven through a Qt grid. Chief header of calendar/.
#pragma once

#include <QColor>

#include "calendar/DateTime.h"
#include "calendar/GridWidget.h"
#include "calendar/ZDCalModel.h"

namespace calendar {

class TZDCalendarAccessible;

// Contrast ratio of two colours by their relative luminance (sRGB), from
// 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// Of black and white, the one farther in contrast from both colours.
QColor ContrastingInk(const QColor& a, const QColor& b);

class TZDCalendar : public TGridWidget, public TZDCalendarModel {
 public:
  explicit TZDCalendar(QWidget* parent = nullptr);
  ~TZDCalendar() override;

  // Resolves a calendar colour, system colours from this widget's palette.
  QColor ToQColor(TColor c) const;

  // Repaint hooks of the grid core.
  void Invalidate() override;
  void InvalidateCell(int col, int row) override;
  void RepaintNow() override;

  // Paints the push-button face over rect (sunken when pushed).
  void DrawButtonFrame(QPainter& painter, const QRect& rect, bool pushed) const;
  // The small mark of a marked day, in the top right corner of its cell.
  static QRect MarkCueRect(const QRect& cell);
  // The star of a day with special events, in the top left corner, clear of
  // the hook and of centred digits.
  static QRect SpecialCueRect(const QRect& cell);

 protected:
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect) override;
  // The 2-pixel selection frame covers the cell's edge: the focus mark is a
  // ring just inside it, in black or white, whichever stands out more from
  // both the frame and the cell's inside.
  void DrawFocusMark(QPainter& painter, const QRect& cell) const override;

  // The date moved by a key or the mouse is announced to a screen reader.
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void DoMonthChange() override;
  // A tool tip over a day cell names the day's special events; other cells
  // have none.
  bool event(QEvent* event) override;

 private:
  friend class TZDCalendarAccessible;
  template <typename Input>
  void AnnouncingMoves(Input input);

  // The inside colour of the current cell as last painted, for the focus mark.
  QColor currentInside_;
  TZDCalendarAccessible* accessible_ = nullptr;
};

}  // namespace calendar
