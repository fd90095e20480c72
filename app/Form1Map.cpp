// World map, place lists, display form and time zone. The place update and
// the zone recomputation are complete enough for start-up and refresh; the
// pointer, cross-hair and running-bar behaviour are filled in with the map.
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "calendar/ZDCal.h"

namespace {

const QString kDegree = QStringLiteral("°");

QStringList LatitudeEntries() {
  QStringList entries;
  for (int i = 89; i >= 0; --i) entries << QStringLiteral("%1°N").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i <= 89; ++i) entries << QStringLiteral("%1°S").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

QStringList LongitudeEntries() {
  QStringList entries;
  for (int i = 180; i >= 0; --i) entries << QStringLiteral("%1°W").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i <= 180; ++i) entries << QStringLiteral("%1°E").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

QStringList TwoDigitEntries(int count) {
  QStringList entries;
  for (int i = 0; i < count; ++i) entries << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  return entries;
}

const QStringList& ZoneEntries() {
  static const QStringList entries = {
      QStringLiteral("-12 Pacific Ocean nations "),
      QStringLiteral("-11 Pacific Ocean nations "),
      QStringLiteral("-10 Hawaii "),
      QStringLiteral("-9  Alaska, Yukon "),
      QStringLiteral("-8  PST, Pacific USA, British Columbia "),
      QStringLiteral("-7  MST, Mountain USA, Alberta "),
      QStringLiteral("-6  CST, Central USA, Saskat., Manitoba, Central America "),
      QStringLiteral("-5  EST, Eastern USA, Ontario, Quebec "),
      QStringLiteral("-4  Labrador, New Brunswick, Nova Scotia "),
      QStringLiteral("-3  Greenland "),
      QStringLiteral("-2  Cape Verde "),
      QStringLiteral("-1  Atlantic Ocean "),
      QStringLiteral("0   UTC, Britain, Ireland, Portugal, Western Africa "),
      QStringLiteral("+1  France, CET, Western Europe, Sweden, Algeria, Nigeria, Angola "),
      QStringLiteral("+2  Eastern Europe, Balkans, Libya, Egypt, South Africa "),
      QStringLiteral("+3  Moscow, Eastern Africa, Ethiopia, Kenya, Tanzania "),
      QStringLiteral("+4  Samara (Russia) "),
      QStringLiteral("+5  Yekaterinburg (Russia) "),
      QStringLiteral("+6  Omsk (Russia), Bangladesh "),
      QStringLiteral("+7  Krasnoyarsk (Russia), Western Indonesia "),
      QStringLiteral("+8  China, Hong Kong, Irkutsk (Russia), Philippines, Central Indonesia, "
                     "Western Australia "),
      QStringLiteral("+9  Korea, Japan, Eastern Indonesia, Yakutsk (Russia)"),
      QStringLiteral("+10 Papua New Guinea, Eastern Australia, Vladivostok (Russia), "),
      QStringLiteral("+11 Magadan (Russia) "),
      QStringLiteral("+12 Kamchatka (Russia), Fiji, New Zealand "),
  };
  return entries;
}

TImage* MakePicture(QWidget* parent, const char* name, const QRect& geometry, bool shown) {
  auto* image = new TImage(parent);
  image->setObjectName(QString::fromLatin1(name));
  image->setGeometry(geometry);
  image->setPixmap(form1::Picture(QString::fromLatin1(name)));
  image->setVisible(shown);
  return image;
}

QString EntryText(const QListWidget* list) {
  const int index = TForm1::SelectedIndex(list);
  return index < 0 ? QString() : list->item(index)->text();
}

}  // namespace

// ---- components ------------------------------------------------------------------

