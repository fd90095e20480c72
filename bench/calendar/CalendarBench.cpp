// SPDX-License-Identifier: GPL-3.0-or-later
// One refresh with astronomy on, and one full paint of the grid.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "calendar/ZDCal.h"

namespace {

using calendar::dowMonday;
using calendar::TCalendarColors;
using calendar::TZDCalendar;
using calendar::TZDCalendarModel;

double Date(int y, int m, int d, double f) { return calendar::EncodeDate(y, m, d) + f; }

void BM_RefreshMonthData(benchmark::State& state) {
  // The fixed clock gives each run the same date, 15 May 2009 at 0.4 of a day (09:36), so timings
  // don't depend on when the benchmark runs.
  calendar::SetClock([] { return Date(2009, 5, 15, 0.4); });
  TZDCalendarModel cal;
  cal.SetLatitude(48.85f);
  cal.SetLongitude(-2.35f);
  for (auto _ : state) {
    cal.RefreshMonthData(2);
    benchmark::DoNotOptimize(cal.MoonRise());
  }
  // An empty function restores the system clock, so the fixed one doesn't leak into the next
  // benchmark.
  calendar::SetClock(nullptr);
}
BENCHMARK(BM_RefreshMonthData)->Unit(benchmark::kMicrosecond);

void BM_PaintGrid(benchmark::State& state) {
  calendar::SetClock([] { return Date(2009, 5, 15, 0.4); });
  TZDCalendar cal;
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  cal.setFont(font);
  cal.SetStartOfWeek(dowMonday);
  cal.SetBackgroundColors(TCalendarColors::MainWindowBackground());
  cal.SetTextColors(TCalendarColors::MainWindowText());
  cal.resize(265, 129);
  for (int d : {6, 7, 22}) cal.SetDayMark(d, true);
  // Allocated once, outside the timed loop, so that only the painting is measured.
  QImage image(cal.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    cal.render(&image);
    benchmark::ClobberMemory();
  }
  calendar::SetClock(nullptr);
}
BENCHMARK(BM_PaintGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, whose constructor picks the platform plugin; a value already in the
  // environment wins.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication app(argc, argv);
  // Qt takes its own options out of argv first, then the benchmark library; whatever is left
  // counts as unrecognized and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
