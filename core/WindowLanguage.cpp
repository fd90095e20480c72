// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WindowLanguage.h"

#include <QtGlobal>

namespace core {

TWindowLanguage WindowLanguageFrom(const TEnvironmentReader& read) {
  // LANGUAGE is a colon-separated list of preferences; gettext's rule of
  // taking it first holds only for its first entry here, since the window
  // has no third language to fall back on.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    QString value = read(name);
    if (qstrcmp(name, "LANGUAGE") == 0) value = value.section(QLatin1Char(':'), 0, 0);
    if (value.isEmpty()) continue;
    return value.startsWith(QLatin1String("en")) ? TWindowLanguage::English
                                                 : TWindowLanguage::French;
  }
  return TWindowLanguage::French;
}

TWindowLanguage WindowLanguage() {
  return WindowLanguageFrom([](const char* name) { return qEnvironmentVariable(name); });
}

QLocale WindowLocale(TWindowLanguage language) {
  return language == TWindowLanguage::English ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                              : QLocale(QLocale::French, QLocale::France);
}

QString TranslationSuffix(TWindowLanguage language) {
  return language == TWindowLanguage::English ? QStringLiteral("en") : QString();
}

}  // namespace core
