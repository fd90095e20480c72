// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTime>

#include "calendar/DateTime.h"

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
  const int a = std::abs(minutes);
  const int h = a / 60, m = a % 60;
  if (h > 99) {
    char b[16];
    std::snprintf(b, sizeof b, "%c%02d:%02d", minutes < 0 ? '-' : '+', h, m);
    return b;
  }
  const char text[] = {minutes < 0 ? '-' : '+',         static_cast<char>('0' + h / 10),
                       static_cast<char>('0' + h % 10), ':',
                       static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
  return std::string(text, sizeof text);
}

// The offsets of a zone as a list of changes: from each universal instant on
// (a date-time value), the offset in whole minutes.
struct ZoneRule::Offsets {
  int before = 0;            // before the first change
  std::vector<qint64> at;    // the instants of the changes, ms since 1970, in order
  std::vector<int> minutes;  // the offset from each

  static qint64 Msecs(double utc) {
    return static_cast<qint64>(std::llround((utc - kUnixEpochDay) * 86400000.0));
  }
  int At(double utc) const {
    const auto it = std::upper_bound(at.begin(), at.end(), Msecs(utc));
    return it == at.begin() ? before : minutes[static_cast<size_t>(it - at.begin() - 1)];
  }
};

namespace {

QDateTime InstantOf(double day) {
  return QDateTime::fromMSecsSinceEpoch(
      static_cast<qint64>(std::llround((day - kUnixEpochDay) * 86400000.0)), QTimeZone::utc());
}

QTimeZone ZoneOf(const ZoneSpec& spec) {
  if (spec.kind == ZoneSpec::Kind::Named) return QTimeZone(QByteArray::fromStdString(spec.name));
  return QTimeZone::systemTimeZone();
}

}  // namespace

ZoneRule::ZoneRule(const ZoneSpec& spec) : spec_(spec) {
  if (!spec.PerDate()) return;
  // Each zone's list is read once; the mutex only guards the cache.
  static std::mutex mutex;
  static std::map<std::pair<int, std::string>, std::shared_ptr<const Offsets>> cache;
  const std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<const Offsets>& entry = cache[{static_cast<int>(spec.kind), spec.name}];
  if (!entry) {
    auto offsets = std::make_shared<Offsets>();
    const QTimeZone zone = ZoneOf(spec);
    // A day's margin round the years offered, for the days before the first
    // date and after the last that a date's events reach.
    const double from = calendar::EncodeDate(calendar::kFirstYear, 1, 1) - 3;
    const double to = calendar::EncodeDate(calendar::kLastYear, 12, 31) + 3;
    offsets->before = RoundToMinutes(zone.offsetFromUtc(InstantOf(from)));
    for (const QTimeZone::OffsetData& t : zone.transitions(InstantOf(from), InstantOf(to))) {
      offsets->at.push_back(t.atUtc.toMSecsSinceEpoch());
      offsets->minutes.push_back(RoundToMinutes(t.offsetFromUtc));
    }
    entry = std::move(offsets);
  }
  offsets_ = entry;
}

const QTimeZone& ZoneRule::Zone() const {
  if (!zone_) zone_ = ZoneOf(spec_);
  return *zone_;
}

int ZoneRule::NoonOffsetMinutes(int dayNumber) const {
  if (!spec_.PerDate()) return spec_.fixedMinutes;
  // 12:00 local is noon minus the offset in universal time: the offset in
  // force there, found from the one at noon universal time.
  const double noon = dayNumber + 0.5;
  const int guess = offsets_->At(noon);
  return offsets_->At(noon - guess / 1440.0);
}

int ZoneRule::OffsetMinutesAt(double utc) const {
  if (!spec_.PerDate()) return spec_.fixedMinutes;
  return offsets_->At(utc);
}

std::vector<int> ZoneRule::SkippedDates(int first, int last) const {
  std::vector<int> skipped;
  if (!spec_.PerDate() || last < first) return skipped;
  for (size_t i = 0; i < offsets_->at.size(); ++i) {
    const double at = kUnixEpochDay + static_cast<double>(offsets_->at[i]) / 86400000.0;
    const int before = i == 0 ? offsets_->before : offsets_->minutes[i - 1];
    // Local clock just before and just after the change, as day values: a
    // date whose midnight and next midnight both lie in the gap never was.
    const double from = at + before / 1440.0, to = at + offsets_->minutes[i] / 1440.0;
    for (int d = static_cast<int>(std::ceil(from)); d + 1 <= to; ++d)
      if (d >= first && d <= last) skipped.push_back(d);
  }
  return skipped;
}

std::string ZoneRule::Abbreviation(int dayNumber) const {
  if (!spec_.PerDate()) return {};
  const QDateTime noon(DateOfDayNumber(dayNumber), QTime(12, 0), Zone());
  return Zone().abbreviation(noon).toStdString();
}

std::string ZoneRule::Name() const {
  switch (spec_.kind) {
    case ZoneSpec::Kind::Named: return spec_.name;
    case ZoneSpec::Kind::Computer: return Zone().id().toStdString();
    case ZoneSpec::Kind::Fixed:
    case ZoneSpec::Kind::Window: break;
  }
  return OffsetText(spec_.fixedMinutes);
}

}  // namespace almanac
