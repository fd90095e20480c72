// SPDX-License-Identifier: GPL-3.0-or-later
// Long unattended runs: every timer ticks a thousand times between hundreds
// of date, place and zone changes, and the relaunch path runs again and
// again; the heap must not grow with it.
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>

#include "calendar/ZDCal.h"
#include "tests/hardening/Random.h"
#include "tests/hardening/WindowFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// From the sanitizer runtime; g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using app::TForm1;

namespace hardening {
namespace {

// Bytes in use on the heap now.
long long HeapInUse() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// Growth allowed between two measurements after the warm-up: Qt's caches of
// glyphs and text layouts fill during the first few hundred rounds (a few
// hundred kilobytes) and then stay; a leak grows with every round.
constexpr long long kToleranceBytes = 256 * 1024;

class SoakTest : public WindowTest {
 protected:
  // One round of the event loop: every timer's handler, then what the loop
  // itself would do between them (posted events, deferred deletions).
  void TickEveryTimer(TForm1& f) {
    f.Timer1Timer();
    f.Timer3Timer();
    f.Timer4Timer();
    f.Timer5Timer();
    f.TimerprickrorligTimer();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void ChangeDate(TForm1& f) {
    switch (rng_.Int(0, 2)) {
      case 0:
        f.ZDCalendar->SetCalendarDate(calendar::EncodeDate(static_cast<int>(rng_.Int(1600, 2400)),
                                                           static_cast<int>(rng_.Int(1, 12)),
                                                           static_cast<int>(rng_.Int(1, 28))));
        break;
      case 1:
        TForm1::SelectIndex(f.ListBox1, static_cast<int>(rng_.Int(0, f.ListBox1->count() - 1)));
        f.ListBox1Click();
        break;
      default:
        TForm1::SelectIndex(f.ListBox2, static_cast<int>(rng_.Int(0, 11)));
        f.ListBox2Click();
        break;
    }
  }

  void ChangePlace(TForm1& f) {
    if (rng_.Chance(0.5)) {
      f.mapMouseMove(static_cast<int>(rng_.Int(-20, 380)), static_cast<int>(rng_.Int(-20, 200)));
      f.mapClick();
    } else {
      TForm1::SelectIndex(f.ListLat1, static_cast<int>(rng_.Int(0, 179)));
      TForm1::SelectIndex(f.ListLong1, static_cast<int>(rng_.Int(0, 361)));
      TForm1::SelectIndex(f.ListLat2, static_cast<int>(rng_.Int(0, 99)));
      TForm1::SelectIndex(f.ListLong2, static_cast<int>(rng_.Int(0, 99)));
      f.ListLat1Click();
    }
  }

  void ChangeZone(TForm1& f) {
    switch (rng_.Int(0, 2)) {
      case 0:
        TForm1::SelectIndex(f.ListBox3, static_cast<int>(rng_.Int(0, 24)));
        f.ListBox3Click();
        break;
      case 1: f.Checksommar->setChecked(!f.Checksommar->isChecked()); break;
      default: f.Check05->setChecked(!f.Check05->isChecked()); break;
    }
  }

  Rng rng_{500};
};

// SELVANE_SOAK_TICKS runs longer; SELVANE_SOAK_TRACE prints the heap every
// 50 rounds, to tell a cache that fills from a leak.
TEST_F(SoakTest, ThousandTicksAndFiveHundredChangesKeepTheHeapFlat) {
  TForm1& f = Create();
  messages_.clear();  // no file here: the one load message
  f.show();
  const int ticks =
      std::getenv("SELVANE_SOAK_TICKS") ? std::atoi(std::getenv("SELVANE_SOAK_TICKS")) : 1000;
  const int changes = ticks / 2;  // of each kind: date, place, zone
  long long warm = 0, middle = 0;
  for (int i = 0; i < ticks; ++i) {
    TickEveryTimer(f);
    if (i % 2 == 0) {
      ChangeDate(f);
      ChangePlace(f);
      ChangeZone(f);
    }
    if (i == ticks / 2) warm = HeapInUse();
    if (i == ticks * 3 / 4) middle = HeapInUse();
    if (std::getenv("SELVANE_SOAK_TRACE") && i % 50 == 0) std::printf("%d %lld\n", i, HeapInUse());
  }
  const long long end = HeapInUse();
  std::printf(
      "soak: %d ticks of 5 timers, %d date, place and zone changes each; heap %lld -> %lld -> %lld "
      "bytes\n",
      ticks, changes, warm, middle, end);
  EXPECT_LT(end - warm, kToleranceBytes)
      << "warm " << warm << " middle " << middle << " end " << end;
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
#if defined(__SANITIZE_ADDRESS__)
  // Nothing allocated on the way is unreachable now.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
  // Still a working window.
  while (f.Timer1->Enabled()) f.Timer1Timer();
  EXPECT_TRUE(f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)]->isVisibleTo(f.Panel1));
  EXPECT_TRUE(std::isfinite(f.ZoneHours));
}

TEST_F(SoakTest, TwentyRelaunchesStartTheProgramOnceEach) {
  const int relaunches = 20;
  long long afterFive = 0;
  for (int i = 0; i < relaunches; ++i) {
    TForm1& f = Create();
    int closed = 0;
    QObject::connect(&f, &TForm1::Closed, [&closed] { ++closed; });
    f.show();
    f.Timer4Timer();
    f.TimerstartaomTimer();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(launches_.size(), i + 1);
    EXPECT_EQ(launches_.last().first, QCoreApplication::applicationFilePath());
    EXPECT_EQ(launches_.last().second, QDir::currentPath());
    form_.reset();
    if (i == 4) afterFive = HeapInUse();
  }
  const long long end = HeapInUse();
  std::printf("relaunch: %d times; heap %lld -> %lld bytes\n", relaunches, afterFive, end);
  EXPECT_LT(end - afterFive, kToleranceBytes);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
  EXPECT_TRUE(messages_.size() <= relaunches) << messages_.join(QLatin1Char('|')).toStdString();
  for (const QString& m : messages_) EXPECT_EQ(m, core::kLoadErrorText);
}

}  // namespace
}  // namespace hardening
