// SPDX-License-Identifier: GPL-3.0-or-later
// Tray icon and window visibility, the command buttons with the picture
// buttons beneath them, the help panel, week start, start option and links.
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "calendar/ZDCal.h"
#include "app/Components.h"
#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"

#ifndef SELVANE_HOMEPAGE_URL
#define SELVANE_HOMEPAGE_URL "https://selvane.example/"
#endif
#ifndef SELVANE_CONTACT_EMAIL
#define SELVANE_CONTACT_EMAIL "contact@selvane.example"
#endif

namespace app {

using calendar::dowMonday;
using calendar::dowSunday;

namespace {

// The link addresses are build settings (SELVANE_HOMEPAGE_URL and
// SELVANE_CONTACT_EMAIL in app/CMakeLists.txt); the picture credit is the
// map's source.
const QString kMakerSiteUrl = QString::fromUtf8(SELVANE_HOMEPAGE_URL);
const QString kMakerMail = QString::fromUtf8(SELVANE_CONTACT_EMAIL);
const QString kPictureSiteUrl = QString::fromLatin1(pictures::kWorldMapCreditUrl);

// What a link shows of a web address: its host and path, without scheme or a
// closing slash.
QString Shown(const QString& url) {
  QString shown = QUrl(url)
                      .adjusted(QUrl::RemoveScheme | QUrl::StripTrailingSlash | QUrl::RemoveQuery |
                                QUrl::RemoveFragment)
                      .toString();
  while (shown.startsWith(QLatin1Char('/'))) shown.remove(0, 1);
  while (shown.endsWith(QLatin1Char('/'))) shown.chop(1);
  return shown.isEmpty() ? url : shown;
}

// A static line whose addresses the link labels over it show: it keeps its
// whole text, but draws only the parts between the links, each at its own
// offset, so that an address never doubles with the link above it.
class TLinkedLine : public QLabel {
 public:
  struct Part {
    QString text;
    int x;
  };
  TLinkedLine(QWidget* parent, const QList<Part>& parts) : QLabel(parent), parts_(parts) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int baseline = app::MetricsOf(font()).ascent();
    for (const Part& part : parts_) painter.drawText(part.x, baseline, part.text);
  }

 private:
  QList<Part> parts_;
};

int TextWidth(const QWidget* widget, const QString& text) {
  return app::MetricsOf(widget->font()).horizontalAdvance(text);
}

// Draws a label's text a little tighter when it would run past `right`.
void FitWithin(QLabel* label, int right) {
  const int room = right - label->x();
  if (label->width() <= room) return;
  QFont font = label->font();
  font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * room / label->width());
  label->setFont(font);
  app::FitToText(label);
}

// The picture-button steps shared by the five buttons.
void Highlight(TImage* normal, TImage* highlight) {
  if (normal->isHidden()) return;
  app::DrawPending(highlight);
  highlight->show();
}

// The window's font at its size, not bold: the lines of the notice and links.
void SetPlainFont(QWidget* widget) {
  QFont font = widget->font();
  font.setPixelSize(app::kFontPx);
  font.setBold(false);
  widget->setFont(font);
}

void Underline(QLabel* label) {
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  app::FitToText(label);
}

}  // namespace

// ---- components -------------------------------------------------------------------

