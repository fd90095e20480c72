// SPDX-License-Identifier: GPL-3.0-or-later
// The seasons at a place: the equinoxes and solstices in universal time,
// their local dates in the place's zone, and the season of a date for the
// place's hemisphere.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "almanac/Dates.h"
#include "almanac/SharedMemo.h"
#include "almanac/Zone.h"

namespace almanac {

// The events in time order through a year, by the astronomy library's
// numbers (the number is also the season each begins in the north:
// 1 spring, 2 summer, 3 autumn, 0 winter).
inline constexpr std::array<int, 4> kSeasonEvents = {1, 2, 3, 0};

struct SeasonEventNames {
  const char* key;   // "march_equinox"
  const char* name;  // "March equinox"
};
const SeasonEventNames& NamesOfSeasonEvent(int event);

// The instant of an event of a year, universal time (date-time value): the
// window's (the calendar's algorithm) or the sky-accurate one.
double SeasonInstantUtc(int year, int event, Precision precision = Precision::Window);

// The calendar's season rule with the start days taken as the local dates
// of the instants in the place's zone; south of the equator the seasons are
// the other way round. One per thread (it keeps the years it has seen); the
// threads of a run may share the years any of them has seen.
class PlaceSeasons {
 public:
  using Shared = SharedMemo<std::array<int, 4>>;
  PlaceSeasons(const ZoneSpec& zone, bool southern, Precision precision = Precision::Window,
               std::shared_ptr<Shared> shared = nullptr)
      : zone_(zone), southern_(southern), precision_(precision), shared_(std::move(shared)) {}

  // 0 winter, 1 spring, 2 summer, 3 autumn.
  int SeasonOf(int dayNumber, int year);
  // The season an event begins at the place.
  int Begins(int event) const;

 private:
  // Local start days of spring, summer, autumn and winter of a year.
  const std::array<int, 4>& StartDays(int year);

  ZoneRule zone_;
  bool southern_;
  Precision precision_;
  std::shared_ptr<Shared> shared_;
  std::map<int, std::array<int, 4>> years_;
};

}  // namespace almanac
