// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/DaySteps.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <QLocale>

#include "astro/Sky.h"
#include "calendar/DayAstronomy.h"
#include "core/DayFigures.h"
#include "core/MoonAge.h"
#include "core/TimeText.h"
#include "almanac/LitFractions.h"
#include "almanac/MonthFlags.h"
#include "almanac/Seasons.h"
#include "almanac/Texts.h"

namespace almanac {
namespace {

// What the threads of one run share.
struct RunMemos {
  std::shared_ptr<PlaceSeasons::Shared> seasons = std::make_shared<PlaceSeasons::Shared>();
  std::shared_ptr<MonthFlags::Shared> months = std::make_shared<MonthFlags::Shared>();
  std::shared_ptr<SharedMemo<calendar::TSeasonStarts>> starts =
      std::make_shared<SharedMemo<calendar::TSeasonStarts>>();
};

// The window's moon-age value and picture slot, and its fishing mark.
void FillWindowScale(MonthFlags& months, DayRecord& r) {
  const core::TPhaseScale scale = core::PhaseScaleOf(r.date.year, r.date.month, r.date.day);
  r.phaseValue = scale.Value;
  r.phaseSlot = scale.Slot;
  r.fishing = months.Fishing(r.date);
}

// The window's events of the universal days a thread's local dates ask for:
// each date asks for the day before, its own and the day after, all at the
// same time of day, so that the next date finds two of them again.
class UtDayEvents {
 public:
  astro::TSkyEventTimes At(bool isSun, double instant, float latitude, float longitudeWest) {
    for (const Entry& e : entries_)
      if (e.known && e.isSun == isSun && e.instant == instant) return e.times;
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e = {true, isSun, instant, astro::BodyEventTimes(isSun, instant, latitude, longitudeWest)};
    return e.times;
  }

 private:
  struct Entry {
    bool known = false;
    bool isSun = false;
    double instant = 0;
    astro::TSkyEventTimes times;
  };
  std::array<Entry, 6> entries_{};
  std::size_t next_ = 0;
};

// The sky-accurate phase instants around the days of a thread, each with
// its local date in the zone (as --phases prints it).
class SkyPhaseDays {
 public:
  explicit SkyPhaseDays(const ZoneSpec& zone) : zone_(zone) {}

  // Marks the phases whose local date is the record's; returns the moon's
  // trend: 0 on the day of a new moon, 2 on that of a full moon, else 1
  // (rising) after a new moon and 3 (falling) after a full moon.
  int Fill(DayRecord& r) {
    Cover(r.dayNumber);
    int trend = 1;
    for (const Instant& p : list_) {
      if (p.localDay > r.dayNumber) break;
      const size_t k = static_cast<size_t>(p.kind);
      if (p.localDay == r.dayNumber) {
        r.phaseDay[k] = true;
        r.phaseUtc[k] = p.utc;
      }
      if (p.kind == PhaseKind::NewMoon) trend = p.localDay == r.dayNumber ? 0 : 1;
      if (p.kind == PhaseKind::FullMoon) trend = p.localDay == r.dayNumber ? 2 : 3;
    }
    return trend;
  }

 private:
  // Days of instants searched before and after the day that needs them:
  // twenty days before it, which always hold a new or a full moon for the
  // trend, and the 32 days of a block from it, each with a day's margin for
  // the zone's offset.
  static constexpr int kBack = 21, kAhead = 34;

  struct Instant {
    PhaseKind kind;
    double utc;
    int localDay;
  };

  // The list holds every instant whose local date lies in [from_, to_]; a
  // day is served from it while the twenty days before it are in it too. The days of a thread run
  // forward: the list is extended from where its search ended and loses what
  // lies behind, so that each instant is computed once (each is a function
  // of its lunation alone, whatever the span searched).
  void Cover(int day) {
    if (day - (kBack - 1) >= from_ && day <= to_) return;
    const double end = day + kAhead;
    if (list_.empty() || day - kBack < from_ - 1 || day - kBack > searched_) {
      list_.clear();
      Append(day - kBack, end);
    } else {
      const double keep = day - kBack;
      list_.erase(list_.begin(), std::find_if(list_.begin(), list_.end(),
                                              [keep](const Instant& p) { return p.utc >= keep; }));
      Append(searched_, end);
    }
    from_ = day - kBack + 1;
    to_ = day + kAhead - 2;
  }

  void Append(double from, double to) {
    for (const PhaseInstant& p : SkyPhaseInstants(from, to))
      list_.push_back({p.kind, p.utc, LocalDayOf(p.utc, zone_.OffsetMinutesAt(p.utc))});
    searched_ = to;
  }

