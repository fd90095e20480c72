// Tray icon and window visibility, the command buttons with the picture
// buttons beneath them, the help panel, week start, start option and links.
// The picture-button hover and press handlers are filled in with the
// command column's look.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>

#include "app/Form1.h"
#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"
#include "calendar/ZDCal.h"

namespace {

const QString kMakerSite = QStringLiteral("selvane.example");
const QString kMakerSiteUrl = QStringLiteral("https://selvane.example/");
const QString kMakerMail = QStringLiteral("auteur@selvane.example");
const QString kPictureSite = QStringLiteral("nasa.gov");
const QString kPictureSiteUrl = QString::fromLatin1(pictures::kWorldMapCreditUrl);

// A static text line whose addresses the link labels above it show: the
// addresses are kept in the text but drawn invisibly (and a pixel smaller, so
// that the text after the first one starts where its link label stands), so
// that a link never doubles with the line beneath it.
QString WithHiddenParts(const QStringList& parts) {
  QString html;
  for (int i = 0; i < parts.size(); ++i) {
    const QString part =
        parts.at(i).toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    html += i % 2 == 0
                ? part
                : QStringLiteral("<span style=\"color: transparent; font-size: 10px\">%1</span>")
                      .arg(part);
  }
  return html;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int top, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(680, top, 120, 25);
  return button;
}

TImage* MakeImage(QWidget* parent, const char* name, const QRect& geometry, bool shown = true,
                  bool withPicture = true) {
  auto* image = new TImage(parent);
  image->setObjectName(QString::fromLatin1(name));
  image->setGeometry(geometry);
  if (withPicture) image->setPixmap(form1::Picture(QString::fromLatin1(name)));
  image->setVisible(shown);
  return image;
}

void Underline(QLabel* label) {
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  form1::FitToText(label);
}

}  // namespace

// ---- components -------------------------------------------------------------------

void TForm1::CreateCommandComponents() {
  // The picture buttons lie beneath the push buttons, which cover them.
  exitimg = MakeImage(this, "exitimg", QRect(690, 16, 99, 16));
  exitimg2 = MakeImage(this, "exitimg2", QRect(690, 16, 99, 16), false);
  exitknapp = MakeImage(this, "exitknapp", QRect(688, 15, 105, 19), true, false);
  hideimg = MakeImage(this, "hideimg", QRect(690, 45, 99, 16));
  hideimg2 = MakeImage(this, "hideimg2", QRect(690, 45, 99, 16), false);
  hideknapp = MakeImage(this, "hideknapp", QRect(688, 44, 105, 19), true, false);
  saveimg = MakeImage(this, "saveimg", QRect(690, 74, 99, 16));
  saveimg2 = MakeImage(this, "saveimg2", QRect(690, 74, 99, 16), false);
  saveknapp = MakeImage(this, "saveknapp", QRect(688, 72, 105, 20), true, false);
  changeimg = MakeImage(this, "changeimg", QRect(690, 101, 98, 18));
  changeimg2 = MakeImage(this, "changeimg2", QRect(690, 101, 98, 18), false);
  changeknapp = MakeImage(this, "changeknapp", QRect(688, 100, 105, 20), true, false);
  Helpimg = MakeImage(this, "Helpimg", QRect(690, 130, 99, 16));
  helpimg2 = MakeImage(this, "helpimg2", QRect(690, 130, 99, 16), false);
  helpknapp = MakeImage(this, "helpknapp", QRect(688, 129, 105, 20), true, false);

  Button3 = MakeButton(this, "Button3", 12, QStringLiteral("Sortie"));
  Button2 = MakeButton(this, "Button2", 41, QStringLiteral("Réduire"));
  ButtonSpara = MakeButton(this, "ButtonSpara", 70, QStringLiteral("Sauvegarder les param."));
  Buttonweek = MakeButton(this, "Buttonweek", 99, QStringLiteral("Début de semaine"));
  ButtonHelpknapp = MakeButton(this, "ButtonHelpknapp", 128, QStringLiteral("Aide  (on/off)"));

  Imagestrack2 = MakeImage(this, "Imagestrack2", QRect(686, 282, 10, 7));
  Imagedstrack = MakeImage(this, "Imagedstrack", QRect(686, 313, 10, 7));
  CheckStart = form1::MakeCheckBox(this, "CheckStart", QRect(510, 88, 162, 14),
                                   QStringLiteral("Ouvrir en réduit"));
}