void TForm1::CreateCommandComponents() {
  // The picture buttons lie beneath the push buttons, which cover them:
  // their pictures are drawn just after the first frame.
  using app::TDrawn;
  struct TPictureButtonImage {
    TImage* TForm1::*member;
    const char* name;
    QRect geometry;
    bool shown;
    TDrawn drawn;
  };
  static const TPictureButtonImage kImages[] = {
      {&TForm1::exitimg, "exitimg", {690, 16, 99, 16}, true, TDrawn::AfterFirstFrame},
      {&TForm1::exitimg2, "exitimg2", {690, 16, 99, 16}, false, TDrawn::AfterFirstFrame},
      {&TForm1::exitknapp, "exitknapp", {688, 15, 105, 19}, true, TDrawn::Never},
      {&TForm1::hideimg, "hideimg", {690, 45, 99, 16}, true, TDrawn::AfterFirstFrame},
      {&TForm1::hideimg2, "hideimg2", {690, 45, 99, 16}, false, TDrawn::AfterFirstFrame},
      {&TForm1::hideknapp, "hideknapp", {688, 44, 105, 19}, true, TDrawn::Never},
      {&TForm1::saveimg, "saveimg", {690, 74, 99, 16}, true, TDrawn::AfterFirstFrame},
      {&TForm1::saveimg2, "saveimg2", {690, 74, 99, 16}, false, TDrawn::AfterFirstFrame},
      {&TForm1::saveknapp, "saveknapp", {688, 72, 105, 20}, true, TDrawn::Never},
      {&TForm1::changeimg, "changeimg", {690, 101, 98, 18}, true, TDrawn::AfterFirstFrame},
      {&TForm1::changeimg2, "changeimg2", {690, 101, 98, 18}, false, TDrawn::AfterFirstFrame},
      {&TForm1::changeknapp, "changeknapp", {688, 100, 105, 20}, true, TDrawn::Never},
      {&TForm1::Helpimg, "Helpimg", {690, 130, 99, 16}, true, TDrawn::AfterFirstFrame},
      {&TForm1::helpimg2, "helpimg2", {690, 130, 99, 16}, false, TDrawn::AfterFirstFrame},
      {&TForm1::helpknapp, "helpknapp", {688, 129, 105, 20}, true, TDrawn::Never},
  };
  for (const TPictureButtonImage& image : kImages)
    this->*image.member =
        app::MakeImage(this, image.name, image.geometry, image.shown, image.drawn);

  Button3 = app::MakeButton(this, "Button3", QRect(680, 12, 120, 25), tr("Sortie"));
  Button2 = app::MakeButton(this, "Button2", QRect(680, 41, 120, 25), tr("Réduire"));
  ButtonSpara =
      app::MakeButton(this, "ButtonSpara", QRect(680, 70, 120, 25), tr("Sauvegarder les param."));
  Buttonweek = app::MakeButton(this, "Buttonweek", QRect(680, 99, 120, 25), tr("Début de semaine"));
  ButtonHelpknapp =
      app::MakeButton(this, "ButtonHelpknapp", QRect(680, 128, 120, 25), tr("Aide  (on/off)"));
  // The substitute font sets "Sauvegarder les param." edge to edge; a little
  // tighter, it keeps the button's margins.
  for (QPushButton* button : {Button3, Button2, ButtonSpara, Buttonweek, ButtonHelpknapp}) {
    const int width = app::MetricsOf(button->font()).horizontalAdvance(button->text());
    if (width <= 112) continue;
    QFont font = button->font();
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * 112 / width);
    button->setFont(font);
  }

  Imagestrack2 = app::MakeImage(this, "Imagestrack2", QRect(686, 282, 10, 7));
  Imagedstrack = app::MakeImage(this, "Imagedstrack", QRect(686, 313, 10, 7));
  CheckStart =
      app::MakeCheckBox(this, "CheckStart", QRect(510, 88, 162, 14), tr("Ouvrir en réduit"));
}

