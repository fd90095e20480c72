// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology and the keyboard find in the window: a name for
// every control and picture, each value labelled by its caption, the phase
// picture's name, the focus ring, the Tab order, the map's keys and the
// keyboard's way to the tray icon's menu.
#include <algorithm>

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "calendar/ZDCal.h"
#include "core/TimeText.h"
#include "app/Form1.h"

namespace app {

namespace {

// The window as assistive technology walks it: a frame whose objects come in
// reading order, each caption just before its value, and a two-line caption
// as one object.
class TWindowAccessible : public QAccessibleWidget {
 public:
  explicit TWindowAccessible(TForm1* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> children = Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const std::vector<QWidget*> children = Children();
    const auto at = std::find(children.begin(), children.end(), child->object());
    return at == children.end() ? -1 : static_cast<int>(at - children.begin());
  }

 private:
  std::vector<QWidget*> Children() const {
    const auto* form = static_cast<const TForm1*>(widget());
    const std::array<QLabel*, 4> secondLines = form->CaptionSecondLines();
    std::vector<QWidget*> children;
    for (QObject* object : form->children()) {
      auto* w = qobject_cast<QWidget*>(object);
      if (!w || w->isWindow() || qobject_cast<QFocusFrame*>(w) || qobject_cast<QMenu*>(w)) continue;
      if (std::find(secondLines.begin(), secondLines.end(), w) != secondLines.end()) continue;
      children.push_back(w);
    }
    // Pointers are only compared: while the window is built or taken down a
    // member may not name a live child.
    const auto has = [&children](const QWidget* w) {
      return std::find(children.begin(), children.end(), w) != children.end();
    };
    for (const auto& [value, caption] : form->CaptionedValues()) {
      if (!has(caption) || !has(value) || caption == value) continue;
      children.erase(std::find(children.begin(), children.end(), caption));
      children.insert(std::find(children.begin(), children.end(), value), caption);
    }
    return children;
  }
};

QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("app::TForm1")) return nullptr;
  auto* form = qobject_cast<TForm1*>(object);
  return form ? new TWindowAccessible(form) : nullptr;
}

}  // namespace

std::vector<std::pair<QWidget*, QLabel*>> TForm1::CaptionedValues() const {
  return {{uppgang, Label11},     {hogstupp, Label14},   {nedgang, Label13},
          {OrvikVarde, Label19},  {mandistans, Label22}, {soluppgang, Label16},
          {solhogstupp, Label21}, {solnedgang, Label18}, {newmoon, Label5},
          {firstq, Label6},       {fullmoon, Label8},    {lastq, Label36},
          {latlongdec, Labeldec}, {latlongdeg, Labeldeg}};
}

std::array<QLabel*, 4> TForm1::CaptionSecondLines() const {
  return {Label38, Label7, Label39, Label37};
}

QString TForm1::PhasePictureName(bool waxing, long double litFraction) {
  QString percent = core::CycleText(litFraction);
  percent.chop(1);  // the "%" sign; the name places its own
  const int lit = percent.toInt();
  QString phase;
  if (lit <= 2) {
    phase = tr("Nouvelle lune");
  } else if (lit >= 98) {
    phase = tr("Pleine lune");
  } else if (lit >= 48 && lit <= 52) {
    phase = waxing ? tr("Premier quartier") : tr("Dernier quartier");
  } else if (lit < 48) {
    phase = waxing ? tr("Premier croissant") : tr("Dernier croissant");
  } else {
    phase = waxing ? tr("Lune gibbeuse croissante") : tr("Lune gibbeuse décroissante");
  }
  return tr("%1, %2 %").arg(phase, QLocale().toString(lit));
}

void TForm1::NameValue(QLabel* value) {
  const QString text = value->text().trimmed();
  value->setAccessibleName(text.isEmpty() || text == core::kNoEventText ? tr("aucun") : QString());
}

