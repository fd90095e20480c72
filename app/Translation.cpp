// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translation.h"

#include <memory>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {

// Owns the one installed translator, since QCoreApplication keeps no more than a pointer to it;
// null while the texts are French.
std::unique_ptr<QTranslator>& InstalledTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool UseWindowLanguage(core::TWindowLanguage language) {
  QLocale::setDefault(core::WindowLocale(language));
  std::unique_ptr<QTranslator>& installed = InstalledTranslator();
  // Taken out before the new file is read, so that a change to French or a failed load leaves no
  // old translation behind.
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString suffix = core::TranslationSuffix(language);
  if (suffix.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral(":/translations/selvane_%1.qm").arg(suffix))) return false;
  QCoreApplication::installTranslator(translator.get());
  // The object stays at its address, so the pointer Qt holds remains good.
  installed = std::move(translator);
  return true;
}

}  // namespace app
