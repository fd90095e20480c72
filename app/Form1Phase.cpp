// SPDX-License-Identifier: GPL-3.0-or-later
// Moon age, the phase picture and its animation, and the month scan.
#include <utility>

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "calendar/ZDCal.h"
#include "core/MonthScan.h"
#include "app/Components.h"
#include "app/Form1.h"
#include "app/FormPictures.h"

namespace app {

namespace {

TImage* TForm1::*const kImageMembers[] = {
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,  &TForm1::Image5,
    &TForm1::Image6,  &TForm1::Image7,  &TForm1::Image8,  &TForm1::Image9,  &TForm1::Image10,
    &TForm1::Image11, &TForm1::Image12, &TForm1::Image13, &TForm1::Image14, &TForm1::Image15,
    &TForm1::Image16, &TForm1::Image17, &TForm1::Image18, &TForm1::Image19, &TForm1::Image20,
    &TForm1::Image21, &TForm1::Image22, &TForm1::Image23, &TForm1::Image24, &TForm1::Image25,
    &TForm1::Image26, &TForm1::Image27, &TForm1::Image28,
};

QIcon TForm1::*const kTrayIconMembers[] = {
    &TForm1::TrayIcon1,  &TForm1::TrayIcon2,  &TForm1::TrayIcon3,  &TForm1::TrayIcon4,
    &TForm1::TrayIcon5,  &TForm1::TrayIcon6,  &TForm1::TrayIcon7,  &TForm1::TrayIcon8,
    &TForm1::TrayIcon9,  &TForm1::TrayIcon10, &TForm1::TrayIcon11, &TForm1::TrayIcon12,
    &TForm1::TrayIcon13, &TForm1::TrayIcon14, &TForm1::TrayIcon15, &TForm1::TrayIcon16,
    &TForm1::TrayIcon17, &TForm1::TrayIcon18, &TForm1::TrayIcon19, &TForm1::TrayIcon20,
    &TForm1::TrayIcon21, &TForm1::TrayIcon22, &TForm1::TrayIcon23, &TForm1::TrayIcon24,
    &TForm1::TrayIcon25, &TForm1::TrayIcon26, &TForm1::TrayIcon27, &TForm1::TrayIcon28,
};

int ClampPicture(int n) { return n < 1 ? 1 : (n > core::PictureCount ? core::PictureCount : n); }

}  // namespace

TImage* TForm1::ImageNumber(int n) const { return this->*kImageMembers[ClampPicture(n) - 1]; }

const QIcon& TForm1::TrayIconNumber(int n) const {
  // A holder gets its icon when first asked for: only the one in use is drawn.
  QIcon& icon = const_cast<TForm1*>(this)->*kTrayIconMembers[ClampPicture(n) - 1];
  if (icon.isNull()) icon = app::TrayPicture(ClampPicture(n));
  return icon;
}

namespace {

// The phase pictures: the window stands ready with black stand-ins and
// shows a picture only while its slot is shown; each is drawn once and then
// held packed. The picture an animation step shows is unpacked (or, if it is
// not held yet, drawn) just before the step shows it. Once the first frame is
// on the screen the 28 pictures are drawn one per turn of the event loop,
// those the running animation will show first. A window hidden to the tray
// draws none until it is shown again.
class TPhasePictureKeeper : public QObject {
 public:
  explicit TPhasePictureKeeper(TForm1* form) : QObject(form), form_(form) {
    form->installEventFilter(this);
    app::AfterFirstFrame(form, [this] {
      framed_ = true;
      Next();
    });
  }

