/*
 * Computes one record per day of a range, spread over several threads. ComputeDays first scans
 * each month of the range once, then lets workers claim blocks of days; each worker sets its own
 * calendar model to a date, refreshes it with the place's zone and copies the figures and their
 * texts into that day's slot. The month scans are shared read-only, and an exception in a worker
 * is kept and thrown again after the threads have joined. ScanFlagsOf gives the month-scan flags
 * for a single date, and FixClock pins the calendar code's clock to the start of the range.
 */
#include "tools/almanac/DayLoop.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <QLocale>

#include "core/MonthScan.h"
#include "core/MoonAge.h"
#include "core/TimeText.h"
#include "calendar/DateTime.h"
#include "calendar/ZDCalModel.h"

namespace almanac {
namespace {

// The window's calendar refreshes with zone 0 inside every writer and then
// once more with its own zone; only that last refresh decides what is shown.
// This model skips the inner refresh while a date is being set, which halves
// the work and leaves the shown values unchanged.
class AlmanacCalendar : public TZDCalendarModel {
 public:
  // Leaves the month data stale: call RefreshMonthData with the real zone before reading any
  // figure. The flag is reset on an exception too, or later refreshes would be skipped without
  // notice.
  void SetDateQuietly(double value) {
    quiet_ = true;
    try {
      SetCalendarDate(value);
    } catch (...) {
      quiet_ = false;
      throw;
    }
    quiet_ = false;
  }
  void RefreshMonthData(double zoneHours) override {
    if (!quiet_) TZDCalendarModel::RefreshMonthData(zoneHours);
  }

 private:
  bool quiet_ = false;
};

std::string Std(const QString& s) { return s.toStdString(); }

struct MonthKey {
  int year, month;
  bool operator<(const MonthKey& o) const {
    return year != o.year ? year < o.year : month < o.month;
  }
};

bool Contains(const std::vector<int>& days, int d) {
  return std::find(days.begin(), days.end(), d) != days.end();
}

}  // namespace

// Takes each run of digits as one number and any other character as a separator, so "7, 29" gives
// 7 and 29. A number at the very end has no separator after it and is added after the loop.
std::vector<int> ListedDays(const std::string& text) {
  std::vector<int> out;
  int value = 0;
  bool inNumber = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      out.push_back(value);
      value = 0;
      inNumber = false;
    }
  }
  if (inNumber) out.push_back(value);
  return out;
}

ScanFlags ScanFlagsOf(const CivilDate& d) {
  selvane::TMonthScan scan = selvane::ScanMonth(d.year, d.month);
  ScanFlags f;
  f.newMoon = Contains(ListedDays(scan.NewMoon), d.day);
  f.firstQuarter = Contains(ListedDays(scan.FirstQ), d.day);
  f.fullMoon = Contains(ListedDays(scan.FullMoon), d.day);
  f.lastQuarter = Contains(ListedDays(scan.LastQ), d.day);
  // A day at value 10000 keeps its mark; the calendar clears the marks when
  // its month changes, so such a day stays unmarked.
  f.fishing = scan.Marks[static_cast<size_t>(d.day)] == selvane::dmMarked;
  return f;
}

// The clock stands still at the first day plus the time of day: 06:00 adds 360 / 1440 = 0.25. The
// instant is captured by value because the function outlives this call.
void FixClock(const DayRange& range, int timeOfDayMinutes) {
  const double instant = DayNumber(range.first) + timeOfDayMinutes / 1440.0;
  datetime::SetClock([instant] { return instant; });
}

