// SPDX-License-Identifier: GPL-3.0-or-later
// The window as assistive technology and the keyboard alone find it: names,
// captions, the phase picture's name, the Tab order and its focus ring, the
// map by keys, the picture buttons and links by Space and Enter, and the
// tray menu from the keyboard.
#include <cmath>
#include <functional>
#include <set>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "calendar/ZDCal.h"
#include "core/Place.h"
#include "core/Prefs.h"
#include "tests/support/TrayFixture.h"

using app::TForm1;
using app::TImage;
using app::TUrlLabel;

namespace {

// Builds a live window for each test, drives it with key events or with calls on Qt's
// accessibility interfaces, and compares what comes back with the window's own widgets and fields.
// Tests that depend on focus start from CreateFocused, since Qt reports a focus widget only while
// a window is active; the others use CreateReady alone. Name and Walk read the accessible tree,
// TabChain collects the focus order for both the order test and the focus mark test, and Contrast
// measures grabbed pixels. links_ and messages_ are compared as whole lists, so the order and
// number of actions inside a test matter.
class AccessTest : public TrayFixture {
 protected:
  // Shown, active and ready, with the focus in the window.
  TForm1& CreateFocused() {
    TForm1& f = CreateReady();
    f.activateWindow();
    // Activation is granted later by the window system, so this wait has to come before a test
    // reads the focus. It is EXPECT because an ASSERT returns without a value, which a function
    // that returns a reference cannot do.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
  }
};

QString Name(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  // An object without an interface gives an empty string, so a caller's comparison fails with a
  // message instead of on a null pointer.
  return iface ? iface->text(QAccessible::Name) : QString();
}

// Every object under `root`, depth first, in the order assistive technology
// walks them.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  visit(root);
  for (int i = 0; i < root->childCount(); ++i) {
    // A null child is skipped, but `root` itself must not be null, because it is visited
    // unchecked.
    if (QAccessibleInterface* child = root->child(i)) Walk(child, visit);
  }
}

QString Describe(QAccessibleInterface* iface) {
  const QObject* object = iface->object();
  // The numeric role goes with the object name so that an entry in the failure list can still be
  // placed when the object has no name; an interface with no QObject behind it shows as "?".
  return (object ? object->objectName() : QStringLiteral("?")) + QStringLiteral(" role ") +
         QString::number(iface->role());
}

// ---- names and captions -----------------------------------------------------------

TEST_F(AccessTest, EveryFocusableControlAndEveryPictureHasAName) {
  TForm1& f = CreateReady();
  // The hidden ones too: the minutes lists and the help panel show later.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
  // ASSERT, because the next line and Walk both dereference the pointer.
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  int focusable = 0;
  int pictures = 0;
  QStringList unnamed;
  Walk(window, [&](QAccessibleInterface* iface) {
    const bool isFocusable = iface->state().focusable;
    const bool isPicture = iface->role() == QAccessible::Graphic;
    // A bool adds 0 or 1, so a picture that also takes the focus counts in both totals but is
    // listed as unnamed only once per visit.
    focusable += isFocusable;
    pictures += isPicture;
    if ((isFocusable || isPicture) && iface->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << Describe(iface);
  });
  // Comparing with an empty list makes a failure print each unnamed object. The lower bounds after
  // it are needed too: a walk that found nothing would also leave this list empty.
  EXPECT_EQ(unnamed, QStringList());
  // The window's 28 phase pictures, map, dot, bars, buttons' pictures...
  EXPECT_GE(pictures, 50);
  EXPECT_GE(focusable, 40);
}

TEST_F(AccessTest, EveryValueIsLabelledByItsCaptionBeforeIt) {
  TForm1& f = CreateReady();
  const struct {
    QWidget* value;
    const char* caption;
  } cases[] = {
      {f.uppgang, "Lever de la lune:"},
      {f.hogstupp, "Lune au plus haut:"},
      {f.nedgang, "Coucher de la lune:"},
      {f.OrvikVarde, "Cycle de la lune"},
      {f.mandistans, "Distance à la lune"},
      {f.soluppgang, "Lever du soleil:"},
      {f.solhogstupp, "Soleil au plus haut:"},
      {f.solnedgang, "Coucher du soleil:"},
      {f.newmoon, "Nouvelle lune"},
      {f.firstq, "Premier quartier"},
      {f.fullmoon, "Pleine lune"},
      {f.lastq, "Dernier quartier"},
      {f.latlongdec, "Décimales, degrés"},
      {f.latlongdeg, "Décimales, minutes"},
  };
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value->objectName().toStdString());
    QAccessibleInterface* value = QAccessible::queryAccessibleInterface(c.value);
    const auto labels = value->relations(QAccessible::Label);
    // ASSERT, because first() needs a non-empty list. Asking for exactly one also rules out a
    // value claimed by two captions.
    ASSERT_EQ(labels.size(), 1);
    QAccessibleInterface* caption = labels.first().first;
    // The table holds UTF-8 bytes, so fromUtf8 is needed for captions with accents, such as
    // "Distance à la lune", to compare equal.
    EXPECT_EQ(caption->text(QAccessible::Name), QString::fromUtf8(c.caption));
    // And the other way round: the caption is the label for the value.
    const auto labelled = caption->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.first().first->object(), c.value);
    // A reader meets the caption first.
    const int captionAt = window->indexOfChild(caption);
    const int valueAt = window->indexOfChild(value);
    // indexOfChild gives -1 for an object that is not a direct child. Without this check a missing
    // caption at -1 and a value at 0 would satisfy the next line.
    ASSERT_GE(captionAt, 0);
    EXPECT_EQ(captionAt + 1, valueAt);
    EXPECT_FALSE(value->text(QAccessible::Name).isEmpty());
  }
  // A two-line caption is one object: its second line is not listed apart.
  for (QLabel* second : f.CaptionSecondLines()) {
    EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(second)), -1)
        << second->objectName().toStdString();
  }
}

