// SPDX-License-Identifier: GPL-3.0-or-later
// The command column with the picture buttons beneath it, the help panel,
// week start, start option, the link labels and the window's static texts.
#include <algorithm>
#include <functional>
#include <iterator>

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "calendar/ZDCal.h"
#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"
#include "tests/support/TrayFixture.h"

using app::TForm1;
using app::TImage;
using app::TUrlLabel;
using calendar::dowMonday;
using calendar::dowSunday;
using calendar::TDayOfWeek;

// Receives the addresses QDesktopServices hands to a registered handler.
class UrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // Found by its name, "Open", when a URL handler is registered, so it has to stay a slot of a
  // Q_OBJECT class and keep both its name and its single QUrl parameter. It appends, so urls keeps
  // the order in which links were opened.
  void Open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

namespace {

// Adds nothing of its own: the form and the records the checks read (messages_, closed_, links_)
// come from TrayFixture. The alias exists so that the tests are grouped under this name.
class FurnitureTest : public TrayFixture {};

// Pointer events straight to a component, as the window system delivers
// them where nothing covers it.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
  // The event's button is the one that changed, while held is the state after the change. A left
  // press therefore carries LeftButton in both, a left release carries LeftButton with nothing
  // held, and a plain move carries neither.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || button == Qt::NoButton
                                    ? Qt::MouseButtons()
                                    : Qt::MouseButtons(button);
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  // sendEvent delivers synchronously and does no hit testing. The event can live on the stack, the
  // result can be checked on the next line, and a picture area lying beneath a push button still
  // gets its events.
  QCoreApplication::sendEvent(widget, &event);
}
void Move(QWidget* w) { Send(w, QEvent::MouseMove, w->rect().center()); }
void Press(QWidget* w) { Send(w, QEvent::MouseButtonPress, w->rect().center(), Qt::LeftButton); }
// With inside false the point is (-5, -5) in the widget's own coordinates. A widget's rect starts
// at (0, 0), so this is outside whatever its size, and the release counts as a press taken off the
// component.
void Release(QWidget* w, bool inside = true) {
  Send(w, QEvent::MouseButtonRelease, inside ? w->rect().center() : QPoint(-5, -5), Qt::LeftButton);
}
// Reads the component's own hidden flag, not isVisible(), which also needs every ancestor to be on
// screen. That lets a test ask about a picture before the form has been shown.
bool Shown(const QWidget* w) { return !w->isHidden(); }

// ---- command column and picture buttons ----------------------------------------------

