/*
 * Carries out one almanac command, from its arguments to an exit code. Run settles the place
 * first, taking a given option before the preferences file and, for the zone, the file before the
 * system. It then computes the days and, if asked, the exact phase instants, writes the calendar
 * file, and prints the report last, so that a failure before that prints no report. While the days
 * are computed a second thread may draw a progress bar; it shares just an atomic counter with the
 * computation. Messages go to the error stream.
 */
#include "tools/almanac/Almanac.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <QString>

#include "core/Place.h"
#include "core/Prefs.h"
#include "astro/Astro.h"
#include "calendar/DateTime.h"
#include "tools/almanac/Phases.h"

namespace almanac {
namespace {

constexpr int kProgressMinDays = 365;

CivilDate TodayLocal() {
  int y = 0, m = 0, d = 0;
  datetime::DecodeDate(datetime::SystemNow(), y, m, d);
  return CivilDate{y, m, d};
}

void PrintLine(std::FILE* f, const std::string& s) {
  std::fputs(s.c_str(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

// The cores this process may run on (a container or taskset may allow fewer
// than the machine has).
int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

int BadInput(std::FILE* err, const std::string& argument, const std::string& message) {
  PrintLine(err, "selvane-almanac: " + argument + ": " + message);
  return kExitBadInput;
}

// A bar on standard error, redrawn a few times a second while the days run.
class ProgressBar {
 public:
  ProgressBar(std::FILE* err, int total, const std::atomic<int>& done)
      : err_(err), total_(total), done_(done), thread_([this] { Loop(); }) {}
  ~ProgressBar() {
    {
      // Set under the mutex, so that the loop cannot test stop_ and then go to sleep past the
      // notification. The block ends before join(): the thread needs the mutex to wake and finish.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
  }

 private:
  // total_ must be above zero and done no more than total_. With 73 of 365 days done, 73 / 365 *
  // 40 gives 8 marks and 32 dots, at 20%.
  void Draw() {
    constexpr int kWidth = 40;
    int done = done_.load(std::memory_order_relaxed);
    int filled = int(double(done) / total_ * kWidth);
    std::string bar(size_t(filled), '#');
    bar.append(size_t(kWidth - filled), '.');
    std::fprintf(err_, "\r[%s] %3d%% %d/%d days", bar.c_str(), int(100.0 * done / total_), done,
                 total_);
    std::fflush(err_);
  }
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      Draw();
      // Gives the mutex up while it sleeps, which lets the destructor set stop_; the notification
      // then ends the wait early.
      wake_.wait_for(lock, std::chrono::milliseconds(100));
    }
  }

  std::FILE* err_;
  int total_;
  const std::atomic<int>& done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  // Must stay the last member: members are built in the order of their declaration, and Loop uses
  // the others as soon as the thread starts.
  std::thread thread_;
};

std::string LineQuoted(const selvane::TMemospara& lines, int line) {
  // A damaged file's line may be a megabyte of control bytes: quote the
  // start of it, printable.
  constexpr int kMaxQuoted = 40;
  const QString text = lines.Line(line);
  QString quoted = text.left(kMaxQuoted);
  for (QChar& c : quoted) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(u'?');
  }
  if (text.size() > kMaxQuoted) quoted += QStringLiteral("...");
  return "line " + std::to_string(line + 1) + " ('" + quoted.toStdString() + "')";
}

}  // namespace

PrefsPlace ReadPrefsPlace(const std::string& path) {
  PrefsPlace r;
  selvane::TMemospara lines;
  if (!lines.LoadFromFile(QString::fromStdString(path))) {
    r.readError = "cannot read '" + path + "'";
    return r;
  }
  const selvane::TStoredPlace stored = selvane::StoredPlace(lines);
  // Keeps value and error side by side. An error is no failure yet: Run reports it when neither an
  // option nor the file gives the value.
  const auto take = [&](const selvane::TStoredValue& v, std::optional<double>& value,
                        std::string& error) {
    value = v.value;
    if (v.badLine >= 0) {
      error = "'" + path + "': " + LineQuoted(lines, v.badLine) + " is no " +
              v.expected.toStdString();
    }
  };
  take(stored.latitude, r.latitude, r.latitudeError);
  take(stored.longitudeWest, r.longitudeWest, r.longitudeError);
  take(stored.zoneHours, r.zoneHours, r.zoneError);
  return r;
}

// With exact null, each phase flagged on a day gives an event on that date; otherwise the flags
// are passed over and each instant gives a timed event. Fishing days are added either way if asked
// for. The result is not sorted by date: fishing days come before the instants.
std::vector<IcsEvent> BuildIcsEvents(const std::vector<DayRecord>& days,
                                     const std::vector<PhaseRow>* exact, bool fishing,
                                     double zoneHours) {
  struct Kind {
    const char* key;
    const char* summary;
  };
  // The order must match both the flags in on[] and the numbers of the phase kinds, since both
  // index this table.
  static const Kind kKinds[4] = {{"new", "New moon"},
                                 {"first", "First quarter"},
                                 {"full", "Full moon"},
                                 {"last", "Last quarter"}};
  auto compact = [](const CivilDate& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", d.year, d.month, d.day);
    return std::string(b);
  };
  std::vector<IcsEvent> events;
  for (const DayRecord& d : days) {
    if (!exact) {
      const bool on[4] = {d.newMoon, d.firstQuarter, d.fullMoon, d.lastQuarter};
      for (int k = 0; k < 4; ++k) {
        if (!on[k]) continue;
        IcsEvent e;
        e.uid = compact(d.date) + "-" + kKinds[k].key + "@almanac.selvane";
        e.summary = kKinds[k].summary;
        e.description = std::string(kKinds[k].summary) +
                        " day as the Selvane window lists it, from its mean-moon scale "
                        "(phase value " + std::to_string(d.phaseValue) + ", picture slot " +
                        std::to_string(d.phaseSlot) + ").";
        e.date = d.date;
        events.push_back(e);
      }
    }
    if (fishing && d.fishing) {
      IcsEvent e;
      e.uid = compact(d.date) + "-fishing@almanac.selvane";
      e.summary = "Best fishing day";
      e.description = "Best fishing day as the Selvane window marks it (phase value " +
                      std::to_string(d.phaseValue) + ").";
      e.date = d.date;
      events.push_back(e);
    }
  }
  if (exact) {
    for (const PhaseRow& p : *exact) {
      const Kind& k = kKinds[int(p.instant.kind)];
      IcsEvent e;
      e.timed = true;
      e.utcInstant = p.instant.utc;
      e.uid = IcsUtcStamp(p.instant.utc) + "-" + k.key + "@almanac.selvane";
      e.summary = k.summary;
      char local[64];
      // Minutes since local midnight: 754 gives 12:34.
      std::snprintf(local, sizeof local, "%s %02d:%02d", IsoDate(p.localDate).c_str(),
                    p.localMinutes / 60, p.localMinutes % 60);
      e.description = std::string(k.summary) + " at " + local + ", zone " + ZoneText(zoneHours) +
                      "; the Selvane window lists it on " +
                      (p.windowDay ? IsoDate(*p.windowDay) : std::string("no day nearby")) + ".";
      events.push_back(e);
    }
  }
  return events;
}

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ParseResult parsed = ParseArgs(args, TodayLocal());
  if (!parsed.ok()) return BadInput(err, parsed.error->argument, parsed.error->message);
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(HelpText().c_str(), out);
    return kExitOk;
  }

