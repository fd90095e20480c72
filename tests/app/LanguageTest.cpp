// SPDX-License-Identifier: GPL-3.0-or-later
// The window in each of its two languages: every text it shows or names is
// in that language, the messages too, and its times keep a 24-hour clock.
#include <gtest/gtest.h>

#include <set>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QXmlStreamReader>

#include "calendar/ZDCal.h"
#include "calendar/ZDCalAccessible.h"
#include "core/SkyTimes.h"
#include "core/SpecialDays.h"
#include "core/WindowLanguage.h"
#include "app/Form1.h"
#include "app/Translation.h"
#include "tests/support/WindowFixture.h"

using app::TForm1;
using core::TWindowLanguage;

namespace {

struct TTranslations {
  QStringList french;   // the sources
  QStringList english;  // their translations
};

TTranslations ReadTranslations() {
  TTranslations t;
  QFile file(QStringLiteral(SELVANE_SOURCE_DIR "/translations/selvane_en.ts"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("source")) t.french << xml.readElementText();
    if (xml.name() == QLatin1String("translation")) t.english << xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return t;
}

// Addresses are no words of either language.
QString WithoutAddresses(QString text) {
  static const QRegularExpression address(QStringLiteral(R"(\S*(://|@|\.\p{L})\S*)"));
  return text.remove(address);
}

std::set<QString> WordsOf(const QStringList& texts) {
  static const QRegularExpression word(QStringLiteral(R"(\p{L}{3,})"));
  std::set<QString> words;
  for (const QString& text : texts) {
    for (auto it = word.globalMatch(WithoutAddresses(text)); it.hasNext();)
      words.insert(it.next().captured().toLower());
  }
  return words;
}

// The words of one language that the other never uses: a French window
// showing one of the English words has a text left untranslated back, an
// English window showing a French one has a text the translation misses.
std::set<QString> OnlyIn(const std::set<QString>& these, const std::set<QString>& others) {
  std::set<QString> only;
  for (const QString& w : these)
    if (!others.count(w)) only.insert(w);
  return only;
}

// Everything the window shows or names: captions, entries, tool tips,
// menu items, accessible names and descriptions.
QStringList TextsOf(TForm1& f) {
  QStringList texts{f.windowTitle(), f.Traymoon->Hint()};
  QList<QWidget*> widgets = f.findChildren<QWidget*>();
  widgets.prepend(&f);
  for (QWidget* w : widgets) {
    texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
      texts << a->text(QAccessible::Name) << a->text(QAccessible::Description);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text() << list->item(row)->toolTip();
    }
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      for (const QAction* action : menu->actions()) texts << action->text() << action->toolTip();
    }
  }
  texts.removeAll(QString());
  return texts;
}

class WindowLanguages : public support::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    previousLocale_ = QLocale();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    app::UseWindowLanguage(TWindowLanguage::French);
    QLocale::setDefault(previousLocale_);
  }

  // A window in an empty folder, started to its first tick, with only its
  // own messages recorded.
  TForm1& StartIn(TWindowLanguage language) {
    form_.reset();
    QFile::remove(QStringLiteral("ovpref.ini"));
    messages_.clear();
    EXPECT_TRUE(app::UseWindowLanguage(language));
    TForm1& f = Create();
    f.Timer4Timer();
    while (f.Timer1->Enabled()) f.Timer1Timer();
    return f;
  }

  static const char* NameOf(TWindowLanguage language) {
    return language == TWindowLanguage::English ? "English" : "French";
  }

  QLocale previousLocale_;
};