TEST_F(FurnitureTest, CommandColumnCoversItsPictureButtons) {
  TForm1& f = Create();
  struct Row {
    QPushButton* button;
    int top;
    const char* caption;
    TImage *normal, *highlight, *area;
    // The rows are filled by position, so these two stay last and in this order: first the
    // rectangle shared by the normal and highlight pictures, then the slightly larger one that
    // takes the pointer.
    QRect pictures, hitArea;
  };
  const Row rows[] = {
      {f.Button3,
       12,
       "Sortie",
       f.exitimg,
       f.exitimg2,
       f.exitknapp,
       {690, 16, 99, 16},
       {688, 15, 105, 19}},
      {f.Button2,
       41,
       "Réduire",
       f.hideimg,
       f.hideimg2,
       f.hideknapp,
       {690, 45, 99, 16},
       {688, 44, 105, 19}},
      {f.ButtonSpara,
       70,
       "Sauvegarder les param.",
       f.saveimg,
       f.saveimg2,
       f.saveknapp,
       {690, 74, 99, 16},
       {688, 72, 105, 20}},
      {f.Buttonweek,
       99,
       "Début de semaine",
       f.changeimg,
       f.changeimg2,
       f.changeknapp,
       {690, 101, 98, 18},
       {688, 100, 105, 20}},
      {f.ButtonHelpknapp,
       128,
       "Aide  (on/off)",
       f.Helpimg,
       f.helpimg2,
       f.helpknapp,
       {690, 130, 99, 16},
       {688, 129, 105, 20}},
  };
  f.show();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    // The buttons are 25 high and their tops are 29 apart (12, 41, 70, 99, 128), which leaves 4
    // free pixels between neighbours. For example, the first covers rows 12 to 36 and the second
    // begins at 41.
    EXPECT_EQ(r.button->geometry(), QRect(680, r.top, 120, 25));
    EXPECT_EQ(r.button->text(), QString::fromUtf8(r.caption));
    // The caption fits its button.
    EXPECT_LE(QFontMetrics(r.button->font()).horizontalAdvance(r.button->text()), 116);
    EXPECT_EQ(r.normal->geometry(), r.pictures);
    EXPECT_EQ(r.highlight->geometry(), r.pictures);
    EXPECT_EQ(r.area->geometry(), r.hitArea);
    EXPECT_FALSE(r.normal->pixmap().isNull());
    EXPECT_FALSE(r.highlight->pixmap().isNull());
    // The area carries no picture of its own; it is there for its rectangle and its pointer
    // events, and the two pictures do the drawing.
    EXPECT_TRUE(r.area->pixmap().isNull());
    EXPECT_TRUE(Shown(r.normal));
    EXPECT_FALSE(Shown(r.highlight));
    // The push button is what the pointer meets.
    EXPECT_TRUE(r.button->geometry().contains(r.hitArea));
    // childAt returns the topmost child at a point. For the first row the centre of the hit area
    // is (740, 24), which lies in both the area and the button, so the answer shows which of them
    // is on top.
    EXPECT_EQ(f.childAt(r.hitArea.center()), r.button);
  }
  EXPECT_EQ(f.Imagestrack2->geometry(), QRect(686, 282, 10, 7));
  EXPECT_EQ(f.Imagedstrack->geometry(), QRect(686, 313, 10, 7));
  EXPECT_FALSE(f.Imagestrack2->pixmap().isNull());
  // Unlike the picture areas, this sign has nothing over it. It covers x 686 to 695 and y 282 to
  // 288, so (690, 285) is inside and the sign itself meets the pointer.
  EXPECT_EQ(f.childAt(690, 285), f.Imagestrack2);
}

TEST_F(FurnitureTest, PictureButtonsAreDrawnJustAfterTheFirstFrame) {
  TForm1& f = Create();
  const TImage* const pictures[] = {f.exitimg,  f.exitimg2,  f.hideimg,    f.hideimg2, f.saveimg,
                                    f.saveimg2, f.changeimg, f.changeimg2, f.Helpimg,  f.helpimg2};
  // Beneath the push buttons, out of sight: the first frame does without them.
  for (const TImage* image : pictures)
    EXPECT_TRUE(app::IsPending(image)) << image->objectName().toStdString();
  // A highlight that is asked for before that is drawn at once.
  f.saveknappMouseMove();
  EXPECT_TRUE(Shown(f.saveimg2));
  EXPECT_FALSE(app::IsPending(f.saveimg2));

  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // Exposure of the window is not enough, since the pictures are drawn a little later. qWaitFor
  // keeps the event loop running until none is pending and returns false on timeout, so a picture
  // that is never drawn fails here instead of hanging the test.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return std::none_of(std::begin(pictures), std::end(pictures),
                        [](const TImage* i) { return app::IsPending(i); });
  }));
  for (const TImage* image : pictures) {
    // The reference is made for the device pixel ratio the drawn pixmap reports, so the comparison
    // also holds on a scaled display. The object name selects the picture, which means renaming a
    // component breaks this check.
    EXPECT_EQ(image->pixmap().toImage(),
              app::Picture(image->objectName(), image->pixmap().devicePixelRatio()).toImage())
        << image->objectName().toStdString();
  }
}

struct KnappCase {
  const char* name;
  // Pointers to members, because the cases are built before there is a form. The test applies them
  // to its own form, as in f.*c.area, which reads as f.*(c.area).
  TImage* TForm1::*area;
  TImage* TForm1::*normal;
  TImage* TForm1::*highlight;
  // Tells whether a press takes away the highlight along with the normal picture. It is true for
  // the hide button alone; the other four keep their highlight until the timer handler runs.
  bool pressHidesHighlight;
};

class KnappTest : public TrayFixture, public ::testing::WithParamInterface<KnappCase> {};