void TForm1::CreateStaticTexts() {
  using form1::MakeLabel;
  Label1 = MakeLabel(this, "Label1", 311, 87, QStringLiteral("Année:"));
  Label2 = MakeLabel(this, "Label2", 362, 87, QStringLiteral("Mois:"));
  Label4 = MakeLabel(this, "Label4", 409, 87, QStringLiteral("Jour:"));
  Label11 = MakeLabel(this, "Label11", 686, 169, QStringLiteral("Lever de la lune:"));
  Label14 = MakeLabel(this, "Label14", 686, 201, QStringLiteral("Lune au plus haut:"));
  Label13 = MakeLabel(this, "Label13", 686, 233, QStringLiteral("Coucher de la lune:"));
  Label19 = MakeLabel(this, "Label19", 686, 265, QStringLiteral("Cycle de la lune"));
  Label22 = MakeLabel(this, "Label22", 686, 297, QStringLiteral("Distance à la lune"));
  Label16 = MakeLabel(this, "Label16", 686, 343, QStringLiteral("Lever du soleil:"), true, Qt::black);
  Label21 = MakeLabel(this, "Label21", 686, 374, QStringLiteral("Soleil au plus haut:"), true, Qt::black);
  Label18 = MakeLabel(this, "Label18", 686, 406, QStringLiteral("Coucher du soleil:"), true, Qt::black);
  Label5 = MakeLabel(this, "Label5", 40, 312, QStringLiteral("Nouvelle"));
  Label38 = MakeLabel(this, "Label38", 40, 328, QStringLiteral("lune:"));
  Label6 = MakeLabel(this, "Label6", 40, 352, QStringLiteral("Premier"));
  Label7 = MakeLabel(this, "Label7", 40, 368, QStringLiteral("quartier:"));
  Label8 = MakeLabel(this, "Label8", 40, 392, QStringLiteral("Pleine"));
  Label39 = MakeLabel(this, "Label39", 40, 408, QStringLiteral("lune:"));
  Label36 = MakeLabel(this, "Label36", 40, 432, QStringLiteral("Dernier"));
  Label37 = MakeLabel(this, "Label37", 40, 448, QStringLiteral("quartier:"));
  Label10 = MakeLabel(this, "Label10", 314, 448, QStringLiteral("Selvane 3.3 - logiciel libre"));
  Label15 = MakeLabel(this, "Label15", 678, 448,
                      WithHiddenParts({QStringLiteral("Credit: "), kPictureSite}), false);
  Label15->adjustSize();
  Label3 = MakeLabel(this, "Label3", 314, 461,
                     WithHiddenParts({QStringLiteral("Site: "), kMakerSite,
                                      QStringLiteral("   Email: "), kMakerMail}),
                     false);
  Label3->adjustSize();
  Label42 = MakeLabel(this, "Label42", 612, 461, QStringLiteral("Traduction: équipe Selvane"), false);

  const auto makeLink = [this](const char* name, int x, int y, const QString& text,
                               const QString& url) {
    auto* link = new TUrlLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    link->URL = url;
    QFont font = link->font();
    font.setPixelSize(form1::kFontPx);
    font.setUnderline(true);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    link->setPalette(palette);
    link->move(x, y);
    form1::FitToText(link);
    link->OnOpen = [this](const QString& address) {
      if (LinkFunction) {
        LinkFunction(address);
      } else {
        DefaultLink(address);
      }
    };
    return link;
  };
  UrlLabel1 = makeLink("UrlLabel1", 338, 461, kMakerSite, kMakerSiteUrl);
  UrlLabel3 = makeLink("UrlLabel3", 457, 461, kMakerMail, QStringLiteral("mailto:") + kMakerMail);
  UrlLabel2 = makeLink("UrlLabel2", 711, 448, kPictureSite, kPictureSiteUrl);

  newimg = MakeImage(this, "newimg", QRect(8, 311, 30, 30));
  firstimg = MakeImage(this, "firstimg", QRect(8, 351, 30, 30));
  fullimg = MakeImage(this, "fullimg", QRect(8, 391, 30, 30));
  lastimg = MakeImage(this, "lastimg", QRect(8, 431, 30, 30));
  Image31 = MakeImage(this, "Image31", QRect(166, 319, 9, 38));
  Image32 = MakeImage(this, "Image32", QRect(166, 364, 11, 50));
}

