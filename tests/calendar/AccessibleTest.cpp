// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar as a screen reader meets it, in process: the accessible table
// of its cells with their names and states, and what a key move or a click
// announces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QAccessible>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>

#include "calendar/ZDCalAccessible.h"
#include "tests/calendar/WidgetFixture.h"

namespace {

// Drives the calendar widget and reads it back through Qt's accessibility interfaces: its table,
// the names, descriptions and states of its cells, and the events it raises. The fixture fixes
// locale, clock, marks and phases, then fetches the iface and table pointers that the tests use.
// Names and states can be asked for directly, but events need an active bridge; Listen copies them
// into the list behind Heard, which must be emptied before the action under test.
struct Announcement {
  QAccessible::Event type;
  QAccessible::Role role;
  std::string name;
  bool focused;
  bool selected;
};

// The update handler is a plain function with no context argument, so the list it fills is shared
// by the whole process.
std::vector<Announcement>& Heard() {
  static std::vector<Announcement> heard;
  return heard;
}

void Listen(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (!iface) return;
  // Name and states are copied at the moment of the event, because the same cell can stand for
  // another date later.
  Heard().push_back({event->type(), iface->role(), iface->text(QAccessible::Name).toStdString(),
                     iface->state().focused != 0, iface->state().selected != 0});
}

std::string Name(QAccessibleInterface* iface) {
  // A missing interface gives a text that fails the comparison instead of a null dereference.
  return iface ? iface->text(QAccessible::Name).toStdString() : "(none)";
}

std::string Description(QAccessibleInterface* iface) {
  return iface ? iface->text(QAccessible::Description).toStdString() : "(none)";
}

// December 2026 in French, today Monday the 21st, the week from Monday; the
// 21st and 22nd marked for fishing and the month's phase days listed.
class AccessibleTest : public WidgetTest {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    WidgetTest::SetUp();
    // The clock and the calendar's date are the same day, so the cell described as today is also
    // the selected one.
    SetClock([] { return D(2026, 12, 21, 0.6); });
    cal->SetCalendarDate(D(2026, 12, 21, 0.6));
    cal->SetDayMark(21, true);
    cal->SetDayMark(22, true);
    cal->SetDayPhase(9, dpNewMoon);
    cal->SetDayPhase(16, dpFirstQuarter);
    cal->SetDayPhase(24, dpFullMoon);
    // This month has two last quarters, on the 1st and the 31st, so one phase must be able to
    // stand on two days.
    cal->SetDayPhase(1, dpLastQuarter);
    cal->SetDayPhase(31, dpLastQuarter);
    cal->SetDaySpecial(24, "Super Lune (périgée 357 000 km)");
    // The line break separates two events; the cell's description is expected to join them with ";
    // ".
    cal->SetDaySpecial(20,
                       "Éclipse totale de Lune, maximum 21:12\nSuper Lune (périgée 357 000 km)");
    iface = QAccessible::queryAccessibleInterface(cal.get());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(iface, nullptr);
    table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    WidgetTest::TearDown();
    // The default locale belongs to the whole process, and one test changes it again, so it is put
    // back for whatever runs next.
    QLocale::setDefault(QLocale::system());
  }

  QAccessibleInterface* Selected() const {
    const QList<QAccessibleInterface*> cells = table->selectedCells();
    // Null unless exactly one cell is selected, so a non-null result also proves the selection is
    // single.
    return cells.size() == 1 ? cells.front() : nullptr;
  }
  void Focus() {
    cal->activateWindow();
    cal->setFocus();
    // The window system grants focus through the event loop, so it has to be waited for. A failed
    // ASSERT here leaves only this helper; the calling test carries on, marked as failed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cal->hasFocus(); }));
  }

  QAccessibleInterface* iface = nullptr;
  QAccessibleTableInterface* table = nullptr;
};