TEST_P(KnappTest, HighlightPressAndRelease) {
  const KnappCase& c = GetParam();
  TForm1& f = CreateReady();
  TImage* area = f.*c.area;
  TImage* normal = f.*c.normal;
  TImage* highlight = f.*c.highlight;
  // Kept for the last check, which shows that a press released outside did not switch the week
  // start.
  const TDayOfWeek week = f.ZDCalendar->StartOfWeek();

  Move(area);
  EXPECT_TRUE(Shown(highlight));
  // The timer's handler is called directly, so the test needs no waiting and doesn't depend on the
  // interval.
  f.Timer5Timer();
  EXPECT_FALSE(Shown(highlight));

  Move(area);
  Press(area);
  EXPECT_FALSE(Shown(normal));
  EXPECT_EQ(Shown(highlight), !c.pressHidesHighlight);
  // Clears the highlight that four of the five cases still show after the press. Without this the
  // check after the next move would find the old highlight and could not tell whether the move had
  // brought up a new one.
  f.Timer5Timer();
  Move(area);  // no highlight while the normal picture is away
  EXPECT_FALSE(Shown(highlight));
  Release(area, false);  // let go outside: the picture comes back, nothing runs
  EXPECT_TRUE(Shown(normal));
  // From here each of the five commands is ruled out by the trace it would leave: a message for
  // save, a close for exit, the tray count for hide, the panel for help and the week start for
  // change.
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(closed_, 0);
  EXPECT_EQ(f.HiddenToTray, 0);
  EXPECT_FALSE(f.PanelHelp->isVisible());
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), week);
}

