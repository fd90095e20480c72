// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own settings of the window, apart from the twelve preference
// lines of ovpref.ini: an INI file (QSettings) at
// $XDG_CONFIG_HOME/selvane/selvane.conf, or $HOME/.config/selvane/selvane.conf
// when XDG_CONFIG_HOME is unset or not absolute. It holds which times the
// window's six time labels show.
#pragma once

#include <QString>

namespace core {

// The figures behind the six time labels: the window's own (DayFigures.h)
// or those of the sky-accurate mode (SkyTimes.h).
enum class TTimePrecision { Window, Sky };

inline constexpr const char* kUserSettingsFileName = "selvane.conf";
// The key and its two values; any other value, or none, reads as "window".
inline constexpr const char* kTimePrecisionKey = "times/precision";
inline constexpr const char* kWindowPrecisionValue = "window";
inline constexpr const char* kSkyPrecisionValue = "sky";

// The file's path from the two variables' values; empty when neither gives
// a folder (XDG_CONFIG_HOME not absolute and HOME empty).
QString UserSettingsPath(const QString& xdgConfigHome, const QString& home);
// The same from the environment.
QString UserSettingsPath();

// The stored choice; the window's own figures for an empty path or a
// missing, unreadable or damaged file.
TTimePrecision ReadTimePrecision(const QString& path);
// Stores the choice, making the file's folder if need be; false when the
// file could not be written.
bool WriteTimePrecision(const QString& path, TTimePrecision precision);

}  // namespace core
