// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language put to work: the English translation of the texts,
// built into the program, and the default locale of dates and times.
#pragma once

#include "core/WindowLanguage.h"

namespace app {

// Makes `language` the one of every window created after it: its
// translation installed in the application (none for French, the language
// of the sources) and its locale the default one. Returns false when the
// English translation cannot be loaded; the texts then stay French, while
// dates and times still follow `language`. Needs the QCoreApplication; may
// be called again with another language.
bool UseWindowLanguage(core::TWindowLanguage language);

}  // namespace app