  std::optional<double> latitude = o.latitude;
  std::optional<double> longitudeWest;
  // The option counts east as positive and the place counts west, so 13.5 east becomes -13.5; the
  // report turns it back.
  if (o.longitudeEast) longitudeWest = -*o.longitudeEast;
  std::optional<double> zone = o.zoneHours;
  if (o.prefsPath) {
    // Read even when every value is given, so that a bad path never passes.
    PrefsPlace p = ReadPrefsPlace(*o.prefsPath);
    if (!p.readError.empty()) return BadInput(err, "--prefs", p.readError);
    // A fault in the file matters just where no option gives the value: a bad latitude line passes
    // if --lat is there.
    if (!latitude && !p.latitude) return BadInput(err, "--prefs", p.latitudeError + "; give --lat");
    if (!longitudeWest && !p.longitudeWest)
      return BadInput(err, "--prefs", p.longitudeError + "; give --lon");
    if (!zone && !p.zoneHours) return BadInput(err, "--prefs", p.zoneError + "; give --zone");
    if (!latitude) latitude = p.latitude;
    if (!longitudeWest) longitudeWest = p.longitudeWest;
    if (!zone) zone = p.zoneHours;
  }
  if (!latitude) return BadInput(err, "--lat", "a place is needed: give --lat and --lon, or --prefs FILE");
  if (!longitudeWest) return BadInput(err, "--lon", "a place is needed: give --lat and --lon, or --prefs FILE");
  // The bias is what local time needs to become universal time, so its sign turns: -120 minutes
  // becomes zone 2.
  if (!zone) zone = -astro::TimeZoneBiasMinutes() / 60.0;

