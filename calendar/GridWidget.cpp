// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/GridWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace calendar {

// Draws the attached core's cells and passes the user's input to it. Mouse positions become cell
// coordinates through CellAt, which relies on the same CellRect that painting uses, so what is
// seen and what is hit agree. Keys and sizes are translated and handed on. Until a core is
// attached, painting stops after the border and input does not reach a grid. The widget is
// declared opaque, so Qt does not clear it and paintEvent must fill the whole area itself.
TGridWidget::TGridWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TGridWidget::CellRect(int col, int row) const {
  if (!core_) return {};
  const int line = core_->GridLineWidth();
  const int w = core_->DefaultColWidth();
  const int h = core_->DefaultRowHeight();
  return QRect(kBorder + col * (w + line), kBorder + row * (h + line), w, h);
}

// Tries the cells one by one. Points on a grid line or the border belong to no cell; col and row
// are then left as they were.
bool TGridWidget::CellAt(const QPoint& p, int& col, int& row) const {
  if (!core_) return false;
  for (int r = 0; r < core_->RowCount(); ++r)
    for (int c = 0; c < core_->ColCount(); ++c)
      if (CellRect(c, r).contains(p)) {
        col = c;
        row = r;
        return true;
      }
  return false;
}

QColor TGridWidget::FixedColor() const { return palette().color(QPalette::Button); }

void TGridWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QColor window = pal.color(QPalette::Base);
  painter.fillRect(rect(), window);

  // Single sunken border.
  const int w = width();
  const int h = height();
  painter.setPen(pal.color(QPalette::Dark));
  // The border is two rings of one pixel, together kBorder wide. The dark top and left lines stop
  // a pixel short, so the lighter bottom and right lines own the shared corners.
  painter.drawLine(0, 0, w - 2, 0);
  painter.drawLine(0, 0, 0, h - 2);
  painter.setPen(pal.color(QPalette::Light));
  painter.drawLine(0, h - 1, w - 1, h - 1);
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.setPen(pal.color(QPalette::Shadow));
  painter.drawLine(1, 1, w - 3, 1);
  painter.drawLine(1, 1, 1, h - 3);
  painter.setPen(pal.color(QPalette::Button));
  painter.drawLine(1, h - 2, w - 2, h - 2);
  painter.drawLine(w - 2, 1, w - 2, h - 2);
  if (!core_) return;

  // Cells can reach beyond the widget; the clip keeps them from painting over the border.
  painter.setClipRect(kBorder, kBorder, w - 2 * kBorder, h - 2 * kBorder);
  const int line = core_->GridLineWidth();
  const unsigned options = core_->GridOptions();
  const QColor fixedLine = pal.color(QPalette::Shadow);
  const QColor normalLine = pal.color(QPalette::Midlight).darker(115);
  if (line > 0) {
    for (int r = 0; r < core_->RowCount(); ++r) {
      const bool fixedRow = r < core_->FixedRows();
      for (int c = 0; c < core_->ColCount(); ++c) {
        const bool fixed = fixedRow || c < core_->FixedCols();
        const QRect cell = CellRect(c, r);
        const bool vert = (options & (fixed ? goFixedVertLine : goVertLine)) != 0;
        const bool horz = (options & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
        const QColor lc = fixed ? fixedLine : normalLine;
        // QRect::right() is the last pixel inside the cell, so the line starts one further on. Its
        // length includes one line width more, to fill the crossing with the horizontal line.
        if (vert) painter.fillRect(cell.right() + 1, cell.top(), line, cell.height() + line, lc);
        if (horz) painter.fillRect(cell.left(), cell.bottom() + 1, cell.width() + line, line, lc);
      }
    }
  }

  painter.setFont(font());
  for (int r = 0; r < core_->RowCount(); ++r) {
    for (int c = 0; c < core_->ColCount(); ++c) {
      const QRect cell = CellRect(c, r);
      const bool fixed = r < core_->FixedRows() || c < core_->FixedCols();
      const bool current = c == core_->Col() && r == core_->Row();
      // Default drawing prepares background, pen and font before DrawCell. The current cell is
      // highlighted while the grid lacks the focus; with the focus it needs goDrawFocusSelected,
      // otherwise only the focus mark shows it.
      if (core_->DefaultDrawing()) {
        if (fixed) {
          painter.fillRect(cell, FixedColor());
          painter.setPen(pal.color(QPalette::ButtonText));
        } else if (current && (!hasFocus() || (options & goDrawFocusSelected) != 0)) {
          painter.fillRect(cell, pal.color(QPalette::Highlight));
          painter.setPen(pal.color(QPalette::HighlightedText));
        } else {
          painter.fillRect(cell, window);
          painter.setPen(pal.color(QPalette::Text));
        }
        painter.setFont(font());
      }
      // Whatever DrawCell changes on the painter ends with its cell and does not reach the next
      // one.
      painter.save();
      DrawCell(painter, c, r, cell);
      painter.restore();
      if (core_->DefaultDrawing()) {
        if (fixed) {
          // The raised edge of a header cell comes after DrawCell, so the cell's content cannot
          // cover it.
          painter.setPen(pal.color(QPalette::Light));
          painter.drawLine(cell.left(), cell.top(), cell.right(), cell.top());
          painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
          painter.setPen(pal.color(QPalette::Dark));
          painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
          painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        } else if (current && hasFocus()) {
          DrawFocusMark(painter, cell);
        }
      }
    }
  }
}

void TGridWidget::DrawFocusMark(QPainter& painter, const QRect& cell) const {
  painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen makes drawRect reach one pixel past the rectangle's size, so it is shrunk to
  // stay inside the cell.
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

void TGridWidget::mousePressEvent(QMouseEvent* event) {
  if (!core_ || event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row)) core_->MousePressCell(col, row);
  event->accept();
}

void TGridWidget::mouseMoveEvent(QMouseEvent* event) {
  // Move events report no single button, so the set of held buttons is tested instead.
  if (!core_ || !(event->buttons() & Qt::LeftButton)) return;
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row)) core_->MouseDragCell(col, row);
}

void TGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  // No cell is looked up here: a release outside every cell must end the drag too.
  if (core_ && event->button() == Qt::LeftButton) core_->MouseRelease();
}

int GridKeyFromQt(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return gkLeft;
    case Qt::Key_Right: return gkRight;
    case Qt::Key_Up: return gkUp;
    case Qt::Key_Down: return gkDown;
    case Qt::Key_Home: return gkHome;
    case Qt::Key_End: return gkEnd;
    case Qt::Key_PageUp: return gkPrior;
    case Qt::Key_PageDown: return gkNext;
    default: return gkNone;
  }
}

void TGridWidget::keyPressEvent(QKeyEvent* event) {
  const int key = GridKeyFromQt(event->key());
  // Keys the grid does not know go to the base class, so that a parent widget can still receive
  // them.
  if (!core_ || key == gkNone) {
    QWidget::keyPressEvent(event);
    return;
  }
  TShiftState shift = 0;
  const auto mods = event->modifiers();
  if (mods & Qt::ShiftModifier) shift |= ssShift;
  if (mods & Qt::ControlModifier) shift |= ssCtrl;
  if (mods & Qt::AltModifier) shift |= ssAlt;
  core_->KeyPress(key, shift);
  event->accept();
}

void TGridWidget::resizeEvent(QResizeEvent* event) {
  // The core is told the size inside the border: a widget 200 wide reports 196.
  if (core_)
    core_->ClientResized(event->size().width() - 2 * kBorder, event->size().height() - 2 * kBorder);
  QWidget::resizeEvent(event);
}

}  // namespace calendar
