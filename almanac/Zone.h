// SPDX-License-Identifier: GPL-3.0-or-later
// Time zones of the almanac: a fixed offset, a zone of the system's database
// applied date by date, the computer's own zone, or the window's fixed hours
// read from its preferences.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTimeZone>

namespace almanac {

// Offsets further from universal time than this are no clock's.
inline constexpr int kMaxOffsetMinutes = 14 * 60;

struct ZoneSpec {
  enum class Kind {
    Fixed,     // --zone +05:45: the same offset on every date
    Named,     // --zone Europe/Paris: the database's offset per date
    Computer,  // no --zone: the computer's zone (TZ, else the system's), per date
    Window,    // --prefs: the window's zone list, summer hour and half hour
  };
  Kind kind = Kind::Computer;
  int fixedMinutes = 0;  // Fixed and Window
  std::string name;      // Named: the zone's name

  static ZoneSpec Fixed(int minutes) { return {Kind::Fixed, minutes, {}}; }
  static ZoneSpec Window(int minutes) { return {Kind::Window, minutes, {}}; }
  static ZoneSpec Named(std::string name) { return {Kind::Named, 0, std::move(name)}; }
  static ZoneSpec Computer() { return {}; }
  bool PerDate() const { return kind == Kind::Named || kind == Kind::Computer; }
};

// Whether the system's zone database holds this name (a real zone, not a
// rule text that Qt would take for an unknown name).
bool IsKnownZoneName(const std::string& name);

// Every name the system knows, sorted: Qt's list and the zone files of the
// database (which also holds names like CET and the old links).
std::vector<std::string> KnownZoneNames();

// "+02:00", "-03:30", "+00:00".
std::string OffsetText(int minutes);

// One thread's view of a zone (each thread holds its own: the zone objects
// of Qt are not shared between threads, and only the printing asks them). Offsets are whole
// minutes: the database's local mean times before standard time are rounded to the minute.
class ZoneRule {
 public:
  explicit ZoneRule(const ZoneSpec& spec);

  // The offset in force at 12:00 local time of the date (a day number).
  int NoonOffsetMinutes(int dayNumber) const;
  // The offset in force at a universal instant (a date-time value).
  int OffsetMinutesAt(double utc) const;
  // The dates between first and last (day numbers) that the clock skipped:
  // a jump forward of a day or more passes over a whole local date (Apia
  // on 30 December 2011). None for a fixed offset.
  std::vector<int> SkippedDates(int first, int last) const;
  // The zone's abbreviation on the date ("CEST"), empty for a fixed offset.
  std::string Abbreviation(int dayNumber) const;
  // "Europe/Paris", "+05:45", the computer's zone by its name.
  std::string Name() const;

 private:
  struct Offsets;
  const QTimeZone& Zone() const;

  ZoneSpec spec_;
  // The zone's offsets over the years the almanac offers, read from the
  // database once per process (on the first rule made, before any thread
  // starts), so that computing days asks Qt for nothing.
  std::shared_ptr<const Offsets> offsets_;
  mutable std::optional<QTimeZone> zone_;
};

// The local date (day number) of a universal instant with an offset, of its
// time rounded to the minute as the instants are printed.
int LocalDayOf(double utc, int offsetMinutes);
// Universal instant of local midnight at the start of a date.
double MidnightUtc(int dayNumber, const ZoneRule& zone);

}  // namespace almanac
