// SPDX-License-Identifier: GPL-3.0-or-later
// The six time labels in the window's own or the sky's precision: the choice
// in their context menu, kept in the user's settings file beside an
// untouched ovpref.ini, what the labels show after every refresh, and what
// their tool tips say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "calendar/ZDCal.h"
#include "core/DayFigures.h"
#include "core/Place.h"
#include "core/SkyTimes.h"
#include "core/UserSettings.h"
#include "app/Form1.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;
using core::TTimePrecision;

namespace {

// These two strings are the whole tip of a label with nothing more to tell. Further facts follow
// as extra lines, each beginning with a line break, so the tests below build their expected tips
// by appending to them.
const QString kWindowTip = QStringLiteral("Calcul de la fenêtre");
const QString kSkyTip = QStringLiteral("Calcul précis du ciel");

// Tromsø, 69.65°N 18.96°E, zone +2 without the summer hour.
QStringList TromsoLines() {
  // The preference lines hold list rows for the degrees and plain digits for the hundredths. East
  // counts as negative, and the hundredths extend the degrees away from zero: -18 with 96 is
  // -18.96, not -17.04.
  QStringList lines = core::TMemospara::Defaults();
  lines[core::plLatDegrees] = QString::number(core::LatitudeIndexOfDegrees(69));
  lines[core::plLatHundredths] = QStringLiteral("65");
  lines[core::plLongDegrees] = QString::number(core::LongitudeIndexOfDegrees(-18));
  lines[core::plLongHundredths] = QStringLiteral("96");
  // Both lines name the same zone and have to agree: row 14 stands for 14 - 12 = 2 hours, just as
  // row 23 gives 11 hours at the end of EveryRefreshShowsTheChosenPrecision.
  lines[core::plZoneWhole] = QStringLiteral("2");
  lines[core::plZoneIndex] = QStringLiteral("14");
  return lines;
}
// The same place as TromsoLines() in the form the sky calculation takes, longitude negative
// towards the east.
const core::TSkyPlace kTromso{69.65, -18.96};

// Reads the texts off the labels themselves, in the order of TimeLabels(), so a figure that was
// calculated but never put on its label counts as a failure.
core::TTimeTexts Shown(const TForm1& f) {
  core::TTimeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = f.TimeLabels()[i]->text();
  return texts;
}

// Works out the expected sky figures apart from the labels. The place comes from the caller, so a
// window that missed a change of place gives a mismatch; the date and the zone are taken from the
// window.
core::TTimeTexts SkyTexts(const TForm1& f, const core::TSkyPlace& place) {
  return core::SkyTimeTextsOf(core::SkyTimesOf(f.ZDCalendar->CalendarDate(), place, f.ZoneHours));
}

// Comparing std::string instead of QString makes a failed check print the accented text readably.
std::string S(const QString& text) { return text.toStdString(); }

// Puts the six times on one line, so a failure shows the whole set and not just the first label
// that differs.
std::string Joined(const core::TTimeTexts& texts) {
  std::string s;
  for (const QString& t : texts) s += t.toStdString() + " ";
  return s;
}

// The row is scrolled into view first, because a click can only land on an item inside the visible
// area. visualItemRect() answers in viewport coordinates, hence the click on the viewport and not
// on the list.
void ChooseEntry(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(item).center());
}