TEST_F(WindowLanguages, EachWindowSpeaksOnlyItsLanguage) {
  const TTranslations t = ReadTranslations();
  ASSERT_EQ(t.french.size(), t.english.size());
  ASSERT_GT(t.french.size(), 50);
  const std::set<QString> frenchWords = WordsOf(t.french);
  const std::set<QString> englishWords = WordsOf(t.english);
  for (const TWindowLanguage language : {TWindowLanguage::French, TWindowLanguage::English}) {
    SCOPED_TRACE(NameOf(language));
    const bool english = language == TWindowLanguage::English;
    TForm1& f = StartIn(language);
    QStringList texts = TextsOf(f) + messages_;
    // Every kind of tool tip a time label can carry.
    for (const core::TTimePrecision precision :
         {core::TTimePrecision::Window, core::TTimePrecision::Sky}) {
      for (std::size_t kind : {0u, 4u}) {
        texts << TForm1::TimeLabelTip(kind, precision, QStringLiteral("03:04:05"),
                                      core::TSkyStatus::AlwaysAbove)
              << TForm1::TimeLabelTip(kind, precision, QString(), core::TSkyStatus::AlwaysBelow);
      }
    }
    texts << f.ZDCalendar->ShortDayName(1).c_str();
    // The calendar's cells as a reader hears them, and a month of each kind
    // of special day, as the calendar's tool tips show them.
    for (int row = 1; row < f.ZDCalendar->RowCount(); ++row)
      for (int col = 0; col < f.ZDCalendar->ColCount(); ++col)
        texts << calendar::CalendarCellDescription(*f.ZDCalendar, col, row);
    struct SpecialMonth {
      int year, month;
      core::TSkyPlace place;
      double zone;
    };
    const SpecialMonth specialMonths[] = {
        {2023, 4, {48.85, -2.35}, 2},    // hybrid, not seen here
        {2026, 3, {35.68, -139.69}, 9},  // total lunar
        {2026, 8, {41.65, 0.88}, 2},     // total solar, supermoon, partial lunar
        {2026, 8, {48.85, -2.35}, 2},    // partial solar
        {2027, 2, {48.85, -2.35}, 1},    // annular, penumbral
    };
    int specialTexts = 0;
    for (const SpecialMonth& m : specialMonths)
      for (const core::TSpecialEvent& e : core::SpecialEventsOf(m.year, m.month, m.place, m.zone)) {
        texts << e.Text;
        ++specialTexts;
      }
    ASSERT_GE(specialTexts, 9);
    ASSERT_GT(texts.size(), 100);

    const std::set<QString> foreign =
        english ? OnlyIn(frenchWords, englishWords) : OnlyIn(englishWords, frenchWords);
    ASSERT_GT(foreign.size(), 50u);
    for (const QString& text : texts) {
      for (const QString& word : WordsOf({text})) {
        EXPECT_FALSE(foreign.count(word))
            << '"' << word.toStdString() << "\" in \"" << text.toStdString() << '"';
      }
      // Accents are French; the English window has none.
      if (english) {
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[à-ÿœ]"))))
            << text.toStdString();
      }
    }
  }
}

TEST_F(WindowLanguages, MessagesAndDescribedTextsInEachLanguage) {
  struct TCase {
    TWindowLanguage language;
    const char* loadError;
    const char* dayError;
    const char* saved;
    const char* firstZone;
    const char* sunsetCaption;
  };
  const TCase cases[] = {
      {TWindowLanguage::French, "Une erreur s'est produite lors du chargement des paramètres",
       "Erreur de jour, veuillez choisir le jour manuellement", "Modifications enregistrées",
       "-12 Nations de l'océan Pacifique ", "Coucher du soleil:"},
      {TWindowLanguage::English, "An error occurred while loading preferences",
       "Day error, please choose day manually", "Changes saved", "-12 Pacific Ocean nations ",
       "Sunset:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(NameOf(c.language));
    TForm1& f = StartIn(c.language);
    EXPECT_EQ(messages_, QStringList{QString::fromUtf8(c.loadError)});
    // A list without a selection makes the month list's handler fail.
    TForm1::SelectIndex(f.ListBox1, -1);
    messages_.clear();
    f.ListBox1Click();
    EXPECT_EQ(messages_, QStringList{QString::fromUtf8(c.dayError)});
    messages_.clear();
    f.ButtonSparaClick();
    EXPECT_EQ(messages_, QStringList{QString::fromUtf8(c.saved)});
    EXPECT_EQ(f.ListBox3->item(0)->text(), QString::fromUtf8(c.firstZone));
    EXPECT_EQ(f.Label18->text(), QString::fromUtf8(c.sunsetCaption));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Selvane 3.3"));
  }
}

// The real box: its one button reads "OK" in both windows.
TEST_F(WindowLanguages, TheMessageBoxButtonReadsOkInBoth) {
  for (const TWindowLanguage language : {TWindowLanguage::French, TWindowLanguage::English}) {
    SCOPED_TRACE(NameOf(language));
    ASSERT_TRUE(app::UseWindowLanguage(language));
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      box->accept();
    });
    TForm1::DefaultMessage(TForm1::tr(TForm1::kDayErrorText));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
  }
}

