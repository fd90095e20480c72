// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, preference lines, save, close and the four-hourly relaunch.
#include "app/Form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>

#include "calendar/ZDCal.h"
#include "core/Place.h"
#include "app/Components.h"
#include "app/FormPictures.h"
#include "app/SingleInstance.h"

namespace app {

using calendar::dowMonday;
using calendar::dowSunday;
using calendar::TZDCalendarModel;
using core::TMemospara;

std::function<void(const QString&)> TForm1::MessageFunction;
std::function<void(const QString&, const QString&)> TForm1::LaunchFunction;
std::function<void(const QString&)> TForm1::LinkFunction;

void TForm1::DefaultMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok);
  box.exec();
}

void TForm1::DefaultLaunch(const QString& program, const QString& directory) {
  QProcess::startDetached(program, {}, directory);
}

void TForm1::DefaultLink(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

namespace {

// Each shown list scrolled to its current entry before the window is shown,
// as it would be when shown, with its scroll bar's signal held: a list that
// scrolls asks the X server where the pointer is, a round trip for each
// list, to tell whether the entry under the pointer changed, and there is no
// pointer over a window not shown yet. Held, the view is not told of the
// scroll; it has drawn nothing yet, and draws from the scroll bar's value.
void ScrollToCurrentEntries(QWidget* form) {
  for (QListWidget* list : form->findChildren<QListWidget*>()) {
    if (!list->currentItem() || !list->isVisibleTo(form)) continue;
    const QSignalBlocker blocker(list->verticalScrollBar());
    list->scrollToItem(list->currentItem());
  }
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(nullptr, parent) {}

TForm1::TForm1(TSingleInstance* instance, QWidget* parent) : QWidget(parent), instance_(instance) {
  setObjectName(QStringLiteral("Form1"));
  app::InstallAccessibleComponents();
  // The tray icon makes it a tool window (no task-bar button) where there is
  // a notification area to come back from (CreateTray).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(app::WindowIcon());
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(app::kFontPx);
  setFont(font);
  setFixedSize(800, 480);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(400, 240));
  }

  CreateComponents();
  ConnectHandlers();
  // Connected before start-up, whose message boxes already serve requests.
  if (instance_) {
    connect(instance_, &TSingleInstance::ShowRequested, this,
            [this] { RunReported([this] { BringToFront(); }); });
  }
  // The user's choice of times, before start-up first fills the labels.
  TimePrecision = core::ReadTimePrecision(core::UserSettingsPath());
  (TimePrecision == core::TTimePrecision::Sky ? SkyTimes : WindowTimes)->setChecked(true);
  FormCreate();
  ScrollToCurrentEntries(this);
  starting_ = false;
  if (showAfterStart_ && StartHiddenPending == 1) {
    StartHiddenPending = 0;
    Timer1->SetEnabled(true);
  }
}

TForm1::~TForm1() = default;

void TForm1::CreateComponents() {
  Image29 = app::MakeBackground(this);
  Image29->setGeometry(0, 0, 800, 480);

  CreatePhaseComponents();
  CreateDateComponents();
  CreateMapComponents();
  CreatePlaceComponents();
  CreateZoneComponents();
  CreateCommandComponents();
  CreateStaticTexts();
  CreateTray();
  CreateTimers();
  CreateTimesMenu();
  CreateAccessibility();
  DeferUnseenParts();
}

void TForm1::CreateTimers() {
  Timer1 = new TTimer(100, false, this);
  Timerstartaom = new TTimer(14400000, true, this);
  Timer3 = new TTimer(10000, true, this);
  Timer4 = new TTimer(1000, false, this);
  Timer5 = new TTimer(300, true, this);
  Timerprickrorlig = new TTimer(100, true, this);
  Timer1->OnTimer = [this] { RunReported([this] { Timer1Timer(); }); };
  Timerstartaom->OnTimer = [this] { RunReported([this] { TimerstartaomTimer(); }); };
  Timer3->OnTimer = [this] { RunReported([this] { Timer3Timer(); }); };
  Timer4->OnTimer = [this] { RunReported([this] { Timer4Timer(); }); };
  Timer5->OnTimer = [this] { RunReported([this] { Timer5Timer(); }); };
  Timerprickrorlig->OnTimer = [this] { RunReported([this] { TimerprickrorligTimer(); }); };
}

// ---- helpers -------------------------------------------------------------------

void TForm1::SelectIndex(QListWidget* list, int index) {
  const QSignalBlocker blocker(list);
  if (index >= 0 && index < list->count()) {
    list->setCurrentRow(index);
  } else {
    list->setCurrentRow(-1);
    list->clearSelection();
  }
}

int TForm1::SelectedIndex(const QListWidget* list) {
  // The selection, not the current row: a mouse press moves the current row
  // before it selects, a key selects before it moves the current row.
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void TForm1::ShowMessage(const QString& text) const {
  // A closed window opens no box: it would hold the ending program.
  if (closed_) return;
  if (MessageFunction) {
    MessageFunction(text);
  } else {
    DefaultMessage(text);
  }
}

void TForm1::RunReported(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowMessage(tr("Erreur inconnue"));
  }
}

// ---- start-up ------------------------------------------------------------------

void TForm1::FormCreate() {
  RestartOnClose = 0;
  MouseOverMap = 0;
  FormReady = 0;
  StartHiddenPending = 0;

  if (!Memospara.LoadFromFile(QString::fromLatin1(core::kPrefsFileName))) {
    ShowMessage(core::PrefsText(core::kLoadErrorText));
  }
  // A bad numeric line is reported once; everything below then reads that
  // line's default.
  ReportBadNumericLines();

  using namespace core;
  SelectIndex(ListLat1, Memospara.IntOrDefault(plLatDegrees));
  SelectIndex(ListLong1, Memospara.IntOrDefault(plLongDegrees));
  SelectIndex(ListLat2, Memospara.IntOrDefault(plLatHundredths));
  SelectIndex(ListLong2, Memospara.IntOrDefault(plLongHundredths));

  if (const QString summer = SummerLineAsRead(Memospara.Line(plSummerTime));
      summer != Memospara.Line(plSummerTime)) {
    Memospara.SetLine(plSummerTime, summer);
  }
  // The half hour is added for any line but "0", while its box is checked
  // only by "0.5": the line reads as the box shows it.
  if (const QString half = HalfHourLineAsRead(Memospara.Line(plHalfHour));
      half != Memospara.Line(plHalfHour)) {
    Memospara.SetLine(plHalfHour, half);
  }
  ZoneHours = static_cast<double>(Memospara.IntOrDefault(plZoneWhole)) +
              Memospara.IntOrDefault(plSummerTime);
  SelectIndex(ListBox3, Memospara.IntOrDefault(plZoneIndex));

  // A box that becomes checked runs its handler, as a click would.
  Checksommar->setChecked(Memospara.Line(plSummerTime) == QLatin1String("1"));
  Checkfiske->setChecked(Memospara.Line(plFishing) == QLatin1String("1"));
  Check05->setChecked(Memospara.Line(plHalfHour) == QLatin1String("0.5"));
  // The times follow the zone that the list and the boxes show, whatever
  // line 2 held: a file written by hand (or the defaults) may disagree.
  if (!ZoneAgreesWithTheList()) {
    RunReported([this] { ListBox3Click(); });
  }
  if (Memospara.Line(plStartHidden) == QLatin1String("1")) {
    CheckStart->setChecked(true);
    StartHiddenPending = 1;
  } else {
    CheckStart->setChecked(false);
  }
  ZDCalendar->SetStartOfWeek(Memospara.Line(plWeekStart) == QLatin1String("0") ? dowSunday
                                                                               : dowMonday);

  HiddenToTray = 0;
  FillPhaseImages();
  ShownSlot = 1;
  HideAllPhasePictures();

  // Whatever the date or the stored place does, start-up goes on to the end.
  RunReported([this] { Button1Click(); });
  RunReported([this] { ListLat1Click(); });
  if (Memospara.Line(plDisplayForm) == QLatin1String("1")) {
    RunReported([this] {
      RadioGroup1->SetItemIndex(1);
      RadioGroup1Click();
    });
  }
  Timer4->SetEnabled(true);
}

bool TForm1::ZoneAgreesWithTheList() const {
  using namespace core;
  const int k = SelectedIndex(ListBox3);
  if (k < 0) return false;
  const double shown =
      ZoneHoursOf(Checksommar->isChecked() ? 1 : 0, k,
                  Check05->isChecked() ? QStringLiteral("0.5") : QStringLiteral("0"));
  return ZoneHours == shown &&
         Memospara.Line(plZoneWhole) == QString::number(ZoneWholeHours(shown)) &&
         Memospara.Line(plZoneIndex) == QString::number(k);
}

void TForm1::ReportBadNumericLines() {
  for (int line = 0; line < core::plCount; ++line) {
    if (!core::IsNumericLine(line)) continue;
    const QString text = Memospara.Line(line);
    if (!core::StrictInt(text)) {
      ShowMessage(core::ConversionErrorText(text));
      return;
    }
  }
}

void TForm1::Timer4Timer() {
  BlinkPrick();
  if (StartHiddenPending == 1) {
    StartHiddenPending = 0;
    Timer1->SetEnabled(true);
    Button2Click();
  }
  if (FormReady == 0) {
    FormReady = 1;
    CalendarChange();
  }
}

// ---- save, close, relaunch -------------------------------------------------------

void TForm1::ButtonSparaClick() {
  if (Memospara.SaveToFile(QString::fromLatin1(core::kPrefsFileName))) {
    ShowMessage(core::PrefsText(core::kSaveDoneText));
  } else {
    ShowMessage(core::PrefsText(core::kSaveErrorText));
  }
}

void TForm1::Button3Click() { close(); }

void TForm1::Close1Click() { close(); }

void TForm1::TimerstartaomTimer() {
  RestartOnClose = 1;
  close();
}

void TForm1::FormClose() {
  // The program starts itself again by its absolute path, in the current
  // directory: a relative name there could be answered by a planted file.
  // The folder is given free first, so that the new program does not find
  // this one and end.
  if (RestartOnClose == 1) {
    if (instance_) instance_->Release();
    ShellLaunch(QCoreApplication::applicationFilePath(), QString(), QDir::currentPath(), 5);
  }
}

void TForm1::ShellLaunch(const QString& file, const QString& /*parameters*/,
                         const QString& directory, int /*showCode*/) {
  if (LaunchFunction) {
    LaunchFunction(file, directory);
  } else {
    DefaultLaunch(file, directory);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  // The relaunch fires once: this program is ending.
  Timerstartaom->SetEnabled(false);
  FormClose();
  if (Traymoon) Traymoon->SetIconVisible(false);
  // The relaunch may fire inside a message box (start-up shows one without
  // a preferences file): its modal loop must not keep this program alive.
  EndOpenDialogs();
  emit Closed();
}

void TForm1::EndOpenDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
      dialog->done(QDialog::Rejected);
    }
  }
}