class TimePrecisionTest : public support::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A failed ASSERT in the base class leaves only that function, so it has to be asked for here
    // before going on.
    if (HasFatalFailure()) return;
    // Kept before the variables are changed below and in the tests; TearDown() puts them back.
    xdg_ = qgetenv("XDG_CONFIG_HOME");
    home_ = qgetenv("HOME");
    // The settings file beside ovpref.ini, as the launcher arranges it.
    config_ = dir_.path() + QStringLiteral("/config");
    ASSERT_TRUE(QDir().mkpath(config_ + QStringLiteral("/selvane")));
    // Comes before WritePrefs(), so that ovpref.ini lands in the same folder as the settings file.
    // A later test lists this folder to see that it holds these two files alone.
    ASSERT_TRUE(QDir::setCurrent(config_ + QStringLiteral("/selvane")));
    qputenv("XDG_CONFIG_HOME", config_.toLocal8Bit());
    SetToday(2025, 6, 21);
    WritePrefs(TromsoLines());
    // The exact bytes at the start, against which the tests show that choosing a precision leaves
    // ovpref.ini alone.
    prefs_ = ReadPrefs();
  }

  // The environment belongs to the whole process, so values left behind would reach the tests that
  // run afterwards.
  void TearDown() override {
    WindowFixture::TearDown();
    qputenv("XDG_CONFIG_HOME", xdg_);
    qputenv("HOME", home_);
  }

  QString SettingsFile() const { return config_ + QStringLiteral("/selvane/selvane.conf"); }
  // A file that is missing or cannot be opened reads as empty, which never equals the contents the
  // tests expect.
  QByteArray Settings() const {
    QFile file(SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Shown and past the first tick.
  TForm1& Start() {
    // The first tick of Timer4 completes the start of the window. It is called directly, so no
    // test has to wait for the timer.
    TForm1& f = Create();
    f.show();
    f.Timer4Timer();
    return f;
  }

  // A right click on a widget of the window, through the window system.
  static void RightClick(TForm1& f, QWidget* widget) {
    // The click goes to the native window in window coordinates, because Qt makes the context menu
    // event from a right press only on that path. A click sent straight to the widget would
    // deliver the mouse events without it.
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      widget->mapTo(&f, widget->rect().center()));
  }
  // The choice of an entry in the open menu.
  static void ChooseInMenu(TForm1& f, QAction* action) {
    // An ASSERT here ends the helper and not the calling test, so callers check the outcome of the
    // choice themselves.
    ASSERT_TRUE(f.TimesMenu->isVisible());
    QTest::mouseClick(f.TimesMenu, Qt::LeftButton, Qt::NoModifier,
                      f.TimesMenu->actionGeometry(action).center());
    EXPECT_FALSE(f.TimesMenu->isVisible());
  }

  // The folder XDG_CONFIG_HOME points to, with the selvane folder below it.
  QString config_;
  QByteArray xdg_, home_, prefs_;
};

TEST_F(TimePrecisionTest, TheMenuOffersTwoExclusiveChoices) {
  TForm1& f = Start();
  const QList<QAction*> actions = f.TimesMenu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0], f.WindowTimes);
  EXPECT_EQ(actions[1], f.SkyTimes);
  EXPECT_EQ(S(f.WindowTimes->text()), S(QStringLiteral("Heures de la fenêtre")));
  EXPECT_EQ(S(f.SkyTimes->text()), S(QStringLiteral("Heures précises du ciel")));
  for (QAction* a : actions) EXPECT_TRUE(a->isCheckable());
  EXPECT_TRUE(f.WindowTimes->isChecked());
  EXPECT_FALSE(f.SkyTimes->isChecked());

  // A right click on each label and on each caption opens it.
  QList<QWidget*> targets{f.Label11, f.Label13, f.Label14, f.Label16, f.Label18, f.Label21};
  // The captions are named one by one above, and the labels join them, so both halves of each pair
  // are tried.
  for (QLabel* label : f.TimeLabels()) targets << label;
  for (QWidget* w : targets) {
    SCOPED_TRACE(w->objectName().toStdString());
    RightClick(f, w);
    EXPECT_TRUE(f.TimesMenu->isVisible());
    EXPECT_TRUE(
        f.TimesMenu->geometry().contains(w->mapToGlobal(w->rect().center()) + QPoint(1, 1)));
    // An open popup takes the next mouse press for itself, so the menu has to be gone before the
    // next target is clicked.
    f.TimesMenu->hide();
  }

  // The menu key on a label with focus: each label takes focus by Tab and
  // by click, and shows it.
  f.activateWindow();
  // Without an active window Qt reports no focus widget, and the focus checks below would fail for
  // that reason alone.
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.isActiveWindow(); }));
  for (QLabel* label : f.TimeLabels()) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
    label->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), label);
    EXPECT_TRUE(label->font().underline());
    const QPoint center = label->rect().center();
    // Built by hand with the Keyboard reason, as Qt would send it to the focus widget when the
    // menu key is pressed.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, center, label->mapToGlobal(center));
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    EXPECT_TRUE(f.TimesMenu->isVisible());
    f.TimesMenu->hide();
  }
  // Moves the focus off the labels, which has to take the underline away again.
  f.ZDCalendar->setFocus();
  EXPECT_FALSE(f.solhogstupp->font().underline());
  // The underline leaves the label its size.
  EXPECT_EQ(f.solhogstupp->width(),
            QFontMetrics(f.solhogstupp->font()).horizontalAdvance(f.solhogstupp->text()));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