void TForm1::CreateHelpPanel() {
  PanelHelp = new QWidget(Panel1);
  PanelHelp->setObjectName(QStringLiteral("PanelHelp"));
  PanelHelp->setGeometry(2, 3, 307, 305);
  PanelHelp->setAutoFillBackground(true);
  QPalette palette = PanelHelp->palette();
  palette.setColor(QPalette::Window, Qt::black);
  PanelHelp->setPalette(palette);

  const auto text = [this](const char* name, int x, int y, const char* utf8) {
    return form1::MakeLabel(PanelHelp, name, x, y, QString::fromUtf8(utf8), false);
  };
  Label23 = form1::MakeLabel(PanelHelp, "Label23", 8, 5, QStringLiteral("AIDE"), true, Qt::white, 13);
  Label25 = text("Label25", 8, 24, "Comment obtenir les bonnes informations de la lune et du");
  Label40 = text("Label40", 8, 38, "soleil en fonction de votre localisation:");
  Label26 = text("Label26", 8, 56, "1. choisir votre fuseau horaire (suivant les chiffres sous la carte)");
  Label33 = text("Label33", 10, 72, "exemples: new york:-4, grande bretagne:0, moscou:+3");
  Label27 = text("Label27", 8, 88, "2. Cocher +0.5h (+30 min) si vous êtes par exemple: ");
  Label28 = text("Label28", 20, 104, "au cent. de l'austr., l'inde, la birmanie, l'afgan. ou le venez.");
  Label28->setAutoFillBackground(true);
  Label29 = text("Label29", 8, 120, "3. Cocher heure d'été (ajouter 1h) si vous êtes en heure d'été");
  Label24 = text("Label24", 8, 136, "4. Cliquer sur la carte là où vous habitez");
  Label30 = text("Label30", 8, 152, "5. Regarder dans un atlas ou chercher sur internet ");
  Label31 = text("Label31", 20, 168, "et renseigner la latitude et la longitude à gauche de la carte");
  Label32 = text("Label32", 8, 184, "6. Cliquer sur \"sauvegarder les paramètres\"");
  Label12 = text("Label12", 8, 214, "Bouton \"Début de semaine\":");
  Label20 = text("Label20", 8, 230, "La semaine commence soit dimanche ou lundi suivant les pays");
  Label34 = text("Label34", 8, 259, "Cocher \"Meilleurs jours de pêche\":");
  Label35 = text("Label35", 8, 275, "Affiche le calendrier de pêche (les meilleurs jours de pêche");
  Label41 = text("Label41", 7, 291, "sont marqués en vert)");
  for (QLabel* label : {Label25, Label40, Label12, Label34}) Underline(label);
  // The sans that stands in for the design font runs wider; the longest lines
  // are drawn a little tighter so that they end inside the panel.
  for (QLabel* label : PanelHelp->findChildren<QLabel*>()) {
    const int room = PanelHelp->width() - 2 - label->x();
    if (label->width() <= room) continue;
    QFont font = label->font();
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * room / label->width());
    label->setFont(font);
    form1::FitToText(label);
  }
  PanelHelp->hide();
}

void TForm1::CreateTray() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Open1 = PopupMenu1->addAction(QStringLiteral("Ouvert"));
  Open1->setObjectName(QStringLiteral("Open1"));
  N1 = PopupMenu1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  Close1 = PopupMenu1->addAction(QStringLiteral("Sortie"));
  Close1->setObjectName(QStringLiteral("Close1"));

  Traymoon = new TTrayIcon(this);
  Traymoon->setObjectName(QStringLiteral("Traymoon"));
  Traymoon->Hint = QStringLiteral("Selvane");
  Traymoon->PopupMenu = PopupMenu1;
  Traymoon->SetIcon(form1::WindowIcon());
}

// ---- visibility ---------------------------------------------------------------------

void TForm1::HideApplication() {
  // Hidden without a notification area, the window could not be found again:
  // there it goes to the task bar instead.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    hide();
  } else {
    showMinimized();
  }
}

void TForm1::ShowApplication() { show(); }

void TForm1::Button2Click() {
  HiddenToTray = 1;
  HideApplication();
}

void TForm1::Open1Click() {
  HideApplication();
  ShowApplication();
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  HiddenToTray = 0;
}

// ---- buttons, help, week start, start option -------------------------------------------

void TForm1::ButtonHelpknappClick() { PanelHelp->setVisible(!PanelHelp->isVisible()); }

void TForm1::ButtonweekClick() {
  if (ZDCalendar->StartOfWeek() == dowMonday) {
    ZDCalendar->SetStartOfWeek(dowSunday);
    Memospara.SetLine(selvane::plWeekStart, QStringLiteral("0"));
  } else {
    ZDCalendar->SetStartOfWeek(dowMonday);
    Memospara.SetLine(selvane::plWeekStart, QStringLiteral("1"));
  }
}

void TForm1::CheckStartClick() {
  Memospara.SetLine(selvane::plStartHidden,
                    CheckStart->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TForm1::Timer5Timer() {
  for (TImage* image : {hideimg2, exitimg2, saveimg2, changeimg2, helpimg2}) image->hide();
}

void TForm1::hideknappClick() { Button2Click(); }
void TForm1::hideknappMouseDown() {}
void TForm1::hideknappMouseMove() {}
void TForm1::hideknappMouseUp() {}
void TForm1::exitknappClick() { Button3Click(); }
void TForm1::exitknappMouseDown() {}
void TForm1::exitknappMouseMove() {}
void TForm1::exitknappMouseUp() {}
void TForm1::saveknappClick() { ButtonSparaClick(); }
void TForm1::saveknappMouseDown() {}
void TForm1::saveknappMouseMove() {}
void TForm1::saveknappMouseUp() {}
void TForm1::changeknappClick() { ButtonweekClick(); }
void TForm1::changeknappMouseDown() {}
void TForm1::changeknappMouseMove() {}
void TForm1::changeknappMouseUp() {}
void TForm1::helpknappClick() { ButtonHelpknappClick(); }
void TForm1::helpknappMouseDown() {}
void TForm1::helpknappMouseMove() {}
void TForm1::helpknappMouseUp() {}
