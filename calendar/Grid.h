// SPDX-License-Identifier: GPL-3.0-or-later
// The logical part of the calendar's grid base: cell counts, fixed header
// row, current cell and its move operation, sizes and options, and the
// callbacks a descendant overrides. Painting and input decoding live in the
// Qt layer (GridWidget.h); this part is plain C++ so the calendar's rules can
// be tested without a window.
#pragma once

#include <cstdint>

namespace calendar {

// Key codes the grid understands; the widget maps toolkit keys onto them.
enum TGridKey : int {
  gkNone = 0,
  gkPrior = 0x21,
  gkNext = 0x22,
  gkEnd = 0x23,
  gkHome = 0x24,
  gkLeft = 0x25,
  gkUp = 0x26,
  gkRight = 0x27,
  gkDown = 0x28,
};

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssCtrl = 2;
constexpr TShiftState ssAlt = 4;

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goDrawFocusSelected = 1u << 4,
};

class TGridCore {
 public:
  TGridCore() = default;
  virtual ~TGridCore() = default;
  TGridCore(const TGridCore&) = delete;
  TGridCore& operator=(const TGridCore&) = delete;

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  int GridLineWidth() const { return gridLineWidth_; }
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  unsigned GridOptions() const { return gridOptions_; }
  bool DefaultDrawing() const { return defaultDrawing_; }

  void SetColCount(int n);
  void SetRowCount(int n);
  void SetFixedCols(int n);
  void SetFixedRows(int n);
  void SetGridLineWidth(int w);
  void SetDefaultColWidth(int w);
  void SetDefaultRowHeight(int h);
  void SetGridOptions(unsigned options);
  void SetDefaultDrawing(bool on);

  // Current cell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell without extending a selection or scrolling:
  // throws std::out_of_range outside the grid, asks SelectCell and moves only
  // if allowed, then repaints the old and the new cell.
  void MoveCurrent(int col, int row);

  // Input as the toolkit layer decodes it (cell coordinates, key codes).
  // Mouse press on a cell: moves there if SelectCell allows, then Click for
  // a normal (non-fixed) cell.
  void MousePressCell(int col, int row);
  // Pointer moved onto a cell while the button is held (drag selection).
  void MouseDragCell(int col, int row);
  // Button released; ends a drag selection with Click if the drag moved.
  void MouseRelease();
  // KeyDown first, then the grid's own navigation with the (maybe cleared)
  // key; a navigation step aiming at another cell calls Click whether or not
  // the move was allowed.
  void KeyPress(int key, TShiftState shift);
  // New client size.
  void ClientResized(int width, int height);

  // Repaint later / repaint now; the toolkit layer overrides these.
  virtual void Invalidate() {}
  virtual void InvalidateCell(int /*col*/, int /*row*/) { Invalidate(); }
  virtual void RepaintNow() { Invalidate(); }

 protected:
  virtual bool SelectCell(int col, int row);
  virtual void Click() {}
  virtual void KeyDown(int& key, TShiftState shift);
  virtual void Resize(int width, int height);

 private:
  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int gridLineWidth_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  unsigned gridOptions_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
  bool defaultDrawing_ = true;
  int col_ = 1;
  int row_ = 1;
  bool dragging_ = false;
  bool dragMoved_ = false;
};

}  // namespace calendar
