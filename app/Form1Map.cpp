// SPDX-License-Identifier: GPL-3.0-or-later
// World map, place lists, display form and time zone. Every change of place
// passes through mapClick; every change of zone through ListBox3Click. The
// index, position and zone rules themselves live in core/Place.h.
#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "calendar/ZDCal.h"
#include "core/Place.h"
#include "app/Components.h"
#include "app/Form1.h"
#include "app/FormPictures.h"

namespace app {

namespace {

// Joins an entry such as "59°N" to its minutes in latlongdeg.
const QString kDegree = QStringLiteral("°");

using core::kHundredthsEntries;
using core::kMinutesEntries;

// Builds 180 entries whose position is their meaning: index 0 is "89°N", 89 is "00°N", 90 is
// "00°S" and 179 is "89°S". Zero occurs twice, once for each side, so that a place just south of
// the equator can be told from one just north. There is no entry for a pole.
QStringList LatitudeEntries() {
  QStringList entries;
  for (int i = 89; i >= 0; --i) entries << QStringLiteral("%1°N").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i <= 89; ++i) entries << QStringLiteral("%1°S").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

// Runs from "180°W" at index 0 through "00°W" at 180 and "00°E" at 181 to "180°E" at 361. The
// width of 2 is a minimum: 5 becomes "05", while 120 keeps its three digits.
QStringList LongitudeEntries() {
  QStringList entries;
  for (int i = 180; i >= 0; --i) entries << QStringLiteral("%1°W").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i <= 180; ++i) entries << QStringLiteral("%1°E").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

// Gives "00" up to count - 1, so an entry's index equals the number it shows.
QStringList TwoDigitEntries(int count) {
  QStringList entries;
  for (int i = 0; i < count; ++i) entries << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

// The 25 zones, index k standing for k - 12 hours: the offset, blanks to
// the names' column and the places that keep it.
QStringList ZoneEntries() {
  // The order is data: ListBox3Click works from the index alone and stores it, so an entry
  // inserted or moved would change what stored indices mean. QT_TRANSLATE_NOOP only marks the text
  // for translation; its context has to stay that of TForm1::tr, which looks the text up below.
  static const char* const kZones[] = {
      QT_TRANSLATE_NOOP("app::TForm1", "-12 Nations de l'océan Pacifique "),
      QT_TRANSLATE_NOOP("app::TForm1", "-11 Nations de l'océan Pacifique "),
      QT_TRANSLATE_NOOP("app::TForm1", "-10 Hawaï "),
      QT_TRANSLATE_NOOP("app::TForm1", "-9  Alaska, Yukon "),
      QT_TRANSLATE_NOOP("app::TForm1", "-8  PST, côte pacifique des USA, Colombie-Britannique "),
      QT_TRANSLATE_NOOP("app::TForm1", "-7  MST, USA des Rocheuses, Alberta "),
      QT_TRANSLATE_NOOP("app::TForm1",
                        "-6  CST, centre des USA, Saskat., Manitoba, Amérique centrale "),
      QT_TRANSLATE_NOOP("app::TForm1", "-5  EST, est des USA, Ontario, Québec "),
      QT_TRANSLATE_NOOP("app::TForm1", "-4  Labrador, Nouveau-Brunswick, Nouvelle-Écosse "),
      QT_TRANSLATE_NOOP("app::TForm1", "-3  Groenland "),
      QT_TRANSLATE_NOOP("app::TForm1", "-2  Cap-Vert "),
      QT_TRANSLATE_NOOP("app::TForm1", "-1  Océan Atlantique "),
      QT_TRANSLATE_NOOP("app::TForm1",
                        "0   UTC, Grande-Bretagne, Irlande, Portugal, Afrique de l'Ouest "),
      QT_TRANSLATE_NOOP("app::TForm1",
                        "+1  France, CET, Europe de l'Ouest, Suède, Algérie, Nigeria, Angola "),
      QT_TRANSLATE_NOOP("app::TForm1",
                        "+2  Europe de l'Est, Balkans, Libye, Égypte, Afrique du Sud "),
      QT_TRANSLATE_NOOP("app::TForm1", "+3  Moscou, Afrique de l'Est, Éthiopie, Kenya, Tanzanie "),
      QT_TRANSLATE_NOOP("app::TForm1", "+4  Samara (Russie) "),
      QT_TRANSLATE_NOOP("app::TForm1", "+5  Iekaterinbourg (Russie) "),
      QT_TRANSLATE_NOOP("app::TForm1", "+6  Omsk (Russie), Bangladesh "),
      QT_TRANSLATE_NOOP("app::TForm1", "+7  Krasnoïarsk (Russie), ouest de l'Indonésie "),
      QT_TRANSLATE_NOOP("app::TForm1",
                        "+8  Chine, Hong Kong, Irkoutsk (Russie), Philippines, centre de "
                        "l'Indonésie, ouest de l'Australie "),
      QT_TRANSLATE_NOOP("app::TForm1", "+9  Corée, Japon, est de l'Indonésie, Iakoutsk (Russie)"),
      QT_TRANSLATE_NOOP(
          "app::TForm1",
          "+10 Papouasie-Nouvelle-Guinée, est de l'Australie, Vladivostok (Russie), "),
      QT_TRANSLATE_NOOP("app::TForm1", "+11 Magadan (Russie) "),
      QT_TRANSLATE_NOOP("app::TForm1", "+12 Kamtchatka (Russie), Fidji, Nouvelle-Zélande "),
  };
  QStringList entries;
  // The lookup key is the whole source text, including its blanks, and the translation is the one
  // in force when the list is built.
  for (const char* zone : kZones) entries << TForm1::tr(zone);
  return entries;
}

// The dot, the lines, the bars and the pointer's text lie over the map but
// must not take the pointer from it: a click on the dot is a click on the map.
TImage* MakeOverlay(QWidget* parent, const char* name, const QRect& geometry, bool shown) {
  TImage* image = app::MakeImage(parent, name, geometry, shown);
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  return image;
}

// North is positive here, and zero carries no side: 59 gives "59°N", -33 gives "33°S". The two
// trailing blanks separate it from the longitude that mapMouseMove appends.
QString LatitudeText(int degreesNorth) {
  if (degreesNorth > 0) return QStringLiteral("%1°N  ").arg(degreesNorth);
  if (degreesNorth < 0) return QStringLiteral("%1°S  ").arg(-degreesNorth);
  return QStringLiteral("0°  ");
}

// West is positive, against the usual sign of longitudes: 18 gives "18°W" and -18 gives "18°E".
QString LongitudeText(int degreesWest) {
  if (degreesWest > 0) return QStringLiteral("%1°W").arg(degreesWest);
  if (degreesWest < 0) return QStringLiteral("%1°E").arg(-degreesWest);
  return QStringLiteral("0°");
}

// Without a selection the index is negative and item() would return null, so the text is empty
// instead.
QString EntryText(const QListWidget* list) {
  const int index = TForm1::SelectedIndex(list);
  return index < 0 ? QString() : list->item(index)->text();
}

}  // namespace

// ---- components ------------------------------------------------------------------

void TForm1::CreateMapComponents() {
  // The panel is 360 by 180 pixels, one pixel to a degree, and mapMouseMove and mapClick convert
  // between the two by plain subtraction. Another size would need a scale in both.
  Panelmap = app::MakePanel(this, "Panelmap", QRect(311, 235, 360, 180));
  Panelmap->setCursor(Qt::CrossCursor);
  // Made before the overlays because Qt stacks later siblings on top. They are children of the
  // panel and not of the map, so all share the same coordinates.
  map = app::MakeImage(Panelmap, "map", QRect(0, 0, 360, 180));
  // Qt reports no move for a pointer that rests where the map appears (at
  // start-up, after a relaunch); the press then tells where the pointer is.
  map->OnMouseDown = [this](int x, int y) { RunReported([this, x, y] { mapMouseMove(x, y); }); };
  latlongmap =
      app::MakeLabel(Panelmap, "latlongmap", 0, 160, QStringLiteral("----"), true, Qt::white, 16);
  app::FillBackground(latlongmap, Qt::black);
  latlongmap->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Stays hidden, like the four lines, until mapMouseMove shows it; Timer3Timer hides it again.
  latlongmap->hide();
  // The dot's and bars' sizes matter more than these starting positions, which later moves
  // replace: PutBarsBesidePrick relies on bars 5 pixels long, and the timer on a dot 4 pixels wide
  // and bars 2 thick.
  prick = MakeOverlay(Panelmap, "prick", QRect(180, 32, 4, 4), true);
  vansterhoger1 = MakeOverlay(Panelmap, "vansterhoger1", QRect(0, 32, 360, 1), false);
  vansterhoger2 = MakeOverlay(Panelmap, "vansterhoger2", QRect(0, 34, 360, 1), false);
  uppner1 = MakeOverlay(Panelmap, "uppner1", QRect(0, 0, 1, 180), false);
  uppner2 = MakeOverlay(Panelmap, "uppner2", QRect(8, 0, 1, 180), false);
  prickvanst = MakeOverlay(Panelmap, "prickvanst", QRect(188, 40, 5, 2), true);
  prickhoger = MakeOverlay(Panelmap, "prickhoger", QRect(196, 48, 5, 2), true);
  prickupp = MakeOverlay(Panelmap, "prickupp", QRect(204, 56, 2, 5), true);
  prickner = MakeOverlay(Panelmap, "prickner", QRect(212, 64, 2, 5), true);

  latlongdec =
      app::MakeLabel(this, "latlongdec", 314, 415, QStringLiteral("-----"), true, Qt::white, 13);
  latlongdeg = app::MakeLabel(this, "latlongdeg", 0, 415, QStringLiteral("-----"), true,
                              QColor(0xC0, 0xC0, 0xC0), 13);
  // 671 is the map panel's right edge, 311 + 360. The label was made at x = 0 because this call
  // places it.
  app::AlignRight(latlongdeg, 671);
}

void TForm1::CreatePlaceComponents() {
  ListLat1 = app::MakeList(this, "ListLat1", QRect(179, 310, 73, 52), LatitudeEntries());
  ListLat2 =
      app::MakeList(this, "ListLat2", QRect(253, 310, 56, 52), TwoDigitEntries(kHundredthsEntries));
  ListLong1 = app::MakeList(this, "ListLong1", QRect(179, 362, 73, 52), LongitudeEntries());
  ListLong2 = app::MakeList(this, "ListLong2", QRect(253, 362, 56, 52),
                            TwoDigitEntries(kHundredthsEntries));
  Listlatdeg =
      app::MakeList(this, "Listlatdeg", QRect(253, 310, 56, 52), TwoDigitEntries(kMinutesEntries));
  Listlongdeg =
      app::MakeList(this, "Listlongdeg", QRect(253, 362, 56, 52), TwoDigitEntries(kMinutesEntries));
  // Each minutes list has the same rectangle as its hundredths list and, being made later, lies
  // over it. Showing or hiding the minutes list is therefore enough to switch between them; the
  // hundredths list stays in place beneath.
  Listlatdeg->hide();
  Listlongdeg->hide();

  RadioGroup1 = new TRadioGroup(tr("Affichage lat. / long."),
                                {tr("Décimales, degrés"), tr("Décimales, minutes")}, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(176, 415, 133, 59);
  RadioGroup1->setAutoFillBackground(true);
  // palette() gives a read-only reference, so a copy is changed and set back. The white Window
  // colour is painted because the background fill was switched on above.
  QPalette palette = RadioGroup1->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  RadioGroup1->setPalette(palette);
  // Agrees with the state built here: minutes lists hidden, latlongdec white and latlongdeg
  // silver.
  RadioGroup1->SetItemIndex(0);

  Labeldec = app::MakeLabel(this, "Labeldec", 314, 432, tr("Décimales, degrés"));
  Labeldeg = app::MakeLabel(this, "Labeldeg", 0, 432, tr("Décimales, minutes"), true,
                            QColor(0xC0, 0xC0, 0xC0));
  app::AlignRight(Labeldeg, 671);
}

void TForm1::CreateZoneComponents() {
  Label17 = app::MakeLabel(this, "Label17", 310, 7, tr("Fuseau horaire:"));
  ListBox3 = app::MakeList(this, "ListBox3", QRect(310, 24, 360, 61), ZoneEntries());
  Check05 = app::MakeCheckBox(this, "Check05", QRect(428, 8, 110, 14), tr("+0.5h (+30 min)"));
  Checksommar = app::MakeCheckBox(this, "Checksommar", QRect(572, 8, 100, 14), tr("Heure d'été"));
}

// ---- map ---------------------------------------------------------------------------

void TForm1::mapMouseMove(int X, int Y) {
  // While a button is held Qt keeps reporting the pointer beyond the map;
  // the degrees stay those of the nearest map pixel.
  X = std::clamp(X, 0, map->width() - 1);
  Y = std::clamp(Y, 0, map->height() - 1);
  // Tells mapClick to take the place from the pointer's degrees and not from the lists. It stays 1
  // after the lines disappear, until ListLat1Click clears it.
  MouseOverMap = 1;
  // The casts give the braced list one element type, since images and a label are mixed.
  for (QWidget* w : {static_cast<QWidget*>(vansterhoger1), static_cast<QWidget*>(vansterhoger2),
                     static_cast<QWidget*>(uppner1), static_cast<QWidget*>(uppner2),
                     static_cast<QWidget*>(latlongmap)}) {
    w->show();
  }
  Timer3->SetEnabled(true);
  // Pixel to degrees, north and west positive: X = 198, Y = 31 gives 59 north and -18, that is
  // 18°E. After the clamp the latitude runs from 90 to -89 and the longitude from 180 to -179.
  MouseLat = 90 - Y;
  MouseLong = 180 - X;
  // Each pair leaves a gap round the pointer: for Y = 50 the horizontal lines lie at 45 and 55.
  // Only the coordinate across a line changes.
  vansterhoger1->move(vansterhoger1->x(), Y - 5);
  vansterhoger2->move(vansterhoger2->x(), Y + 5);
  uppner1->move(X - 5, uppner1->y());
  uppner2->move(X + 5, uppner2->y());
  latlongmap->setText(LatitudeText(MouseLat) + LongitudeText(MouseLong));
  app::FitToText(latlongmap);
}

void TForm1::EnsurePlaceSelection() {
  // A stored index outside a list (the default longitude line "-18" is one)
  // leaves the list without a selection; the place then falls back to the
  // equator or the prime meridian on the northern / western side, and to
  // hundredths "00".
  if (SelectedIndex(ListLat1) < 0) {
    // The index of 0 degrees is that of "00°S", the first southern entry, so one less is the
    // northern zero. MouseLat is set along with it because mapClick places the dot from the
    // degrees, not from the list.
    SelectIndex(ListLat1, core::LatitudeIndexOfDegrees(0) - 1);  // "00°N"
    MouseLat = 0;
  }
  if (SelectedIndex(ListLong1) < 0) {
    SelectIndex(ListLong1, core::LongitudeIndexOfDegrees(0) - 1);  // "00°W"
    MouseLong = 0;
  }
  if (SelectedIndex(ListLat2) < 0) SelectIndex(ListLat2, 0);
  if (SelectedIndex(ListLong2) < 0) SelectIndex(ListLong2, 0);
}

// Makes a place current, whether it comes from the map or the lists: settle the four selections,
// store them, move the dot, pass the position to the calendar, then rewrite texts and times. A map
// click replaces whole degrees only; the hundredths stay as selected.
void TForm1::mapClick() {
  // From the map: the entries of the pointer's degrees. The top row (90°N)
  // has no entry of its own and takes "89°N".
  if (MouseOverMap == 1) {
    int latIndex = core::LatitudeIndexOfDegrees(MouseLat);
    // MouseLat is corrected as well as the index, so that the dot agrees with the entry chosen.
    // Longitude needs no such step: its list covers every degree the map can give.
    if (latIndex < 0) {
      latIndex = 0;
      MouseLat = core::LatitudeDegrees(latIndex);
    }
    SelectIndex(ListLat1, latIndex);
    SelectIndex(ListLong1, core::LongitudeIndexOfDegrees(MouseLong));
  }
  EnsurePlaceSelection();
  // Read only after EnsurePlaceSelection, so none of the four is negative from here on.
  const int latIndex = SelectedIndex(ListLat1);
  const int longIndex = SelectedIndex(ListLong1);
  const int latHundredths = SelectedIndex(ListLat2);
  const int longHundredths = SelectedIndex(ListLong2);

  // The place in the preference lines (memory only).
  Memospara.SetLine(core::plLatDegrees, QString::number(latIndex));
  // The lines hold list indices, not degrees: "59°N" is stored as 30 and "18°E" as 199.
  Memospara.SetLine(core::plLongDegrees, QString::number(longIndex));
  Memospara.SetLine(core::plLatHundredths, QString::number(latHundredths));
  Memospara.SetLine(core::plLongHundredths, QString::number(longHundredths));

  // The dot round the place's pixel, the bars beside it, shown at once.
  prick->move(178 - MouseLong, 88 - MouseLat);
  // The dot must move first, as the bars take their position from it. Its corner is two pixels
  // left of and above the place's pixel: at 0°, 0° that pixel is (180, 90) and the corner (178,
  // 88), which centres the 4-pixel dot.
  PutBarsBesidePrick();
  prick->show();
  Timer4->SetInterval(1000);

  // The calendar's position, latitude first.
  ZDCalendar->SetLatitude(core::PlaceLatitude(latIndex, latHundredths));
  ZDCalendar->SetLongitude(core::PlaceLongitude(longIndex, longHundredths));

  // The two position texts and the minutes lists.
  const QString latEntry = EntryText(ListLat1);
  const QString longEntry = EntryText(ListLong1);
  latlongdec->setText(latEntry + QLatin1Char('.') + EntryText(ListLat2) + QStringLiteral("  ") +
                      longEntry + QLatin1Char('.') + EntryText(ListLong2));
  app::FitToText(latlongdec);
  const int latMinutes = core::MinutesOfHundredths(latHundredths);
  const int longMinutes = core::MinutesOfHundredths(longHundredths);
  // Selecting from code runs no click handler, so ListlatdegClick does not convert these minutes
  // back and overwrite the hundredths.
  SelectIndex(Listlatdeg, latMinutes);
  SelectIndex(Listlongdeg, longMinutes);
  latlongdeg->setText(latEntry + kDegree + QString::number(latMinutes) + QStringLiteral("  ") +
                      longEntry + kDegree + QString::number(longMinutes));
  // Aligned again because the new text may have another width.
  app::AlignRight(latlongdeg, 671);

  // Recompute for the zone and rewrite the time labels.
  ZDCalendar->RefreshMonthData(ZoneHours);
  RefreshTimeLabels();
  ApplySpecialDays();
}

// Takes away what mapMouseMove showed and stops its own timer; the next pointer movement starts it
// again.
void TForm1::Timer3Timer() {
  vansterhoger1->hide();
  vansterhoger2->hide();
  uppner1->hide();
  uppner2->hide();
  latlongmap->hide();
  Timer3->SetEnabled(false);
}

// Sets the bars against the dot's four sides, along their direction of travel only;
// TimerprickrorligTimer sets the other coordinate. With the dot at (178, 88) the left bar goes to
// x = 173, the right to 182, the upper to y = 83 and the lower to 92.
void TForm1::PutBarsBesidePrick() {
  prickvanst->move(prick->x() - 5, prickvanst->y());
  prickhoger->move(prick->x() + prick->width(), prickhoger->y());
  prickupp->move(prickupp->x(), prick->y() - 5);
  prickner->move(prickner->x(), prick->y() + prick->height());
}

void TForm1::BlinkPrick() {
  // isHidden() asks whether the dot itself was hidden; isVisible() would also be false whenever
  // its window is not shown. The dot is given 1000 ms shown and 2000 ms hidden.
  if (!prick->isHidden()) {
    prick->hide();
    Timer4->SetInterval(2000);
  } else {
    prick->show();
    Timer4->SetInterval(1000);
    PutBarsBesidePrick();
  }
}

// One animation step. The bars follow the dot's present position, so they also keep up after
// mapClick has moved it.
void TForm1::TimerprickrorligTimer() {
  const int left = prick->x();
  const int top = prick->y();
  const int right = left + prick->width();
  const int bottom = top + prick->height();
  // Across their direction: through the middle of the dot.
  prickvanst->move(prickvanst->x(), top + 1);
  prickhoger->move(prickhoger->x(), top + 1);
  prickupp->move(left + 1, prickupp->y());
  prickner->move(left + 1, prickner->y());
  // Along it: one pixel outward, starting again near the dot after 100.
  if (prickvanst->x() < left - 100) prickvanst->move(left - 5, prickvanst->y());
  // The restart test comes before the step: with left = 178 a bar at 77 goes back to 173 and is
  // then moved to 172 in the same call.
  prickvanst->move(prickvanst->x() - 1, prickvanst->y());
  if (right + 100 < prickhoger->x()) prickhoger->move(right + 5, prickhoger->y());
  prickhoger->move(prickhoger->x() + 1, prickhoger->y());
  // The restart distances differ: 5 pixels from the dot for the side bars, 20 above it for this
  // one and none for the lower one.
  if (prickupp->y() < top - 100) prickupp->move(prickupp->x(), top - 20);
  prickupp->move(prickupp->x(), prickupp->y() - 1);
  if (bottom + 100 < prickner->y()) prickner->move(prickner->x(), bottom);
  prickner->move(prickner->x(), prickner->y() + 1);
}

// ---- place lists ------------------------------------------------------------------

void TForm1::ListLat1Click() {
  // Cleared before mapClick, which would otherwise replace the user's selection with the pointer's
  // last degrees.
  MouseOverMap = 0;
  // Both degrees are read again, whichever list was clicked, because mapClick draws the dot from
  // them. If a list has no selection, EnsurePlaceSelection sets its degree to 0 afterwards.
  MouseLat = core::LatitudeDegrees(SelectedIndex(ListLat1));
  MouseLong = core::LongitudeDegrees(SelectedIndex(ListLong1));
  mapClick();
}

// A click in any of the lists rebuilds the whole place from all four, so one handler serves them.
void TForm1::ListLong1Click() { ListLat1Click(); }
void TForm1::ListLat2Click() { ListLat1Click(); }
void TForm1::ListLong2Click() { ListLat1Click(); }

// Hundredths are the form in which the place is kept. The minutes are converted into ListLat2
// first, and mapClick then derives the minutes selection from that again.
void TForm1::ListlatdegClick() {
  SelectIndex(ListLat2, core::HundredthsOfMinutes(SelectedIndex(Listlatdeg)));
  ListLat2Click();
}

void TForm1::ListlongdegClick() {
  SelectIndex(ListLong2, core::HundredthsOfMinutes(SelectedIndex(Listlongdeg)));
  ListLong2Click();
}

// Changes only how the place is shown: the minutes lists and the text colours, with the form in
// use white and the other silver. The place itself and the calendar are untouched.
void TForm1::RadioGroup1Click() {
  const QColor white = Qt::white;
  const QColor silver(0xC0, 0xC0, 0xC0);
  const bool minutes = RadioGroup1->ItemIndex() == 1;
  Listlatdeg->setVisible(minutes);
  Listlongdeg->setVisible(minutes);
  app::SetTextColor(latlongdeg, minutes ? white : silver);
  app::SetTextColor(Labeldeg, minutes ? white : silver);
  app::SetTextColor(latlongdec, minutes ? silver : white);
  app::SetTextColor(Labeldec, minutes ? silver : white);
  Memospara.SetLine(core::plDisplayForm, QString::number(minutes ? 1 : 0));
}

// ---- time zone ---------------------------------------------------------------------

void TForm1::ListBox3Click() {
  // Summer time and the half hour come from the preference lines and not from the check boxes, so
  // whoever changes them must write the line before calling here.
  const int summer = Memospara.IntOrDefault(core::plSummerTime);
  int k = SelectedIndex(ListBox3);
  if (k < 0) {
    // No zone selected (a stored index outside the list): universal time.
    k = core::kUtcZoneIndex;
    SelectIndex(ListBox3, k);
  }
  // ZoneHours is the shared result that CalendarChange, mapClick and RefreshTimeLabels use; it
  // must be set before any refresh below.
  ZoneHours = core::ZoneHoursOf(summer, k, Memospara.Line(core::plHalfHour));
  Memospara.SetLine(core::plZoneWhole, QString::number(core::ZoneWholeHours(ZoneHours)));
  Memospara.SetLine(core::plZoneIndex, QString::number(k));
  // Runs even while FormReady is not 1, so the calendar already has the zone during that time; the
  // lists and labels follow only once the form is ready.
  ZDCalendar->RefreshMonthData(ZoneHours);
  if (FormReady == 1) CalendarChange();
}

// The line is written before ListBox3Click, which reads it back to work out the zone.
void TForm1::ChecksommarClick() {
  Memospara.SetLine(core::plSummerTime,
                    Checksommar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  ListBox3Click();
}

// The half hour is kept as the text "0.5", with a point whatever the locale, and goes to
// ZoneHoursOf as that line.
void TForm1::Check05Click() {
  Memospara.SetLine(core::plHalfHour,
                    Check05->isChecked() ? QStringLiteral("0.5") : QStringLiteral("0"));
  ListBox3Click();
}

}  // namespace app