// The last argument turns each case's name into the end of the test name, such as
// HighlightPressAndRelease/exit. GoogleTest wants these unique and made of letters, digits and
// underscores, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Knapp, KnappTest,
    ::testing::Values(
        KnappCase{"exit", &TForm1::exitknapp, &TForm1::exitimg, &TForm1::exitimg2, false},
        KnappCase{"hide", &TForm1::hideknapp, &TForm1::hideimg, &TForm1::hideimg2, true},
        KnappCase{"save", &TForm1::saveknapp, &TForm1::saveimg, &TForm1::saveimg2, false},
        KnappCase{"change", &TForm1::changeknapp, &TForm1::changeimg, &TForm1::changeimg2, false},
        KnappCase{"help", &TForm1::helpknapp, &TForm1::Helpimg, &TForm1::helpimg2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FurnitureTest, PictureButtonClicksRunTheirCommands) {
  struct Case {
    const char* name;
    TImage* TForm1::*area;
    // A std::function, since the checks for exit and save capture this to reach the fixture's
    // records, while the others need only the form passed in.
    std::function<void(TForm1&)> check;
  };
  const Case cases[] = {
      {"exit", &TForm1::exitknapp, [this](TForm1&) { EXPECT_EQ(closed_, 1); }},
      {"hide", &TForm1::hideknapp,
       [](TForm1& f) {
         EXPECT_EQ(f.HiddenToTray, 1);
         EXPECT_FALSE(f.isVisible());
       }},
      {"save", &TForm1::saveknapp,
       [this](TForm1&) {
         EXPECT_EQ(messages_, QStringList{core::kSaveDoneText});
         EXPECT_TRUE(QFile::exists(QStringLiteral("ovpref.ini")));
       }},
      {"change", &TForm1::changeknapp,
       [](TForm1& f) {
         EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowMonday);  // from Sunday, the default line
         EXPECT_EQ(f.Memospara.Line(9), QStringLiteral("1"));
       }},
      {"help", &TForm1::helpknapp, [](TForm1& f) { EXPECT_TRUE(f.PanelHelp->isVisible()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The records belong to the fixture and outlive one round of the loop. Clearing them lets each
    // check expect exact values, such as one close or one message, whatever ran before.
    closed_ = 0;
    messages_.clear();
    TForm1& f = CreateReady();
    Press(f.*c.area);
    // Releases inside the area by default, which is what completes the click; the same press
    // released outside runs nothing, as KnappTest checks.
    Release(f.*c.area);
    c.check(f);
  }
}

TEST_F(FurnitureTest, ApproxSignsCarryTheWeekStartButton) {
  TForm1& f = CreateReady();
  const TDayOfWeek start = f.ZDCalendar->StartOfWeek();
  const QString line = f.Memospara.Line(9);
  for (TImage* sign : {f.Imagestrack2, f.Imagedstrack}) {
    const TDayOfWeek before = f.ZDCalendar->StartOfWeek();
    Move(sign);  // not the hover
    EXPECT_FALSE(Shown(f.changeimg2));
    Press(sign);
    // The signs lie away from the week start button, yet a press on them hides that button's
    // normal picture and the release brings it back, just as a press on its own area does.
    EXPECT_FALSE(Shown(f.changeimg));
    Release(sign);
    EXPECT_TRUE(Shown(f.changeimg));
    EXPECT_NE(f.ZDCalendar->StartOfWeek(), before);
  }
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), start);
  EXPECT_EQ(f.Memospara.Line(9), line);
}

// ---- help, week start, start option ----------------------------------------------------

TEST_F(FurnitureTest, HelpButtonTogglesThePanelAndItsTexts) {
  TForm1& f = CreateReady();
  struct Text {
    QLabel* label;
    QPoint at;
    const char* text;
    bool bold, underline;
    int pixels;
  };
  const Text texts[] = {
      {f.Label23, {8, 5}, "AIDE", true, false, 13},
      {f.Label25,
       {8, 24},
       "Comment obtenir les bonnes informations de la lune et du",
       false,
       true,
       11},
      {f.Label40, {8, 38}, "soleil en fonction de votre localisation:", false, true, 11},
      {f.Label26,
       {8, 56},
       "1. choisir votre fuseau horaire (suivant les chiffres sous la carte)",
       false,
       false,
       11},
      {f.Label33,
       {10, 72},
       "exemples: new york:-4, grande bretagne:0, moscou:+3",
       false,
       false,
       11},
      {f.Label27,
       {8, 88},
       "2. Cocher +0.5h (+30 min) si vous êtes par exemple: ",
       false,
       false,
       11},
      {f.Label28,
       {20, 104},
       "au cent. de l'austr., l'inde, la birmanie, l'afgan. ou le venez.",
       false,
       false,
       11},
      {f.Label29,
       {8, 120},
       "3. Cocher heure d'été (ajouter 1h) si vous êtes en heure d'été",
       false,
       false,
       11},
      {f.Label24, {8, 136}, "4. Cliquer sur la carte là où vous habitez", false, false, 11},
      {f.Label30,
       {8, 152},
       "5. Regarder dans un atlas ou chercher sur internet ",
       false,
       false,
       11},
      {f.Label31,
       {20, 168},
       "et renseigner la latitude et la longitude à gauche de la carte",
       false,
       false,
       11},
      {f.Label32, {8, 184}, "6. Cliquer sur \"sauvegarder les paramètres\"", false, false, 11},
      {f.Label12, {8, 214}, "Bouton \"Début de semaine\":", false, true, 11},
      {f.Label20,
       {8, 230},
       "La semaine commence soit dimanche ou lundi suivant les pays",
       false,
       false,
       11},
      {f.Label34, {8, 259}, "Cocher \"Meilleurs jours de pêche\":", false, true, 11},
      {f.Label35,
       {8, 275},
       "Affiche le calendrier de pêche (les meilleurs jours de pêche",
       false,
       false,
       11},
      {f.Label41, {7, 291}, "sont marqués en vert)", false, false, 11},
  };
  // The toggle is tested from the closed state: the first click must open the panel and the
  // second, at the end, must close it.
  EXPECT_FALSE(f.PanelHelp->isVisible());
  QTest::mouseClick(f.ButtonHelpknapp, Qt::LeftButton);
  ASSERT_TRUE(f.PanelHelp->isVisible());
  EXPECT_EQ(f.PanelHelp->parentWidget(), f.Panel1);
  EXPECT_EQ(f.PanelHelp->geometry(), QRect(2, 3, 307, 305));
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(t.label->parentWidget(), f.PanelHelp);
    // Positions are relative to the panel, not the window, because the labels are its children.
    // The right edge checked below is in the same coordinates, so it may be at most 306 for a
    // panel 307 wide.
    EXPECT_EQ(t.label->pos(), t.at);
    EXPECT_EQ(t.label->text(), QString::fromUtf8(t.text));
    EXPECT_EQ(t.label->font().bold(), t.bold);
    EXPECT_EQ(t.label->font().underline(), t.underline);
    EXPECT_EQ(t.label->font().pixelSize(), t.pixels);
    EXPECT_EQ(t.label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_LE(t.label->geometry().right(), f.PanelHelp->width() - 1);  // ends inside the panel
    // isVisible() is wanted here instead of Shown(), as it is true only if the panel and the
    // window around the label are on screen too.
    EXPECT_TRUE(t.label->isVisible());
  }
  // The panel lies over the phase picture and above it.
  const QPoint inPicture = f.PanelHelp->mapTo(&f, QPoint(150, 250));
  // The point (150, 250) of the panel falls in the gap between the text lines at y 230 and y 259.
  // childAt looks into nested children, so over a text it would return that label and not the
  // panel.
  EXPECT_EQ(f.childAt(inPicture), f.PanelHelp);
  QTest::mouseClick(f.ButtonHelpknapp, Qt::LeftButton);
  EXPECT_FALSE(f.PanelHelp->isVisible());
}

TEST_F(FurnitureTest, WeekStartButtonTogglesLine9) {
  QStringList lines = core::TMemospara::Defaults();
  lines[9] = QStringLiteral("1");  // the design's Monday
  // Has to come before the form is created, since the form is expected to start with the Monday
  // this file holds.
  WritePrefs(lines);
  TForm1& f = CreateReady();
  ASSERT_EQ(f.ZDCalendar->StartOfWeek(), dowMonday);
  const QStringList before = f.Memospara.Lines();
  QTest::mouseClick(f.Buttonweek, Qt::LeftButton);
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowSunday);
  EXPECT_EQ(f.Memospara.Line(9), QStringLiteral("0"));
  QTest::mouseClick(f.Buttonweek, Qt::LeftButton);
  EXPECT_EQ(f.ZDCalendar->StartOfWeek(), dowMonday);
  EXPECT_EQ(f.Memospara.Line(9), QStringLiteral("1"));
  EXPECT_EQ(f.Memospara.Lines(), before);
  EXPECT_EQ(ReadPrefs(), lines);  // only the save command writes
}