void TForm1::CreateStaticTexts() {
  // The captions: name, top-left corner, text; the sun's three in black on
  // their light panel.
  struct TCaption {
    QLabel* TForm1::*member;
    const char* name;
    int x;
    int y;
    const char* text;
    bool onLightPanel;
  };
  static const TCaption kCaptions[] = {
      {&TForm1::Label1, "Label1", 311, 87, QT_TR_NOOP("Année:"), false},
      {&TForm1::Label2, "Label2", 362, 87, QT_TR_NOOP("Mois:"), false},
      {&TForm1::Label4, "Label4", 409, 87, QT_TR_NOOP("Jour:"), false},
      {&TForm1::Label11, "Label11", 686, 169, QT_TR_NOOP("Lever de la lune:"), false},
      {&TForm1::Label14, "Label14", 686, 201, QT_TR_NOOP("Lune au plus haut:"), false},
      {&TForm1::Label13, "Label13", 686, 233, QT_TR_NOOP("Coucher de la lune:"), false},
      {&TForm1::Label19, "Label19", 686, 265, QT_TR_NOOP("Cycle de la lune"), false},
      {&TForm1::Label22, "Label22", 686, 297, QT_TR_NOOP("Distance à la lune"), false},
      {&TForm1::Label16, "Label16", 686, 343, QT_TR_NOOP("Lever du soleil:"), true},
      {&TForm1::Label21, "Label21", 686, 374, QT_TR_NOOP("Soleil au plus haut:"), true},
      {&TForm1::Label18, "Label18", 686, 406, QT_TR_NOOP("Coucher du soleil:"), true},
      {&TForm1::Label5, "Label5", 40, 312, QT_TR_NOOP("Nouvelle"), false},
      {&TForm1::Label38, "Label38", 40, 328, QT_TR_NOOP("lune:"), false},
      {&TForm1::Label6, "Label6", 40, 352, QT_TR_NOOP("Premier"), false},
      {&TForm1::Label7, "Label7", 40, 368, QT_TR_NOOP("quartier:"), false},
      {&TForm1::Label8, "Label8", 40, 392, QT_TR_NOOP("Pleine"), false},
      {&TForm1::Label39, "Label39", 40, 408, QT_TR_NOOP("lune:"), false},
      {&TForm1::Label36, "Label36", 40, 432, QT_TR_NOOP("Dernier"), false},
      {&TForm1::Label37, "Label37", 40, 448, QT_TR_NOOP("quartier:"), false},
  };
  for (const TCaption& c : kCaptions)
    this->*c.member = app::MakeLabel(this, c.name, c.x, c.y, tr(c.text), true,
                                     c.onLightPanel ? QColor(Qt::black) : QColor(Qt::white));

  // The phase symbols beside the phase days and the two brackets of the lists.
  struct TPicture {
    TImage* TForm1::*member;
    const char* name;
    QRect geometry;
  };
  static const TPicture kPictures[] = {
      {&TForm1::newimg, "newimg", {8, 311, 30, 30}},
      {&TForm1::firstimg, "firstimg", {8, 351, 30, 30}},
      {&TForm1::fullimg, "fullimg", {8, 391, 30, 30}},
      {&TForm1::lastimg, "lastimg", {8, 431, 30, 30}},
      {&TForm1::Image31, "Image31", {166, 319, 9, 38}},
      {&TForm1::Image32, "Image32", {166, 364, 11, 50}},
  };
  for (const TPicture& p : kPictures) this->*p.member = app::MakeImage(this, p.name, p.geometry);
}

