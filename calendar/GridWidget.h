// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of the calendar's grid base: paints the cells of a TGridCore
// (grid lines, default drawing, then the descendant's DrawCell) and turns
// mouse, key and resize events into the core's input operations.
#pragma once

#include <QWidget>

#include "calendar/Grid.h"

class QPainter;

namespace calendar {

class TGridWidget : public QWidget {
 public:
  explicit TGridWidget(QWidget* parent = nullptr);

  // Rectangle of a cell in widget coordinates.
  QRect CellRect(int col, int row) const;
  // Cell under a point, false outside every cell.
  bool CellAt(const QPoint& p, int& col, int& row) const;
  // Width of the single border drawn round the cells.
  static constexpr int kBorder = 2;

 protected:
  // The descendant (which also derives from TGridCore) registers its core.
  void AttachCore(TGridCore* core) { core_ = core; }
  TGridCore* Core() const { return core_; }

  // Paints one cell; rect is the cell's rectangle.
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect) = 0;
  // Colours for the default drawing and grid lines.
  virtual QColor FixedColor() const;
  // The default drawing's focus mark on the current cell while the grid has
  // the focus: a dotted rectangle at the cell's edge.
  virtual void DrawFocusMark(QPainter& painter, const QRect& cell) const;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TGridCore* core_ = nullptr;
};

// Maps a Qt key to a TGridKey (or 0 when the grid does not know it).
int GridKeyFromQt(int qtKey);

}  // namespace calendar
