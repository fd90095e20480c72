// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace core {

QString UserSettingsPath(const QString& xdgConfigHome, const QString& home) {
  QString config;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the launcher and
  // the almanac do.
  if (xdgConfigHome.startsWith(QLatin1Char('/'))) {
    config = xdgConfigHome;
  } else if (!home.isEmpty()) {
    config = home + QStringLiteral("/.config");
  } else {
    return QString();
  }
  return config + QStringLiteral("/selvane/") + QLatin1String(kUserSettingsFileName);
}

QString UserSettingsPath() {
  return UserSettingsPath(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
}

TTimePrecision ReadTimePrecision(const QString& path) {
  // QSettings takes a folder or a file it may not read as an empty file.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return TTimePrecision::Window;
  const QSettings settings(path, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return TTimePrecision::Window;
  return settings.value(QLatin1String(kTimePrecisionKey)).toString() ==
                 QLatin1String(kSkyPrecisionValue)
             ? TTimePrecision::Sky
             : TTimePrecision::Window;
}

bool WriteTimePrecision(const QString& path, TTimePrecision precision) {
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSettings settings(path, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return false;
  settings.setValue(
      QLatin1String(kTimePrecisionKey),
      QLatin1String(precision == TTimePrecision::Sky ? kSkyPrecisionValue : kWindowPrecisionValue));
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace core