TEST_F(FurnitureTest, StartOptionWritesLine10AndNothingElse) {
  TForm1& f = CreateReady();
  EXPECT_EQ(f.CheckStart->geometry(), QRect(510, 88, 162, 14));
  EXPECT_EQ(f.CheckStart->text(), QStringLiteral("Ouvrir en réduit"));
  const QStringList before = f.Memospara.Lines();
  QTest::mouseClick(f.CheckStart, Qt::LeftButton);
  EXPECT_EQ(f.Memospara.Line(10), QStringLiteral("1"));
  EXPECT_EQ(f.StartHiddenPending, 0);
  EXPECT_TRUE(f.isVisible());
  QTest::mouseClick(f.CheckStart, Qt::LeftButton);
  EXPECT_EQ(f.Memospara.Line(10), QStringLiteral("0"));
  EXPECT_EQ(f.Memospara.Lines(), before);
  EXPECT_FALSE(QFile::exists(QStringLiteral("ovpref.ini")));
}

// ---- links -------------------------------------------------------------------------------

TEST_F(FurnitureTest, LinksHandTheirAddressesToTheLinkFunction) {
  TForm1& f = CreateReady();
  const QString site = QStringLiteral(SELVANE_HOMEPAGE_URL);
  const QString mail = QStringLiteral(SELVANE_CONTACT_EMAIL);
  const QString credit = QString::fromLatin1(pictures::kWorldMapCreditUrl);
  // The order 1, 3, 2 is the order of the expected list below: site, mail, credit. The lists are
  // compared as a whole, so an address missing, doubled or out of turn fails.
  for (TUrlLabel* link : {f.UrlLabel1, f.UrlLabel3, f.UrlLabel2}) {
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 5));
  }
  EXPECT_EQ(links_, (QStringList{site, QStringLiteral("mailto:") + mail, credit}));
  // The mail label shows the bare address, while the link function receives it with "mailto:" in
  // front. For the other two the caption need only be some part of the address.
  EXPECT_EQ(f.UrlLabel3->text(), mail);
  EXPECT_TRUE(site.contains(f.UrlLabel1->text()));
  EXPECT_TRUE(credit.contains(f.UrlLabel2->text()));

  // A right click, or a press taken off the label, opens nothing.
  links_.clear();
  QTest::mouseClick(f.UrlLabel1, Qt::RightButton, {}, QPoint(3, 5));
  Press(f.UrlLabel1);
  Release(f.UrlLabel1, false);
  EXPECT_TRUE(links_.isEmpty());
}

