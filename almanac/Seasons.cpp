// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Seasons.h"

#include <cmath>

#include "astro/Astro.h"
#include "astro/Sky.h"
#include "almanac/Names.h"

namespace almanac {

// Gives the instants of equinoxes and solstices and, from them, the season of a date.
// SeasonInstantUtc yields universal time from either model, StartDays turns a year's four instants
// into local day numbers, and SeasonOf places a day among them. An event number is at once the
// table index, the slot in the start days and the northern season; the hemisphere is applied only
// at the end.
const SeasonEventNames& NamesOfSeasonEvent(int event) {
  static constexpr SeasonEventNames kNames[4] = {{"december_solstice", "December solstice"},
                                                 {"march_equinox", "March equinox"},
                                                 {"june_solstice", "June solstice"},
                                                 {"september_equinox", "September equinox"}};
  return kNames[event & 3];
}

double SeasonInstantUtc(int year, int event, Precision precision) {
  const auto kind = static_cast<astro::TSeasonPoint>(event);
  if (precision == Precision::Sky) return astro::sky::SeasonInstantUT(year, kind);
  // The library gives the computer's local time of the moment of the call.
  const int biasMinutes = astro::TimeZoneBiasMinutes();
  const double local = astro::EquinoxSolsticeInstant(year, kind);
  // The bias is what local time lacks to universal time: -60 turns 12:00 into 11:00.
  return local + biasMinutes / 1440.0;
}

int PlaceSeasons::Begins(int event) const { return southern_ ? SouthernSeason(event) : event; }

// The returned reference points into years_ and may dangle after a later call for another year,
// which can clear the map.
const std::array<int, 4>& PlaceSeasons::StartDays(int year) {
  auto it = years_.find(year);
  if (it != years_.end()) return it->second;
  const auto make = [this, year] {
    std::array<int, 4> days{};
    for (int event : kSeasonEvents) {
      const double utc = SeasonInstantUtc(year, event, precision_);
      const double local = utc + zone_.OffsetMinutesAt(utc) / 1440.0;
      days[static_cast<size_t>(event)] = static_cast<int>(std::floor(local));
    }
    return days;
  };
  // The shared memo is keyed by year alone, so objects that share one must agree on zone and
  // precision.
  const std::array<int, 4> days = shared_ ? shared_->Get(year, make) : make();
  // A long range passes through many years; only the last few are asked for.
  if (years_.size() > 4) years_.clear();
  return years_.emplace(year, days).first->second;
}

int PlaceSeasons::SeasonOf(int dayNumber, int year) {
  const std::array<int, 4>& d = StartDays(year);
  const int winter = d[0], spring = d[1], summer = d[2], autumn = d[3];
  // Winter is the default because it takes both ends of the year: days before the March equinox
  // and days from the December solstice on.
  int north = 0;
  if (dayNumber >= spring && dayNumber < summer)
    north = 1;
  else if (dayNumber >= summer && dayNumber < autumn)
    north = 2;
  else if (dayNumber >= autumn && dayNumber < winter)
    north = 3;
  return southern_ ? SouthernSeason(north) : north;
}

}  // namespace almanac