void TForm1::CreateMapComponents() {
  Panelmap = new QWidget(this);
  Panelmap->setObjectName(QStringLiteral("Panelmap"));
  Panelmap->setGeometry(311, 235, 360, 180);
  Panelmap->setCursor(Qt::CrossCursor);
  map = MakePicture(Panelmap, "map", QRect(0, 0, 360, 180), true);
  latlongmap = form1::MakeLabel(Panelmap, "latlongmap", 0, 160, QStringLiteral("----"), true,
                                Qt::white, 16);
  latlongmap->setAutoFillBackground(true);
  QPalette palette = latlongmap->palette();
  palette.setColor(QPalette::Window, Qt::black);
  latlongmap->setPalette(palette);
  latlongmap->hide();
  prick = MakePicture(Panelmap, "prick", QRect(180, 32, 4, 4), true);
  vansterhoger1 = MakePicture(Panelmap, "vansterhoger1", QRect(0, 32, 360, 1), false);
  vansterhoger2 = MakePicture(Panelmap, "vansterhoger2", QRect(0, 34, 360, 1), false);
  uppner1 = MakePicture(Panelmap, "uppner1", QRect(0, 0, 1, 180), false);
  uppner2 = MakePicture(Panelmap, "uppner2", QRect(8, 0, 1, 180), false);
  prickvanst = MakePicture(Panelmap, "prickvanst", QRect(188, 40, 5, 2), true);
  prickhoger = MakePicture(Panelmap, "prickhoger", QRect(196, 48, 5, 2), true);
  prickupp = MakePicture(Panelmap, "prickupp", QRect(204, 56, 2, 5), true);
  prickner = MakePicture(Panelmap, "prickner", QRect(212, 64, 2, 5), true);

  latlongdec = form1::MakeLabel(this, "latlongdec", 314, 415, QStringLiteral("-----"), true,
                                Qt::white, 13);
  latlongdeg = form1::MakeLabel(this, "latlongdeg", 0, 415, QStringLiteral("-----"), true,
                                QColor(0xC0, 0xC0, 0xC0), 13);
  form1::AlignRight(latlongdeg, 671);
}