  LoopSettings s;
  s.place = Place{static_cast<float>(*latitude), static_cast<float>(*longitudeWest), *zone};
  s.range = o.range;
  s.timeOfDayMinutes = o.timeOfDayMinutes;
  s.threads = o.jobs > 0 ? o.jobs : UsableCores();

  std::vector<DayRecord> days;
  std::vector<PhaseRow> phases;
  try {
    FixClock(s.range, s.timeOfDayMinutes);
    std::atomic<int> done{0};
    {
      // done is declared outside this block and outlives the bar, whose thread reads it. Leaving
      // the block, by an exception too, joins the thread and erases the bar before anything else
      // is printed.
      std::optional<ProgressBar> bar;
      if (o.progress && s.range.count >= kProgressMinDays && isatty(fileno(err)))
        bar.emplace(err, s.range.count, done);
      days = ComputeDays(s, &done);
    }
    if (o.phases) {
      // The local dates of the range, as universal instants.
      const double from = DayNumber(s.range.first) - *zone / 24.0;
      // For zone 2 the range starts at 22:00 universal time on the day before the first date and
      // runs for count times 24 hours.
      const double to = from + s.range.count;
      phases = PairWithWindowDays(FindPhaseInstants(from, to), *zone);
    }
  } catch (const std::exception& e) {
    PrintLine(err, std::string("selvane-almanac: ") + e.what());
    return kExitFailure;
  }

  if (o.icsPath) {
    std::vector<IcsEvent> events =
        BuildIcsEvents(days, o.phases ? &phases : nullptr, o.fishing, *zone);
    // An iCalendar object without a single component is not valid: a range
    // without any event is a request that cannot be met, like other bad input.
    if (events.empty()) {
      PrintLine(err, "selvane-almanac: --ics: no event in the range, '" + *o.icsPath +
                         "' not written");
      return kExitBadInput;
    }
    // Local time plus the bias is universal time; 1440 minutes make a day.
    const double nowUtc = datetime::SystemNow() + astro::TimeZoneBiasMinutes() / 1440.0;
    std::string problem =
        WriteFileAtomically(*o.icsPath, IcsCalendar(events, nowUtc, "Selvane moon phases"));
    if (!problem.empty()) {
      PrintLine(err, "selvane-almanac: --ics: cannot write '" + *o.icsPath + "': " + problem);
      return kExitFailure;
    }
  }

  Report r;
  r.place = s.place;
  r.longitudeEast = -*longitudeWest;
  r.timeOfDayMinutes = s.timeOfDayMinutes;
  r.days = &days;
  r.phases = o.phases ? &phases : nullptr;
  OutputFormat f = o.format;
  if (f == OutputFormat::Auto) f = isatty(fileno(out)) ? OutputFormat::Table : OutputFormat::Csv;
  std::string text = f == OutputFormat::Table ? FormatTable(r)
                     : f == OutputFormat::Csv ? FormatCsv(r)
                                              : FormatJson(r);
  // Text may wait in the stream's buffer, so a full disk may show at the flush and not at the
  // write.
  if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
    PrintLine(err, "selvane-almanac: cannot write the output");
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace almanac