void TForm1::CreateNoticeAndLinks() {
  // Name and version, then the notice; pulled a little tighter where the
  // substitute font runs past the credit line.
  Label10 = app::MakeLabel(
      this, "Label10", 314, 448,
      QString::fromUtf8(kCaption) + tr(" · © 2026 les auteurs, logiciel libre (GPL v3+)"));
  FitWithin(Label10, 676);

  const auto makeLine = [this](const char* name, int x, int y, const QString& text,
                               const QList<TLinkedLine::Part>& parts) {
    auto* line = new TLinkedLine(this, parts);
    line->setObjectName(QString::fromLatin1(name));
    line->setText(text);
    SetPlainFont(line);
    app::SetTextColor(line, Qt::white);
    line->move(x, y);
    app::FitToText(line);
    return line;
  };
  const auto makeLink = [this](const char* name, int x, int y, const QString& text,
                               const QString& url) {
    auto* link = new TUrlLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    link->URL = url;
    SetPlainFont(link);
    link->move(x, y);
    app::FitToText(link);
    link->OnOpen = [this](const QString& address) {
      if (LinkFunction) {
        LinkFunction(address);
      } else {
        DefaultLink(address);
      }
    };
    return link;
  };

  // "Credit: " and the picture source's address, which UrlLabel2 shows.
  const QString credit = tr("Crédit: ");
  const QString pictureSite = Shown(kPictureSiteUrl);
  Label15 = makeLine("Label15", 678, 448, credit + pictureSite, {{credit, 0}});
  UrlLabel2 = makeLink("UrlLabel2", 0, 448, pictureSite, kPictureSiteUrl);
  // A longer address moves the line to the left, as far as the notice
  // before it allows, rather than running off the window.
  const int creditWidth = TextWidth(Label15, credit);
  const int creditX = std::max(std::min(678, 799 - creditWidth - UrlLabel2->width()),
                               std::min(678, Label10->geometry().right() + 9));
  Label15->move(creditX, 448);
  Label15->resize(creditWidth + UrlLabel2->width(), Label15->height());
  UrlLabel2->move(creditX + creditWidth, 448);
  FitWithin(UrlLabel2, 799);

  // "Site: " address, three blanks, "Email: " address; the links stand at
  // their design places unless a longer address needs the room.
  const QString site = tr("Site: ");
  const QString email = tr("   Email: ");
  const QString makerSite = Shown(kMakerSiteUrl);
  UrlLabel1 = makeLink("UrlLabel1", 314, 461, makerSite, kMakerSiteUrl);
  UrlLabel3 = makeLink("UrlLabel3", 457, 461, kMakerMail, QStringLiteral("mailto:") + kMakerMail);
  const int siteWidth = TextWidth(UrlLabel1, site);
  const int emailWidth = TextWidth(UrlLabel1, email);
  UrlLabel1->move(314 + siteWidth, 461);
  UrlLabel3->move(std::max(457, UrlLabel1->geometry().right() + 1 + emailWidth), 461);
  Label3 = makeLine("Label3", 314, 461, site + makerSite + email + kMakerMail,
                    {{site, 0}, {email, UrlLabel3->x() - 314 - emailWidth}});
  Label3->resize(UrlLabel3->geometry().right() + 1 - 314, Label3->height());
  // The links lie over their line.
  for (TUrlLabel* link : {UrlLabel1, UrlLabel2, UrlLabel3}) link->raise();

  Label42 = app::MakeLabel(this, "Label42", std::max(612, UrlLabel3->geometry().right() + 8), 461,
                           tr("Version française: équipe Selvane"), false);
  FitWithin(Label42, 799);
}

void TForm1::CreateHelpPanel() {
  PanelHelp = app::MakePanel(Panel1, "PanelHelp", QRect(2, 3, 307, 305));
  app::FillBackground(PanelHelp, Qt::black);

  const auto text = [this](const char* name, int x, int y, const char* utf8) {
    return app::MakeLabel(PanelHelp, name, x, y, tr(utf8), false);
  };
  Label23 = app::MakeLabel(PanelHelp, "Label23", 8, 5, tr("AIDE"), true, Qt::white, 13);
  Label25 = text("Label25", 8, 24,
                 QT_TR_NOOP("Comment obtenir les bonnes informations de la lune et du"));
  Label40 = text("Label40", 8, 38, QT_TR_NOOP("soleil en fonction de votre localisation:"));
  Label26 =
      text("Label26", 8, 56,
           QT_TR_NOOP("1. choisir votre fuseau horaire (suivant les chiffres sous la carte)"));
  Label33 =
      text("Label33", 10, 72, QT_TR_NOOP("exemples: new york:-4, grande bretagne:0, moscou:+3"));
  Label27 =
      text("Label27", 8, 88, QT_TR_NOOP("2. Cocher +0.5h (+30 min) si vous êtes par exemple: "));
  Label28 = text("Label28", 20, 104,
                 QT_TR_NOOP("au cent. de l'austr., l'inde, la birmanie, l'afgan. ou le venez."));
  Label28->setAutoFillBackground(true);
  Label29 = text("Label29", 8, 120,
                 QT_TR_NOOP("3. Cocher heure d'été (ajouter 1h) si vous êtes en heure d'été"));
  Label24 = text("Label24", 8, 136, QT_TR_NOOP("4. Cliquer sur la carte là où vous habitez"));
  Label30 =
      text("Label30", 8, 152, QT_TR_NOOP("5. Regarder dans un atlas ou chercher sur internet "));
  Label31 = text("Label31", 20, 168,
                 QT_TR_NOOP("et renseigner la latitude et la longitude à gauche de la carte"));
  Label32 = text("Label32", 8, 184, QT_TR_NOOP("6. Cliquer sur \"sauvegarder les paramètres\""));
  Label12 = text("Label12", 8, 214, QT_TR_NOOP("Bouton \"Début de semaine\":"));
  Label20 = text("Label20", 8, 230,
                 QT_TR_NOOP("La semaine commence soit dimanche ou lundi suivant les pays"));
  Label34 = text("Label34", 8, 259, QT_TR_NOOP("Cocher \"Meilleurs jours de pêche\":"));
  Label35 = text("Label35", 8, 275,
                 QT_TR_NOOP("Affiche le calendrier de pêche (les meilleurs jours de pêche"));
  Label41 = text("Label41", 7, 291, QT_TR_NOOP("sont marqués en vert)"));
  for (QLabel* label : {Label25, Label40, Label12, Label34}) Underline(label);
  // The sans that stands in for the design font runs wider; the longest lines
  // are drawn a little tighter so that they end inside the panel.
  for (QLabel* label : PanelHelp->findChildren<QLabel*>()) FitWithin(label, PanelHelp->width() - 2);
  PanelHelp->hide();
}