TEST_F(FurnitureTest, DefaultLinkGoesToTheDesktop) {
  TForm1& f = CreateReady();
  // With no link function set, a click goes on to QDesktopServices. The member is static, so this
  // affects the class and not just this form.
  TForm1::LinkFunction = nullptr;
  UrlCatcher catcher;
  for (const char* scheme : {"http", "https", "mailto"}) {
    // Handlers are registered per scheme, and a URL whose scheme has none is passed to the
    // desktop's own program. A link with a new scheme must be added to both lists, or the test
    // would open a real application.
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
  }
  for (TUrlLabel* link : {f.UrlLabel1, f.UrlLabel3, f.UrlLabel2}) {
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 5));
  }
  // The handlers apply to the whole process and refer to a local object, so they are removed
  // before catcher goes out of scope.
  for (const char* scheme : {"http", "https", "mailto"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  EXPECT_EQ(catcher.urls,
            (QList<QUrl>{QUrl(f.UrlLabel1->URL), QUrl(f.UrlLabel3->URL), QUrl(f.UrlLabel2->URL)}));
  // value(1) is the second click, UrlLabel3. Unlike at(1), it returns an empty QUrl if too few
  // addresses arrived, so the check fails without an invalid access.
  EXPECT_EQ(catcher.urls.value(1).scheme(), QStringLiteral("mailto"));
}

TEST_F(FurnitureTest, LinkLookActiveColourAndCopy) {
  TForm1& f = CreateReady();
  for (TUrlLabel* link : {f.UrlLabel1, f.UrlLabel2, f.UrlLabel3}) {
    SCOPED_TRACE(link->objectName().toStdString());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_TRUE(link->font().underline());
    EXPECT_FALSE(link->font().bold());
    EXPECT_EQ(link->font().pixelSize(), 11);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // The window is 800 wide, and right() is the last column a widget covers, so 799 is the
    // largest value that still fits.
    EXPECT_LE(link->geometry().right(), 799);

    Press(link);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), link->ActiveColor());
    // The release outside ends the active colour without opening the address. After all three
    // labels links_ must still be empty, which also covers the copy command.
    Release(link, false);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::yellow));

    ASSERT_EQ(link->ContextMenu()->actions().size(), 1);
    EXPECT_EQ(link->CopyAction()->text(), QStringLiteral("Copier"));
    // Emptied for each label, so that text left by the label before, or by another program, can't
    // pass for a successful copy. What is copied is the caption, not the address behind it.
    QGuiApplication::clipboard()->clear();
    link->CopyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link->text());
  }
  EXPECT_TRUE(links_.isEmpty());

  // Without an address the caption is opened.
  TUrlLabel plain;
  plain.setText(QStringLiteral("https://example.org/"));
  QString opened;
  // Stores the address in a local by reference. That works because mouseClick delivers press and
  // release before it returns, while opened is still alive.
  plain.OnOpen = [&opened](const QString& address) { opened = address; };
  // The label stands alone without a layout, so it is given a size that contains the click point
  // (3, 5).
  plain.resize(100, 14);
  QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(3, 5));
  EXPECT_EQ(opened, plain.text());
  plain.SetActiveColor(Qt::cyan);
  EXPECT_EQ(plain.ActiveColor(), QColor(Qt::cyan));
}

