// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar as an accessible table: one cell per grid cell, the weekday
// row as column headers, each day named by its date in words with its
// states (selected, today, fishing day, phase day) for a screen reader.
#pragma once

#include <array>

#include <QAccessibleWidget>
#include <QList>
#include <QString>

namespace calendar {

class TZDCalendar;

// Registers the factory that gives every TZDCalendar its table interface;
// the widget calls it once before its interface can first be asked for.
void InstallCalendarAccessibility();

// The accessible name of the calendar: "Calendrier, décembre 2026".
QString CalendarAccessibleName(const TZDCalendar& calendar);
// The name of the cell in grid column col and row row (0 = weekday row).
QString CalendarCellName(const TZDCalendar& calendar, int col, int row);
// The states of a day that no accessible state flag carries, in words:
// "aujourd'hui, jour de pêche, pleine lune"; empty for a plain day.
QString CalendarCellDescription(TZDCalendar& calendar, int col, int row);

// Tells a screen reader that the current cell changed: focus (while the
// calendar has the keyboard focus) and selection events on the new cell.
void AnnounceCurrentCell(TZDCalendar& calendar);
// Tells a screen reader that the calendar and all its day cells carry new
// names, after the shown month changed.
void AnnounceNewMonth(TZDCalendar& calendar);

class TZDCalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TZDCalendarAccessible(TZDCalendar* calendar);
  ~TZDCalendarAccessible() override;

  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleInterface
  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface; rows and columns count the day cells only,
  // the weekday row gives the column headers.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  TZDCalendar* Calendar() const;
  // Child index of a grid cell: the weekday row first, then the day rows.
  static int ChildIndex(int col, int row) { return row * kColumns + col; }

 private:
  static constexpr int kColumns = 7;
  static constexpr int kGridRows = 7;
  // Cell interfaces are made on first use and registered with Qt, which
  // hands out their ids; they die with the table.
  mutable std::array<QAccessible::Id, kColumns * kGridRows> cellIds_{};
};

}  // namespace calendar