void TForm1::CreateAccessibility() {
  static const bool windowFactory = [] {
    QAccessible::installFactory(&WindowInterface);
    return true;
  }();
  (void)windowFactory;

  // Captions: each value is labelled by its caption, a two-line caption
  // under its first line's name.
  for (const auto& [value, caption] : CaptionedValues()) caption->setBuddy(value);
  // The lists and the calendar carry names of their own; their captions
  // still say what they label.
  Label1->setBuddy(ListBox1);
  Label2->setBuddy(ListBox2);
  Label4->setBuddy(ZDCalendar);
  Label17->setBuddy(ListBox3);
  Label5->setAccessibleName(tr("Nouvelle lune"));
  Label6->setAccessibleName(tr("Premier quartier"));
  Label8->setAccessibleName(tr("Pleine lune"));
  Label36->setAccessibleName(tr("Dernier quartier"));

  const struct {
    QWidget* widget;
    QString name;
  } names[] = {
      {ListBox1, tr("Année")},
      {ListBox2, tr("Mois")},
      {ListBox3, tr("Fuseau horaire")},
      {ListLat1, tr("Latitude, degrés")},
      {ListLat2, tr("Latitude, centièmes de degré")},
      {Listlatdeg, tr("Latitude, minutes")},
      {ListLong1, tr("Longitude, degrés")},
      {ListLong2, tr("Longitude, centièmes de degré")},
      {Listlongdeg, tr("Longitude, minutes")},
      {Image29, tr("Fond de la fenêtre")},
      {Panel1, tr("Phase de la lune")},
      {Panelmap, tr("Carte du monde")},
      {map, tr("Carte du monde")},
      {prick, tr("Lieu choisi")},
      {vansterhoger1, tr("Ligne du pointeur")},
      {vansterhoger2, tr("Ligne du pointeur")},
      {uppner1, tr("Ligne du pointeur")},
      {uppner2, tr("Ligne du pointeur")},
      {prickvanst, tr("Repère du lieu choisi")},
      {prickhoger, tr("Repère du lieu choisi")},
      {prickupp, tr("Repère du lieu choisi")},
      {prickner, tr("Repère du lieu choisi")},
      {exitimg, tr("Sortie")},
      {exitimg2, tr("Sortie")},
      {exitknapp, tr("Sortie")},
      {hideimg, tr("Réduire")},
      {hideimg2, tr("Réduire")},
      {hideknapp, tr("Réduire")},
      {saveimg, tr("Sauvegarder les param.")},
      {saveimg2, tr("Sauvegarder les param.")},
      {saveknapp, tr("Sauvegarder les param.")},
      {changeimg, tr("Début de semaine")},
      {changeimg2, tr("Début de semaine")},
      {changeknapp, tr("Début de semaine")},
      {Helpimg, tr("Aide  (on/off)")},
      {helpimg2, tr("Aide  (on/off)")},
      {helpknapp, tr("Aide  (on/off)")},
      {Imagestrack2, tr("Début de semaine")},
      {Imagedstrack, tr("Début de semaine")},
      {newimg, tr("Nouvelle lune")},
      {firstimg, tr("Premier quartier")},
      {fullimg, tr("Pleine lune")},
      {lastimg, tr("Dernier quartier")},
      {Image31, tr("Accolade de la latitude")},
      {Image32, tr("Accolade de la longitude")},
  };
  for (const auto& n : names) n.widget->setAccessibleName(n.name);
  for (QLabel* value : TimeLabels()) NameValue(value);
  for (QLabel* value : {newmoon, firstq, fullmoon, lastq}) NameValue(value);

  // Keyboard: the map, the picture buttons and the two approximately-equal
  // pictures take focus and are clicked by Space and Enter. A picture
  // button lies wholly under its push button: its focus goes to that button,
  // which runs the same command and shows where the focus is.
  map->setFocusPolicy(Qt::StrongFocus);
  map->setAccessibleDescription(
      tr("Flèches : déplacer le point d'un degré, de dix avec Maj ; "
         "Entrée : choisir ce lieu"));
  map->OnKey = [this](const QKeyEvent& event) {
    bool taken = false;
    RunReported([this, &event, &taken] { taken = mapKey(event); });
    return taken;
  };
  const std::pair<TImage*, QPushButton*> covered[] = {{exitknapp, Button3},
                                                      {hideknapp, Button2},
                                                      {saveknapp, ButtonSpara},
                                                      {changeknapp, Buttonweek},
                                                      {helpknapp, ButtonHelpknapp}};
  for (const auto& [picture, button] : covered) {
    picture->AccessibleRole = QAccessible::Button;
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->setFocusProxy(button);
  }
  for (TImage* picture : {Imagestrack2, Imagedstrack}) {
    picture->AccessibleRole = QAccessible::Button;
    picture->setFocusPolicy(Qt::StrongFocus);
  }

  FocusRing = new TFocusRing(this);
  // The calendar draws its own focus mark.
  FocusRing->Exclude(ZDCalendar);
  SetTabOrder();

  // Shift+F10 does what the menu key does.
  auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
  menuKey->setContext(Qt::WindowShortcut);
  connect(menuKey, &QShortcut::activated, this, [this] {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this) target = this;
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
  });
}

void TForm1::SetTabOrder() {
  // Across the top (zone, start option), the date, the map and the place
  // below it, the command column, the values of the right column, the links.
  QList<QWidget*> order = {ListBox3, Check05,    Checksommar, CheckStart, ListBox1,
                           ListBox2, ZDCalendar, Checkfiske,  map,        ListLat1,
                           ListLat2, Listlatdeg, ListLong1,   ListLong2,  Listlongdeg};
  for (QRadioButton* radio : RadioGroup1->findChildren<QRadioButton*>()) order << radio;
  order << Button3 << Button2 << ButtonSpara << Buttonweek << ButtonHelpknapp << uppgang << hogstupp
        << nedgang << Imagestrack2 << Imagedstrack << soluppgang << solhogstupp << solnedgang
        << UrlLabel2 << UrlLabel1 << UrlLabel3;
  // The links come just after the first frame: until then the order ends
  // before them.
  order.removeAll(nullptr);
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

bool TForm1::mapKey(const QKeyEvent& event) {
  int dLat = 0;
  int dLong = 0;
  switch (event.key()) {
    case Qt::Key_Up: dLat = 1; break;
    case Qt::Key_Down: dLat = -1; break;
    case Qt::Key_Left:
      dLong = 1;  // west
      break;
    case Qt::Key_Right: dLong = -1; break;
    default: return false;
  }
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
  const int step = mods == Qt::ShiftModifier ? 10 : 1;
  // The point as the pointer would give it: a map pixel per degree.
  mapMouseMove(180 - (MouseLong + step * dLong), 90 - (MouseLat + step * dLat));
  // The name says where the point is, so that a reader announces each move.
  map->setAccessibleName(tr("Carte du monde, %1").arg(latlongmap->text().simplified()));
  return true;
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Keyboard) {
    QWidget::contextMenuEvent(event);
    return;
  }
  PopupMenu1->popup(event->globalPos());
  event->accept();
}

}  // namespace app