namespace {

// Puts the window's resting timers to sleep once it is hidden or minimised
// (after the event that hid it has run to its end: the first tick of Timer4
// hides the window and then readies it), and wakes them when it is back.
class TRestWatch : public QObject {
 public:
  explicit TRestWatch(TForm1* form) : QObject(form), form_(form) { form->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != form_) return false;
    const bool away = event->type() == QEvent::Hide ||
                      (event->type() == QEvent::WindowStateChange && form_->isMinimized());
    const bool back = event->type() == QEvent::Show ||
                      (event->type() == QEvent::WindowStateChange && !form_->isMinimized());
    if (away) {
      QTimer::singleShot(0, form_, [form = form_] { form->RestTimers(); });
    } else if (back) {
      form_->WakeTimers();
    }
    return false;
  }

 private:
  TForm1* form_;
};

}  // namespace

void TForm1::CreateTray() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Open1 = PopupMenu1->addAction(tr("Ouvert"));
  Open1->setObjectName(QStringLiteral("Open1"));
  N1 = PopupMenu1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  Close1 = PopupMenu1->addAction(tr("Sortie"));
  Close1->setObjectName(QStringLiteral("Close1"));

  Traymoon = new TTrayIcon(this);
  Traymoon->setObjectName(QStringLiteral("Traymoon"));
  Traymoon->SetHint(QStringLiteral("Selvane"));
  Traymoon->SetShowHint(true);
  Traymoon->SetPopupMenu(PopupMenu1);
  Traymoon->SetLeftPopup(true);
  Traymoon->SetMainWindow(this);
  Traymoon->SetStartMinimized(true);
  Traymoon->SetIcon(app::WindowIcon());
  Traymoon->SetIconVisible(true);
  // Without a notification area "Réduire" minimises; bringing the window
  // back from the task bar is then the way out of the hidden state, so that
  // the end of an animation does not minimise it again.
  Traymoon->OnRestored = [this] { HiddenToTray = 0; };
  new TRestWatch(this);
}

// ---- visibility ---------------------------------------------------------------------

void TForm1::HideApplication() { Traymoon->HideApplication(); }

void TForm1::ShowApplication() { Traymoon->ShowApplication(); }

void TForm1::Button2Click() {
  HiddenToTray = 1;
  HideApplication();
}

void TForm1::RestTimers() {
  if (isVisible() && !isMinimized()) return;  // back already
  Timerprickrorlig->Sleep();
  Timer5->Sleep();
  // Timer4's first tick readies the window: it sleeps only after that.
  if (FormReady == 1) Timer4->Sleep();
}