TEST_F(FurnitureTest, LinksLieOverTheirLines) {
  TForm1& f = CreateReady();
  // Measures the prefixes in Label3's font. The same metrics are used for "Crédit: " in Label15's
  // line further down, so the two lines have to share a font for the expected positions to hold.
  const QFontMetrics line(f.Label3->font());
  // "Site: " address, three blanks, "Email: " address, each address once.
  EXPECT_EQ(f.Label3->pos(), QPoint(314, 461));
  EXPECT_EQ(f.Label3->text(), QStringLiteral("Site: ") + f.UrlLabel1->text() +
                                  QStringLiteral("   Email: ") + f.UrlLabel3->text());
  // The link begins where the prefix ends. If "Site: " measured 24 pixels, the link would sit at x
  // 338, exactly over the address part of the line beneath.
  EXPECT_EQ(f.UrlLabel1->pos(),
            QPoint(314 + line.horizontalAdvance(QStringLiteral("Site: ")), 461));
  EXPECT_GE(f.UrlLabel3->x(), 457);
  // right() is the last column covered, so + 1 gives the first free one. With a right edge of 450
  // and a separator 40 wide, the mail link may begin at 491 at the earliest, and never left of
  // 457.
  EXPECT_GE(f.UrlLabel3->x(), f.UrlLabel1->geometry().right() + 1 +
                                  line.horizontalAdvance(QStringLiteral("   Email: ")));
  EXPECT_EQ(f.UrlLabel3->y(), 461);
  EXPECT_GT(f.Label42->x(), f.UrlLabel3->geometry().right());
  EXPECT_LE(f.Label42->geometry().right(), 799);

  EXPECT_EQ(f.Label15->y(), 448);
  EXPECT_LE(f.Label15->x(), 678);
  EXPECT_GT(f.Label15->x(), f.Label10->geometry().right());
  EXPECT_EQ(f.Label15->text(), QStringLiteral("Crédit: ") + f.UrlLabel2->text());
  EXPECT_EQ(f.UrlLabel2->pos(),
            QPoint(f.Label15->x() + line.horizontalAdvance(QStringLiteral("Crédit: ")), 448));

  // The address parts of the lines are left to the links: the line draws
  // nothing under them but the window's background.
  f.UrlLabel1->hide();
  // grab() renders the form with its children but leaves out hidden ones, so this image shows what
  // the line itself draws where the link was.
  const QImage without = f.grab().toImage();
  f.UrlLabel1->show();
  const QImage with = f.grab().toImage();
  // The geometry is used directly as pixel positions in the grabbed images, which relies on a
  // device pixel ratio of 1.
  const QRect r = f.UrlLabel1->geometry();
  int bright = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    // Each comparison adds 0 or 1, so bright counts light pixels. White text has a grey value of
    // 255 and would be counted, while the background has to stay at 160 or below. Both loops
    // include their end, as right() and bottom() are the last pixels covered.
    for (int x = r.left(); x <= r.right(); ++x) bright += qGray(without.pixel(x, y)) > 160;
  }
  EXPECT_EQ(bright, 0);
  // The counterpart to the count: with the link shown the same rectangle must look different, so
  // the address really is drawn by the link.
  EXPECT_NE(with.copy(r), without.copy(r));
}

// ---- static texts and the whole window ------------------------------------------------------