TEST_F(TimePrecisionTest, TheChoiceIsKeptAcrossStartsApartFromOvprefIni) {
  {
    TForm1& f = Start();
    EXPECT_EQ(f.TimePrecision, TTimePrecision::Window);
    // Nothing is written until the user chooses.
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    RightClick(f, f.uppgang);
    ChooseInMenu(f, f.SkyTimes);
    EXPECT_EQ(f.TimePrecision, TTimePrecision::Sky);
    EXPECT_TRUE(f.SkyTimes->isChecked());
    EXPECT_FALSE(f.WindowTimes->isChecked());
    // Compared byte for byte: one section, one key and a closing line break, nothing else.
    EXPECT_EQ(Settings(), QByteArray("[times]\nprecision=sky\n"));
    EXPECT_EQ(ReadPrefs(), prefs_);
    // Saving the preference lines still writes the twelve lines alone.
    f.ButtonSparaClick();
    EXPECT_EQ(ReadPrefs(), prefs_);
  }
  {
    TForm1& f = Start();
    EXPECT_EQ(f.TimePrecision, TTimePrecision::Sky);
    EXPECT_TRUE(f.SkyTimes->isChecked());
    EXPECT_FALSE(f.WindowTimes->isChecked());
    // The stored choice has to reach the labels during the start, not merely the check mark in the
    // menu.
    EXPECT_EQ(Shown(f), SkyTexts(f, kTromso));
    // Choosing what is chosen writes nothing.
    ASSERT_TRUE(QFile::remove(SettingsFile()));
    RightClick(f, f.solnedgang);
    ChooseInMenu(f, f.SkyTimes);
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_TRUE(f.SkyTimes->isChecked());
    // Goes through a caption this time. The file was removed above, so this choice also has to
    // create it afresh.
    RightClick(f, f.Label18);
    ChooseInMenu(f, f.WindowTimes);
    EXPECT_EQ(Settings(), QByteArray("[times]\nprecision=window\n"));
  }
  // Neither shown nor ticked: the stored choice is already known once the window is created.
  EXPECT_EQ(Create().TimePrecision, TTimePrecision::Window);
  EXPECT_EQ(ReadPrefs(), prefs_);
  // The full listing also rules out temporary or lock files left beside the two. It comes sorted
  // by name, so the order is fixed.
  EXPECT_EQ(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            (QStringList{QStringLiteral("ovpref.ini"), QStringLiteral("selvane.conf")}));
  // The single message belongs to ButtonSparaClick() in the first start; choosing a precision
  // reports nothing.
  EXPECT_EQ(messages_, QStringList{QString(core::kSaveDoneText)});
}

