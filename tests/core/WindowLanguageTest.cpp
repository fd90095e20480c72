// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WindowLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <QTime>

#include "calendar/DateTime.h"
#include "core/TimeText.h"

namespace core {
namespace {

// Checks which window language follows from the environment's variables and what the locale for
// that language prints. Each row hands WindowLanguageFrom a map in place of the real environment,
// so the outcome does not depend on the machine that runs it. WindowLocale is then asked, for both
// languages, for clock times, weekdays and month names.
struct TLanguageCase {
  const char* why;
  std::map<std::string, const char*> variables;
  TWindowLanguage language;
};

TEST(WindowLanguage, TheFirstSetVariableDecides) {
  using enum TWindowLanguage;
  // A variable that is set settles the matter even when it names neither French nor English: es:en
  // gives French, whatever its second entry and LANG say. An empty value, or a LANGUAGE whose
  // first entry is empty, leaves the choice to the next variable.
  const TLanguageCase cases[] = {
      {"nothing set", {}, French},
      {"C", {{"LANG", "C"}}, French},
      {"POSIX", {{"LC_ALL", "POSIX"}}, French},
      {"French", {{"LANG", "fr_FR.UTF-8"}}, French},
      {"German", {{"LANG", "de_DE.UTF-8"}}, French},
      {"Spanish before English", {{"LANGUAGE", "es:en"}, {"LANG", "en_US.UTF-8"}}, French},
      {"American", {{"LANG", "en_US.UTF-8"}}, English},
      {"British, no encoding", {{"LANG", "en_GB"}}, English},
      {"bare en", {{"LC_MESSAGES", "en"}}, English},
      {"LANGUAGE's first entry", {{"LANGUAGE", "en_GB:fr"}, {"LANG", "fr_FR.UTF-8"}}, English},
      {"empty LANGUAGE is unset", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, English},
      {"LANGUAGE with an empty first entry", {{"LANGUAGE", ":de"}, {"LANG", "en_IE"}}, English},
      {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "en_US"}}, French},
      {"LC_ALL before LANG", {{"LC_ALL", "en_AU.UTF-8"}, {"LANG", "fr_FR"}}, English},
      {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "C"}, {"LANG", "en_US"}}, French},
      {"an empty LC_ALL is skipped", {{"LC_ALL", ""}, {"LANG", "en_US"}}, English},
      {"only the beginning counts", {{"LANG", "ben_IN"}}, French},
      {"LC_TIME is not asked", {{"LC_TIME", "en_US"}, {"LANG", "fr_FR"}}, French},
  };
  for (const TLanguageCase& c : cases) {
    // A name absent from the map reads as a null QString, an empty entry as an empty one; the rows
    // expect both to count as unset.
    const auto read = [&c](const char* name) {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? QString() : QString::fromLatin1(found->second);
    };
    EXPECT_EQ(WindowLanguageFrom(read), c.language) << c.why;
  }
}

TEST(WindowLocale, BothLanguagesKeepA24HourClock) {
  // 51227 seconds into the day: an hour past noon tells 14 from the 2 of a 12-hour clock.
  const double afternoon =
      calendar::EncodeDate(2026, 12, 21) + (14 * 3600 + 13 * 60 + 47) / 86400.0;
  for (const TWindowLanguage language : {TWindowLanguage::French, TWindowLanguage::English}) {
    const QLocale locale = WindowLocale(language);
    EXPECT_EQ(TimeText(afternoon, locale), QStringLiteral("14:13:47"));
    const QString shortTime = locale.toString(QTime(14, 13), QLocale::ShortFormat);
    EXPECT_EQ(shortTime, QStringLiteral("14:13")) << shortTime.toStdString();
  }
}

TEST(WindowLocale, WeekdaysAndMonthsInTheWindowsLanguage) {
  const QLocale french = WindowLocale(TWindowLanguage::French);
  const QLocale english = WindowLocale(TWindowLanguage::English);
  // Qt numbers the weekdays from 1, Monday, to 7, Sunday.
  EXPECT_EQ(french.dayName(1, QLocale::ShortFormat), QStringLiteral("lun."));
  EXPECT_EQ(french.dayName(7, QLocale::ShortFormat), QStringLiteral("dim."));
  EXPECT_EQ(english.dayName(1, QLocale::ShortFormat), QStringLiteral("Mon"));
  EXPECT_EQ(english.dayName(7, QLocale::ShortFormat), QStringLiteral("Sun"));
  EXPECT_EQ(french.monthName(12), QStringLiteral("décembre"));
  EXPECT_EQ(english.monthName(12), QStringLiteral("December"));
}

}  // namespace
}  // namespace core