void TForm1::WakeTimers() {
  const qint64 now = TTimer::Now();
  // A highlight reset stands for all that fell due.
  if (Timer5->Asleep() && Timer5->Enabled() && Timer5->NextTickAt() <= now) {
    Timer5->ReplayNextTick();
    const qint64 late = now - Timer5->NextTickAt();
    if (late >= 0) Timer5->Skip((late / Timer5->Interval() + 1) * Timer5->Interval());
  }

  // The dot's blink and its bars, tick by tick in the order they fall due.
  // The blink shows the dot (and puts the bars back beside it) once a cycle,
  // so that the dot and the bars stand alike after every whole cycle: all
  // but the last of them are passed over.
  TTimer* blink = Timer4->Asleep() ? Timer4 : nullptr;
  TTimer* bars = Timerprickrorlig->Asleep() ? Timerprickrorlig : nullptr;
  qint64 blinkTicks[3] = {-1, -1, -1};  // the last three, latest first
  while (true) {
    const qint64 blinkAt = blink ? blink->NextTickAt() : -1;
    const qint64 barsAt = bars ? bars->NextTickAt() : -1;
    const bool blinkDue = blinkAt >= 0 && blinkAt <= now;
    const bool barsDue = barsAt >= 0 && barsAt <= now;
    if (!blinkDue && !barsDue) break;
    if (blinkDue && (!barsDue || blinkAt <= barsAt)) {
      const qint64 cycle = blinkTicks[1] >= 0 ? blinkAt - blinkTicks[1] : 0;
      if (bars && cycle > 0 && cycle % bars->Interval() == 0 && now - blinkAt > 2 * cycle) {
        const qint64 skipped = ((now - blinkAt) / cycle - 1) * cycle;
        blink->Skip(skipped);
        bars->Skip(skipped);
        blinkTicks[0] = blinkTicks[1] = blinkTicks[2] = -1;
        continue;
      }
      blinkTicks[2] = blinkTicks[1];
      blinkTicks[1] = blinkTicks[0];
      blinkTicks[0] = blinkAt;
      blink->ReplayNextTick();
    } else {
      bars->ReplayNextTick();
    }
  }
  for (TTimer* timer : {Timerprickrorlig, Timer5, Timer4}) timer->Wake();
}

void TForm1::Open1Click() {
  HideApplication();
  ShowApplication();
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  HiddenToTray = 0;
}

// ---- buttons, help, week start, start option -------------------------------------------

void TForm1::ButtonHelpknappClick() {
  FinishBuilding();
  PanelHelp->setVisible(PanelHelp->isHidden());
}

void TForm1::ButtonweekClick() {
  if (ZDCalendar->StartOfWeek() == dowMonday) {
    ZDCalendar->SetStartOfWeek(dowSunday);
    Memospara.SetLine(core::plWeekStart, QStringLiteral("0"));
  } else {
    ZDCalendar->SetStartOfWeek(dowMonday);
    Memospara.SetLine(core::plWeekStart, QStringLiteral("1"));
  }
}

void TForm1::CheckStartClick() {
  Memospara.SetLine(core::plStartHidden,
                    CheckStart->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TForm1::Timer5Timer() {
  for (TImage* image : {hideimg2, exitimg2, saveimg2, changeimg2, helpimg2}) image->hide();
}

// The picture buttons: a move lights the button, a press takes its normal
// picture away (the hide button's highlight as well), a release brings it
// back and a click runs the command.
void TForm1::hideknappClick() { Button2Click(); }
void TForm1::hideknappMouseDown() {
  hideimg->hide();
  hideimg2->hide();
}
void TForm1::hideknappMouseMove() { Highlight(hideimg, hideimg2); }
void TForm1::hideknappMouseUp() { hideimg->show(); }

void TForm1::exitknappClick() { Button3Click(); }
void TForm1::exitknappMouseDown() { exitimg->hide(); }
void TForm1::exitknappMouseMove() { Highlight(exitimg, exitimg2); }
void TForm1::exitknappMouseUp() { exitimg->show(); }

void TForm1::saveknappClick() { ButtonSparaClick(); }
void TForm1::saveknappMouseDown() { saveimg->hide(); }
void TForm1::saveknappMouseMove() { Highlight(saveimg, saveimg2); }
void TForm1::saveknappMouseUp() { saveimg->show(); }

void TForm1::changeknappClick() { ButtonweekClick(); }
void TForm1::changeknappMouseDown() { changeimg->hide(); }
void TForm1::changeknappMouseMove() { Highlight(changeimg, changeimg2); }
void TForm1::changeknappMouseUp() { changeimg->show(); }

void TForm1::helpknappClick() { ButtonHelpknappClick(); }
void TForm1::helpknappMouseDown() { Helpimg->hide(); }
void TForm1::helpknappMouseMove() { Highlight(Helpimg, helpimg2); }
void TForm1::helpknappMouseUp() { Helpimg->show(); }

}  // namespace app
