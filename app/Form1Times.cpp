// SPDX-License-Identifier: GPL-3.0-or-later
// The six time labels' precision: their context menu, by right click on a
// label or its caption or by the menu key on a label that has focus, and the
// user's choice.
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>

#include "calendar/ZDCal.h"
#include "app/Form1.h"

namespace app {

namespace {

// A time label with focus is underlined: a label draws no focus frame of
// its own, and the underline leaves its size to its text.
class TFocusUnderline : public QObject {
 public:
  explicit TFocusUnderline(QLabel* label) : QObject(label), label_(label) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      QFont font = label_->font();
      font.setUnderline(event->type() == QEvent::FocusIn);
      label_->setFont(font);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel* label_;
};

}  // namespace

std::array<QLabel*, 6> TForm1::TimeLabels() const {
  return {uppgang, nedgang, hogstupp, soluppgang, solnedgang, solhogstupp};
}

std::array<QLabel*, 6> TForm1::TimeCaptions() const {
  return {Label11, Label13, Label14, Label16, Label18, Label21};
}

void TForm1::CreateTimesMenu() {
  TimesMenu = new QMenu(this);
  TimesMenu->setObjectName(QStringLiteral("TimesMenu"));
  TimesPrecision = new QActionGroup(TimesMenu);
  WindowTimes = TimesMenu->addAction(tr("Heures de la fenêtre"));
  SkyTimes = TimesMenu->addAction(tr("Heures précises du ciel"));
  for (QAction* action : {WindowTimes, SkyTimes}) {
    action->setCheckable(true);
    TimesPrecision->addAction(action);
  }
  WindowTimes->setChecked(true);

  const auto offerMenu = [this](QLabel* label) {
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& pos) { TimesMenu->popup(label->mapToGlobal(pos)); });
  };
  for (QLabel* label : TimeLabels()) {
    label->setFocusPolicy(Qt::StrongFocus);
    new TFocusUnderline(label);
    offerMenu(label);
  }
  // A caption is a wider target than a label that shows "-".
  for (QLabel* caption : TimeCaptions()) offerMenu(caption);
}

void TForm1::ChooseTimePrecision(core::TTimePrecision precision) {
  (precision == core::TTimePrecision::Sky ? SkyTimes : WindowTimes)->setChecked(true);
  if (precision == TimePrecision) return;
  TimePrecision = precision;
  // A file that cannot be written leaves the choice to this run.
  core::WriteTimePrecision(core::UserSettingsPath(), precision);
  RefreshTimeLabels();
}

core::TSkyPlace TForm1::SkyPlace() const {
  const int latIndex = SelectedIndex(ListLat1);
  const int longIndex = SelectedIndex(ListLong1);
  const int latHundredths = SelectedIndex(ListLat2);
  const int longHundredths = SelectedIndex(ListLong2);
  if (latIndex < 0 || longIndex < 0 || latHundredths < 0 || longHundredths < 0)
    return {ZDCalendar->Latitude(), ZDCalendar->Longitude()};
  return core::SkyPlaceOf(latIndex, latHundredths, longIndex, longHundredths);
}

}  // namespace app