TEST_F(WindowLanguages, WeekdaysAndTimesFollowTheWindowWithA24HourClock) {
  // 20 December 2026 near 59 degrees north: the sun sets in the afternoon.
  static const QRegularExpression clock(QStringLiteral(R"(^(\d\d:\d\d:\d\d|-)$)"));
  struct TCase {
    TWindowLanguage language;
    const char* monday;
    const char* sunday;
  };
  for (const TCase& c : {TCase{TWindowLanguage::French, "lun.", "dim."},
                         TCase{TWindowLanguage::English, "Mon", "Sun"}}) {
    SCOPED_TRACE(NameOf(c.language));
    TForm1& f = StartIn(c.language);
    EXPECT_EQ(QString::fromStdString(f.ZDCalendar->ShortDayName(1)), QString::fromUtf8(c.monday));
    EXPECT_EQ(QString::fromStdString(f.ZDCalendar->ShortDayName(0)), QString::fromUtf8(c.sunday));
    for (const QLabel* label : f.TimeLabels()) {
      EXPECT_TRUE(clock.match(label->text()).hasMatch())
          << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    EXPECT_GE(f.solnedgang->text().left(2).toInt(), 13) << f.solnedgang->text().toStdString();
    for (QAction* precision : {f.WindowTimes, f.SkyTimes}) {
      precision->trigger();
      for (const QLabel* label : f.TimeLabels())
        EXPECT_TRUE(clock.match(label->text()).hasMatch()) << label->text().toStdString();
    }
  }
}

// English captions may be longer than the French ones; none may run past
// its own box or out of the window, and the fixed places stay.
TEST_F(WindowLanguages, EnglishTextsFitTheFixedLayout) {
  for (const TWindowLanguage language : {TWindowLanguage::French, TWindowLanguage::English}) {
    SCOPED_TRACE(NameOf(language));
    TForm1& f = StartIn(language);
    f.show();  // lays out the radio group
    for (QWidget* w : f.findChildren<QWidget*>()) {
      const QWidget* parent = w->parentWidget();
      if (!w->isVisibleTo(&f) || !parent) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      if (text.isEmpty() || text.contains(QLatin1Char('\n'))) continue;
      int room = w->width();
      if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
      } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        room =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
      }
      EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room + 1)
          << w->objectName().toStdString() << " \"" << text.toStdString() << '"';
      EXPECT_LE(w->geometry().right(), parent->width() - 1)
          << w->objectName().toStdString() << " \"" << text.toStdString() << '"';
    }
    EXPECT_EQ(f.Buttonweek->geometry(), QRect(680, 99, 120, 25));
    EXPECT_EQ(f.Checkfiske->geometry(), QRect(512, 214, 159, 19));
    EXPECT_EQ(f.CheckStart->geometry(), QRect(510, 88, 162, 14));
  }
}

// Pictures to look at: SELVANE_SCREENSHOT_ENGLISH and _FRENCH, each with a
// _HELP twin showing the help panel.
TEST_F(WindowLanguages, Screenshots) {
  for (const TWindowLanguage language : {TWindowLanguage::French, TWindowLanguage::English}) {
    TForm1& f = StartIn(language);
    f.show();
    const QString name =
        QStringLiteral("SELVANE_SCREENSHOT_") + QString::fromLatin1(NameOf(language)).toUpper();
    const QImage shot = f.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(800, 480) * shot.devicePixelRatio());
    f.ButtonHelpknappClick();
    const QImage help = f.grab().toImage();
    if (const QString path = qEnvironmentVariable(name.toLatin1()); !path.isEmpty()) {
      shot.save(path);
      help.save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-help.png")));
    }
  }
}

}  // namespace