TEST_F(TimePrecisionTest, AFileThatGivesNoChoiceGivesTheWindowsFigures) {
  const auto write = [this](const QByteArray& bytes) {
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  // Each row prepares the settings path before a new start. The damaged row passes its length, 23,
  // because the bytes contain a zero at which a plain string would end.
  struct Row {
    const char* name;
    std::function<void()> arrange;
  } rows[] = {
      {"no file", [] {}},
      {"damaged", [&write] { write(QByteArray("\xff\0[times\nprecision\n=sky", 23)); }},
      {"another value", [&write] { write("[times]\nprecision=ciel\n"); }},
      {"a folder", [this] { ASSERT_TRUE(QDir().mkpath(SettingsFile())); }},
      {"a file the user may not read",
       [this, &write] {
         // The contents say "sky", so a file that was read despite its missing rights would show
         // up as the wrong precision.
         write("[times]\nprecision=sky\n");
         ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFileDevice::Permissions()));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The superuser reads every file.
    if (std::string(r.name) == "a file the user may not read" && geteuid() == 0) continue;
    // What the row before left may be a file or a folder. remove() does not take a folder and
    // rmdir() takes nothing else, so both are called and the one that does not apply simply fails.
    QFile::remove(SettingsFile());
    QDir().rmdir(SettingsFile());
    r.arrange();
    TForm1& f = Start();
    EXPECT_EQ(f.TimePrecision, TTimePrecision::Window);
    EXPECT_TRUE(f.WindowTimes->isChecked());
    EXPECT_EQ(Shown(f), core::TimeTextsOf(f.ZDCalendar->Astronomy()));
    // Gives the owner access again after the row that took it away.
    QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

TEST_F(TimePrecisionTest, TheFileUnderHomeWhenXdgConfigHomeIsNotAbsolute) {
  const QString home = dir_.path() + QStringLiteral("/home");
  const QString file = home + QStringLiteral("/.config/selvane/selvane.conf");
  qputenv("HOME", home.toLocal8Bit());
  // An empty value and a relative one both have to lead to the file under HOME.
  for (const char* xdg : {"", "config"}) {
    SCOPED_TRACE(xdg);
    qputenv("XDG_CONFIG_HOME", xdg);
    // Each round begins without a stored choice; otherwise the second would find the "sky" written
    // by the first.
    QFile::remove(file);
    {
      TForm1& f = Start();
      EXPECT_EQ(f.TimePrecision, TTimePrecision::Window);
      f.SkyTimes->trigger();
      // The test makes no folder below home itself, so this also shows that storing the choice
      // creates the path.
      EXPECT_EQ(core::ReadTimePrecision(file), TTimePrecision::Sky);
    }
    EXPECT_EQ(Start().TimePrecision, TTimePrecision::Sky);
  }
  // Without a folder for the file, the choice holds for the run alone.
  qputenv("HOME", "");
  // HOME is empty and this value is relative, so neither names a folder for the file.
  qputenv("XDG_CONFIG_HOME", "config");
  TForm1& f = Start();
  EXPECT_EQ(f.TimePrecision, TTimePrecision::Window);
  f.SkyTimes->trigger();
  EXPECT_EQ(f.TimePrecision, TTimePrecision::Sky);
  EXPECT_EQ(Shown(f), SkyTexts(f, kTromso));
  // Had the relative value been followed, a "config" entry would have appeared in the current
  // folder.
  EXPECT_FALSE(QFile::exists(QStringLiteral("config")));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

// Every path that refreshes the labels shows the chosen precision: the
// choice itself, the date, the place and the zone.
TEST_F(TimePrecisionTest, EveryRefreshShowsTheChosenPrecision) {
  TForm1& f = Start();
  core::TSkyPlace place = kTromso;
  // Holds place by reference, so each step only has to assign the new place before calling this.
  // The width check shows that a label is fitted again to its new text, underlined or not.
  const auto expectShown = [&f, &place](const std::string& where) {
    SCOPED_TRACE(where);
    // The place matters only in the sky branch; the window's figures come from the calendar's own
    // calculation. The order of the two passes below depends on this.
    const core::TTimeTexts expected = f.TimePrecision == TTimePrecision::Sky
                                          ? SkyTexts(f, place)
                                          : core::TimeTextsOf(f.ZDCalendar->Astronomy());
    EXPECT_EQ(Joined(Shown(f)), Joined(expected));
    for (QLabel* label : f.TimeLabels())
      EXPECT_EQ(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
          << label->objectName().toStdString();
  };
  // The two precisions differ on this date.
  EXPECT_EQ(S(f.uppgang->text()), S(QStringLiteral("00:03:10")));
  EXPECT_EQ(S(f.soluppgang->text()), S(QStringLiteral("-")));
  expectShown("start, window");
  f.SkyTimes->trigger();
  // Fixed figures, 00:03:10 against 22:49:25, prove that the two expectations really differ. If
  // they were equal, the comparisons below could not tell which precision is shown.
  EXPECT_EQ(S(f.uppgang->text()), S(QStringLiteral("22:49:25")));
  expectShown("chosen, sky");
  f.WindowTimes->trigger();
  EXPECT_EQ(S(f.uppgang->text()), S(QStringLiteral("00:03:10")));
  f.SkyTimes->trigger();

  // The steps build on each other, and place is where the window stands after the step. Latitude
  // 48 keeps the hundredths 65 and gives 48.65; row 35 turns -18.96 into -18.35; the map click
  // sets the degrees -34 and -151 but keeps both hundredths, giving -34.65 and -151.35.
  struct Step {
    const char* name;
    std::function<void()> act;
    core::TSkyPlace place;
  } steps[] = {
      {"a day back by key", [&f] { QTest::keyClick(f.ZDCalendar, Qt::Key_Left); }, kTromso},
      {"a month by the list", [&f] { ChooseEntry(f.ListBox2, 11); }, kTromso},
      {"a year by the list", [&f] { ChooseEntry(f.ListBox1, 2026 - calendar::kFirstYear); },
       kTromso},
      {"latitude degrees",
       [&f] { ChooseEntry(f.ListLat1, core::LatitudeIndexOfDegrees(48)); },
       {48.65, -18.96}},
      {"longitude hundredths", [&f] { ChooseEntry(f.ListLong2, 35); }, {48.65, -18.35}},
      {"the map",
       [&f] {
         // Sets the fields a pointer over the map would have left, since mapClick() takes the
         // place from them.
         f.MouseOverMap = 1;
         f.MouseLat = -34;
         f.MouseLong = -151;
         f.mapClick();
       },
       {-34.65, -151.35}},
      {"zone", [&f] { ChooseEntry(f.ListBox3, 23); }, {-34.65, -151.35}},
      {"summer hour", [&f] { f.Checksommar->setChecked(true); }, {-34.65, -151.35}},
      {"half hour", [&f] { f.Check05->setChecked(true); }, {-34.65, -151.35}},
  };
  // Sky has to come first. The second pass starts from -34.65, -151.35, where the first one ended,
  // so the places in its early steps no longer hold; that does no harm, because the window's
  // expectation does not use them.
  for (const TTimePrecision precision : {TTimePrecision::Sky, TTimePrecision::Window}) {
    (precision == TTimePrecision::Sky ? f.SkyTimes : f.WindowTimes)->trigger();
    for (const Step& s : steps) {
      s.act();
      place = s.place;
      expectShown(std::string(s.name) + (precision == TTimePrecision::Sky ? ", sky" : ", window"));
    }
    // Both boxes are cleared so that ticking them in the second pass is a real change again, and
    // so that the zone ends on whole hours.
    f.Checksommar->setChecked(false);
    f.Check05->setChecked(false);
  }
  // Row 23 gives 23 - 12 = 11 hours with both boxes off. SkyTexts() takes the zone from the
  // window, so its value is checked here on its own.
  EXPECT_DOUBLE_EQ(f.ZoneHours, 11);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

TEST_F(TimePrecisionTest, ToolTipsNameThePrecisionAndWhatTheLabelDoesNotShow) {
  TForm1& f = Start();
  const QString second = QStringLiteral("\nDeuxième lever : ");
  // Window precision: two moonrises on 21 June.
  EXPECT_EQ(S(f.uppgang->text()), S(QStringLiteral("00:03:10")));
  // The label has room for the first moonrise, 00:03:10; the second of the same day, 23:18:06,
  // appears only in the tip.
  EXPECT_EQ(S(f.uppgang->toolTip()), S(kWindowTip + second + QStringLiteral("23:18:06")));
  for (QLabel* label : {f.nedgang, f.hogstupp, f.soluppgang, f.solnedgang, f.solhogstupp})
    EXPECT_EQ(S(label->toolTip()), S(kWindowTip)) << label->objectName().toStdString();

  // The sky: one moonrise, the sun up all day.
  f.SkyTimes->trigger();
  const QString up = QStringLiteral("\nCe jour-là, le soleil est toujours levé");
  // The line about the sun staying up belongs to sunrise and sunset, which have no time to show.
  // The sun's highest point still has one, so its tip stays plain.
  const struct {
    QLabel* label;
    QString text, tip;
  } sky[] = {
      {f.uppgang, QStringLiteral("22:49:25"), kSkyTip},
      {f.nedgang, QStringLiteral("19:08:23"), kSkyTip},
      {f.hogstupp, QStringLiteral("08:43:28"), kSkyTip},
      {f.soluppgang, QStringLiteral("-"), kSkyTip + up},
      {f.solnedgang, QStringLiteral("-"), kSkyTip + up},
      {f.solhogstupp, QStringLiteral("12:46:00"), kSkyTip},
  };
  for (const auto& s : sky) {
    SCOPED_TRACE(s.label->objectName().toStdString());
    EXPECT_EQ(S(s.label->text()), S(s.text));
    EXPECT_EQ(S(s.label->toolTip()), S(s.tip));
  }
  // The day before has two moonrises in the sky's figures as well.
  QTest::keyClick(f.ZDCalendar, Qt::Key_Left);
  // One day back, on 20 June, the moon rises at 00:21:37 and again at 23:48:27, so the extra line
  // is not peculiar to the window's precision.
  EXPECT_EQ(S(f.uppgang->text()), S(QStringLiteral("00:21:37")));
  EXPECT_EQ(S(f.uppgang->toolTip()), S(kSkyTip + second + QStringLiteral("23:48:27")));
  EXPECT_EQ(S(f.soluppgang->toolTip()), S(kSkyTip + up));
  // Each caption carries its label's tip.
  const char* const captions[] = {
      "Lever de la lune:", "Coucher de la lune:", "Lune au plus haut:",
      "Lever du soleil:",  "Coucher du soleil:",  "Soleil au plus haut:"};
  // Captions and labels run in the same order, so one index pairs them. Checking the caption's
  // text first makes sure the tip is compared for the right pair.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(S(f.TimeCaptions()[i]->text()), captions[i]);
    EXPECT_EQ(S(f.TimeCaptions()[i]->toolTip()), S(f.TimeLabels()[i]->toolTip())) << i;
  }
  // And the window's "-" on a polar day says nothing of the sun.
  f.WindowTimes->trigger();
  EXPECT_EQ(S(f.soluppgang->text()), S(QStringLiteral("-")));
  EXPECT_EQ(S(f.soluppgang->toolTip()), S(kWindowTip));
}

// TimeLabelTip() is static and works from its arguments alone, so this table needs no window and
// can hold cases that no chosen date has to produce.
TEST(TimeLabelTipTest, EveryKindStateAndPrecision) {
  using core::TSkyStatus;
  const QString t = QStringLiteral("23:18:05");
  const QString w = kWindowTip, s = kSkyTip;
  // The kind counts in label order: 0 to 2 are the moon's rise, set and highest point, 3 to 5 the
  // sun's. Kind 4 with a second time thus reads "Deuxième coucher", and with AlwaysAbove speaks of
  // "le soleil". The adjective follows the body's gender, "couchée" for the moon and "couché" for
  // the sun.
  const struct {
    std::size_t kind;
    TTimePrecision precision;
    QString second;
    TSkyStatus status;
    QString tip;
  } rows[] = {
      {0, TTimePrecision::Window, {}, TSkyStatus::None, w},
      {0, TTimePrecision::Window, t, TSkyStatus::None, w + "\nDeuxième lever : " + t},
      {1, TTimePrecision::Window, t, TSkyStatus::None, w + "\nDeuxième coucher : " + t},
      {2, TTimePrecision::Window, t, TSkyStatus::None,
       w + "\nDeuxième passage au plus haut : " + t},
      {3, TTimePrecision::Sky, t, TSkyStatus::Event, s + "\nDeuxième lever : " + t},
      {4, TTimePrecision::Sky, t, TSkyStatus::Event, s + "\nDeuxième coucher : " + t},
      {5, TTimePrecision::Sky, t, TSkyStatus::Event, s + "\nDeuxième passage au plus haut : " + t},
      {0, TTimePrecision::Sky, {}, TSkyStatus::None, s},
      {0,
       TTimePrecision::Sky,
       {},
       TSkyStatus::AlwaysAbove,
       s + "\nCe jour-là, la lune est toujours levée"},
      {1,
       TTimePrecision::Sky,
       {},
       TSkyStatus::AlwaysBelow,
       s + "\nCe jour-là, la lune est toujours couchée"},
      {3,
       TTimePrecision::Sky,
       {},
       TSkyStatus::AlwaysBelow,
       s + "\nCe jour-là, le soleil est toujours couché"},
      {4,
       TTimePrecision::Sky,
       {},
       TSkyStatus::AlwaysAbove,
       s + "\nCe jour-là, le soleil est toujours levé"},
      // The window's figures do not tell a body that stays up or down.
      {4, TTimePrecision::Window, {}, TSkyStatus::AlwaysAbove, w},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(S(TForm1::TimeLabelTip(r.kind, r.precision, r.second, r.status)), S(r.tip));
  }
}

// For a person to look at: the menu open over the labels, and a label's tool
// tip shown by the pointer resting on it or on a caption. Under Xvfb the
// pictures are written where SELVANE_SCREENSHOT_TIMES_MENU,
// SELVANE_SCREENSHOT_TIMES_TIP and SELVANE_SCREENSHOT_TIMES_POLAR point.
TEST_F(TimePrecisionTest, MenuAndToolTipOverTheWindow) {
  TForm1& f = Start();
  while (f.Timer1->Enabled()) f.Timer1Timer();
  QTest::keyClick(f.ZDCalendar, Qt::Key_Left);  // 20 June: two moonrises
  while (f.Timer1->Enabled()) f.Timer1Timer();
  f.SkyTimes->trigger();
  // Pointer events and screen pictures need the window to be really on the screen, not merely
  // asked to show.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // Does nothing when the variable is unset, so an ordinary run writes no files. The short wait
  // lets pending painting finish, and window 0 stands for the whole screen, which brings in the
  // menu or tip lying over the window.
  const auto shoot = [&f](const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return;
    QTest::qWait(100);
    f.screen()->grabWindow(0).save(QString::fromLocal8Bit(path));
  };

  RightClick(f, f.uppgang);
  ASSERT_TRUE(f.TimesMenu->isVisible());
  EXPECT_TRUE(f.screen()->geometry().contains(f.TimesMenu->geometry()));
  // An entry has to be wider than its text, or the French wording would be cut off.
  for (QAction* a : f.TimesMenu->actions()) {
    EXPECT_GT(f.TimesMenu->actionGeometry(a).width(),
              f.TimesMenu->fontMetrics().horizontalAdvance(a->text()));
  }
  shoot("SELVANE_SCREENSHOT_TIMES_MENU");
  f.TimesMenu->hide();

  // The pointer comes to rest on the label of the active window.
  f.activateWindow();
  // Qt shows tool tips only for widgets of the active window, unless a widget asks otherwise.
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.isActiveWindow(); }));
  const QPoint center = f.uppgang->mapTo(&f, f.uppgang->rect().center());
  // Starts 20 pixels higher so that the second move is a real movement onto the label; the tip's
  // delay runs from there.
  QTest::mouseMove(f.windowHandle(), center - QPoint(0, 20));
  QTest::mouseMove(f.windowHandle(), center);
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(S(QToolTip::text()), S(kSkyTip + QStringLiteral("\nDeuxième lever : 23:48:27")));
  shoot("SELVANE_SCREENSHOT_TIMES_TIP");
  // The tip must not linger into the next wait, which also looks for a visible tip.
  QToolTip::hideText();

  // On the caption of a label that shows "-".
  const QPoint caption = f.Label16->mapTo(&f, f.Label16->rect().center());
  QTest::mouseMove(f.windowHandle(), caption - QPoint(0, 20));
  QTest::mouseMove(f.windowHandle(), caption);
  // Waits for the word "soleil" as well, since the moonrise tip from before could still be on the
  // screen and would satisfy visibility alone.
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("soleil")); }));
  EXPECT_EQ(S(QToolTip::text()),
            S(kSkyTip + QStringLiteral("\nCe jour-là, le soleil est toujours levé")));
  shoot("SELVANE_SCREENSHOT_TIMES_POLAR");
  QToolTip::hideText();
}

}  // namespace
