// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Grid.h"

#include <algorithm>
#include <stdexcept>

namespace calendar {

// Keeps the grid's counts, sizes and current cell within bounds and turns decoded mouse and key
// input into moves of that cell. Setters store the new value and ask for a repaint. Presses, drags
// and keys go through MoveCurrent, where SelectCell may refuse, and then to Click; dragging_ and
// dragMoved_ carry the state from press to release.
void TGridCore::SetColCount(int n) {
  colCount_ = std::max(1, n);
  col_ = std::min(col_, colCount_ - 1);
  Invalidate();
}

void TGridCore::SetRowCount(int n) {
  rowCount_ = std::max(1, n);
  row_ = std::min(row_, rowCount_ - 1);
  Invalidate();
}

// The limit comes from the present column count, so that is set first: with 5 columns a request
// for 7 is stored as 4, and the current cell is pushed out to column 4.
void TGridCore::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, colCount_ - 1);
  col_ = std::max(col_, fixedCols_);
  Invalidate();
}

void TGridCore::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, rowCount_ - 1);
  row_ = std::max(row_, fixedRows_);
  Invalidate();
}

void TGridCore::SetGridLineWidth(int w) {
  gridLineWidth_ = std::max(0, w);
  Invalidate();
}

void TGridCore::SetDefaultColWidth(int w) {
  defaultColWidth_ = std::max(0, w);
  Invalidate();
}

void TGridCore::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = std::max(0, h);
  Invalidate();
}

void TGridCore::SetGridOptions(unsigned options) {
  if (options == gridOptions_) return;
  gridOptions_ = options;
  Invalidate();
}

void TGridCore::SetDefaultDrawing(bool on) {
  if (on == defaultDrawing_) return;
  defaultDrawing_ = on;
  Invalidate();
}

void TGridCore::MoveCurrent(int col, int row) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
    throw std::out_of_range("Grid index out of range");
  if (!SelectCell(col, row)) return;
  const int oldCol = col_;
  const int oldRow = row_;
  col_ = col;
  row_ = row;
  InvalidateCell(oldCol, oldRow);
  InvalidateCell(col_, row_);
}

bool TGridCore::SelectCell(int, int) { return true; }

void TGridCore::KeyDown(int&, TShiftState) {}

void TGridCore::Resize(int, int) {}

void TGridCore::ClientResized(int width, int height) { Resize(width, height); }

void TGridCore::MousePressCell(int col, int row) {
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return;
  dragging_ = true;
  dragMoved_ = false;
  if (col != col_ || row != row_) MoveCurrent(col, row);
  // Click follows even when SelectCell refused the move or the cell was already current.
  Click();
}

void TGridCore::MouseDragCell(int col, int row) {
  if (!dragging_) return;
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return;
  if (col == col_ && row == row_) return;
  const int oldCol = col_;
  const int oldRow = row_;
  MoveCurrent(col, row);
  // SelectCell may have refused, so the position is compared again. A drag that returns to its
  // first cell still counts as moved.
  if (col_ != oldCol || row_ != oldRow) dragMoved_ = true;
}

void TGridCore::MouseRelease() {
  const bool endsDrag = dragging_ && dragMoved_;
  // Both flags are cleared before Click, so its handler finds the drag over. A press without a
  // move had its Click on pressing and gets no second one.
  dragging_ = false;
  dragMoved_ = false;
  if (endsDrag) Click();
}

void TGridCore::KeyPress(int key, TShiftState shift) {
  // An override can set key to 0 to stop the navigation below. The current cell is read only
  // afterwards, so a move made there is the starting point.
  KeyDown(key, shift);
  if (key == 0) return;
  int col = col_;
  int row = row_;
  const bool ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case gkLeft: col = col_ - 1; break;
    case gkRight: col = col_ + 1; break;
    case gkUp: row = row_ - 1; break;
    case gkDown: row = row_ + 1; break;
    case gkHome:
      col = fixedCols_;
      if (ctrl) row = fixedRows_;
      break;
    case gkEnd:
      col = colCount_ - 1;
      if (ctrl) row = rowCount_ - 1;
      break;
    case gkPrior: row = fixedRows_; break;
    case gkNext: row = rowCount_ - 1; break;
    default: return;
  }
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  if (col == col_ && row == row_) return;
  MoveCurrent(col, row);
  Click();
}

}  // namespace calendar
