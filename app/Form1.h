// SPDX-License-Identifier: GPL-3.0-or-later
// The main window TForm1 (object Form1): the component members under their
// design names and positions, and the handlers of the window. The handlers
// live in one source file per topic:
//   Form1.cpp       start-up, preference lines, save, close and relaunch
//   Form1Date.cpp   year and month lists, calendar refresh, time labels
//   Form1Phase.cpp  moon age, phase picture and its animation, month scan
//   Form1Map.cpp    world map, place lists, display form, time zone
//   Form1Tray.cpp   tray icon, window visibility, buttons, help, links
//   Form1Tips.cpp   tool tips of the zone list, the picture buttons and the
//                   time labels
//   Form1Times.cpp  the time labels' precision and its context menu
//   Form1Access.cpp accessible names, captions of the values, keyboard
//                   focus, Tab order and the keyboard's way to the map and
//                   the tray menu
//   Form1Later.cpp  what is built just after the first frame
// The components themselves are made by the builders of app/Components.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/MonthScan.h"
#include "core/MoonAge.h"
#include "core/Prefs.h"
#include "core/SkyTimes.h"
#include "core/SpecialDays.h"
#include "core/TimeText.h"
#include "core/UserSettings.h"
#include "app/Widgets.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace calendar {
class TZDCalendar;
}

namespace app {

class TSingleInstance;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // ---- replaceable seams (set before the window is created) ---------------
  // A modal message with one OK button, captioned with the application title.
  static std::function<void(const QString& text)> MessageFunction;
  // Starts a program in a working directory (the relaunch).
  static std::function<void(const QString& program, const QString& directory)> LaunchFunction;
  // Hands an address to the desktop's default handler.
  static std::function<void(const QString& address)> LinkFunction;
  static void DefaultMessage(const QString& text);
  static void DefaultLaunch(const QString& program, const QString& directory);
  static void DefaultLink(const QString& address);

  static constexpr const char* kDayErrorText =
      QT_TR_NOOP("Erreur de jour, veuillez choisir le jour manuellement");
  static constexpr const char* kCaption = "Selvane 3.3";

