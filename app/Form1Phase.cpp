// Moon age, the phase picture and its animation, and the month scan.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "core/MonthScan.h"
#include "calendar/ZDCal.h"

namespace {

TImage* TForm1::* const kImageMembers[] = {
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,  &TForm1::Image5,
    &TForm1::Image6,  &TForm1::Image7,  &TForm1::Image8,  &TForm1::Image9,  &TForm1::Image10,
    &TForm1::Image11, &TForm1::Image12, &TForm1::Image13, &TForm1::Image14, &TForm1::Image15,
    &TForm1::Image16, &TForm1::Image17, &TForm1::Image18, &TForm1::Image19, &TForm1::Image20,
    &TForm1::Image21, &TForm1::Image22, &TForm1::Image23, &TForm1::Image24, &TForm1::Image25,
    &TForm1::Image26, &TForm1::Image27, &TForm1::Image28,
};

QIcon TForm1::* const kTrayIconMembers[] = {
    &TForm1::TrayIcon1,  &TForm1::TrayIcon2,  &TForm1::TrayIcon3,  &TForm1::TrayIcon4,
    &TForm1::TrayIcon5,  &TForm1::TrayIcon6,  &TForm1::TrayIcon7,  &TForm1::TrayIcon8,
    &TForm1::TrayIcon9,  &TForm1::TrayIcon10, &TForm1::TrayIcon11, &TForm1::TrayIcon12,
    &TForm1::TrayIcon13, &TForm1::TrayIcon14, &TForm1::TrayIcon15, &TForm1::TrayIcon16,
    &TForm1::TrayIcon17, &TForm1::TrayIcon18, &TForm1::TrayIcon19, &TForm1::TrayIcon20,
    &TForm1::TrayIcon21, &TForm1::TrayIcon22, &TForm1::TrayIcon23, &TForm1::TrayIcon24,
    &TForm1::TrayIcon25, &TForm1::TrayIcon26, &TForm1::TrayIcon27, &TForm1::TrayIcon28,
};

int ClampPicture(int n) { return n < 1 ? 1 : (n > selvane::PictureCount ? selvane::PictureCount : n); }

}  // namespace

TImage* TForm1::ImageNumber(int n) const { return this->*kImageMembers[ClampPicture(n) - 1]; }

const QIcon& TForm1::TrayIconNumber(int n) const {
  return this->*kTrayIconMembers[ClampPicture(n) - 1];
}

void TForm1::CreatePhaseComponents() {
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, 310, 310);
  Panel1->setAutoFillBackground(true);
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, Qt::black);
  Panel1->setPalette(palette);

  for (int n = 1; n <= selvane::PictureCount; ++n) {
    auto* image = new TImage(Panel1);
    const QString name = QStringLiteral("Image%1").arg(n);
    image->setObjectName(name);
    const int top = n == 28 ? 2 : (n == 25 ? 8 : 5);
    image->setGeometry(5, top, 300, 300);
    image->setPixmap(form1::Picture(name));
    image->hide();
    this->*kImageMembers[n - 1] = image;
    this->*kTrayIconMembers[n - 1] = form1::TrayPicture(n);
  }
  Label9 = form1::MakeLabel(Panel1, "Label9", 2, 294, QStringLiteral("+/- 1 jour"), false);

  Button1 = new QPushButton(QStringLiteral("Show moonphase"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(420, 392, 121, 25);
  Button1->hide();
}

void TForm1::FillPhaseImages() {
  for (int slot = 1; slot <= selvane::SlotCount; ++slot) {
    PhaseImages[static_cast<std::size_t>(slot)] = ImageNumber(selvane::SlotPicture(slot));
  }
}

void TForm1::HideAllPhasePictures() {
  for (int slot = 1; slot <= selvane::SlotCount; ++slot) {
    if (TImage* image = PhaseImages[static_cast<std::size_t>(slot)]) image->hide();
  }
}

void TForm1::Button1Click() {
  HideAllPhasePictures();

  SelDay = static_cast<std::uint16_t>(ZDCalendar->Day());
  SelMonth = static_cast<std::uint16_t>(ZDCalendar->Month());
  SelYear = static_cast<std::uint16_t>(ZDCalendar->Year());
  PhaseDate = selvane::TPhaseDate{SelDay, SelMonth, SelYear};

  OrvikVarde->setText(selvane::CycleText(ZDCalendar->MoonCycleValue()));
  form1::FitToText(OrvikVarde);
  mandistans->setText(selvane::DistanceText(ZDCalendar->MoonDistance()));
  form1::FitToText(mandistans);

  // Only the first run, at start-up, finds the year list empty: the lists are
  // matched to the calendar once, and the tray icon is set once.
  bool trayIconDue = false;
  if (SelectedIndex(ListBox1) < 0) {
    trayIconDue = true;
    int year = 0;
    while (year + 1 < ListBox1->count() && datetime::kFirstYear + year != SelYear && datetime::kFirstYear + year < 2400) ++year;
    SelectIndex(ListBox1, year);
    int month = 0;
    while (month + 1 < ListBox2->count() && month + 1 != SelMonth && month + 1 < 12) ++month;
    SelectIndex(ListBox2, month);
  }

  const int p0 = selvane::PhaseValue(PhaseDate);
  PhaseDate.Day = static_cast<std::uint16_t>(SelDay + 1);  // not wrapped: the formula is linear
  const int p1 = selvane::PhaseValue(PhaseDate);

  TargetSlot = 1;
  ScanMonth();
  TargetSlot = selvane::TargetSlot(p0, p1);

  if (trayIconDue || HiddenToTray == 1) UpdateTrayIcon(TargetSlot);
  if (StartHiddenPending == 0) Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer() {
  HideAllPhasePictures();
  ShownSlot = selvane::StepSlot(ShownSlot, TargetSlot);
  if (TImage* image = PhaseImages[static_cast<std::size_t>(ShownSlot)]) image->show();
  if (ShownSlot == TargetSlot) {
    Timer1->SetEnabled(false);
    if (HiddenToTray == 1) HideApplication();
  }
}

void TForm1::UpdateTrayIcon(int slot) {
  Traymoon->SetIcon(TrayIconNumber(selvane::SlotPicture(slot)));
  Traymoon->SetIconVisible(false);
  Traymoon->SetIconVisible(true);
}

void TForm1::ScanMonth() {
  const selvane::TMonthScan scan = selvane::ScanMonth(PhaseDate.Year, PhaseDate.Month);
  const std::pair<QLabel*, const std::string*> texts[] = {
      {newmoon, &scan.NewMoon}, {firstq, &scan.FirstQ}, {fullmoon, &scan.FullMoon}, {lastq, &scan.LastQ}};
  for (const auto& [label, text] : texts) {
    label->setText(QString::fromStdString(*text));
    form1::FitToText(label);
  }
  for (int d = 1; d <= scan.Length; ++d) {
    const selvane::TDayMark mark = scan.Marks[static_cast<std::size_t>(d)];
    if (mark != selvane::dmUnchanged) ZDCalendar->SetDayMark(d, mark == selvane::dmMarked);
  }
  if (!Checkfiske->isChecked()) {
    for (int d = 1; d <= scan.Length; ++d) ZDCalendar->SetDayMark(d, false);
  }
}

void TForm1::CheckfiskeClick() {
  Memospara.SetLine(selvane::plFishing,
                    Checkfiske->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  if (FormReady == 1) CalendarChange();
}
