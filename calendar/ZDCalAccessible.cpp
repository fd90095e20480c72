// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/ZDCalAccessible.h"

#include <mutex>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include "calendar/ZDCal.h"

namespace calendar {

namespace {

// The day number a grid cell shows, 0 for the weekday row and empty cells.
int DayOfCell(const TZDCalendar& calendar, int col, int row) {
  // Uses the month layout of CellText: with FirstCellOffset() = -1, column 2 of row 1 gives 2 - 1
  // + 0 = 1, while column 1 gives 0 and so lies outside the month.
  if (row < 1) return 0;
  const int n = col + calendar.FirstCellOffset() + 7 * (row - 1);
  return n >= 1 && n <= calendar.DaysInMonth() ? n : 0;
}

QString PhaseWords(TDayPhase phase) {
  switch (phase) {
    case dpNewMoon: return QCoreApplication::translate("TZDCalendar", "nouvelle lune");
    case dpFirstQuarter: return QCoreApplication::translate("TZDCalendar", "premier quartier");
    case dpFullMoon: return QCoreApplication::translate("TZDCalendar", "pleine lune");
    case dpLastQuarter: return QCoreApplication::translate("TZDCalendar", "dernier quartier");
    case dpNone: break;
  }
  return {};
}

// One grid cell: a column header in the weekday row, a day cell below it.
class TCalendarCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TCalendarCellAccessible(TZDCalendar* calendar, int col, int row)
      : calendar_(calendar), col_(col), row_(row) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The weekday row does not offer the table cell interface: rowIndex() counts the day rows from
    // 0 and would be -1 there.
    if (t == QAccessible::TableCellInterface && row_ > 0)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  // calendar_ is a QPointer and turns null when the widget is destroyed. A reader may still hold
  // the cell then, so the methods that read the widget test it first.
  bool isValid() const override { return !calendar_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return calendar_ ? calendar_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return table(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!calendar_) return {};
    if (t == QAccessible::Name) return CalendarCellName(*calendar_, col_, row_);
    if (t == QAccessible::Description) return CalendarCellDescription(*calendar_, col_, row_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!calendar_) return {};
    const QRect r = calendar_->CellRect(col_, row_);
    return QRect(calendar_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!calendar_) return s;
    if (!calendar_->isVisible()) s.invisible = true;
    // Headers and empty cells have no day to choose, so they go without the selectable and
    // focusable flags.
    if (DayOfCell(*calendar_, col_, row_) > 0) {
      s.selectable = true;
      s.focusable = true;
      if (isSelected()) {
        s.selected = true;
        s.focused = calendar_->hasFocus();
      }
    }
    return s;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override {
    return calendar_ && col_ == calendar_->Col() && row_ == calendar_->Row() &&
           DayOfCell(*calendar_, col_, row_) > 0;
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QAccessibleInterface* t = table();
    if (!t) return {};
    return {t->child(TZDCalendarAccessible::ChildIndex(col_, 0))};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_ - 1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override {
    // Asks Qt for the table each time instead of keeping a pointer, so a table that has been
    // deleted is not reached through an old address.
    return calendar_ ? QAccessible::queryAccessibleInterface(calendar_.data()) : nullptr;
  }

 private:
  QPointer<TZDCalendar> calendar_;
  int col_;
  int row_;
};

QAccessibleInterface* CalendarFactory(const QString&, QObject* object) {
  // Qt offers the factory objects of other classes too, so the type is tested here, and null
  // leaves the object to Qt's own handling. The cast also fails once the TZDCalendar part of a
  // dying widget is gone.
  auto* calendar = dynamic_cast<TZDCalendar*>(object);
  return calendar ? new TZDCalendarAccessible(calendar) : nullptr;
}

void Send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

}  // namespace

void InstallCalendarAccessibility() {
  static std::once_flag once;
  // The flag is static because Qt's list of factories serves the whole program. Each calendar's
  // constructor calls this function, and the first call does the work.
  std::call_once(once, [] { QAccessible::installFactory(CalendarFactory); });
}

QString CalendarAccessibleName(const TZDCalendar& calendar) {
  const QDate first(calendar.Year(), calendar.Month(), 1);
  return QCoreApplication::translate("TZDCalendar", "Calendrier, %1")
      .arg(QLocale().toString(first, QStringLiteral("MMMM yyyy")));
}

QString CalendarCellName(const TZDCalendar& calendar, int col, int row) {
  if (row == 0) {
    // 0 = Sunday in the calendar; QLocale counts 1 = Monday .. 7 = Sunday.
    const int weekday = (static_cast<int>(calendar.StartOfWeek()) + col) % 7;
    return QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat);
  }
  const int n = DayOfCell(calendar, col, row);
  if (n == 0) return QCoreApplication::translate("TZDCalendar", "Hors du mois");
  return QLocale().toString(QDate(calendar.Year(), calendar.Month(), n), QLocale::LongFormat);
}

// The calendar is not const here because CellLook also stores the day's holiday code.
QString CalendarCellDescription(TZDCalendar& calendar, int col, int row) {
  const int n = DayOfCell(calendar, col, row);
  if (n == 0) return {};
  const TCellLook look = calendar.CellLook(col, row);
  QStringList words;
  if (look.IsToday) words << QCoreApplication::translate("TZDCalendar", "aujourd'hui");
  // Positive codes are legal holidays; the negative ones name other days, which are not read out
  // as a holiday.
  if (look.HolidayCode > 0) words << QCoreApplication::translate("TZDCalendar", "jour férié");
  if (calendar.CalendarOptions().Contains(coShowMarks) && calendar.DayMark(n))
    words << QCoreApplication::translate("TZDCalendar", "jour de pêche");
  if (const QString phase = PhaseWords(calendar.DayPhase(n)); !phase.isEmpty()) words << phase;
  // The events' own texts hold commas: one event per clause.
  const QString special = QString::fromStdString(calendar.DaySpecial(n));
  if (!special.isEmpty()) words << special.split(QLatin1Char('\n')).join(QStringLiteral("; "));
  return words.join(QStringLiteral(", "));
}

void AnnounceCurrentCell(TZDCalendar& calendar) {
  const int index = TZDCalendarAccessible::ChildIndex(calendar.Col(), calendar.Row());
  // Without the keyboard focus, a focus event would draw the reader to a control the user is not
  // in, so in that case the selection event goes out alone.
  if (calendar.hasFocus()) {
    QAccessibleEvent focus(&calendar, QAccessible::Focus);
    focus.setChild(index);
    Send(focus);
  }
  QAccessibleEvent selection(&calendar, QAccessible::Selection);
  selection.setChild(index);
  Send(selection);
}

void AnnounceNewMonth(TZDCalendar& calendar) {
  // With no child set, the event concerns the table itself, whose name holds the month. The loop
  // starts at row 1 because the weekday names do not depend on the month.
  QAccessibleEvent table(&calendar, QAccessible::NameChanged);
  Send(table);
  for (int row = 1; row < calendar.RowCount(); ++row)
    for (int col = 0; col < calendar.ColCount(); ++col) {
      // Empty cells are told as well, since a cell that held a day last month may be empty in this
      // one.
      QAccessibleEvent cell(&calendar, QAccessible::NameChanged);
      cell.setChild(TZDCalendarAccessible::ChildIndex(col, row));
      Send(cell);
    }
}

// ---- the table ---------------------------------------------------------------------

TZDCalendarAccessible::TZDCalendarAccessible(TZDCalendar* calendar)
    : QAccessibleWidget(calendar, QAccessible::Table) {
  // The widget keeps this pointer so that its destructor can delete the table; the destructor
  // below takes it back.
  calendar->accessible_ = this;
}

TZDCalendarAccessible::~TZDCalendarAccessible() {
  // Calendar() is null when the widget went first. The comparison keeps an older table from
  // clearing the pointer to a newer one.
  if (TZDCalendar* calendar = Calendar(); calendar && calendar->accessible_ == this)
    calendar->accessible_ = nullptr;
  // Id 0 marks a cell not asked for yet. Cells have no QObject whose end would make Qt drop them,
  // so the table deletes each one it registered.
  for (QAccessible::Id id : cellIds_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

TZDCalendar* TZDCalendarAccessible::Calendar() const { return static_cast<TZDCalendar*>(widget()); }

void* TZDCalendarAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QString TZDCalendarAccessible::text(QAccessible::Text t) const {
  // A name set on the widget by the program wins over the built-in one.
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
    return CalendarAccessibleName(*Calendar());
  return QAccessibleWidget::text(t);
}

int TZDCalendarAccessible::childCount() const { return kColumns * kGridRows; }

QAccessibleInterface* TZDCalendarAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
  if (id == 0) {
    // The index splits as ChildIndex joined it: 16 is column 2 of row 2. Cells stand for grid
    // places, not for dates, so a cell once made serves for later months too; its name is worked
    // out anew on each query.
    id = QAccessible::registerAccessibleInterface(
        new TCalendarCellAccessible(Calendar(), index % kColumns, index / kColumns));
  }
  return QAccessible::accessibleInterface(id);
}

int TZDCalendarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  // Slots that are still 0 belong to cells not made yet, so they cannot be the child asked about;
  // an interface from elsewhere gives -1.
  for (std::size_t i = 0; i < cellIds_.size(); ++i)
    if (cellIds_[i] != 0 && cellIds_[i] == id) return static_cast<int>(i);
  return -1;
}

QAccessibleInterface* TZDCalendarAccessible::childAt(int x, int y) const {
  int col = 0, row = 0;
  // The reader gives screen coordinates while CellAt wants the widget's; a point off the grid has
  // no child.
  if (!Calendar()->CellAt(Calendar()->mapFromGlobal(QPoint(x, y)), col, row)) return nullptr;
  return child(ChildIndex(col, row));
}

QAccessibleInterface* TZDCalendarAccessible::focusChild() const {
  if (!Calendar()->hasFocus()) return nullptr;
  return child(ChildIndex(Calendar()->Col(), Calendar()->Row()));
}

QAccessibleInterface* TZDCalendarAccessible::cellAt(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  // The table's row 0 is the grid's row 1, because the weekday row does not count as a table row:
  // cellAt(0, 3) asks for child 10.
  return child(ChildIndex(column, row + 1));
}

int TZDCalendarAccessible::selectedCellCount() const { return selectedCells().size(); }

QList<QAccessibleInterface*> TZDCalendarAccessible::selectedCells() const {
  const TZDCalendar* calendar = Calendar();
  if (DayOfCell(*calendar, calendar->Col(), calendar->Row()) == 0) return {};
  return {child(ChildIndex(calendar->Col(), calendar->Row()))};
}

QString TZDCalendarAccessible::columnDescription(int column) const {
  return CalendarCellName(*Calendar(), column, 0);
}

int TZDCalendarAccessible::columnCount() const { return kColumns; }

// Six day rows hold any month: at most 6 empty cells before day 1 and 31 days take 37 of the 42
// places.
int TZDCalendarAccessible::rowCount() const { return kGridRows - 1; }

}  // namespace calendar
