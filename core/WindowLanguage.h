// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one language, chosen from the user's locale variables: the
// texts are written in French and translated into English, and dates, times
// and weekday names follow the same language with a 24-hour clock.
#pragma once

#include <functional>

#include <QLocale>
#include <QString>

namespace core {

enum class TWindowLanguage { French, English };

// Reads one environment variable; an unset one reads as a null string.
using TEnvironmentReader = std::function<QString(const char* name)>;

// The first that is set and not empty of LANGUAGE (its first entry before a
// colon), LC_ALL, LC_MESSAGES and LANG gives English when it begins with
// "en", French otherwise and when none is set.
TWindowLanguage WindowLanguageFrom(const TEnvironmentReader& read);
// The same, from this process's environment.
TWindowLanguage WindowLanguage();

// The locale of the window's dates, times and weekday names; both keep a
// 24-hour clock (English is that of Great Britain).
QLocale WindowLocale(TWindowLanguage language);

// The suffix of the window's translation file: "en" for English, empty for
// French, which the sources are written in.
QString TranslationSuffix(TWindowLanguage language);

}  // namespace core
