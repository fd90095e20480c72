// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own part of a start, in one process under the offscreen
// platform: the building of the main window up to its first frame, with Qt's
// fonts, style and the window's pictures already at hand (as the second and
// later builds of a run find them). The whole start, with what Qt and the
// system add, is bench/startup.sh's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

#include "core/WindowLanguage.h"
#include "app/Components.h"
#include "app/Form1.h"
#include "app/Translation.h"

namespace {

void WindowBuilt(benchmark::State& state) {
  for (auto _ : state) {
    app::TForm1 form;
    benchmark::DoNotOptimize(&form);
  }
}
BENCHMARK(WindowBuilt)->Name("BM_WindowBuilt")->Unit(benchmark::kMillisecond);

// Built and drawn once, as the first frame is.
void WindowBuiltAndDrawn(benchmark::State& state) {
  for (auto _ : state) {
    app::TForm1 form;
    benchmark::DoNotOptimize(form.grab().cacheKey());
  }
}
BENCHMARK(WindowBuiltAndDrawn)->Name("BM_WindowBuiltAndDrawn")->Unit(benchmark::kMillisecond);

// The year list alone: one entry for each year the window offers.
void YearList(benchmark::State& state) {
  QStringList years;
  for (int year = 1600; year <= 2999; ++year) years << QString::number(year);
  QWidget parent;
  for (auto _ : state) {
    QListWidget* list = app::MakeList(&parent, "ListBox1", QRect(311, 104, 50, 129), years);
    benchmark::DoNotOptimize(list->count());
    delete list;
  }
}
BENCHMARK(YearList)->Name("BM_YearList")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  app::UseWindowLanguage(core::WindowLanguage());
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);
  // A place in Paris, zone +1, in a folder of its own; messages are not shown.
  QTemporaryDir dir;
  if (!dir.isValid() || !QDir::setCurrent(dir.path())) return 1;
  QFile prefs(QStringLiteral("ovpref.ini"));
  if (!prefs.open(QIODevice::WriteOnly)) return 1;
  prefs.write("41\r\n183\r\n1\r\n13\r\n0\r\n0\r\n0\r\n85\r\n35\r\n1\r\n0\r\n0\r\n");
  prefs.close();
  app::TForm1::MessageFunction = [](const QString&) {};
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