TEST_F(FurnitureTest, StaticTextsAtTheirPlaces) {
  TForm1& f = CreateReady();
  struct Text {
    QWidget* widget;
    QPoint at;
    // A null text marks a row whose caption isn't fixed here. Its label is held to its exact y but
    // only to a smallest x, so it may be placed further right.
    const char* text;
    bool bold;
    QColor color;
  };
  const QColor white(Qt::white), black(Qt::black);
  const Text texts[] = {
      {f.Label17, {310, 7}, "Fuseau horaire:", true, white},
      {f.Label1, {311, 87}, "Année:", true, white},
      {f.Label2, {362, 87}, "Mois:", true, white},
      {f.Label4, {409, 87}, "Jour:", true, white},
      {f.Label11, {686, 169}, "Lever de la lune:", true, white},
      {f.Label14, {686, 201}, "Lune au plus haut:", true, white},
      {f.Label13, {686, 233}, "Coucher de la lune:", true, white},
      {f.Label19, {686, 265}, "Cycle de la lune", true, white},
      {f.Label22, {686, 297}, "Distance à la lune", true, white},
      {f.Label16, {686, 343}, "Lever du soleil:", true, black},
      {f.Label21, {686, 374}, "Soleil au plus haut:", true, black},
      {f.Label18, {686, 406}, "Coucher du soleil:", true, black},
      {f.Label9, {2, 294}, "+/- 1 jour", false, white},
      {f.Label5, {40, 312}, "Nouvelle", true, white},
      {f.Label38, {40, 328}, "lune:", true, white},
      {f.Label6, {40, 352}, "Premier", true, white},
      {f.Label7, {40, 368}, "quartier:", true, white},
      {f.Label8, {40, 392}, "Pleine", true, white},
      {f.Label39, {40, 408}, "lune:", true, white},
      {f.Label36, {40, 432}, "Dernier", true, white},
      {f.Label37, {40, 448}, "quartier:", true, white},
      {f.Label10, {314, 448}, nullptr, true, white},
      {f.Label3, {314, 461}, nullptr, false, white},
      {f.Label42, {612, 461}, nullptr, false, white},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.widget->objectName().toStdString());
    auto* label = qobject_cast<QLabel*>(t.widget);
    // qobject_cast gives null for a widget that is not a QLabel. ASSERT leaves the test at once,
    // so the lines below never use a null pointer.
    ASSERT_NE(label, nullptr);
    if (t.text) {
      EXPECT_EQ(label->pos(), t.at);
      EXPECT_EQ(label->text(), QString::fromUtf8(t.text));
    } else {
      EXPECT_EQ(label->y(), t.at.y());
      EXPECT_GE(label->x(), t.at.x());
    }
    EXPECT_EQ(label->font().bold(), t.bold);
    EXPECT_EQ(label->font().pixelSize(), 11);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), t.color);
    EXPECT_TRUE(label->isVisible());
    EXPECT_LE(label->geometry().right(), 799);
  }
  EXPECT_TRUE(f.Label10->text().startsWith(QStringLiteral("Selvane 3.3")));
  // Label10 and the credit line share y 448, so the version text has to end before the credit
  // begins.
  EXPECT_LT(f.Label10->geometry().right(), f.Label15->x());
  EXPECT_TRUE(f.Label42->text().contains(QStringLiteral("française")));

  struct Box {
    QCheckBox* box;
    QPoint at;
    const char* caption;
  };
  const Box boxes[] = {{f.Check05, {428, 8}, "+0.5h (+30 min)"},
                       {f.Checksommar, {572, 8}, "Heure d'été"},
                       {f.CheckStart, {510, 88}, "Ouvrir en réduit"},
                       {f.Checkfiske, {512, 214}, "Meilleurs jours de pêche"}};
  for (const Box& b : boxes) {
    EXPECT_EQ(b.box->pos(), b.at) << b.caption;
    EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
    EXPECT_TRUE(b.box->font().bold()) << b.caption;
  }

  const std::pair<TImage*, QRect> pictures[] = {
      {f.newimg, {8, 311, 30, 30}},   {f.firstimg, {8, 351, 30, 30}},
      {f.fullimg, {8, 391, 30, 30}},  {f.lastimg, {8, 431, 30, 30}},
      {f.Image31, {166, 319, 9, 38}}, {f.Image32, {166, 364, 11, 50}}};
  for (const auto& [image, rect] : pictures) {
    EXPECT_EQ(image->geometry(), rect) << image->objectName().toStdString();
    EXPECT_FALSE(image->pixmap().isNull()) << image->objectName().toStdString();
  }
}

TEST_F(FurnitureTest, Screenshots) {
  TForm1& f = CreateReady();
  const QImage window = f.grab().toImage();
  // An ASSERT, because the pixel read below needs an image of this size.
  ASSERT_EQ(window.size(), QSize(800, 480));
  // White text over the background and black text over the sun panel.
  EXPECT_LT(qGray(window.pixel(795, 250)), 120);
  QTest::mouseClick(f.ButtonHelpknapp, Qt::LeftButton);
  const QImage help = f.grab().toImage();
  EXPECT_NE(window, help);
  // The images are written only if the variable names a folder. The folder has to exist already:
  // save() doesn't create it and returns false, which fails the test.
  if (const char* dir = std::getenv("SELVANE_TRAY_SHOTS")) {
    const QString base = QString::fromLocal8Bit(dir) + QLatin1Char('/');
    EXPECT_TRUE(window.save(base + QStringLiteral("window.png")));
    EXPECT_TRUE(help.save(base + QStringLiteral("help.png")));
  }
}

}  // namespace

#include "FurnitureTest.moc"