TEST_F(AccessibleTest, TableOfTheMonthWithWeekdayHeaders) {
  EXPECT_EQ(iface->role(), QAccessible::Table);
  EXPECT_EQ(Name(iface), "Calendrier, décembre 2026");
  EXPECT_EQ(table->rowCount(), 6);
  EXPECT_EQ(table->columnCount(), 7);
  // The seven headers come first, as children 0 to 6, then the 42 cells as children 7 to 48.
  EXPECT_EQ(iface->childCount(), 7 + 6 * 7);
  const std::vector<std::string> weekdays = {"lundi",    "mardi",  "mercredi", "jeudi",
                                             "vendredi", "samedi", "dimanche"};
  for (int c = 0; c < 7; ++c) {
    QAccessibleInterface* head = iface->child(c);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(Name(head), weekdays[static_cast<std::size_t>(c)]);
    EXPECT_EQ(table->columnDescription(c).toStdString(), weekdays[static_cast<std::size_t>(c)]);
  }
  // Every child is a cell with a name, and knows its place in the table.
  for (int i = 7; i < iface->childCount(); ++i) {
    QAccessibleInterface* cell = iface->child(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_FALSE(Name(cell).empty()) << i;
    EXPECT_EQ(iface->indexOfChild(cell), i);
    EXPECT_EQ(cell->parent(), iface);
    QAccessibleTableCellInterface* tc = cell->tableCellInterface();
    ASSERT_NE(tc, nullptr);
    // Cells are compared by pointer, so the table must hand out the same interface object whether
    // it is asked by child index or by row and column.
    EXPECT_EQ(table->cellAt(tc->rowIndex(), tc->columnIndex()), cell);
    ASSERT_EQ(tc->columnHeaderCells().size(), 1);
    EXPECT_EQ(tc->columnHeaderCells().front(), iface->child(tc->columnIndex()));
    // A reader pointing at the cell on screen finds it.
    EXPECT_TRUE(iface->rect().contains(cell->rect())) << i;
    // childAt takes screen coordinates, as rect gives them; the centre keeps clear of edges shared
    // with a neighbour.
    EXPECT_EQ(iface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
  }
  // One past the last row, then one past the last column: the answer is null.
  EXPECT_EQ(table->cellAt(6, 0), nullptr);
  EXPECT_EQ(table->cellAt(0, 7), nullptr);
}

TEST_F(AccessibleTest, CellsSayTheirDateInWordsAndTheirStates) {
  struct CellCase {
    int row, column;
    const char* name;
    const char* description;
  };
  // The 1st is a Tuesday, so with weeks from Monday day d stands at row d / 7, column d % 7: the
  // 24th is at row 3, column 3, and the 20th at row 2, column 6.
  const CellCase cases[] = {
      {0, 0, "Hors du mois", ""},  // Monday 30 November
      {0, 1, "mardi 1 décembre 2026", "dernier quartier"},
      {1, 2, "mercredi 9 décembre 2026", "nouvelle lune"},
      {2, 2, "mercredi 16 décembre 2026", "premier quartier"},
      {2, 6, "dimanche 20 décembre 2026",
       "Éclipse totale de Lune, maximum 21:12; Super Lune (périgée 357 000 km)"},
      {3, 0, "lundi 21 décembre 2026", "aujourd'hui, jour de pêche"},
      {3, 1, "mardi 22 décembre 2026", "jour de pêche"},
      {3, 3, "jeudi 24 décembre 2026", "pleine lune, Super Lune (périgée 357 000 km)"},
      {4, 3, "jeudi 31 décembre 2026", "dernier quartier"},
      {4, 4, "Hors du mois", ""},  // Friday 1 January
      {5, 6, "Hors du mois", ""},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* cell = table->cellAt(c.row, c.column);
    EXPECT_EQ(Name(cell), c.name);
    EXPECT_EQ(Description(cell), c.description);
    const bool day = std::string(c.name) != "Hors du mois";
    // Cells outside the month exist and have a name but cannot be selected.
    EXPECT_EQ(cell->state().selectable != 0, day);
    EXPECT_EQ(cell->state().selected != 0, c.row == 3 && c.column == 0);
  }
  // The fishing day is told only while the calendar shows its marks.
  cal->SetCalendarOptions(cal->CalendarOptions() - coShowMarks);
  // The 22nd has neither phase nor special text, so nothing is left to describe.
  EXPECT_EQ(Description(table->cellAt(3, 1)), "");
  // In English the same cells read in English.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  // The calendar is not rebuilt after the change of locale, so the texts must be made when they
  // are asked for.
  EXPECT_EQ(Name(table->cellAt(3, 0)), "Monday, 21 December 2026");
  EXPECT_EQ(Name(iface->child(6)), "Sunday");
}

TEST_F(AccessibleTest, SelectedCellFollowsTheModel) {
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected(), table->cellAt(3, 0));
  cal->clearFocus();
  // Selection and focus are separate: without keyboard focus the date's cell stays selected, but
  // it is not focused and the table reports no focus child.
  EXPECT_FALSE(Selected()->state().focused);
  EXPECT_EQ(iface->focusChild(), nullptr);
  cal->SetDay(22);
  EXPECT_EQ(Selected(), table->cellAt(3, 1));
  EXPECT_TRUE(table->cellAt(3, 1)->tableCellInterface()->isSelected());
  EXPECT_FALSE(table->cellAt(3, 0)->tableCellInterface()->isSelected());
  EXPECT_EQ(table->selectedCellCount(), 1);
  // Another month: same grid place, new names.
  cal->SetMonth(1);
  EXPECT_EQ(Name(iface), "Calendrier, janvier 2026");
  // The day number is kept when the month changes, and the weekday follows the new date.
  EXPECT_EQ(Name(Selected()), "jeudi 22 janvier 2026");
  EXPECT_EQ(Description(Selected()), "");  // the marks and phases went with December
  Focus();
  EXPECT_TRUE(Selected()->state().focused);
  EXPECT_EQ(iface->focusChild(), Selected());
}

// Qt sends accessibility events only while a reader's bridge is on: under
// X with the accessibility bus up (run-with-reader-bus.sh), not offscreen.
TEST_F(AccessibleTest, AKeyMoveAnnouncesTheNewDate) {
  // Under X the bridge may become active only some time after the start, so it gets a chance
  // before the check; its result is read from isActive below.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }));
  if (!QAccessible::isActive()) {
    // With this variable set a missing bridge is a failure, so a run meant to have the bus cannot
    // pass by skipping.
    if (std::getenv("SELVANE_REQUIRE_READER_BUS")) FAIL() << "no accessibility bridge";
    GTEST_SKIP() << "no accessibility bridge on the "
                 << QGuiApplication::platformName().toStdString() << " platform";
  }
  // The handler is global, so the previous one is kept and put back at the end.
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Listen);
  Focus();
  struct MoveCase {
    int day;
    Qt::Key key;
    const char* announced;  // nullptr: the date stays, nothing is said
    const char* month;      // the table's new name after a change of month
  };
  // Left and Right run on into the neighbouring month, but Down does not: the 28th stands at row
  // 4, column 0, and the cell below it lies past the 31st, so the date stays.
  const MoveCase cases[] = {
      {21, Qt::Key_Right, "mardi 22 décembre 2026", nullptr},
      {21, Qt::Key_Up, "lundi 14 décembre 2026", nullptr},
      {1, Qt::Key_Left, "lundi 30 novembre 2026", "Calendrier, novembre 2026"},
      {31, Qt::Key_Right, "vendredi 1 janvier 2027", "Calendrier, janvier 2027"},
      {28, Qt::Key_Down, nullptr, nullptr},  // an empty cell below
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.key));
    // Earlier cases may have left December, so each sets its own start.
    cal->SetCalendarDate(D(2026, 12, c.day, 0.6));
    // Emptied after the date is set, so that only what the key causes is counted.
    Heard().clear();
    QTest::keyClick(cal.get(), c.key);
    bool focus = false, selection = false, monthName = false;
    // The order of events is left open. Each Focus or Selection must carry the expected name, and
    // the flags record that both kinds came; for the table's name the last change decides.
    for (const Announcement& a : Heard()) {
      if (a.type == QAccessible::Focus && c.announced) {
        EXPECT_EQ(a.role, QAccessible::Cell);
        EXPECT_EQ(a.name, c.announced);
        EXPECT_TRUE(a.focused);
        focus = true;
      }
      if (a.type == QAccessible::Selection && c.announced) {
        EXPECT_EQ(a.name, c.announced);
        EXPECT_TRUE(a.selected);
        selection = true;
      }
      if (a.type == QAccessible::NameChanged && a.role == QAccessible::Table)
        monthName = c.month && a.name == c.month;
    }
    EXPECT_EQ(focus, c.announced != nullptr);
    EXPECT_EQ(selection, c.announced != nullptr);
    EXPECT_EQ(monthName, c.month != nullptr);
    if (!c.announced) {
      // For a key that moves nothing, no event of any type may be raised.
      EXPECT_TRUE(Heard().empty());
    }
  }

  // A click on a day announces it as well, and so does the focus coming in.
  cal->SetCalendarDate(D(2026, 12, 21, 0.6));
  Heard().clear();
  QTest::mouseClick(cal.get(), Qt::LeftButton, Qt::NoModifier, CenterOfDay(24));
  // back() on an empty list is undefined, so this must stop the test.
  ASSERT_FALSE(Heard().empty());
  EXPECT_EQ(Heard().back().type, QAccessible::Selection);
  EXPECT_EQ(Heard().back().name, "jeudi 24 décembre 2026");
  // Focus is taken away first, as setting it on a widget that already has it would change nothing.
  cal->clearFocus();
  Heard().clear();
  Focus();
  bool focusedCell = false;
  for (const Announcement& a : Heard())
    focusedCell |= a.type == QAccessible::Focus && a.name == "jeudi 24 décembre 2026";
  // Other events may arrive along with the focus, so one matching cell is enough.
  EXPECT_TRUE(focusedCell);
  QAccessible::installUpdateHandler(previous);
}

}  // namespace
