// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SpecialDays.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QTime>

#include "astro/SkyApsides.h"
#include "astro/SkyEclipses.h"
#include "calendar/DateTime.h"

namespace core {

namespace {

namespace sky = astro::sky;

// Collects a month's eclipses and supermoons from the sky library and turns them into texts per
// day. SpecialEventsOf searches a span of universal time a little wider than the month and hands
// each find to a TMonthEvents. That collector converts the instant to a local minute, drops what
// falls in another month, fills in the clock time and sorts at the end. SpecialDayTextsOf then
// joins the events of each day in the order it receives them, so the sorting decides the order of
// the lines.
constexpr double kMinutesPerDay = 1440;

// The %1 is left in the text on purpose: TMonthEvents::Add fills it with the local clock time.
QString LunarText(sky::LunarEclipseKind kind) {
  switch (kind) {
    case sky::LunarEclipseKind::Penumbral:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse pénombrale de Lune, maximum %1");
    case sky::LunarEclipseKind::Partial:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse partielle de Lune, maximum %1");
    case sky::LunarEclipseKind::Total:
      return QCoreApplication::translate("core::SpecialDays", "Éclipse totale de Lune, maximum %1");
  }
  // Reached only by a value outside the enumerators. With no default label, a compiler that warns
  // about unhandled enumerators can point out a new kind.
  return {};
}

QString SolarText(sky::SolarEclipseKind kind) {
  switch (kind) {
    case sky::SolarEclipseKind::Partial:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse partielle de Soleil, maximum %1");
    case sky::SolarEclipseKind::Annular:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse annulaire de Soleil, maximum %1");
    case sky::SolarEclipseKind::Total:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse totale de Soleil, maximum %1");
    case sky::SolarEclipseKind::Hybrid:
      return QCoreApplication::translate("core::SpecialDays",
                                         "Éclipse hybride de Soleil, maximum %1");
  }
  return {};
}

// The local date-time of a UT instant, to the nearest minute, so that the
// day an event is listed on is the day of the time its text shows.
double LocalMinute(double ut, double zoneHours) {
  // At 23:59:40 local the day fraction times 1440 is about 1439.67, which rounds to 1440: the
  // event moves to 00:00 of the next day, and its date moves with it.
  return std::round((ut + zoneHours / 24) * kMinutesPerDay) / kMinutesPerDay;
}

QString ClockText(double local, const QLocale& locale) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  calendar::DecodeTime(local, hour, minute, second, msec);
  return locale.toString(QTime(hour, minute), QStringLiteral("HH:mm"));
}

// Gathers events in any order and gives them back sorted. It keeps a reference to the locale, so
// it must not outlive the one passed in.
class TMonthEvents {
 public:
  TMonthEvents(int year, int month, double zoneHours, const QLocale& locale)
      : year_(year), month_(month), zoneHours_(zoneHours), locale_(locale) {}

  // Adds the event when its shown minute falls in the month; an eclipse's
  // text takes the local time for its %1.
  void Add(TSpecialKind kind, double ut, const QString& text) {
    const double local = LocalMinute(ut, zoneHours_);
    int y = 0, m = 0, d = 0;
    // The search reaches a day past both ends of the month, so instants of the neighbouring months
    // arrive here and are dropped.
    if (!calendar::DecodeDate(local, y, m, d) || y != year_ || m != month_) return;
    events_.push_back(
        {kind, d, local,
         kind == TSpecialKind::Supermoon ? text : text.arg(ClockText(local, locale_))});
  }

  std::vector<TSpecialEvent> Sorted() {
    // Events of the same minute keep the order they were added in: lunar eclipse, solar eclipse,
    // supermoon.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const TSpecialEvent& a, const TSpecialEvent& b) { return a.Time < b.Time; });
    // Moves the list out of the object, so call this once, after the last Add.
    return std::move(events_);
  }

 private:
  int year_, month_;
  double zoneHours_;
  const QLocale& locale_;
  std::vector<TSpecialEvent> events_;
};

}  // namespace

// The limits on the place are written as !(x <= limit) so that a NaN, which fails every
// comparison, is refused too.
std::vector<TSpecialEvent> SpecialEventsOf(int year, int month, const TSkyPlace& place,
                                           double zoneHours, const QLocale& locale) {
  double first = 0;
  if (!calendar::TryEncodeDate(year, month, 1, first)) return {};
  // The calendar's stand-in position before a place is chosen lies off the
  // globe.
  if (!(std::abs(place.Latitude) <= 90) || !(std::abs(place.LongitudeWest) <= 180)) return {};
  // The month's local days in UT; a day more on each side holds an eclipse
  // whose local greatest lies inside the month while its global one does not.
  const double from = first - zoneHours / 24;
  // With zoneHours = 2 the month starts at 22:00 UT on the day before its first, and ends the same
  // two hours early.
  const double to = from + calendar::DaysPerMonth(year, month);
  TMonthEvents events(year, month, zoneHours, locale);
  // A range error from any of the three searches discards what was already collected: a month is
  // listed whole or not at all.
  try {
    for (const sky::LunarEclipse& e : sky::LunarEclipsesBetween(from - 1, to + 1)) {
      if (!sky::LunarEclipseAt(e, place.Latitude, place.LongitudeWest).visible) continue;
      events.Add(TSpecialKind::LunarEclipse, e.greatest, LunarText(e.kind));
    }
    for (const sky::SolarEclipse& e : sky::SolarEclipsesBetween(from - 1, to + 1)) {
      const sky::SolarEclipseLocal here =
          sky::SolarEclipseAt(e, place.Latitude, place.LongitudeWest);
      // Type and instant both come from the local view here, since an eclipse that is total
      // elsewhere may be partial at the place. In the other branch the first arg() inserts a text
      // that still holds its own %1, which Add fills later.
      if (here.visible)
        events.Add(TSpecialKind::SolarEclipse, here.greatest, SolarText(here.kind));
      else
        events.Add(TSpecialKind::SolarEclipse, e.greatest,
                   QCoreApplication::translate("core::SpecialDays", "%1 (invisible ici)")
                       .arg(SolarText(e.kind)));
    }
    for (const sky::PhaseInstant& p : sky::PhaseInstantsUT(from - 1, to + 1)) {
      if (p.kind != sky::PhaseKind::NewMoon && p.kind != sky::PhaseKind::FullMoon) continue;
      const sky::SupermoonTest t = sky::TestSupermoon(p.kind, p.ut);
      if (!t.supermoon) continue;
      // Rounded to whole thousands: 356812 km gives 357, shown as 357000 with the locale's digit
      // grouping.
      const auto thousands = static_cast<qlonglong>(std::llround(t.perigee.distanceKm / 1000));
      events.Add(TSpecialKind::Supermoon, p.ut,
                 QCoreApplication::translate("core::SpecialDays", "Super Lune (périgée %1 km)")
                     .arg(locale.toString(thousands * 1000)));
    }
  } catch (const astro::E_OutOfAlgorithRange&) {
    return {};
  }
  return events.Sorted();
}

TSpecialDayTexts SpecialDayTextsOf(const std::vector<TSpecialEvent>& events) {
  TSpecialDayTexts texts;
  for (const TSpecialEvent& e : events) {
    // Keeps the index inside the array's used slots, 1 to 31; slot 0 stays empty.
    if (e.Day < 1 || e.Day > 31) continue;
    QString& t = texts[static_cast<std::size_t>(e.Day)];
    if (!t.isEmpty()) t += QLatin1Char('\n');
    t += e.Text;
  }
  return texts;
}

}  // namespace core