void TForm1::BringToFront() {
  // During start-up the window is not whole yet: its message box comes
  // forward, and the window is shown when start-up ends, not hidden.
  if (starting_) {
    showAfterStart_ = true;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->raise();
      modal->activateWindow();
    }
    return;
  }
  // A start-up hide still pending would take the window away again.
  if (StartHiddenPending == 1) {
    StartHiddenPending = 0;
    Timer1->SetEnabled(true);
  }
  Open1Click();
}

// ---- event bindings ----------------------------------------------------------------

namespace {

// Remembers a list's selected row as a mouse button goes down on it, so that
// a click can tell whether it chose the entry that was selected already.
class TSelectionAtPress : public QObject {
 public:
  explicit TSelectionAtPress(QListWidget* list) : QObject(list), list_(list) {
    list->viewport()->installEventFilter(this);
  }
  int Row() const { return row_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      row_ = TForm1::SelectedIndex(list_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QListWidget* list_;
  int row_ = -1;
};

}  // namespace

void TForm1::ConnectHandlers() {
  // Lists: the user's choice of an entry runs the handler, by key or by
  // mouse, also a click on the entry already selected; code selects under a
  // signal blocker (SelectIndex) and runs nothing.
  const auto onRow = [this](QListWidget* list, void (TForm1::*handler)()) {
    const auto run = [this, handler] { RunReported([this, handler] { (this->*handler)(); }); };
    connect(list, &QListWidget::itemSelectionChanged, this, [list, run] {
      if (SelectedIndex(list) >= 0) run();
    });
    auto* press = new TSelectionAtPress(list);
    connect(list, &QAbstractItemView::clicked, this, [list, press, run](const QModelIndex& index) {
      // A list always keeps one entry: a Ctrl-click does not clear it.
      if (SelectedIndex(list) < 0) SelectIndex(list, index.row());
      if (SelectedIndex(list) == press->Row()) run();
    });
  };
  onRow(ListBox1, &TForm1::ListBox1Click);
  onRow(ListBox2, &TForm1::ListBox2Click);
  onRow(ListBox3, &TForm1::ListBox3Click);
  onRow(ListLat1, &TForm1::ListLat1Click);
  onRow(ListLat2, &TForm1::ListLat2Click);
  onRow(ListLong1, &TForm1::ListLong1Click);
  onRow(ListLong2, &TForm1::ListLong2Click);
  onRow(Listlatdeg, &TForm1::ListlatdegClick);
  onRow(Listlongdeg, &TForm1::ListlongdegClick);

  // Check boxes: a change of state from code runs the handler as a click does.
  const auto onToggle = [this](QCheckBox* box, void (TForm1::*handler)()) {
    connect(box, &QCheckBox::toggled, this,
            [this, handler](bool) { RunReported([this, handler] { (this->*handler)(); }); });
  };
  onToggle(Checksommar, &TForm1::ChecksommarClick);
  onToggle(Check05, &TForm1::Check05Click);
  onToggle(Checkfiske, &TForm1::CheckfiskeClick);
  onToggle(CheckStart, &TForm1::CheckStartClick);
  RadioGroup1->OnClick = [this] { RunReported([this] { RadioGroup1Click(); }); };

  const auto onClick = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunReported([this, handler] { (this->*handler)(); }); });
  };
  onClick(Button1, &TForm1::Button1Click);
  onClick(Button2, &TForm1::Button2Click);
  onClick(Button3, &TForm1::Button3Click);
  onClick(ButtonSpara, &TForm1::ButtonSparaClick);
  onClick(Buttonweek, &TForm1::ButtonweekClick);
  onClick(ButtonHelpknapp, &TForm1::ButtonHelpknappClick);
  connect(Open1, &QAction::triggered, this, [this] { RunReported([this] { Open1Click(); }); });
  connect(Close1, &QAction::triggered, this, [this] { RunReported([this] { Close1Click(); }); });
  const auto onPrecision = [this](QAction* action, core::TTimePrecision precision) {
    connect(action, &QAction::triggered, this, [this, precision] {
      RunReported([this, precision] { ChooseTimePrecision(precision); });
    });
  };
  onPrecision(WindowTimes, core::TTimePrecision::Window);
  onPrecision(SkyTimes, core::TTimePrecision::Sky);

  // The calendar's events: nothing may escape into the calendar's writers.
  ZDCalendar->OnChange = [this](TZDCalendarModel&) { RunReported([this] { CalendarChange(); }); };
  ZDCalendar->OnClick = [this](TZDCalendarModel&) { RunReported([this] { Button1Click(); }); };
  // The calendar clears its marks on a change of month, after the change
  // event has shown the new month: the marks are set again for it.
  ZDCalendar->OnMonthChange = [this](TZDCalendarModel& calendar) {
    RunReported([this, &calendar] { MarkFishingDays(calendar.Year(), calendar.Month()); });
  };

  map->OnMouseMove = [this](int x, int y) { RunReported([this, x, y] { mapMouseMove(x, y); }); };
  map->OnClick = [this] { RunReported([this] { mapClick(); }); };

  const auto bindKnapp = [this](TImage* area, void (TForm1::*click)(), void (TForm1::*down)(),
                                void (TForm1::*move)(), void (TForm1::*up)()) {
    area->OnClick = [this, click] { RunReported([this, click] { (this->*click)(); }); };
    area->OnMouseDown = [this, down](int, int) { (this->*down)(); };
    if (move) area->OnMouseMove = [this, move](int, int) { (this->*move)(); };
    area->OnMouseUp = [this, up](int, int) { (this->*up)(); };
  };
  bindKnapp(hideknapp, &TForm1::hideknappClick, &TForm1::hideknappMouseDown,
            &TForm1::hideknappMouseMove, &TForm1::hideknappMouseUp);
  bindKnapp(exitknapp, &TForm1::exitknappClick, &TForm1::exitknappMouseDown,
            &TForm1::exitknappMouseMove, &TForm1::exitknappMouseUp);
  bindKnapp(saveknapp, &TForm1::saveknappClick, &TForm1::saveknappMouseDown,
            &TForm1::saveknappMouseMove, &TForm1::saveknappMouseUp);
  bindKnapp(changeknapp, &TForm1::changeknappClick, &TForm1::changeknappMouseDown,
            &TForm1::changeknappMouseMove, &TForm1::changeknappMouseUp);
  bindKnapp(helpknapp, &TForm1::helpknappClick, &TForm1::helpknappMouseDown,
            &TForm1::helpknappMouseMove, &TForm1::helpknappMouseUp);
  // The two approximately-equal pictures carry the week-start button's
  // click, press and release, not its hover.
  bindKnapp(Imagestrack2, &TForm1::changeknappClick, &TForm1::changeknappMouseDown, nullptr,
            &TForm1::changeknappMouseUp);
  bindKnapp(Imagedstrack, &TForm1::changeknappClick, &TForm1::changeknappMouseDown, nullptr,
            &TForm1::changeknappMouseUp);
}

}  // namespace app