TEST_F(AccessTest, ValueThatShowsNothingIsNamedNone) {
  TForm1& f = CreateReady();
  // The name is read only after NameValue has run on the new text. Empty text and
  // core::kNoEventText must both end in the same word.
  f.newmoon->setText(QString());
  TForm1::NameValue(f.newmoon);
  EXPECT_EQ(Name(f.newmoon), QStringLiteral("aucun"));
  // Going back to a real value shows that the name is taken from the present text and that "aucun"
  // does not stick.
  f.newmoon->setText(QStringLiteral("9"));
  TForm1::NameValue(f.newmoon);
  EXPECT_EQ(Name(f.newmoon), QStringLiteral("9"));
  f.uppgang->setText(core::kNoEventText);
  TForm1::NameValue(f.uppgang);
  EXPECT_EQ(Name(f.uppgang), QStringLiteral("aucun"));
}

TEST_F(AccessTest, PhasePictureNameSaysWhatItShows) {
  // The direction matters only between the two ends: 0.004 waxing and 0.02 waning are both a new
  // moon, 0.995 waxing and 0.98 waning both a full one. The percentage is rounded, not cut: 0.873
  // gives 87 and 0.995 gives 100.
  const struct {
    bool waxing;
    long double lit;
    const char* name;
  } cases[] = {
      {true, 0.004L, "Nouvelle lune, 0 %"},
      {false, 0.02L, "Nouvelle lune, 2 %"},
      {true, 0.25L, "Premier croissant, 25 %"},
      {true, 0.50L, "Premier quartier, 50 %"},
      {true, 0.873L, "Lune gibbeuse croissante, 87 %"},
      {true, 0.995L, "Pleine lune, 100 %"},
      {false, 0.98L, "Pleine lune, 98 %"},
      {false, 0.70L, "Lune gibbeuse décroissante, 70 %"},
      {false, 0.52L, "Dernier quartier, 52 %"},
      {false, 0.10L, "Dernier croissant, 10 %"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TForm1::PhasePictureName(c.waxing, c.lit), QString::fromUtf8(c.name)) << c.name;
  }
}

TEST_F(AccessTest, PhasePictureNameFollowsTheDate) {
  TForm1& f = CreateReady();
  // The month scan's full and new moon days, and a day between them.
  const struct {
    // A phase label can hold several days joined by commas, and section() takes the first: "1, 31"
    // gives 1. An empty label would give 0. The fixed day 20 ties the table to the month in which
    // the window starts.
    int day;
    const char* starts;
  } cases[] = {{f.fullmoon->text().section(QLatin1Char(','), 0, 0).toInt(), "Pleine lune"},
               {f.newmoon->text().section(QLatin1Char(','), 0, 0).toInt(), "Nouvelle lune"},
               {20, "Lune gibbeuse croissante"}};
  for (const auto& c : cases) {
    f.ZDCalendar->SetDay(c.day);
    // The handler is called by hand after SetDay, and ShownSlot is read only once Settle has
    // returned, so that the index is that of the picture for this day.
    f.CalendarChange();
    Settle(f);
    const TImage* shown = f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)];
    const QString name = Name(const_cast<TImage*>(shown));
    EXPECT_TRUE(name.startsWith(QString::fromUtf8(c.starts)))
        << c.day << ": " << name.toStdString();
    // The label writes "87%" and the picture's name "87 %", so the sign is chopped off and put
    // back with a space before it.
    EXPECT_TRUE(name.endsWith(f.OrvikVarde->text().chopped(1) + QStringLiteral(" %")))
        << name.toStdString();
  }
}