  // Creates the components at their design places and runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);
  // The same for the program's window: a later start in the same folder
  // brings this window forward, and the relaunch gives the folder free
  // before it starts the next program.
  explicit TForm1(TSingleInstance* instance, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- handlers, start-up and preferences (Form1.cpp) ----------------------
  void FormCreate();
  void ButtonSparaClick();
  void Button3Click();
  void Close1Click();
  void FormClose();
  void TimerstartaomTimer();
  void Timer4Timer();
  void ShellLaunch(const QString& file, const QString& parameters, const QString& directory,
                   int showCode);

  // ---- date selection and refresh (Form1Date.cpp) ---------------------------
  void ListBox1Click();
  void ListBox2Click();
  void CalendarChange();
  void RefreshTimeLabels();

  // ---- the time labels' precision (Form1Times.cpp) -------------------------
  // The user's choice in the time labels' context menu: the six labels show
  // it at once, and a change is written to the user's settings file.
  void ChooseTimePrecision(core::TTimePrecision precision);
  // The place the sky's times are computed for: the one the lists show, or
  // the calendar's position while a list has no selection.
  core::TSkyPlace SkyPlace() const;

  // ---- phase picture and month scan (Form1Phase.cpp) ------------------------
  void Button1Click();
  void Timer1Timer();
  void CheckfiskeClick();

  // ---- map, place lists, display form, zone (Form1Map.cpp) ------------------
  void mapMouseMove(int X, int Y);
  void mapClick();
  void Timer3Timer();
  void TimerprickrorligTimer();
  void ListLat1Click();
  void ListLong1Click();
  void ListLat2Click();
  void ListLong2Click();
  void ListlatdegClick();
  void ListlongdegClick();
  void RadioGroup1Click();
  void ListBox3Click();
  void ChecksommarClick();
  void Check05Click();

  // ---- tray, visibility, buttons, help, links (Form1Tray.cpp) ---------------
  void Button2Click();
  void Open1Click();
  void ButtonHelpknappClick();
  void ButtonweekClick();
  void CheckStartClick();
  void Timer5Timer();
  void hideknappClick();
  void hideknappMouseDown();
  void hideknappMouseMove();
  void hideknappMouseUp();
  void exitknappClick();
  void exitknappMouseDown();
  void exitknappMouseMove();
  void exitknappMouseUp();
  void saveknappClick();
  void saveknappMouseDown();
  void saveknappMouseMove();
  void saveknappMouseUp();
  void changeknappClick();
  void changeknappMouseDown();
  void changeknappMouseMove();
  void changeknappMouseUp();
  void helpknappClick();
  void helpknappMouseDown();
  void helpknappMouseMove();
  void helpknappMouseUp();
  // The tray component's two operations.
  void HideApplication();
  void ShowApplication();
  // While the window is hidden or minimised, the timers whose ticks change
  // only its hidden widgets (the dot's blink, its running bars, the picture
  // buttons' highlight reset) sleep; when it shows again their ticks of the
  // time between are replayed, so that the widgets stand as if the timers
  // had run.
  void RestTimers();
  void WakeTimers();
  // Another start in the same folder asked for the window: shown, normal
  // and raised, out of the tray if it was hidden there.
  void BringToFront();
  // The window has closed (by the user or the relaunch), possibly while
  // start-up was still running.
  bool HasClosed() const { return closed_; }
  // Builds what the first frame does not show (the help panel, the notice
  // and its links, the tool tips) now, if the first frame has not done it.
  void FinishBuilding();

  // ---- accessibility and keyboard (Form1Access.cpp) -------------------------
  // Each value with its caption (the first line of a two-line caption);
  // assistive technology reads the value as labelled by it.
  std::vector<std::pair<QWidget*, QLabel*>> CaptionedValues() const;
  // The second lines of the two-line captions: their first line names them
  // whole, so assistive technology does not list them apart.
  std::array<QLabel*, 4> CaptionSecondLines() const;
  // What the phase picture shows: the phase's name and the lit part of the
  // disc ("Lune gibbeuse croissante, 87 %").
  static QString PhasePictureName(bool waxing, long double litFraction);
  // A value label that shows nothing (or "-") is named "aucun".
  static void NameValue(QLabel* value);
  // The map's keys: an arrow moves the map's point by one degree, ten with
  // Shift, as the pointer would; Enter and Space then click there.
  bool mapKey(const QKeyEvent& event);
  TFocusRing* FocusRing = nullptr;

  // ---- state ----------------------------------------------------------------
  core::TMemospara Memospara;
  int FormReady = 0;
  int StartHiddenPending = 0;
  int HiddenToTray = 0;
  std::uint8_t RestartOnClose = 0;
  std::uint8_t MouseOverMap = 0;
  double ZoneHours = 0;
  std::int32_t MouseLat = 0;
  std::int32_t MouseLong = 0;
  std::uint16_t SelYear = 0;
  std::uint16_t SelMonth = 0;
  std::uint16_t SelDay = 0;
  core::TPhaseDate PhaseDate;
  // Slot 1..31 -> its picture component; index 0 unused.
  std::array<TImage*, core::SlotCount + 1> PhaseImages{};
  int TargetSlot = 1;
  int ShownSlot = 1;
  // What the six time labels show; read from the user's settings file at
  // construction.
  core::TTimePrecision TimePrecision = core::TTimePrecision::Window;

  // ---- components -----------------------------------------------------------
  TImage* Image29 = nullptr;  // background
  QWidget* Panel1 = nullptr;  // black frame of the phase picture
  TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
         *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
         *Image9 = nullptr, *Image10 = nullptr, *Image11 = nullptr, *Image12 = nullptr,
         *Image13 = nullptr, *Image14 = nullptr, *Image15 = nullptr, *Image16 = nullptr,
         *Image17 = nullptr, *Image18 = nullptr, *Image19 = nullptr, *Image20 = nullptr,
         *Image21 = nullptr, *Image22 = nullptr, *Image23 = nullptr, *Image24 = nullptr,
         *Image25 = nullptr, *Image26 = nullptr, *Image27 = nullptr, *Image28 = nullptr;
  QLabel* Label9 = nullptr;
  QPushButton* Button1 = nullptr;  // never shown

  // Holders of the 28 tray phase icons; never shown themselves.
  QIcon TrayIcon1, TrayIcon2, TrayIcon3, TrayIcon4, TrayIcon5, TrayIcon6, TrayIcon7, TrayIcon8,
      TrayIcon9, TrayIcon10, TrayIcon11, TrayIcon12, TrayIcon13, TrayIcon14, TrayIcon15, TrayIcon16,
      TrayIcon17, TrayIcon18, TrayIcon19, TrayIcon20, TrayIcon21, TrayIcon22, TrayIcon23,
      TrayIcon24, TrayIcon25, TrayIcon26, TrayIcon27, TrayIcon28;
  TTrayIcon* Traymoon = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Close1 = nullptr;

  // Date.
  QListWidget* ListBox1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  calendar::TZDCalendar* ZDCalendar = nullptr;
  QLabel *uppgang = nullptr, *hogstupp = nullptr, *nedgang = nullptr;
  QLabel *OrvikVarde = nullptr, *mandistans = nullptr;
  QLabel *soluppgang = nullptr, *solhogstupp = nullptr, *solnedgang = nullptr;
  // The time labels' context menu, also on their captions: the two
  // precisions, one checked. A caption carries its label's tool tip too.
  QMenu* TimesMenu = nullptr;
  QActionGroup* TimesPrecision = nullptr;
  QAction* WindowTimes = nullptr;
  QAction* SkyTimes = nullptr;

  // Month scan.
  QLabel *newmoon = nullptr, *firstq = nullptr, *fullmoon = nullptr, *lastq = nullptr;
  QCheckBox* Checkfiske = nullptr;

  // Map.
  QWidget* Panelmap = nullptr;
  TImage* map = nullptr;
  QLabel* latlongmap = nullptr;
  TImage* prick = nullptr;
  TImage *vansterhoger1 = nullptr, *vansterhoger2 = nullptr;
  TImage *uppner1 = nullptr, *uppner2 = nullptr;
  TImage *prickvanst = nullptr, *prickhoger = nullptr, *prickupp = nullptr, *prickner = nullptr;
  QLabel *latlongdec = nullptr, *latlongdeg = nullptr;

  // Place lists and display form.
  QListWidget *ListLat1 = nullptr, *ListLat2 = nullptr, *ListLong1 = nullptr, *ListLong2 = nullptr;
  QListWidget *Listlatdeg = nullptr, *Listlongdeg = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  QLabel *Labeldec = nullptr, *Labeldeg = nullptr;

  // Time zone.
  QLabel* Label17 = nullptr;
  QListWidget* ListBox3 = nullptr;
  QCheckBox* Check05 = nullptr;
  QCheckBox* Checksommar = nullptr;

  // Command buttons and the picture buttons beneath them.
  QPushButton *Button3 = nullptr, *Button2 = nullptr, *ButtonSpara = nullptr, *Buttonweek = nullptr,
              *ButtonHelpknapp = nullptr;
  TImage *exitimg = nullptr, *exitimg2 = nullptr, *exitknapp = nullptr;
  TImage *hideimg = nullptr, *hideimg2 = nullptr, *hideknapp = nullptr;
  TImage *saveimg = nullptr, *saveimg2 = nullptr, *saveknapp = nullptr;
  TImage *changeimg = nullptr, *changeimg2 = nullptr, *changeknapp = nullptr;
  TImage *Helpimg = nullptr, *helpimg2 = nullptr, *helpknapp = nullptr;
  TImage *Imagestrack2 = nullptr, *Imagedstrack = nullptr;
  QCheckBox* CheckStart = nullptr;

  // Help panel.
  QWidget* PanelHelp = nullptr;
  QLabel *Label23 = nullptr, *Label25 = nullptr, *Label40 = nullptr, *Label26 = nullptr,
         *Label33 = nullptr, *Label27 = nullptr, *Label28 = nullptr, *Label29 = nullptr,
         *Label24 = nullptr, *Label30 = nullptr, *Label31 = nullptr, *Label32 = nullptr,
         *Label12 = nullptr, *Label20 = nullptr, *Label34 = nullptr, *Label35 = nullptr,
         *Label41 = nullptr;

  // Static texts and small pictures.
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr;
  QLabel *Label11 = nullptr, *Label14 = nullptr, *Label13 = nullptr, *Label19 = nullptr,
         *Label22 = nullptr;
  QLabel *Label16 = nullptr, *Label21 = nullptr, *Label18 = nullptr;
  QLabel *Label5 = nullptr, *Label38 = nullptr, *Label6 = nullptr, *Label7 = nullptr,
         *Label8 = nullptr, *Label39 = nullptr, *Label36 = nullptr, *Label37 = nullptr;
  QLabel *Label10 = nullptr, *Label15 = nullptr, *Label3 = nullptr, *Label42 = nullptr;
  TUrlLabel *UrlLabel1 = nullptr, *UrlLabel2 = nullptr, *UrlLabel3 = nullptr;
  TImage *newimg = nullptr, *firstimg = nullptr, *fullimg = nullptr, *lastimg = nullptr;
  TImage *Image31 = nullptr, *Image32 = nullptr;

  // Timers.
  TTimer* Timer1 = nullptr;
  TTimer* Timerstartaom = nullptr;
  TTimer* Timer3 = nullptr;
  TTimer* Timer4 = nullptr;
  TTimer* Timer5 = nullptr;
  TTimer* Timerprickrorlig = nullptr;

  // ---- helpers ----------------------------------------------------------------
  // The picture component Image<n>, n = 1..28.
  TImage* ImageNumber(int n) const;
  // The tray phase icon holder TrayIcon<n>, n = 1..28.
  const QIcon& TrayIconNumber(int n) const;
  // Phase pictures are drawn when first needed: this draws a picture still
  // held as a stand-in, except while the window is hidden to the tray.
  void DrawPhasePicture(TImage* image);
  // Selects a list entry from code (no handler runs); an index outside the
  // list leaves it without a selection.
  static void SelectIndex(QListWidget* list, int index);
  static int SelectedIndex(const QListWidget* list);
  void ShowMessage(const QString& text) const;
  // The six time labels and their captions, in the order of core::TTimeTexts.
  std::array<QLabel*, 6> TimeLabels() const;
  std::array<QLabel*, 6> TimeCaptions() const;
  // The tool tip of time label `kind` (the order of core::TTimeTexts): the
  // precision it shows, the date's second event of its kind (its text, or
  // empty), and a body that stays up or down all day.
  static QString TimeLabelTip(std::size_t kind, core::TTimePrecision precision,
                              const QString& secondText, core::TSkyStatus status);

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The menu key (or Shift+F10) on a control without a menu of its own
  // opens the tray icon's menu beside it.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Construction of the components, by topic.
  void CreateComponents();
  void CreatePhaseComponents();
  void CreateDateComponents();
  void CreateMapComponents();
  void CreatePlaceComponents();
  void CreateZoneComponents();
  void CreateCommandComponents();
  void CreateHelpPanel();
  void CreateStaticTexts();
  // The notice, the credit line with the picture source, and the two links.
  void CreateNoticeAndLinks();
  void CreateTray();
  void CreateTimers();
  void CreateToolTips();
  void CreateTimesMenu();
  void CreateAccessibility();
  void SetTabOrder();
  void ConnectHandlers();
  // Has FinishBuilding run just after the first frame.
  void DeferUnseenParts();

  // Start-up pieces.
  void ReportBadNumericLines();
  void FillPhaseImages();
  void HideAllPhasePictures();
  // The zone that the shown ListBox3 entry and the two boxes give, with
  // lines 2 and 3 saying the same.
  bool ZoneAgreesWithTheList() const;
  // Month scan step of Button1Click.
  void ScanMonth();
  // The fishing marks of the calendar's month, after the calendar cleared
  // them on a change of month.
  void MarkFishingDays(int year, int month);
  void ApplyFishingMarks(const core::TMonthScan& scan);
  // The calendar's special days (eclipses, supermoons) for its month, the
  // place and the zone; a month is computed again only when one of them or
  // the language changed.
  void ApplySpecialDays();
  struct TSpecialDaysKey {
    int Year = 0, Month = 0;
    double Latitude = 0, LongitudeWest = 0, Zone = 0;
    QString Language;
    bool operator==(const TSpecialDaysKey&) const = default;
  };
  std::optional<TSpecialDaysKey> SpecialDaysKey;
  core::TSpecialDayTexts SpecialDayTexts;
  // The year and month lists select the calendar's year and month.
  void ShowCalendarMonthInLists();
  // Ends every dialog still open, so that a closing window leaves no modal
  // loop behind.
  static void EndOpenDialogs();
  // Puts the tray phase icon of slot `slot` into Traymoon and shows it anew.
  void UpdateTrayIcon(int slot);
  // Goes on drawing, between events, the phase pictures not held yet, those
  // the running animation shows next first.
  void DrawPhasePicturesAhead();
  QObject* PhasePictureKeeper = nullptr;
  // Dot blink, first part of Timer4Timer.
  void BlinkPrick();
  // The four bars back beside the dot, each along its own direction.
  void PutBarsBesidePrick();
  // Gives every place list a selection before the place update reads them.
  void EnsurePlaceSelection();
  // Runs a handler from a user event: a failure is reported, never thrown
  // into the event loop.
  void RunReported(const std::function<void()>& handler);

  TSingleInstance* instance_ = nullptr;
  bool closed_ = false;
  bool starting_ = true;
  bool showAfterStart_ = false;
  bool finished_ = false;
};

}  // namespace app