  // Runs the next drawing step soon, unless one is due already.
  void Next() {
    if (!framed_ || scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      scheduled_ = false;
      Step();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_ && event->type() == QEvent::Show) {
      if (TImage* image = form_->PhaseImages[static_cast<std::size_t>(form_->ShownSlot)]) {
        if (!image->isHidden()) app::DrawPending(image);
      }
      Next();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Step() {
    if (form_->HiddenToTray == 1 && !form_->isVisible()) return;
    const int n = NextPicture();
    if (n == 0) return;
    app::PreparePicture(form_->ImageNumber(n));
    held_[static_cast<std::size_t>(n)] = true;
    Next();
  }

  int NextPicture() const {
    int slot = form_->ShownSlot;
    while (slot != form_->TargetSlot) {
      slot = core::StepSlot(slot, form_->TargetSlot);
      const int n = core::SlotPicture(slot);
      if (!held_[static_cast<std::size_t>(n)]) return n;
    }
    for (int n = 1; n <= core::PictureCount; ++n)
      if (!held_[static_cast<std::size_t>(n)]) return n;
    return 0;
  }

  TForm1* form_;
  std::array<bool, core::PictureCount + 1> held_{};
  bool framed_ = false;
  bool scheduled_ = false;
};

}  // namespace

void TForm1::DrawPhasePicture(TImage* image) {
  if (HiddenToTray == 1 && !isVisible()) return;
  app::DrawPending(image);
}

void TForm1::DrawPhasePicturesAhead() {
  if (PhasePictureKeeper) static_cast<TPhasePictureKeeper*>(PhasePictureKeeper)->Next();
}

void TForm1::CreatePhaseComponents() {
  Panel1 = app::MakePanel(this, "Panel1", QRect(0, 0, 310, 310));
  app::FillBackground(Panel1, Qt::black);

  for (int n = 1; n <= core::PictureCount; ++n) {
    auto* image = new TImage(Panel1);
    const QString name = QStringLiteral("Image%1").arg(n);
    image->setObjectName(name);
    const int top = n == 28 ? 2 : (n == 25 ? 8 : 5);
    image->setGeometry(5, top, 300, 300);
    app::HoldPending(image);
    image->hide();
    this->*kImageMembers[n - 1] = image;
  }
  PhasePictureKeeper = new TPhasePictureKeeper(this);
  Label9 = app::MakeLabel(Panel1, "Label9", 2, 294, tr("+/- 1 jour"), false);

  Button1 = app::MakeButton(this, "Button1", QRect(420, 392, 121, 25),
                            tr("Afficher la phase de la lune"));
  Button1->hide();
}

void TForm1::FillPhaseImages() {
  for (int slot = 1; slot <= core::SlotCount; ++slot) {
    PhaseImages[static_cast<std::size_t>(slot)] = ImageNumber(core::SlotPicture(slot));
  }
}

void TForm1::HideAllPhasePictures() {
  for (int slot = 1; slot <= core::SlotCount; ++slot) {
    if (TImage* image = PhaseImages[static_cast<std::size_t>(slot)]) {
      image->hide();
      app::ReleasePicture(image);
    }
  }
}

void TForm1::Button1Click() {
  HideAllPhasePictures();

  SelDay = static_cast<std::uint16_t>(ZDCalendar->Day());
  SelMonth = static_cast<std::uint16_t>(ZDCalendar->Month());
  SelYear = static_cast<std::uint16_t>(ZDCalendar->Year());
  PhaseDate = core::TPhaseDate{SelDay, SelMonth, SelYear};

  OrvikVarde->setText(core::CycleText(ZDCalendar->MoonCycleValue()));
  app::FitToText(OrvikVarde);
  mandistans->setText(core::DistanceText(ZDCalendar->MoonDistance()));
  app::FitToText(mandistans);

  // Only the first run, at start-up, finds the year list empty: the lists are
  // matched to the calendar once, and the tray icon is set once.
  bool trayIconDue = false;
  if (SelectedIndex(ListBox1) < 0) {
    trayIconDue = true;
    int year = 0;
    while (year + 1 < ListBox1->count() && calendar::kFirstYear + year != SelYear &&
           calendar::kFirstYear + year < 2400)
      ++year;
    SelectIndex(ListBox1, year);
    int month = 0;
    while (month + 1 < ListBox2->count() && month + 1 != SelMonth && month + 1 < 12) ++month;
    SelectIndex(ListBox2, month);
  }

  const int p0 = core::PhaseValue(PhaseDate);
  PhaseDate.Day = static_cast<std::uint16_t>(SelDay + 1);  // not wrapped: the formula is linear
  const int p1 = core::PhaseValue(PhaseDate);

  TargetSlot = 1;
  ScanMonth();
  TargetSlot = core::TargetSlot(p0, p1);
  // Every picture the animation passes through stands for the date.
  const QString pictureName = PhasePictureName(p0 < p1, ZDCalendar->MoonCycleValue());
  for (int n = 1; n <= core::PictureCount; ++n) ImageNumber(n)->setAccessibleName(pictureName);

  if (trayIconDue || HiddenToTray == 1) UpdateTrayIcon(TargetSlot);
  if (StartHiddenPending == 0) Timer1->SetEnabled(true);
  DrawPhasePicturesAhead();
}

void TForm1::Timer1Timer() {
  HideAllPhasePictures();
  ShownSlot = core::StepSlot(ShownSlot, TargetSlot);
  if (TImage* image = PhaseImages[static_cast<std::size_t>(ShownSlot)]) {
    DrawPhasePicture(image);
    image->show();
  }
  if (ShownSlot == TargetSlot) {
    Timer1->SetEnabled(false);
    if (HiddenToTray == 1) HideApplication();
  } else {
    DrawPhasePicturesAhead();
  }
}

void TForm1::UpdateTrayIcon(int slot) {
  Traymoon->SetIcon(TrayIconNumber(core::SlotPicture(slot)));
  Traymoon->SetIconVisible(false);
  Traymoon->SetIconVisible(true);
}

void TForm1::ScanMonth() {
  const core::TMonthScan scan = core::ScanMonth(PhaseDate.Year, PhaseDate.Month);
  const std::pair<QLabel*, const core::TPhaseDays*> lists[] = {{newmoon, &scan.NewMoon},
                                                               {firstq, &scan.FirstQ},
                                                               {fullmoon, &scan.FullMoon},
                                                               {lastq, &scan.LastQ}};
  for (const auto& [label, days] : lists) {
    label->setText(QString::fromStdString(core::PhaseDaysText(*days)));
    app::FitToText(label);
    NameValue(label);
  }
  ApplyFishingMarks(scan);
}

void TForm1::MarkFishingDays(int year, int month) {
  ApplyFishingMarks(core::ScanMonth(year, month));
}

void TForm1::ApplyFishingMarks(const core::TMonthScan& scan) {
  // The listed phase days go with the marks, for the calendar's reader.
  const std::pair<const core::TPhaseDays*, calendar::TDayPhase> phases[] = {
      {&scan.NewMoon, calendar::dpNewMoon},
      {&scan.FirstQ, calendar::dpFirstQuarter},
      {&scan.FullMoon, calendar::dpFullMoon},
      {&scan.LastQ, calendar::dpLastQuarter}};
  for (int d = 1; d <= scan.Length; ++d) ZDCalendar->SetDayPhase(d, calendar::dpNone);
  for (const auto& [days, phase] : phases)
    for (int i = 0; i < days->Count; ++i)
      ZDCalendar->SetDayPhase(days->Days[static_cast<std::size_t>(i)], phase);
  for (int d = 1; d <= scan.Length; ++d) {
    const core::TDayMark mark = scan.Marks[static_cast<std::size_t>(d)];
    if (mark != core::dmUnchanged) ZDCalendar->SetDayMark(d, mark == core::dmMarked);
  }
  if (!Checkfiske->isChecked()) {
    for (int d = 1; d <= scan.Length; ++d) ZDCalendar->SetDayMark(d, false);
  }
  ApplySpecialDays();
}

void TForm1::ApplySpecialDays() {
  // Sky-accurate whatever the time labels show: these events exist only there.
  const core::TSkyPlace place = SkyPlace();
  const TSpecialDaysKey key{ZDCalendar->Year(),  ZDCalendar->Month(), place.Latitude,
                            place.LongitudeWest, ZoneHours,           QLocale().name()};
  if (SpecialDaysKey != key) {
    SpecialDayTexts = core::SpecialDayTextsOf(
        core::SpecialEventsOf(key.Year, key.Month, place, ZoneHours, QLocale()));
    SpecialDaysKey = key;
  }
  for (int d = 1; d <= 31; ++d)
    ZDCalendar->SetDaySpecial(d, SpecialDayTexts[static_cast<std::size_t>(d)].toStdString());
}

void TForm1::CheckfiskeClick() {
  Memospara.SetLine(core::plFishing,
                    Checkfiske->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  if (FormReady == 1) CalendarChange();
}

}  // namespace app