  ZoneRule zone_;
  std::vector<Instant> list_;
  double searched_ = 0;  // the end of the span searched
  int from_ = INT_MAX, to_ = INT_MIN;
};

// Every figure from the day's astronomy as the window's calendar computes
// it and the core's day figures, the season from the place's hemisphere and
// zone.
class WindowStep : public DayStep {
 public:
  WindowStep(const DaySettings& s, const RunMemos& memos)
      : knownStarts_(memos.starts),
        zone_(s.zone),
        perDate_(s.zone.PerDate()),
        seasons_(s.zone, s.latitude < 0, Precision::Window, memos.seasons),
        months_(memos.months),
        latitude_(s.latitude),
        longitudeWest_(s.longitudeWest),
        timeOfDay_(s.timeOfDayMinutes / 1440.0),
        locale_(QLocale::c()) {}

  void Compute(int dayNumber, DayRecord& r) override {
    r.dayNumber = dayNumber;
    r.date = FromDayNumber(dayNumber);
    r.offsetMinutes = zone_.NoonOffsetMinutes(dayNumber);
    r.calendarDate = dayNumber + timeOfDay_;
    const CivilDate& d = r.date;
    calendar::TDayQuery query{r.calendarDate,
                              latitude_,
                              longitudeWest_,
                              r.offsetMinutes / 60.0,
                              {},
                              [this](double instant) { return lit_.At(instant); },
                              [this](bool isSun, double instant) {
                                return events_.At(isSun, instant, latitude_, longitudeWest_);
                              }};
    // The clock changes a few times a year at most: where the offset of the
    // universal days around the date is the date's own, it holds for every
    // event the date can take.
    if (perDate_ && (zone_.OffsetMinutesAt(dayNumber - 1.5) != r.offsetMinutes ||
                     zone_.OffsetMinutesAt(dayNumber + 2.5) != r.offsetMinutes))
      query.Offset = [this](double ut) { return zone_.OffsetMinutesAt(ut) / 1440.0; };
    const calendar::TDayAstronomy astronomy = calendar::DayAstronomyOf(query, StartsOf(d.year));
    const core::TDayFigures f =
        core::DayFiguresOf(astronomy, d.year, d.month, d.day, months_.Of(d.year, d.month), locale_);
    r.times = f.Times;
    for (size_t i = 0; i < r.timeOffsets.size(); ++i) {
      const calendar::TDayEvent& e = astronomy.Events[i];
      r.timeOffsets[i] = static_cast<int>(std::lround(e.OffsetDays * 1440));
      r.happens2[i] = e.HasSecond;
      r.times2[i] = e.HasSecond ? e.Second : 0;
      r.timeOffsets2[i] = static_cast<int>(std::lround(e.SecondOffsetDays * 1440));
    }
    for (size_t i = 0; i < r.texts.size(); ++i) {
      r.texts[i] = f.Texts[i].toStdString();
      r.happens[i] = f.Texts[i] != core::kNoEventText;
      r.status[i] = r.happens[i] ? TimeStatus::Event : TimeStatus::None;
    }
    r.moonCycleValue = f.MoonCycleValue;
    r.cycleText = f.CycleText.toStdString();
    r.moonDistance = f.MoonDistance;
    r.distanceText = f.DistanceText.toStdString();
    r.moonTrend = f.MoonTrend;
    r.zodiacSign = f.ZodiacSign;
    r.phaseValue = f.PhaseValue;
    r.phaseSlot = f.PhaseSlot;
    r.phaseDay = {f.NewMoon, f.FirstQuarter, f.FullMoon, f.LastQuarter};
    r.fishing = f.Fishing;
    // The calendar names the season for the north from the computer's zone.
    r.season = seasons_.SeasonOf(dayNumber, d.year);
  }

 private:
  // The calendar's season starts of a year, which the days of a block share.
  const calendar::TSeasonStarts& StartsOf(int year) {
    if (year != startsYear_) {
      starts_ = knownStarts_->Get(year, [year] { return calendar::SeasonStartsOf(year); });
      startsYear_ = year;
    }
    return starts_;
  }

  std::shared_ptr<SharedMemo<calendar::TSeasonStarts>> knownStarts_;
  ZoneRule zone_;
  bool perDate_;
  PlaceSeasons seasons_;
  MonthFlags months_;
  LitFractions lit_;
  UtDayEvents events_;
  float latitude_, longitudeWest_;
  double timeOfDay_;
  QLocale locale_;
  int startsYear_ = INT_MIN;
  calendar::TSeasonStarts starts_;
};

// Every astronomical figure from the library's sky-accurate mode for the
// local day of the row's offset; the season from the sky's instants; the
// window's own scale, fishing marks and zodiac rule as they are.
class SkyStep : public DayStep {
 public:
  SkyStep(const DaySettings& s, const RunMemos& memos)
      : zone_(s.zone),
        seasons_(s.zone, s.latitude < 0, Precision::Sky, memos.seasons),
        phases_(s.zone),
        months_(memos.months),
        latitude_(s.placeLatitude),
        longitudeWest_(s.placeLongitudeWest),
        timeOfDay_(s.timeOfDayMinutes / 1440.0),
        twilight_(s.twilight) {}