std::vector<DayRecord> ComputeDays(const LoopSettings& s, std::atomic<int>* done) {
  const int count = s.range.count;
  const int firstDay = DayNumber(s.range.first);
  const double timeOfDay = s.timeOfDayMinutes / 1440.0;
  std::vector<DayRecord> out(static_cast<size_t>(count));

  // The month scans first: few, cheap, and shared by every thread read-only.
  std::map<MonthKey, selvane::TMonthScan> scans;
  for (int i = 0; i < count; ++i) {
    CivilDate d = FromDayNumber(firstDay + i);
    MonthKey k{d.year, d.month};
    if (!scans.count(k)) scans.emplace(k, selvane::ScanMonth(d.year, d.month));
  }
  struct MonthDays {
    std::vector<int> newMoon, firstQ, fullMoon, lastQ;
  };
  // Filled before the threads start. The workers look it up with at(), which does not insert;
  // operator[] could change the map while others read it.
  std::map<MonthKey, MonthDays> listed;
  for (const auto& [k, scan] : scans)
    listed[k] = {ListedDays(scan.NewMoon), ListedDays(scan.FirstQ),
                 ListedDays(scan.FullMoon), ListedDays(scan.LastQ)};

  // Contiguous blocks keep each model's year changes (and so its season
  // computation) rare.
  constexpr int kBlock = 32;
  std::atomic<int> next{0};
  std::mutex errorMutex;
  std::string firstError;
  std::atomic<bool> failed{false};

  auto worker = [&] {
    try {
      // One model per worker, since setting a date changes its state. It is built inside the try
      // block because an exception leaving a thread function would end the program.
      AlmanacCalendar cal;
      cal.SetLatitude(s.place.latitude);
      cal.SetLongitude(s.place.longitudeWest);
      const QLocale c = QLocale::c();
      while (!failed.load(std::memory_order_relaxed)) {
        // Each fetch_add hands out a different block, so no two workers write the same record and
        // the vector needs no lock. For 70 days the starts are 0, 32 and 64, and the last block
        // ends at 70.
        const int start = next.fetch_add(kBlock);
        if (start >= count) break;
        const int end = std::min(count, start + kBlock);
        for (int i = start; i < end; ++i) {
          DayRecord& r = out[static_cast<size_t>(i)];
          const int dayNumber = firstDay + i;
          r.date = FromDayNumber(dayNumber);
          cal.SetDateQuietly(dayNumber + timeOfDay);
          cal.RefreshMonthData(s.place.zoneHours);
          r.calendarDate = cal.CalendarDate();
          r.times = {cal.MoonRise(), cal.MoonTransit(), cal.MoonSet(),
                     cal.SunRise(),  cal.SunTransit(),  cal.SunSet()};
          // The helper's order: rise, set, highest point for each body.
          selvane::TTimeTexts t = {
              selvane::TimeText(cal.MoonRise(), c),   selvane::TimeText(cal.MoonSet(), c),
              selvane::TimeText(cal.MoonTransit(), c), selvane::TimeText(cal.SunRise(), c),
              selvane::TimeText(cal.SunSet(), c),     selvane::TimeText(cal.SunTransit(), c)};
          selvane::ApplyDashRule(t);
          // Back to the order of r.times: rise, highest point, set for each body. The dash rule
          // has to run first, while the texts are still in the helper's order.
          r.texts = {Std(t[0]), Std(t[2]), Std(t[1]), Std(t[3]), Std(t[5]), Std(t[4])};
          r.moonCycleValue = cal.MoonCycleValue();
          r.cycleText = Std(selvane::CycleText(cal.MoonCycleValue()));
          r.moonDistance = cal.MoonDistance();
          r.distanceText = Std(selvane::DistanceText(cal.MoonDistance()));
          r.moonTrend = cal.MoonTrend();
          r.season = cal.Season();
          r.zodiacSign = cal.ZodiacSign();

          const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
          const int p0 = selvane::PhaseValue({u16(r.date.day), u16(r.date.month), u16(r.date.year)});
          const int p1 =
              selvane::PhaseValue({u16(r.date.day + 1), u16(r.date.month), u16(r.date.year)});
          r.phaseValue = p0;
          r.phaseSlot = selvane::TargetSlot(p0, p1);

          const MonthKey k{r.date.year, r.date.month};
          const MonthDays& m = listed.at(k);
          r.newMoon = Contains(m.newMoon, r.date.day);
          r.firstQuarter = Contains(m.firstQ, r.date.day);
          r.fullMoon = Contains(m.fullMoon, r.date.day);
          r.lastQuarter = Contains(m.lastQ, r.date.day);
          r.fishing = scans.at(k).Marks[static_cast<size_t>(r.date.day)] == selvane::dmMarked;
          if (done) done->fetch_add(1, std::memory_order_relaxed);
        }
      }
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(errorMutex);
      if (firstError.empty()) firstError = e.what();
      failed = true;
    }
  };

  // No more threads than blocks: 365 days make 12 blocks, so 16 threads become 12. The calling
  // thread is one of them, which is why the pool starts at 1.
  const int threads = std::max(1, std::min(s.threads, (count + kBlock - 1) / kBlock));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  if (failed) throw std::runtime_error(firstError.empty() ? "calculation failed" : firstError);
  return out;
}

}  // namespace almanac
