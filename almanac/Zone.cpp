// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Zone.h"

#include <cmath>
#include <cstdio>
#include <set>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTime>

namespace almanac {
namespace {

// Julian day number of day 0 of the date-time values, 30 December 1899.
constexpr qint64 kJulianDayOfDayZero = 2415019;
// Day 0 of the date-time values counted from 1 January 1970.
constexpr double kUnixEpochDay = 25569;

// Where Qt (and the C library) look for the zone files, in that order.
QStringList ZoneDirectories() {
  QStringList dirs;
  const QString tzdir = qEnvironmentVariable("TZDIR");
  if (!tzdir.isEmpty()) dirs << tzdir;
  dirs << QStringLiteral("/usr/share/zoneinfo") << QStringLiteral("/usr/lib/zoneinfo");
  return dirs;
}

bool IsZoneFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(4) == "TZif";
}

// The copies under posix/ and right/ repeat every name; posixrules and
// localtime are the database's own settings, not zones.
bool IsDatabaseSetting(const QString& name) {
  return name.startsWith(QLatin1String("posix/")) || name.startsWith(QLatin1String("right/")) ||
         name == QLatin1String("posixrules") || name == QLatin1String("localtime");
}

// A relative name of plain parts: no way out of the zone directory.
bool IsPlainRelativeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

int RoundToMinutes(int seconds) {
  return static_cast<int>(std::lround(static_cast<double>(seconds) / 60.0));
}

QDate DateOfDayNumber(int dayNumber) {
  return QDate::fromJulianDay(kJulianDayOfDayZero + dayNumber);
}

}  // namespace

bool IsKnownZoneName(const std::string& name) {
  if (!IsPlainRelativeName(name) || IsDatabaseSetting(QString::fromStdString(name))) return false;
  const QByteArray id = QByteArray::fromStdString(name);
  if (QTimeZone::isTimeZoneIdAvailable(id)) return true;
  for (const QString& dir : ZoneDirectories()) {
    if (IsZoneFile(dir + QLatin1Char('/') + QString::fromStdString(name)))
      return QTimeZone(id).isValid();
  }
  return false;
}

std::vector<std::string> KnownZoneNames() {
  std::set<std::string> names;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) names.insert(id.toStdString());
  for (const QString& dir : ZoneDirectories()) {
    if (!QDir(dir).exists()) continue;
    const QDir root(dir);
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = root.relativeFilePath(path);
      if (!IsDatabaseSetting(name) && IsZoneFile(path)) names.insert(name.toStdString());
    }
    break;
  }
  return {names.begin(), names.end()};
}

double MidnightUtc(int dayNumber, const ZoneRule& zone) {
  const double guess = dayNumber - zone.NoonOffsetMinutes(dayNumber) / 1440.0;
  return dayNumber - zone.OffsetMinutesAt(guess) / 1440.0;
}

int LocalDayOf(double utc, int offsetMinutes) {
  const long long minutes = std::llround((utc + offsetMinutes / 1440.0) * 1440.0);
  return static_cast<int>(minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440));
}

std::string OffsetText(int minutes) {
  char b[16];
  const int a = std::abs(minutes);
  std::snprintf(b, sizeof b, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
  return b;
}

ZoneRule::ZoneRule(const ZoneSpec& spec) : spec_(spec) {
  if (spec.kind == ZoneSpec::Kind::Named) zone_ = QTimeZone(QByteArray::fromStdString(spec.name));
  if (spec.kind == ZoneSpec::Kind::Computer) zone_ = QTimeZone::systemTimeZone();
}

int ZoneRule::NoonOffsetMinutes(int dayNumber) const {
  if (!spec_.PerDate()) return spec_.fixedMinutes;
  const QDateTime noon(DateOfDayNumber(dayNumber), QTime(12, 0), zone_);
  return RoundToMinutes(noon.offsetFromUtc());
}

int ZoneRule::OffsetMinutesAt(double utc) const {
  if (!spec_.PerDate()) return spec_.fixedMinutes;
  const double ms = std::round((utc - kUnixEpochDay) * 86400000.0);
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), QTimeZone::utc());
  return RoundToMinutes(zone_.offsetFromUtc(at));
}

std::vector<int> ZoneRule::SkippedDates(int first, int last) const {
  std::vector<int> skipped;
  if (!spec_.PerDate() || last < first) return skipped;
  const auto instant = [](double day) {
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround((day - kUnixEpochDay) * 86400000.0)), QTimeZone::utc());
  };
  for (const QTimeZone::OffsetData& t : zone_.transitions(instant(first - 2), instant(last + 2))) {
    const double at = kUnixEpochDay + t.atUtc.toMSecsSinceEpoch() / 86400000.0;
    const int before = zone_.offsetFromUtc(t.atUtc.addMSecs(-1));
    // Local clock just before and just after the change, as day values: a
    // date whose midnight and next midnight both lie in the gap never was.
    const double from = at + before / 86400.0, to = at + t.offsetFromUtc / 86400.0;
    for (int d = static_cast<int>(std::ceil(from)); d + 1 <= to; ++d)
      if (d >= first && d <= last) skipped.push_back(d);
  }
  return skipped;
}

std::string ZoneRule::Abbreviation(int dayNumber) const {
  if (!spec_.PerDate()) return {};
  const QDateTime noon(DateOfDayNumber(dayNumber), QTime(12, 0), zone_);
  return zone_.abbreviation(noon).toStdString();
}

std::string ZoneRule::Name() const {
  switch (spec_.kind) {
    case ZoneSpec::Kind::Named: return spec_.name;
    case ZoneSpec::Kind::Computer: return zone_.id().toStdString();
    case ZoneSpec::Kind::Fixed:
    case ZoneSpec::Kind::Window: break;
  }
  return OffsetText(spec_.fixedMinutes);
}

}  // namespace almanac