  void Compute(int dayNumber, DayRecord& r) override {
    namespace sky = astro::sky;
    r = DayRecord();
    r.dayNumber = dayNumber;
    r.date = FromDayNumber(dayNumber);
    r.offsetMinutes = zone_.NoonOffsetMinutes(dayNumber);
    r.calendarDate = dayNumber + timeOfDay_;
    const double offsetDays = r.offsetMinutes / 1440.0;
    // The date runs from its local midnight to the next, each instant with
    // the offset in force at it: 23 or 25 hours on the day the clock changes.
    const double from = MidnightUtc(dayNumber, zone_);
    const double to = MidnightUtc(dayNumber + 1, zone_);
    PutBody(r, sky::Body::Moon, tiMoonRise, from, to);
    PutBody(r, sky::Body::Sun, tiSunRise, from, to);
    if (twilight_) FillTwilight(r.twilight, from, to, latitude_, longitudeWest_, zone_);
    // Lit fraction and distance at the local time of day of the date.
    const double ut = r.calendarDate - offsetDays;
    r.moonCycleValue = sky::MoonIlluminatedFraction(ut);
    r.cycleText = core::CycleText(r.moonCycleValue).toStdString();
    r.moonDistance = sky::MoonDistanceKm(ut);
    r.distanceText = core::DistanceText(r.moonDistance).toStdString();
    r.moonTrend = phases_.Fill(r);
    r.season = seasons_.SeasonOf(dayNumber, r.date.year);
    r.zodiacSign = calendar::ZodiacSignOf(dayNumber);
    FillWindowScale(months_, r);
  }

 private:
  // The body's rise, set and highest point of the date, the first of each
  // kind and a second where the date holds two; a body that neither rises
  // nor sets says whether it stays up or down.
  void PutBody(DayRecord& r, astro::sky::Body body, TimeIndex first, double from, double to) {
    namespace sky = astro::sky;
    const sky::EventSpan span = sky::EventsBetween(body, from, to, latitude_, longitudeWest_);
    std::array<int, 3> count{};
    for (const sky::BodyEvent& e : span.events) {
      const int k = static_cast<int>(e.kind);
      const size_t i = static_cast<size_t>(first + k);
      const int offset = zone_.OffsetMinutesAt(e.ut);
      const double local = e.ut + offset / 1440.0;
      if (count[static_cast<size_t>(k)]++ == 0) {
        r.status[i] = TimeStatus::Event;
        r.happens[i] = true;
        r.times[i] = local;
        r.timeOffsets[i] = offset;
        r.texts[i] = ClockSecondText(local);
      } else if (!r.happens2[i]) {
        r.happens2[i] = true;
        r.times2[i] = local;
        r.timeOffsets2[i] = offset;
      }
    }
    const bool neither = count[0] == 0 && count[1] == 0;
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(first + k);
      if (r.happens[i]) continue;
      r.status[i] = neither && k < 2
                        ? (span.aboveAtStart ? TimeStatus::AlwaysAbove : TimeStatus::AlwaysBelow)
                        : TimeStatus::None;
      r.texts[i] = TimeStatusText(r.status[i]);
    }
  }

  ZoneRule zone_;
  PlaceSeasons seasons_;
  SkyPhaseDays phases_;
  MonthFlags months_;
  double latitude_, longitudeWest_;
  double timeOfDay_;
  bool twilight_;
};

class ScanStep : public DayStep {
 public:
  ScanStep(const DaySettings& s, Precision precision, const RunMemos& memos)
      : zone_(s.zone), precision_(precision), phases_(s.zone), months_(memos.months) {}
  void Compute(int dayNumber, DayRecord& r) override {
    r = DayRecord();
    r.dayNumber = dayNumber;
    r.date = FromDayNumber(dayNumber);
    r.offsetMinutes = zone_.NoonOffsetMinutes(dayNumber);
    FillWindowScale(months_, r);
    if (precision_ == Precision::Sky) {
      phases_.Fill(r);
    } else {
      for (PhaseKind k : kPhaseKinds)
        r.phaseDay[static_cast<size_t>(k)] = months_.Listed(r.date, k);
    }
  }

 private:
  ZoneRule zone_;
  Precision precision_;
  SkyPhaseDays phases_;
  MonthFlags months_;
};

}  // namespace

DayStepFactory WindowDaySteps(const DaySettings& s) {
  auto memos = std::make_shared<RunMemos>();
  return [s, memos] { return std::make_unique<WindowStep>(s, *memos); };
}

DayStepFactory SkyDaySteps(const DaySettings& s) {
  auto memos = std::make_shared<RunMemos>();
  return [s, memos] { return std::make_unique<SkyStep>(s, *memos); };
}

DayStepFactory ScanDaySteps(const DaySettings& s, Precision precision) {
  auto memos = std::make_shared<RunMemos>();
  return [s, precision, memos] { return std::make_unique<ScanStep>(s, precision, *memos); };
}

}  // namespace almanac