TEST_F(AccessTest, LinksAreLinksAndPictureButtonsButtonsWithAPressAction) {
  TForm1& f = CreateReady();
  for (TUrlLabel* link : {f.UrlLabel1, f.UrlLabel2, f.UrlLabel3}) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_EQ(iface->text(QAccessible::Name), link->text());
    EXPECT_TRUE(iface->state().focusable);
    // The press goes through the action interface alone, with no mouse or key event, and must
    // still open the address.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  // Comparing the whole list checks the order and that each press opened its address exactly once.
  EXPECT_EQ(links_,
            (QStringList{f.UrlLabel1->Address(), f.UrlLabel2->Address(), f.UrlLabel3->Address()}));

  QAccessibleInterface* help = QAccessible::queryAccessibleInterface(f.helpknapp);
  EXPECT_EQ(help->role(), QAccessible::Button);
  ASSERT_NE(help->actionInterface(), nullptr);
  help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(f.PanelHelp->isVisible());
  // A plain picture has nothing to press.
  QAccessibleInterface* map = QAccessible::queryAccessibleInterface(f.fullimg);
  EXPECT_EQ(map->role(), QAccessible::Graphic);
  EXPECT_FALSE(
      map->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// ---- keyboard ------------------------------------------------------------------------

TEST_F(AccessTest, SpaceAndEnterRunThePictureButtonsAndEnterOpensALink) {
  TForm1& f = CreateFocused();
  const auto weekStart = [&f] { return f.ZDCalendar->StartOfWeek(); };
  struct Case {
    TImage* picture;
    Qt::Key key;
    std::function<bool()> done;
  };
  // The week start before any key is the reference for three cases that build on each other:
  // changeknapp leaves it, Imagestrack2 returns to it and Imagedstrack leaves it again.
  const calendar::TDayOfWeek week = weekStart();
  // The cases share one window and must run in this order. The first opens the help panel and the
  // second closes it; the save case expects its message to be the only one so far; hiding to the
  // tray comes last.
  const Case cases[] = {
      {f.helpknapp, Qt::Key_Space, [&f] { return f.PanelHelp->isVisible(); }},
      {f.helpknapp, Qt::Key_Return, [&f] { return f.PanelHelp->isHidden(); }},
      {f.changeknapp, Qt::Key_Enter, [&] { return weekStart() != week; }},
      {f.Imagestrack2, Qt::Key_Space, [&] { return weekStart() == week; }},
      {f.Imagedstrack, Qt::Key_Return, [&] { return weekStart() != week; }},
      {f.saveknapp, Qt::Key_Space,
       [this] { return messages_ == QStringList{QStringLiteral("Modifications enregistrées")}; }},
      {f.hideknapp, Qt::Key_Return, [&f] { return f.HiddenToTray == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture->objectName().toStdString());
    QTest::keyClick(c.picture, c.key);
    EXPECT_TRUE(c.done());
  }
  // The last case left HiddenToTray at 1, so the window is opened again before more keys are sent.
  f.Open1Click();
  // Other keys leave a picture button alone.
  QTest::keyClick(f.helpknapp, Qt::Key_A);
  // Plain Return does run this button, so this line tests the modifier alone. The panel was closed
  // by the second case and must still be closed.
  QTest::keyClick(f.helpknapp, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(f.PanelHelp->isHidden());
  QTest::keyClick(f.exitknapp, Qt::Key_Return);
  EXPECT_TRUE(f.HasClosed());
}

TEST_F(AccessTest, EnterOpensALinkAndSpaceDoesNot) {
  TForm1& f = CreateFocused();
  for (TUrlLabel* link : {f.UrlLabel1, f.UrlLabel2, f.UrlLabel3}) {
    // Space goes first and must leave no trace; if it opened the link, the address would stand
    // twice in links_.
    QTest::keyClick(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_Return);
  }
  // Enter on the keypad arrives with KeypadModifier set, so a link that accepted only an empty
  // modifier set would miss it. This press accounts for the second UrlLabel3 address.
  QTest::keyClick(f.UrlLabel3, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(links_, (QStringList{f.UrlLabel1->Address(), f.UrlLabel2->Address(),
                                 f.UrlLabel3->Address(), f.UrlLabel3->Address()}));
}

TEST_F(AccessTest, PictureButtonsGiveTheirFocusToTheButtonOverThem) {
  TForm1& f = CreateFocused();
  const std::pair<TImage*, QPushButton*> pairs[] = {{f.exitknapp, f.Button3},
                                                    {f.hideknapp, f.Button2},
                                                    {f.saveknapp, f.ButtonSpara},
                                                    {f.changeknapp, f.Buttonweek},
                                                    {f.helpknapp, f.ButtonHelpknapp}};
  for (const auto& [picture, button] : pairs) {
    picture->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), button) << picture->objectName().toStdString();
    // Both checks can hold at once only through a focus proxy: the application reports the button
    // as the focus widget, while hasFocus() on the picture answers for its proxy.
    EXPECT_TRUE(picture->hasFocus());
  }
}

// The place the lists hold, in whole degrees (north and west positive).
QPoint ChosenDegrees(const TForm1& f) {
  // Longitude is x and latitude is y, so 48°N 2°E is QPoint(-2, 48). Only the whole-degree lists
  // are read, not the hundredths.
  return {core::LongitudeDegrees(TForm1::SelectedIndex(f.ListLong1)),
          core::LatitudeDegrees(TForm1::SelectedIndex(f.ListLat1))};
}

TEST_F(AccessTest, MapIsDrivenByKeysAlone) {
  struct Move {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // An arrow moves the point one degree and Shift with an arrow ten. In "there and back", ten up
  // and one down leave 9 north, and the last key adds 10 west.
  const struct {
    const char* name;
    std::vector<Move> moves;
    int dLat, dLong;  // north and west
  } cases[] = {
      {"one up", {{Qt::Key_Up, none}}, 1, 0},
      {"one down", {{Qt::Key_Down, none}}, -1, 0},
      {"three west", {{Qt::Key_Left, none}, {Qt::Key_Left, none}, {Qt::Key_Left, none}}, 0, 3},
      {"ten east", {{Qt::Key_Right, shift}}, 0, -10},
      {"ten south, one east", {{Qt::Key_Down, shift}, {Qt::Key_Right, none}}, -10, -1},
      {"there and back", {{Qt::Key_Up, shift}, {Qt::Key_Down, none}, {Qt::Key_Left, shift}}, 9, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Paris-like place: 48°N 2°E.
    WritePrefs(core::TMemospara::Defaults());
    TForm1& f = CreateFocused();
    const int latIndex = core::LatitudeIndexOfDegrees(48);
    const int longIndex = core::LongitudeIndexOfDegrees(-2);
    TForm1::SelectIndex(f.ListLat1, latIndex);
    TForm1::SelectIndex(f.ListLong1, longIndex);
    f.ListLat1Click();
    const QPoint start = ChosenDegrees(f);
    // ASSERT, because the later expectations are offsets from this start.
    ASSERT_EQ(start, QPoint(-2, 48));

    // Tab from the box before it reaches the map.
    f.Checkfiske->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Checkfiske, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.map);
    for (const Move& m : c.moves) QTest::keyClick(f.map, m.key, m.mods);
    // The keys move the point only; the place stays until Enter.
    EXPECT_EQ(ChosenDegrees(f), start);
    EXPECT_TRUE(f.latlongmap->isVisible());
    // simplified() turns line breaks and runs of blanks in the label into single spaces, which is
    // how the name carries the text.
    EXPECT_EQ(Name(f.map), QStringLiteral("Carte du monde, ") + f.latlongmap->text().simplified());
    QTest::keyClick(f.map, Qt::Key_Return);
    // The table gives latitude first, but the point takes longitude as x. "ten south, one east"
    // gives (-2, 48) + (-1, -10) = (-3, 38), which is 38°N 3°E.
    EXPECT_EQ(ChosenDegrees(f), start + QPoint(c.dLong, c.dLat));
    // The preferences line holds the row of the list, not the degrees.
    EXPECT_EQ(f.Memospara.Line(core::plLatDegrees),
              QString::number(TForm1::SelectedIndex(f.ListLat1)));
    // The dot stands on the chosen place's pixel.
    EXPECT_EQ(f.prick->pos(), QPoint(178 - (start.x() + c.dLong), 88 - (start.y() + c.dLat)));
    // Ends the window that `f` refers to, so the next round starts from freshly written
    // preferences and not from the place this round's Enter chose.
    form_.reset();
  }
}

TEST_F(AccessTest, MapKeysStopAtTheEdgesAndSpaceClicksToo) {
  TForm1& f = CreateFocused();
  f.map->setFocus(Qt::TabFocusReason);
  // Twelve steps ask for 120 degrees north and the next loop for 200 east, so the point must stop
  // at the limits of 90 and -179 and not wrap round.
  for (int i = 0; i < 12; ++i) QTest::keyClick(f.map, Qt::Key_Up, Qt::ShiftModifier);
  for (int i = 0; i < 20; ++i) QTest::keyClick(f.map, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(f.MouseLat, 90);
  EXPECT_EQ(f.MouseLong, -179);
  QTest::keyClick(f.map, Qt::Key_Space);
  // The top row has no entry of its own and takes 89°N.
  EXPECT_EQ(ChosenDegrees(f), QPoint(-179, 89));
  for (int i = 0; i < 20; ++i) QTest::keyClick(f.map, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(f.MouseLat, -89);
  // Ctrl with an arrow is not the map's.
  QTest::keyClick(f.map, Qt::Key_Up, Qt::ControlModifier);
  // Up is the arrow that could still move the point from the bottom edge, to -88, so an unchanged
  // -89 shows that the key was refused.
  EXPECT_EQ(f.MouseLat, -89);
}

// Every control the Tab key reaches, from the first, once round.
QList<QWidget*> TabChain(TForm1& f) {
  QList<QWidget*> chain;
  f.ListBox3->setFocus(Qt::TabFocusReason);
  // The walk normally ends when the focus returns to a control already in the chain; the bound of
  // 80 ends it whatever the focus does.
  for (int i = 0; i < 80; ++i) {
    QWidget* now = QApplication::focusWidget();
    // A control that kept the Tab key for itself would still have the focus on the next pass and
    // stop the walk here, leaving a short chain for the order test to report.
    if (!now || chain.contains(now)) break;
    chain << now;
    QTest::keyClick(now, Qt::Key_Tab);
  }
  return chain;
}

TEST_F(AccessTest, TabReachesEveryControlInReadingOrder) {
  TForm1& f = CreateFocused();
  const QList<QWidget*> chain = TabChain(f);
  // exitknapp, hideknapp, saveknapp, changeknapp and helpknapp are absent because their push
  // buttons take the focus for them, while Imagestrack2 and Imagedstrack are stops of their own.
  // RadioGroup1 counts as one stop, at its first child.
  const QList<QWidget*> expected = {f.ListBox3,
                                    f.Check05,
                                    f.Checksommar,
                                    f.CheckStart,
                                    f.ListBox1,
                                    f.ListBox2,
                                    f.ZDCalendar,
                                    f.Checkfiske,
                                    f.map,
                                    f.ListLat1,
                                    f.ListLat2,
                                    f.ListLong1,
                                    f.ListLong2,
                                    f.RadioGroup1->findChildren<QWidget*>().at(0),
                                    f.Button3,
                                    f.Button2,
                                    f.ButtonSpara,
                                    f.Buttonweek,
                                    f.ButtonHelpknapp,
                                    f.uppgang,
                                    f.hogstupp,
                                    f.nedgang,
                                    f.Imagestrack2,
                                    f.Imagedstrack,
                                    f.soluppgang,
                                    f.solhogstupp,
                                    f.solnedgang,
                                    f.UrlLabel2,
                                    f.UrlLabel1,
                                    f.UrlLabel3};
  QStringList got, want;
  // Names with class names make a failure readable, where a list of pointers would not be; the
  // class still says something when an object name is empty.
  for (QWidget* w : chain) got << w->objectName() + QLatin1Char(':') + w->metaObject()->className();
  for (QWidget* w : expected)
    want << w->objectName() + QLatin1Char(':') + w->metaObject()->className();
  EXPECT_EQ(got, want);
}

// ---- focus mark ------------------------------------------------------------------------

double Luminance(QRgb rgb) {
  // Undoes the sRGB curve, since the weights below apply to linear light. The result runs from 0
  // for black to 1 for white.
  const auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The order of the two colours does not matter. Equal colours give 1, and black against white
  // gives 1.05 / 0.05 = 21; the added 0.05 also keeps the division defined for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(AccessTest, FocusMarkStandsOutAtThreeToOneOnEveryControl) {
  TForm1& f = CreateFocused();
  // Null when the variable is unset, and then no pictures are written; the checks run either way.
  const char* dir = std::getenv("SELVANE_SCREENSHOT_FOCUS");
  const QList<QWidget*> chain = TabChain(f);
  // TabChain leaves the focus on a control, and the reference picture must not contain a mark.
  QApplication::focusWidget()->clearFocus();
  const QImage before = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (dir) before.save(QString::fromLocal8Bit(dir) + QStringLiteral("/unfocused.png"));
  for (QWidget* w : chain) {
    // The calendar draws its own mark.
    if (w == f.ZDCalendar) continue;
    SCOPED_TRACE(w->objectName().toStdString());
    w->setFocus(Qt::TabFocusReason);
    // ASSERT, because otherwise the count below could measure a mark that stands on another
    // control.
    ASSERT_EQ(f.FocusRing->Target(), w);
    const QImage after = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The pixels that the mark changed by 3:1 or more, against the unfocused
    // window: at least the control's perimeter of them.
    int strong = 0;
    // The whole window is compared, so parts of the mark that lie outside the control's own
    // rectangle count too. Unchanged pixels have a contrast of 1 and drop out.
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (Contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0) ++strong;
      }
    }
    // Only the part of the control inside the window can show up in the grab, so the perimeter is
    // taken from that part. A visible area of 100 by 20 needs 240 strong pixels.
    const QRect shown = QRect(w->mapTo(&f, QPoint(0, 0)), w->size()).intersected(f.rect());
    EXPECT_GE(strong, 2 * (shown.width() + shown.height()));
    if (dir && (w == f.ListBox3 || w == f.Checkfiske || w == f.Button2 || w == f.map ||
                w == f.Imagestrack2 || w == f.UrlLabel1 || w == f.soluppgang)) {
      after.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + w->objectName() +
                 QStringLiteral(".png"));
    }
  }
}

// ---- the tray menu ------------------------------------------------------------------------

TEST_F(AccessTest, MenuKeyOpensTheTrayMenuWhereAControlHasNone) {
  TForm1& f = CreateFocused();
  // The window system turns the menu key into a keyboard context-menu
  // event for the control with focus.
  const auto menuKeyOn = [](QWidget* w) {
    const QPoint at = w->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
  };
  // The first four controls have no menu of their own and fall back to PopupMenu1; uppgang and
  // UrlLabel1 must open theirs instead. The flag picks which of the two ways of asking is tried,
  // the real Shift+F10 key or the context-menu event.
  const struct {
    QWidget* widget;
    bool shiftF10;
    QMenu* menu;
  } cases[] = {
      {f.ListBox1, false, f.PopupMenu1},   {f.Button3, true, f.PopupMenu1},
      {f.Checkfiske, false, f.PopupMenu1}, {f.map, true, f.PopupMenu1},
      {f.uppgang, true, f.TimesMenu},      {f.UrlLabel1, false, f.UrlLabel1->ContextMenu()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    c.widget->setFocus(Qt::TabFocusReason);
    if (c.shiftF10) {
      QTest::keyClick(c.widget, Qt::Key_F10, Qt::ShiftModifier);
    } else {
      menuKeyOn(c.widget);
    }
    EXPECT_TRUE(c.menu->isVisible());
    // One request must open one menu, so a control's own menu and the fallback may not appear
    // together.
    for (QMenu* menu : {f.PopupMenu1, f.TimesMenu, f.UrlLabel1->ContextMenu()}) {
      if (menu != c.menu) {
        EXPECT_FALSE(menu->isVisible());
      }
    }
    // Left open, this menu would fail the next case that expects a different one.
    c.menu->hide();
  }
  // A right click on the window's ground is no menu key.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(150, 470),
                          f.mapToGlobal(QPoint(150, 470)));
  // The loop has hidden the menus, so a visible PopupMenu1 after this could only come from this
  // event.
  QApplication::sendEvent(&f, &click);
  EXPECT_FALSE(f.PopupMenu1->isVisible());
}

}  // namespace
