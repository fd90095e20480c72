// SPDX-License-Identifier: GPL-3.0-or-later
// The month calendar control TZDCalendar: the calendar model of
// ZDCalModel.h shown and driven through a Qt grid. Chief header of calendar/.
#pragma once

#include <QColor>

#include "calendar/DateTime.h"
#include "calendar/GridWidget.h"
#include "calendar/ZDCalModel.h"

namespace calendar {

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

 protected:
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect) override;
  // Over the 2-pixel selection frame the mark is drawn in the frame's
  // contrast colour, so that focus stays visible on the framed cell.
  void DrawFocusMark(QPainter& painter, const QRect& cell) const override;
};

}  // namespace calendar
