// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/Almanac.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <set>
#include <thread>

#include <QString>

#include "astro/Astro.h"
#include "calendar/DateTime.h"
#include "core/Place.h"
#include "core/Prefs.h"
#include "almanac/Apsides.h"
#include "almanac/EclipseOutput.h"
#include "almanac/Help.h"
#include "almanac/MonthFlags.h"
#include "almanac/Numbers.h"
#include "almanac/Output.h"
#include "almanac/Passes.h"
#include "almanac/Sink.h"
#include "almanac/Version.h"

namespace almanac {
namespace {

// Carries one run from the argument list to a report on the output stream and, if asked, an
// iCalendar file beside it. Session holds the run's state and goes through fixed steps: options,
// format, place and zone, calendar target, report, closing checks. Later steps read what earlier
// ones left in options_, format_ and head_, so their order matters. Rows reach the writer, the
// sink and the event stream through callbacks, and a callback that returns false asks its pass to
// stop. A step that cannot go on throws Stop, which becomes the exit status and at most one
// message line.
constexpr int kProgressMinDays = 365;

// A failure that ends the run with a status and one message line.
struct Stop {
  // Session::Run returns this value unchanged. Stop does not derive from std::exception, so it has
  // to be caught there: the handlers of the free function Run would let it through.
  int status;
  std::string message;  // without the program's name; empty: say nothing
};

CivilDate TodayLocal() {
  CivilDate d;
  calendar::DecodeDate(calendar::SystemNow(), d.year, d.month, d.day);
  return d;
}

// The cores this process may run on (a container or taskset may allow fewer
// than the machine has).
int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than cpu_set_t, and the thread library's count
  // then serves instead.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1, unsigned to
  // match its type.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The threads a run takes unless --jobs says: the usable cores that other
// programs leave free at the start (a thread more than the cores can run at
// once costs more than it brings, since the rows go out in order), but at
// least half of them, which a busy machine still shares out.
int DefaultThreads() {
  const int cores = UsableCores();
  // Stays 0 when /proc/stat cannot be opened or lacks the line; others is then 0 as well and the
  // result is every usable core.
  int running = 0;
  if (std::FILE* f = std::fopen("/proc/stat", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "procs_running %d", &running) == 1) break;
    std::fclose(f);
  }
  const int others = std::max(0, running - 1);  // this one is running too
  // With 8 cores and procs_running 4, others is 3 and 5 threads are used. With procs_running 12
  // the difference is -3 and the lower bound of 4 holds. The inner max keeps that bound at 1 on a
  // single core, where cores / 2 is 0.
  return std::clamp(cores - others, std::max(1, cores / 2), cores);
}

// Line indexes count from 0 here, while the message counts from 1 as editors do.
std::string LineQuoted(const core::TMemospara& lines, int line) {
  return "line " + std::to_string(line + 1) + " (" + Quoted(lines.Line(line).toStdString()) + ")";
}

// A bar on standard error while the days are written elsewhere.
class ProgressBar {
 public:
  // total must be above zero, since Update divides by it; StreamTheDays makes a bar only from
  // kProgressMinDays days on.
  ProgressBar(std::FILE* err, int total) : err_(err), total_(total) {}
  ~ProgressBar() {
    // A bar that was never drawn leaves the stream untouched. Otherwise the carriage return and
    // the erase sequence clear the line, so that the next message starts on an empty one.
    if (!drawn_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
  }
  void Update(int done) {
    const auto now = std::chrono::steady_clock::now();
    // The first call draws at once; later ones are dropped until 100 ms have passed since the last
    // drawing, so small blocks do not flood the terminal.
    if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    drawn_ = true;
    constexpr int kWidth = 40;
    // Rounded down: 100 of 365 days gives 10.96, so 10 marks and 30 dots, beside 27%. done must
    // not exceed total, or the count of dots below would turn negative.
    const int filled = static_cast<int>(static_cast<double>(done) / total_ * kWidth);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(err_, "\r[%s] %3d%% %d/%d days", bar.c_str(),
                 static_cast<int>(100.0 * done / total_), done, total_);
    std::fflush(err_);
  }

 private:
  std::FILE* err_;
  int total_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_;
};

class Session {
 public:
  Session(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  // ChooseFormat comes before ResolvePlace, which needs format_ and head_.days to decide whether a
  // place is required. FinishIcs comes after the report because the supermoon events are added
  // last.
  int Run(const std::vector<std::string>& args) {
    try {
      Parse(args);
      if (options_.help || options_.version || options_.listZones) return Inform();
      ChooseFormat();
      ResolvePlace();
      OpenIcs();
      WriteReport();
      FinishIcs();
      FinishOutput();
      return kExitOk;
    } catch (const Stop& s) {
      // An empty message still sets the exit status; Unwritable uses that when the reader of a
      // pipe has gone.
      if (!s.message.empty()) Say(s.message);
      return s.status;
    }
  }

 private:
  void Say(const std::string& message) {
    // Destroying the bar erases its line first; the message would otherwise be printed behind the
    // drawn bar.
    bar_.reset();
    std::fputs((std::string(kProgram) + ": " + message + "\n").c_str(), err_);
    std::fflush(err_);
  }

  [[noreturn]] static void BadInput(const std::string& argument, const std::string& message) {
    throw Stop{kExitBadInput, argument + ": " + message};
  }

  void Parse(const std::vector<std::string>& args) {
    // Today's date is read here and handed down, so the parser itself does not look at the clock.
    ParseResult parsed = ParseArgs(args, TodayLocal());
    if (!parsed.ok()) BadInput(parsed.error->argument, parsed.error->message);
    options_ = parsed.options;
  }

  // --help, --version and --list-zones: one text, its writing checked.
  int Inform() {
    // When several of the three are given, help wins over version, and version over the zone list.
    if (options_.help)
      sink_.Write(HelpText());
    else if (options_.version)
      sink_.Write(VersionText());
    else
      for (const std::string& name : KnownZoneNames()) sink_.Write(name + "\n");
    FinishOutput();
    return kExitOk;
  }

  void ResolvePlace() {
    const Options& o = options_;
    std::optional<double> latitude = o.latitude;
    std::optional<double> longitudeWest;
    // From here on longitude is kept west positive, as the preferences file and the calendar have
    // it: --lon 2.35 becomes -2.35.
    if (o.longitudeEast) longitudeWest = -*o.longitudeEast;
    head_.zone = o.zone.value_or(ZoneSpec::Computer());
    head_.zoneSource = o.zone ? "--zone" : "computer";
    if (o.prefsPath) {
      // Read even when every value is given, so that a bad path never passes.
      const PrefsPlace p = ReadPrefsPlace(*o.prefsPath);
      if (!p.readError.empty()) BadInput("--prefs", p.readError);
      if (!latitude && !p.latitude) BadInput("--prefs", p.latitudeError + "; give --lat");
      if (!longitudeWest && !p.longitudeWest)
        BadInput("--prefs", p.longitudeError + "; give --lon");
      if (!o.zone && !p.zoneHours) BadInput("--prefs", p.zoneError + "; give --zone");
      if (!latitude) latitude = p.latitude;
      if (!longitudeWest) longitudeWest = p.longitudeWest;
      if (!o.zone) {
        // The file holds hours and the zone takes whole minutes, so 5.75 becomes 345. Rounding,
        // not cutting, keeps a product just under a whole minute from losing one.
        head_.zone = ZoneSpec::Window(static_cast<int>(std::lround(*p.zoneHours * 60)));
        head_.zoneSource = "preferences";
      }
    } else if (!latitude && !longitudeWest) {
      // The instants of --phases and --seasons are the same everywhere; the
      // zone alone gives their local dates.
      if (!head_.days) {
        // ChooseFormat leaves head_.days false for --eclipses and --apsides too, so they also run
        // without a place. The saved place is not looked up on this path.
        head_.hasPlace = false;
        FinishHead();
        return;
      }
      // Only the two coordinates come from the saved file; the zone stays that of --zone or of the
      // computer.
      TakeSavedPlace(latitude, longitudeWest);
    }
    const std::string need = "a place is needed: give --lat and --lon, or --prefs FILE";
    // Reached when just one of --lat and --lon is given without --prefs. The saved place does not
    // fill in the missing half, which would mix two places.
    if (!latitude) BadInput("--lat", need);
    if (!longitudeWest) BadInput("--lon", need);
    head_.latitude = *latitude;
    head_.longitudeEast = -*longitudeWest;
    // The calendar gets the coordinates in single precision, while head_.latitude and
    // head_.longitudeEast keep the double values for the place settings.
    head_.calendarLatitude = static_cast<float>(*latitude);
    head_.calendarLongitudeWest = static_cast<float>(*longitudeWest);
    // Must follow the test for a missing place above: JSON with --phases adds the days when a
    // place is known, but does not demand one.
    if (format_ == OutputFormat::Json && !options_.eclipses) head_.days = true;
    FinishHead();
  }

  void FinishHead() {
    const Options& o = options_;
    head_.zoneName = ZoneRule(head_.zone).Name();
    head_.timeOfDayMinutes = o.timeOfDayMinutes;
    head_.range = o.range;
    // Needs head_.zone and head_.range, and may lengthen the range, so it runs before any pass
    // reads head_.range.
    SkipDatesThatNeverWere(o.days.has_value());
    // With --format left out, --wide gets past the parser; it is dropped here when the output
    // turned out to be CSV.
    head_.wide = o.wide && format_ == OutputFormat::Table;
    head_.dayPrecision = o.precision.value_or(Precision::Window);
    // Without --precision the two defaults differ: the days use the window's figures, phases and
    // seasons the sky's.
    head_.phasePrecision = head_.seasonPrecision = o.precision.value_or(Precision::Sky);
    head_.precisionGiven = o.precision.has_value();
  }

  // Dates the zone's clock jumped over get no row; --days N still gives N
  // rows, of the dates that exist.
  void SkipDatesThatNeverWere(bool countRows) {
    const ZoneRule rule(head_.zone);
    const int first = DayNumber(head_.range.first);
    const int wanted = head_.range.count;
    // Lengthening the range can bring in further skipped dates, so this repeats until the count
    // settles. For --days 3 with one skipped date inside, the first turn gives 3 + 1 = 4; the
    // second finds the same single date and stops. Adding to wanted, not to the current count,
    // keeps a date from being counted twice. Without --days the first turn ends the loop and the
    // report has fewer rows.
    for (;;) {
      head_.skipped = rule.SkippedDates(first, first + head_.range.count - 1);
      const int count = wanted + (countRows ? static_cast<int>(head_.skipped.size()) : 0);
      if (count == head_.range.count) break;
      head_.range.count = count;
    }
  }

  // The place the window keeps for a start from the menu.
  void TakeSavedPlace(std::optional<double>& latitude, std::optional<double>& longitudeWest) {
    const std::string path = SavedPrefsPath();
    const std::string need = "a place is needed: give --lat and --lon, or --prefs FILE";
    if (path.empty()) BadInput("--lat", need + " (no home folder for a saved place)");
    struct stat st {};
    // Checked ahead of reading so that a file that was never saved gets its own wording instead of
    // a read error.
    if (stat(path.c_str(), &st) != 0)
      BadInput("--lat", need + " (no saved place in '" + Printable(path, 200) + "')");
    const PrefsPlace p = ReadPrefsPlace(path);
    if (!p.readError.empty()) BadInput("--lat", need + " (" + p.readError + ")");
    if (!p.latitude) BadInput("--lat", need + " (" + p.latitudeError + ")");
    if (!p.longitudeWest) BadInput("--lon", need + " (" + p.longitudeError + ")");
    latitude = p.latitude;
    longitudeWest = p.longitudeWest;
    // Told on the error stream, so the note about a place the user did not type stays out of the
    // report.
    Say("place from '" + Printable(path, 200) + "'");
  }

  void ChooseFormat() {
    format_ = options_.format;
    // Settled first, because the checks below depend on the real format: --phases with --seasons
    // passes in JSON but not in a table or CSV.
    if (format_ == OutputFormat::Auto)
      format_ = isatty(fileno(out_)) ? OutputFormat::Table : OutputFormat::Csv;
    if (format_ != OutputFormat::Json && options_.phases && options_.seasons)
      BadInput("--seasons",
               "a table holds either --phases or --seasons; both go into --format json");
    if (format_ != OutputFormat::Json && options_.apsides && (options_.phases || options_.seasons))
      BadInput("--apsides",
               "a table holds one of --phases, --seasons and --apsides; together they go into "
               "--format json");
    // JSON carries the days beside --phases and --seasons when there is a
    // place for them.
    if (options_.eclipses && (options_.phases || options_.seasons || options_.apsides))
      BadInput("--eclipses",
               "is a report of its own: give it without --phases, --seasons and --apsides");
    // The day table is what remains when no other report is asked for. ResolvePlace may still
    // switch it on for JSON.
    head_.days = !options_.phases && !options_.seasons && !options_.eclipses && !options_.apsides;
    head_.apsides = options_.apsides;
    head_.phases = options_.phases;
    head_.seasons = options_.seasons;
  }

  // Before anything is computed, so that an unwritable target costs nothing.
  void OpenIcs() {
    if (!options_.icsPath) return;
    ics_ = std::make_unique<ReplacedFile>();
    const std::string problem = ics_->Open(*options_.icsPath, options_.force);
    if (!problem.empty())
      throw Stop{kExitFailure, "--ics: cannot write " + Quoted(*options_.icsPath) + ": " + problem};
    // The bias is in minutes and the clock value in days, hence the division: 90 minutes are
    // 0.0625 day.
    const double nowUtc = calendar::SystemNow() + astro::TimeZoneBiasMinutes() / 1440.0;
    icsStream_ = std::make_unique<IcsStream>(
        *ics_, nowUtc, options_.eclipses ? "Selvane eclipses" : "Selvane moon phases");
  }

  void WriteReport() {
    if (options_.eclipses) return WriteEclipses();
    writer_ = MakeWriter(format_);
    writer_->Begin(head_);
    // The opening text goes out before the first pass, so an output that cannot be written ends
    // the run before the long computing starts.
    if (!Drain()) Unwritable();
    threads_ = ThreadsThatFit(options_.jobs > 0 ? options_.jobs : DefaultThreads());
    // The days may have to be walked for the calendar file alone. With --phases that file takes
    // exact instants from StreamThePhases, so the day pass is then needed only for --fishing.
    const bool icsDays = icsStream_ && (!options_.phases || options_.fishing);
    if (head_.days || icsDays) StreamTheDays(icsDays);
    if (head_.phases) StreamThePhases();
    if (head_.seasons) StreamTheSeasons();
    if (head_.apsides) {
      writer_->Apsides(ApsisRows(head_.range, head_.zone));
      if (!Drain()) Unwritable();
    }
    // Before FinishIcs, which counts the events and closes the stream.
    AddSupermoonEvents();
    writer_->End();
    if (!Drain()) Unwritable();
  }

  void StreamTheDays(bool icsDays) {
    DaySettings settings;
    // The settings carry the place twice: in single precision for the calendar and in double for
    // the place itself. Both longitudes are west positive, hence the minus sign two lines down.
    settings.latitude = head_.calendarLatitude;
    settings.longitudeWest = head_.calendarLongitudeWest;
    settings.placeLatitude = head_.latitude;
    settings.placeLongitudeWest = -head_.longitudeEast;
    settings.zone = head_.zone;
    settings.timeOfDayMinutes = head_.timeOfDayMinutes;
    // The 80-column table has no room for twilight.
    settings.twilight = head_.days && (format_ != OutputFormat::Table || head_.wide);
    const Precision precision = head_.dayPrecision;
    // Without day rows a scan suffices, as only events are wanted. With rows, the precision picks
    // the sky's or the window's figures.
    const DayStepFactory steps = !head_.days                   ? ScanDaySteps(settings, precision)
                                 : precision == Precision::Sky ? SkyDaySteps(settings)
                                                               : WindowDaySteps(settings);
    const int total = head_.range.count;
    // A bar is drawn only when standard error is a terminal and the report goes elsewhere; on a
    // shared terminal it would overwrite the rows.
    if (head_.days && options_.progress && total >= kProgressMinDays && isatty(fileno(err_)) &&
        !isatty(fileno(out_)))
      bar_.emplace(err_, total);
    int done = 0;
    std::vector<IcsEvent> events;
    // Left empty when exact instants or sky precision supply the phases, since the double listing
    // at a month's turn belongs to the window's days.
    const std::set<ListedPhaseDay> repeats =
        icsDays && !options_.phases && precision == Precision::Window
            ? RepeatedPhaseDays(head_.range, head_.zone)
            : std::set<ListedPhaseDay>();
    const ReportWriter& writer = *writer_;
    // Formatting goes through a const reference and fills a text of its own; the writer is changed
    // only by AddDays in the callback below.
    const DayFormatter format = [&writer](std::span<const DayRecord> rows, std::string& text) {
      writer.FormatDays(rows, text);
    };
    const BlockResult r = StreamDays(
        head_.range, steps, threads_, head_.days ? format : nullptr,
        [&](std::span<const DayRecord> rows, const std::string& text) {
          if (icsDays) {
            // Cleared, not rebuilt, so that the vector's storage serves the following blocks too.
            events.clear();
            for (const DayRecord& d : rows) {
              if (repeats.empty()) {
                AddDayEvents(d, precision, !options_.phases, options_.fishing, events);
                continue;
              }
              // The rows are const and also go to the table, so the repeated phase flags are
              // cleared in a copy: the table still shows both listed days, the calendar file one.
              DayRecord once = d;
              for (PhaseKind k : kPhaseKinds)
                if (repeats.count({d.dayNumber, k})) once.phaseDay[static_cast<size_t>(k)] = false;
              AddDayEvents(once, precision, !options_.phases, options_.fishing, events);
            }
            for (const IcsEvent& e : events) icsStream_->Add(e);
          }
          if (head_.days) writer_->AddDays(rows, text);
          done += static_cast<int>(rows.size());
          if (bar_) bar_->Update(done);
          // Drained after each block, so finished rows appear early and a failed output stops the
          // pass here instead of at the end.
          return Drain() && IcsWritable();
        },
        head_.skipped);
    bar_.reset();
    NoteThreads(r);
    AfterPass();
  }

  void WriteEclipses() {
    // The events are limited to eclipses visible from the place, which cannot be judged without
    // one. The report alone needs none, so this applies to --ics only.
    if (icsStream_ && !head_.hasPlace)
      BadInput("--ics", "eclipses visible from a place need one: give --lat and --lon");
    const std::vector<EclipseRow> rows = FindEclipses(head_);
    // This report is made as one text and bypasses writer_, which stays null in an eclipse run.
    if (!sink_.Write(EclipseReport(format_, head_, rows)) || !sink_.Flush()) Unwritable();
    if (icsStream_)
      for (const EclipseRow& r : rows)
        if (r.VisibleHere()) icsStream_->Add(EclipseEvent(r));
    AfterPass();
  }

  void StreamThePhases() {
    // With a calendar file each phase also becomes a timed event. The day pass is told to leave
    // phase days out when --phases is set, so no phase enters the file twice.
    const BlockResult r = StreamPhases(head_.range, head_.zone, head_.phasePrecision, threads_,
                                       [&](std::span<const PhaseRow> rows) {
                                         if (icsStream_)
                                           for (const PhaseRow& p : rows)
                                             icsStream_->Add(PhaseEvent(p));
                                         writer_->Phases(rows);
                                         return Drain() && IcsWritable();
                                       });
    NoteThreads(r);
    AfterPass();
  }

  void StreamTheSeasons() {
    // True south of the equator; latitude 0 counts as north. Seasons go to the writer alone and
    // add nothing to the calendar file.
    StreamSeasons(head_.range, head_.zone, head_.calendarLatitude < 0, head_.seasonPrecision,
                  [&](std::span<const SeasonRow> rows) {
                    writer_->Seasons(rows);
                    return Drain();
                  });
    AfterPass();
  }

  // Supermoons go into an iCalendar file of sky-accurate phases or days.
  void AddSupermoonEvents() {
    if (!icsStream_) return;
    // With --phases the precision of the phase list decides, otherwise that of the day rows. A
    // calendar file of window days therefore gets no supermoons.
    const bool sky = options_.phases ? head_.phasePrecision == Precision::Sky
                                     : head_.days && head_.dayPrecision == Precision::Sky;
    if (!sky) return;
    for (const PhaseRow& p : SupermoonRows(head_.range, head_.zone))
      icsStream_->Add(SupermoonEvent(p));
  }

  bool IcsWritable() const { return !icsStream_ || icsStream_->Problem().empty(); }

  // A pass that stopped early stopped for a failed output.
  void AfterPass() {
    // The output is checked before the calendar file, so when both failed, the output's error is
    // the one reported.
    if (sink_.Failed()) Unwritable();
    if (!IcsWritable())
      throw Stop{kExitFailure,
                 "--ics: cannot write " + Quoted(*options_.icsPath) + ": " + icsStream_->Problem()};
  }

  // Threads that could not be made are said once; later passes ask for no
  // more than the first one got.
  void NoteThreads(const BlockResult& r) {
    // If 16 threads were wanted and 5 started, the message names both numbers once and threads_
    // becomes 5 for the passes that follow.
    if (r.threads >= r.wanted) return;
    if (!threadsNoted_)
      Say("could start only " + std::to_string(r.threads) + " of " + std::to_string(r.wanted) +
          " threads; going on with " + std::to_string(r.threads));
    threadsNoted_ = true;
    threads_ = r.threads;
  }

  void FinishIcs() {
    if (!icsStream_) return;
    const std::string& path = *options_.icsPath;
    // The report has already been written and flushed by now, so the run still ends with the
    // bad-input status although its rows are complete.
    if (icsStream_->Events() == 0 && options_.eclipses) {
      icsStream_->Finish();
      throw Stop{kExitBadInput, "--ics: the range holds no eclipse visible from the place, so " +
                                    Quoted(path) + " was not written"};
    }
    if (icsStream_->Events() == 0) {
      icsStream_->Finish();
      // Names what was searched for: instants with --phases or sky precision, the window's listed
      // days otherwise.
      const std::string phases = options_.phases || head_.dayPrecision == Precision::Sky
                                     ? "phase instant"
                                     : "phase day of the window";
      throw Stop{kExitBadInput, "--ics: the range holds no " + phases +
                                    (options_.fishing ? " and no best fishing day" : "") + ", so " +
                                    Quoted(path) + " was not written"};
    }
    const std::string problem = icsStream_->Finish();
    if (!problem.empty())
      throw Stop{kExitFailure, "--ics: cannot write " + Quoted(path) + ": " + problem};
  }

  // Writes what the writer made; false once the output failed.
  bool Drain() {
    if (!writer_) return !sink_.Failed();
    // Takes the writer's pending text and pushes it through at once; the short circuit skips the
    // flush after a failed write.
    return sink_.Write(writer_->TakeText()) && sink_.Flush();
  }

  void FinishOutput() {
    if (!sink_.Flush()) Unwritable();
  }

  // EPIPE gives a failure status without a message, because closing the pipe early is normal for
  // such a reader. Other errors are named with the system's text.
  [[noreturn]] void Unwritable() {
    // A reader that went away (head, less) ends the run quietly.
    if (sink_.Error() == EPIPE) throw Stop{kExitFailure, ""};
    throw Stop{kExitFailure,
               std::string("cannot write the output: ") + std::strerror(sink_.Error())};
  }

  std::FILE* out_;
  std::FILE* err_;
  // Built from out_, so out_ has to stay declared above it: members are initialised in the order
  // of declaration.
  OutputSink sink_{out_};
  Options options_;
  ReportHead head_;
  OutputFormat format_ = OutputFormat::Table;
  int threads_ = 1;
  bool threadsNoted_ = false;
  std::unique_ptr<ReportWriter> writer_;
  // Declared before icsStream_, which is given this file. Members are destroyed in reverse order,
  // so the file outlives the stream.
  std::unique_ptr<ReplacedFile> ics_;
  std::unique_ptr<IcsStream> icsStream_;
  // Empty unless a bar is wanted. A run that ends without a message, as after EPIPE, still has its
  // bar erased when the session is destroyed.
  std::optional<ProgressBar> bar_;
};

std::string CompactDate(const CivilDate& d) {
  // Eight digits for a four-digit year, such as 20240229, with room to spare in the buffer.
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.year, d.month, d.day);
  return b;
}

}  // namespace

std::set<ListedPhaseDay> RepeatedPhaseDays(const DayRange& range, const ZoneSpec& zone) {
  // Listed days of one kind this close belong to one phase: a phase comes
  // back only after some 29 days.
  constexpr int kSamePhase = 3;
  // The days just outside the range count too, so that a phase listed on
  // both sides of the range's end goes into one of two adjoining files only.
  const int first = DayNumber(range.first) - kSamePhase;
  // The last day is inclusive, hence the -1 before the margin: a range of 28 days from day 100 is
  // scanned from 97 to 130.
  const int last = DayNumber(range.first) + range.count - 1 + kSamePhase;
  const ZoneRule rule(zone);
  // A date the zone skipped has no row, so it must not be chosen as the day that carries the
  // phase.
  const std::vector<int> skipped = rule.SkippedDates(first, last);
  const std::set<int> never(skipped.begin(), skipped.end());
  MonthFlags months;
  std::array<std::vector<int>, 4> listed;
  for (int n = first; n <= last; ++n) {
    if (never.count(n)) continue;
    const CivilDate date = FromDayNumber(n);
    for (PhaseKind k : kPhaseKinds)
      if (months.Listed(date, k)) listed[static_cast<size_t>(k)].push_back(n);
  }
  std::set<ListedPhaseDay> repeats;
  for (PhaseKind k : kPhaseKinds) {
    const std::vector<int>& days = listed[static_cast<size_t>(k)];
    // Each turn handles one run of neighbouring days. The gap is measured from the day before, not
    // from the first, so days 10, 12 and 15 form one group.
    for (size_t i = 0; i < days.size();) {
      size_t end = i + 1;
      while (end < days.size() && days[end] - days[end - 1] <= kSamePhase) ++end;
      if (end - i > 1) {
        // The sky's instant of this kind nearest the group, in local time.
        std::optional<double> local;
        // Searched six days beyond the group on both sides, since the window's mean-moon days may
        // lie some way from the true instant.
        for (const PhaseInstant& p :
             SkyPhaseInstants(days[i] - 2 * kSamePhase, days[end - 1] + 2 * kSamePhase)) {
          if (p.kind != k) continue;
          const double t = p.utc + rule.OffsetMinutesAt(p.utc) / 1440.0;
          // The middle of the group's span, where day n runs from n to n + 1: for days 100 and 101
          // it is 101.0, the midnight between them.
          const double middle = (days[i] + days[end - 1] + 1) / 2.0;
          if (!local || std::abs(t - middle) < std::abs(*local - middle)) local = t;
        }
        // Distances are taken from noon of each day. With days 100 and 101 and an instant at 100.8
        // they are 0.3 and 0.7, so 100 is kept and 101 goes into the result. A tie, or no instant
        // found, keeps the earliest day.
        size_t keep = i;
        if (local)
          for (size_t j = i; j < end; ++j)
            if (std::abs(days[j] + 0.5 - *local) < std::abs(days[keep] + 0.5 - *local)) keep = j;
        for (size_t j = i; j < end; ++j)
          if (j != keep) repeats.insert({days[j], k});
      }
      i = end;
    }
  }
  return repeats;
}

PrefsPlace ReadPrefsPlace(const std::string& path) {
  PrefsPlace r;
  core::TMemospara lines;
  core::TLoadFailure failure = core::lfNone;
  if (!lines.LoadFromFile(QString::fromStdString(path), &failure)) {
    // Copied at once, because building the message strings below may change errno.
    const int reason = errno;
    switch (failure) {
      case core::lfNotRegular: r.readError = Quoted(path) + ": not a regular file"; break;
      case core::lfTooLarge:
        r.readError = Quoted(path) + ": too large for a preferences file";
        break;
      case core::lfForeignLink:
        r.readError = "cannot read " + Quoted(path) +
                      ": a link of another user in a shared folder, not followed";
        break;
      // A failed load that gave no particular reason is reported like a plain read error, with the
      // system's text.
      case core::lfCannotRead:
      case core::lfNone:
        r.readError = "cannot read " + Quoted(path) + ": " + std::strerror(reason);
        break;
    }
    return r;
  }
  const core::TStoredPlace stored = core::StoredPlace(lines);
  const auto take = [&](const core::TStoredValue& v, std::optional<double>& value,
                        std::string& error) {
    // The error is set only when a line was present but unusable, which badLine marks with an
    // index of 0 or more; the text quotes that line.
    value = v.value;
    if (v.badLine >= 0)
      error =
          Quoted(path) + ": " + LineQuoted(lines, v.badLine) + " is no " + v.expected.toStdString();
  };
  take(stored.latitude, r.latitude, r.latitudeError);
  take(stored.longitudeWest, r.longitudeWest, r.longitudeError);
  take(stored.zoneHours, r.zoneHours, r.zoneError);
  return r;
}

std::string SavedPrefsPath() {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the launcher does.
  if (xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Callers must take the empty result as "no place to look". Without this check the path would
    // start at the root folder.
    if (!home || !*home) return "";
    config = std::string(home) + "/.config";
  }
  return config + "/selvane/" + core::kPrefsFileName;
}

void AddDayEvents(const DayRecord& d, Precision precision, bool phaseDays, bool fishing,
                  std::vector<IcsEvent>& out) {
  // A date that the zone jumped over can bear no event.
  if (d.skipped) return;
  if (phaseDays) {
    for (PhaseKind k : kPhaseKinds) {
      const size_t i = static_cast<size_t>(k);
      if (!d.phaseDay[i]) continue;
      const PhaseKindNames& n = NamesOf(k);
      IcsEvent e;
      // Built from date and kind alone, so another run over the same days yields the same
      // identifiers and a calendar program can match the events instead of doubling them.
      e.uid = CompactDate(d.date) + "-" + n.key + "@almanac.selvane";
      e.summary = n.summary;
      if (precision == Precision::Sky)
        e.description = std::string(n.summary) + " at " + UtcMinuteText(d.phaseUtc[i]) +
                        " (universal time), the sky-accurate instant.";
      else
        e.description = std::string(n.summary) +
                        " day as the Selvane window lists it, from its mean-moon scale (phase "
                        "value " +
                        std::to_string(d.phaseValue) + ", picture slot " +
                        std::to_string(d.phaseSlot) + ").";
      e.date = d.date;
      out.push_back(e);
    }
  }
  // Independent of phaseDays: with --phases and --fishing the day pass adds these events only.
  if (fishing && d.fishing) {
    IcsEvent e;
    e.uid = CompactDate(d.date) + "-fishing@almanac.selvane";
    e.summary = "Best fishing day";
    e.description = "Best fishing day as the Selvane window marks it (phase value " +
                    std::to_string(d.phaseValue) + ").";
    e.date = d.date;
    out.push_back(e);
  }
}

IcsEvent PhaseEvent(const PhaseRow& p) {
  const PhaseKindNames& n = NamesOf(p.instant.kind);
  IcsEvent e;
  e.timed = true;
  e.utcInstant = p.instant.utc;
  // Made from the instant, not the local date, so the identifier does not depend on the chosen
  // zone.
  e.uid = IcsUtcStamp(p.instant.utc) + "-" + n.key + "@almanac.selvane";
  e.summary = n.summary;
  e.description = std::string(n.summary) + " at " +
                  LocalMinuteText(p.instant.utc, p.offsetMinutes) +
                  "; the Selvane window lists it on " +
                  (p.windowDay ? IsoDate(*p.windowDay) : std::string("no day nearby")) + ".";
  return e;
}

IcsEvent SupermoonEvent(const PhaseRow& row) {
  // Expects a new or full moon, as SupermoonRows delivers; another kind would be labelled a new
  // moon.
  const bool full = row.instant.kind == PhaseKind::FullMoon;
  IcsEvent e;
  e.date = row.localDate;
  // The suffix keeps this event apart from the one PhaseEvent makes for the same instant.
  e.uid = IcsUtcStamp(row.instant.utc) + "-supermoon@almanac.selvane";
  e.summary = full ? "Supermoon (full moon)" : "Supermoon (new moon)";
  e.description =
      Format("%s at %s, %ld km from the earth (perigee %ld km).", full ? "Full moon" : "New moon",
             LocalMinuteText(row.instant.utc, row.offsetMinutes).c_str(),
             std::lround(row.moonDistanceKm), std::lround(row.perigeeKm));
  return e;
}

// The session lives inside the try block, so unwinding destroys it, and erases its progress bar,
// before a handler prints.
int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  try {
    return Session(out, err).Run(args);
  } catch (const std::bad_alloc&) {
    std::fputs("selvane-almanac: out of memory\n", err);
    return kExitFailure;
  } catch (const std::exception& e) {
    std::fputs("selvane-almanac: ", err);
    std::fputs(e.what(), err);
    std::fputs("\n", err);
    return kExitFailure;
  }
}

}  // namespace almanac