void TForm1::CreatePlaceComponents() {
  ListLat1 = form1::MakeList(this, "ListLat1", QRect(179, 310, 73, 52), LatitudeEntries());
  ListLat2 = form1::MakeList(this, "ListLat2", QRect(253, 310, 56, 52), TwoDigitEntries(100));
  ListLong1 = form1::MakeList(this, "ListLong1", QRect(179, 362, 73, 52), LongitudeEntries());
  ListLong2 = form1::MakeList(this, "ListLong2", QRect(253, 362, 56, 52), TwoDigitEntries(100));
  Listlatdeg = form1::MakeList(this, "Listlatdeg", QRect(253, 310, 56, 52), TwoDigitEntries(60));
  Listlongdeg = form1::MakeList(this, "Listlongdeg", QRect(253, 362, 56, 52), TwoDigitEntries(60));
  Listlatdeg->hide();
  Listlongdeg->hide();

  RadioGroup1 = new TRadioGroup(
      QStringLiteral("Affichage lat. / long."),
      {QStringLiteral("Décimales, degrés"), QStringLiteral("Décimales, minutes")}, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(176, 415, 133, 59);
  RadioGroup1->setAutoFillBackground(true);
  QPalette palette = RadioGroup1->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  RadioGroup1->setPalette(palette);
  RadioGroup1->SetItemIndex(0);

  Labeldec = form1::MakeLabel(this, "Labeldec", 314, 432, QStringLiteral("Décimales, degrés"));
  Labeldeg = form1::MakeLabel(this, "Labeldeg", 0, 432, QStringLiteral("Décimales, minutes"),
                              true, QColor(0xC0, 0xC0, 0xC0));
  form1::AlignRight(Labeldeg, 671);
}

void TForm1::CreateZoneComponents() {
  Label17 = form1::MakeLabel(this, "Label17", 310, 7, QStringLiteral("Fuseau horaire:"));
  ListBox3 = form1::MakeList(this, "ListBox3", QRect(310, 24, 360, 61), ZoneEntries());
  Check05 = form1::MakeCheckBox(this, "Check05", QRect(428, 8, 110, 14),
                                QStringLiteral("+0.5h (+30 min)"));
  Checksommar = form1::MakeCheckBox(this, "Checksommar", QRect(572, 8, 100, 14),
                                    QStringLiteral("Heure d'été"));
}

// ---- map ---------------------------------------------------------------------------

void TForm1::mapMouseMove(int X, int Y) {
  MouseOverMap = 1;
  MouseLat = 90 - Y;
  MouseLong = 180 - X;
}

void TForm1::EnsurePlaceSelection() {
  // A stored index outside a list (the default longitude line "-18" is one)
  // leaves the list empty; the place then falls back to the entry at zero
  // degrees, or to hundredths 0.
  if (SelectedIndex(ListLat1) < 0) {
    SelectIndex(ListLat1, 89);  // "00°N"
    MouseLat = 0;
  }
  if (SelectedIndex(ListLong1) < 0) {
    SelectIndex(ListLong1, 180);  // "00°W"
    MouseLong = 0;
  }
  if (SelectedIndex(ListLat2) < 0) SelectIndex(ListLat2, 0);
  if (SelectedIndex(ListLong2) < 0) SelectIndex(ListLong2, 0);
}

void TForm1::mapClick() {
  if (MouseOverMap == 1) {
    const int t = 90 - MouseLat;
    SelectIndex(ListLat1, t < 90 ? t - 1 : t);
    const int u = 180 - MouseLong;
    SelectIndex(ListLong1, u < 180 ? u : u + 1);
  }
  EnsurePlaceSelection();

  const int latIndex = SelectedIndex(ListLat1);
  const int longIndex = SelectedIndex(ListLong1);
  const int latHundredths = SelectedIndex(ListLat2);
  const int longHundredths = SelectedIndex(ListLong2);
  Memospara.SetLine(selvane::plLatDegrees, QString::number(latIndex));
  Memospara.SetLine(selvane::plLongDegrees, QString::number(longIndex));
  Memospara.SetLine(selvane::plLatHundredths, QString::number(latHundredths));
  Memospara.SetLine(selvane::plLongHundredths, QString::number(longHundredths));

  prick->move(178 - MouseLong, 88 - MouseLat);
  prickvanst->move(prick->x() - 5, prickvanst->y());
  prickhoger->move(prick->x() + 4, prickhoger->y());
  prickupp->move(prickupp->x(), prick->y() - 5);
  prickner->move(prickner->x(), prick->y() + 4);
  prick->show();
  Timer4->SetInterval(1000);

  const double latitude = latIndex <= 89 ? MouseLat + 0.001 + 0.01 * latHundredths
                                         : MouseLat - 0.001 - 0.01 * latHundredths;
  const double longitude = longIndex <= 180 ? MouseLong + 0.001 + 0.01 * longHundredths
                                            : MouseLong - 0.001 - 0.01 * longHundredths;
  ZDCalendar->SetLatitude(static_cast<float>(latitude));
  ZDCalendar->SetLongitude(static_cast<float>(longitude));

  latlongdec->setText(EntryText(ListLat1) + QLatin1Char('.') + EntryText(ListLat2) +
                      QStringLiteral("  ") + EntryText(ListLong1) + QLatin1Char('.') +
                      EntryText(ListLong2));
  form1::FitToText(latlongdec);
  const int latMinutes = static_cast<int>(std::lround(0.6 * latHundredths));
  const int longMinutes = static_cast<int>(std::lround(0.6 * longHundredths));
  SelectIndex(Listlatdeg, latMinutes);
  SelectIndex(Listlongdeg, longMinutes);
  latlongdeg->setText(EntryText(ListLat1) + kDegree + QString::number(latMinutes) +
                      QStringLiteral("  ") + EntryText(ListLong1) + kDegree +
                      QString::number(longMinutes));
  form1::AlignRight(latlongdeg, 671);

  ZDCalendar->RefreshMonthData(ZoneHours);
  RefreshTimeLabels();
}

void TForm1::Timer3Timer() {
  vansterhoger1->hide();
  vansterhoger2->hide();
  uppner1->hide();
  uppner2->hide();
  latlongmap->hide();
  Timer3->SetEnabled(false);
}

void TForm1::BlinkPrick() {
  if (prick->isVisible()) {
    prick->hide();
    Timer4->SetInterval(2000);
  } else {
    prick->show();
    Timer4->SetInterval(1000);
    prickvanst->move(prick->x() - 5, prickvanst->y());
    prickhoger->move(prick->x() + 4, prickhoger->y());
    prickupp->move(prickupp->x(), prick->y() - 5);
    prickner->move(prickner->x(), prick->y() + 4);
  }
}

// Filled in with the map's running bars.
void TForm1::TimerprickrorligTimer() {}

// ---- place lists ------------------------------------------------------------------

void TForm1::ListLat1Click() {
  MouseOverMap = 0;
  const int i = SelectedIndex(ListLat1);
  MouseLat = i < 90 ? 89 - i : 90 - i;
  const int j = SelectedIndex(ListLong1);
  MouseLong = j < 181 ? 180 - j : 181 - j;
  mapClick();
}

void TForm1::ListLong1Click() { ListLat1Click(); }
void TForm1::ListLat2Click() { ListLat1Click(); }
void TForm1::ListLong2Click() { ListLat1Click(); }

void TForm1::ListlatdegClick() {
  SelectIndex(ListLat2, static_cast<int>(std::lround(1.67 * SelectedIndex(Listlatdeg))));
  ListLat2Click();
}

void TForm1::ListlongdegClick() {
  SelectIndex(ListLong2, static_cast<int>(std::lround(1.67 * SelectedIndex(Listlongdeg))));
  ListLong2Click();
}

void TForm1::RadioGroup1Click() {
  const QColor white = Qt::white;
  const QColor silver(0xC0, 0xC0, 0xC0);
  const bool minutes = RadioGroup1->ItemIndex() == 1;
  Listlatdeg->setVisible(minutes);
  Listlongdeg->setVisible(minutes);
  const auto paint = [](QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  };
  paint(latlongdeg, minutes ? white : silver);
  paint(Labeldeg, minutes ? white : silver);
  paint(latlongdec, minutes ? silver : white);
  paint(Labeldec, minutes ? silver : white);
  Memospara.SetLine(selvane::plDisplayForm, QString::number(minutes ? 1 : 0));
}

// ---- time zone ---------------------------------------------------------------------

void TForm1::ListBox3Click() {
  const int summer = Memospara.IntOrDefault(selvane::plSummerTime);
  int k = SelectedIndex(ListBox3);
  if (k < 0) {
    // No zone selected (a stored index outside the list): universal time.
    k = 12;
    SelectIndex(ListBox3, k);
  }
  ZoneHours = summer + (k - 12);
  if (Memospara.Line(selvane::plHalfHour) != QLatin1String("0")) ZoneHours += 0.5;
  Memospara.SetLine(selvane::plZoneWhole, QString::number(static_cast<int>(std::trunc(ZoneHours))));
  Memospara.SetLine(selvane::plZoneIndex, QString::number(k));
  ZDCalendar->RefreshMonthData(ZoneHours);
  if (FormReady == 1) CalendarChange();
}

void TForm1::ChecksommarClick() {
  Memospara.SetLine(selvane::plSummerTime,
                    Checksommar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  ListBox3Click();
}

void TForm1::Check05Click() {
  Memospara.SetLine(selvane::plHalfHour,
                    Check05->isChecked() ? QStringLiteral("0.5") : QStringLiteral("0"));
  ListBox3Click();
}
