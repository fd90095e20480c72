// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-area icon, its menu and the window's visibility, with a
// notification area (faked available) and without one (Qt's own answer under
// the offscreen platform).
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "calendar/ZDCal.h"
#include "core/MoonAge.h"
#include "tests/support/TrayFixture.h"

using app::TForm1;
using app::TImage;
using app::TTimer;
using app::TTrayIcon;

namespace {

class TrayTest : public TrayFixture {};

// The icon the notification area shows is the holder of the target slot.
bool ShowsSlotIcon(const TForm1& f, int slot) {
  const QIcon shown = f.Traymoon->ShownIcon();
  return !shown.isNull() &&
         shown.cacheKey() == f.TrayIconNumber(core::SlotPicture(slot)).cacheKey();
}

TEST_F(TrayTest, IconMenuAndHolders) {
  TForm1& f = Create();
  const TTrayIcon& t = *f.Traymoon;
  EXPECT_EQ(t.Hint(), QStringLiteral("Selvane"));
  EXPECT_TRUE(t.ShowHint());
  EXPECT_EQ(t.ShownHint(), QStringLiteral("Selvane"));
  EXPECT_TRUE(t.LeftPopup());
  EXPECT_TRUE(t.StartMinimized());
  EXPECT_TRUE(t.IconVisible());
  EXPECT_EQ(t.PopupMenu(), f.PopupMenu1);

  const QList<QAction*> items = f.PopupMenu1->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0], f.Open1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Ouvert"));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2], f.Close1);
  EXPECT_EQ(items[2]->text(), QStringLiteral("Sortie"));

  // 28 phase icons with a 16-pixel size, each unlike the one before.
  for (int n = 1; n <= 28; ++n) {
    const QIcon& icon = f.TrayIconNumber(n);
    ASSERT_FALSE(icon.isNull()) << n;
    ASSERT_FALSE(icon.pixmap(16, 16).isNull()) << n;
    if (n > 1) {
      EXPECT_NE(icon.pixmap(16, 16).toImage(), f.TrayIconNumber(n - 1).pixmap(16, 16).toImage())
          << n;
    }
  }
  // Start-up put the shown date's phase into the notification area.
  EXPECT_TRUE(ShowsSlotIcon(f, f.TargetSlot));
}

TEST_F(TrayTest, HintIsCutTo63Characters) {
  TTrayIcon tray;
  tray.SetHint(QString(80, QLatin1Char('x')));
  EXPECT_EQ(tray.ShownHint().size(), 63);
  tray.SetShowHint(false);
  EXPECT_TRUE(tray.ShownHint().isEmpty());
}

TEST_F(TrayTest, IconWriteShowsOnlyAfterTheIconIsShownAgain) {
  TTrayIcon tray;
  QPixmap one(16, 16);
  one.fill(Qt::blue);
  const QIcon first(one);
  QPixmap other(16, 16);
  other.fill(Qt::red);
  const QIcon second(other);
  tray.SetIcon(first);
  tray.SetIconVisible(true);
  EXPECT_EQ(tray.ShownIcon().cacheKey(), first.cacheKey());
  tray.SetIcon(second);
  EXPECT_EQ(tray.ShownIcon().cacheKey(), first.cacheKey());
  tray.SetIconVisible(false);
  EXPECT_TRUE(tray.ShownIcon().isNull());
  tray.SetIconVisible(true);
  EXPECT_EQ(tray.ShownIcon().cacheKey(), second.cacheKey());
}

TEST_F(TrayTest, ReduireHidesAndOuvertShowsNormal) {
  TForm1& f = CreateReady();
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));  // no task-bar button beside the icon
  QTest::mouseClick(f.Button2, Qt::LeftButton);
  EXPECT_EQ(f.HiddenToTray, 1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.isMinimized());

  f.Open1->trigger();
  EXPECT_EQ(f.HiddenToTray, 0);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowState(), Qt::WindowNoState);

  // Opening a window that is already shown leaves it shown and normal.
  f.setWindowState(Qt::WindowMaximized);
  f.Open1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowState(), Qt::WindowNoState);
  EXPECT_EQ(f.HiddenToTray, 0);
}

TEST_F(TrayTest, EndOfAnimationHidesAgainWhileHidden) {
  TForm1& f = CreateReady();
  f.Button2Click();
  f.show();  // something else brought the window up
  f.ZDCalendar->SetDay(5);
  Settle(f);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(TrayTest, SortieInTheMenuEndsTheProgram) {
  TForm1& f = CreateReady();
  f.Button2Click();
  f.Close1->trigger();
  EXPECT_EQ(closed_, 1);
  EXPECT_TRUE(launches_.isEmpty());
  // The icon goes with the program.
  EXPECT_TRUE(f.Traymoon->ShownIcon().isNull());
}

TEST_F(TrayTest, PressOnTheIconOpensTheMenu) {
  TForm1& f = CreateReady();
  struct Case {
    bool leftPopup;
    Qt::MouseButton button;
    bool opens;
  };
  const Case cases[] = {{true, Qt::LeftButton, true},
                        {true, Qt::RightButton, true},
                        {false, Qt::LeftButton, false},
                        {false, Qt::RightButton, true}};
  for (const Case& c : cases) {
    f.Traymoon->SetLeftPopup(c.leftPopup);
    f.Traymoon->Press(c.button);
    EXPECT_EQ(f.PopupMenu1->isVisible(), c.opens) << c.leftPopup << " " << c.button;
    f.PopupMenu1->hide();
  }
  // A menu opens; nothing else happens to the window.
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.HiddenToTray, 0);
}

TEST_F(TrayTest, StartHiddenHidesAtTheFirstTick) {
  QStringList lines = core::TMemospara::Defaults();
  lines[10] = QStringLiteral("1");
  WritePrefs(lines);
  TForm1& f = Create();
  f.show();
  EXPECT_EQ(f.StartHiddenPending, 1);
  EXPECT_TRUE(f.CheckStart->isChecked());
  EXPECT_FALSE(f.Timer1->Enabled());  // the animation waits for the first tick
  f.Timer4Timer();
  EXPECT_EQ(f.StartHiddenPending, 0);
  EXPECT_EQ(f.HiddenToTray, 1);
  EXPECT_EQ(f.FormReady, 1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.Timer1->Enabled());
  EXPECT_TRUE(ShowsSlotIcon(f, f.TargetSlot));
  // The animation runs while hidden and ends hidden.
  Settle(f);
  EXPECT_EQ(f.ShownSlot, f.TargetSlot);
  EXPECT_FALSE(f.isVisible());
  // Later ticks only blink.
  f.Timer4Timer();
  EXPECT_EQ(f.HiddenToTray, 1);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(TrayTest, IconFollowsTheDateOnlyWhileHidden) {
  TForm1& f = CreateReady();
  const int startSlot = f.TargetSlot;
  ASSERT_TRUE(ShowsSlotIcon(f, startSlot));
  // 20 December 2026 is a waxing moon; a week earlier is new moon.
  f.ZDCalendar->SetDay(9);
  Settle(f);
  ASSERT_NE(f.TargetSlot, startSlot);
  EXPECT_EQ(f.ShownSlot, f.TargetSlot);  // the big picture follows
  EXPECT_TRUE(ShowsSlotIcon(f, startSlot));

  f.Button2Click();
  for (const int day : {13, 27, 3}) {
    f.ZDCalendar->SetDay(day);
    EXPECT_TRUE(ShowsSlotIcon(f, f.TargetSlot)) << day;
  }
  const int hiddenSlot = f.TargetSlot;
  f.Open1Click();
  f.ZDCalendar->SetDay(20);
  EXPECT_NE(f.TargetSlot, hiddenSlot);
  EXPECT_TRUE(ShowsSlotIcon(f, hiddenSlot));
}

// ---- without a notification area ------------------------------------------------------

class NoTrayTest : public TrayFixture {
 protected:
  void SetUp() override {
    TrayFixture::SetUp();
    UseRealTray();
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "a notification area exists";
  }
};

TEST_F(NoTrayTest, ReduireMinimisesAndOuvertRestores) {
  TForm1& f = CreateReady();
  // The task-bar button is the way back, so the window keeps it.
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(f.Traymoon->ShownIcon().isNull());
  f.Button2Click();
  EXPECT_EQ(f.HiddenToTray, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.isMinimized());
  f.Open1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.isMinimized());
  EXPECT_EQ(f.HiddenToTray, 0);
}

TEST_F(NoTrayTest, RestoredFromTheTaskBarStaysUp) {
  TForm1& f = CreateReady();
  f.hideknappClick();
  ASSERT_TRUE(f.isMinimized());
  // The user brings the window back through its task-bar button.
  f.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(f.HiddenToTray, 0);
  // A date change and its animation leave it up.
  f.ZDCalendar->SetDay(9);
  Settle(f);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.isMinimized());
}

TEST_F(NoTrayTest, StartHiddenMinimises) {
  QStringList lines = core::TMemospara::Defaults();
  lines[10] = QStringLiteral("1");
  WritePrefs(lines);
  TForm1& f = Create();
  f.show();
  f.Timer4Timer();
  EXPECT_EQ(f.HiddenToTray, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.isMinimized());
  Settle(f);
  EXPECT_TRUE(f.isMinimized());
}

// ---- a notification area that comes and goes ------------------------------------------

TEST_F(TrayTest, NotificationAreaStartingLaterTakesOver) {
  trayAvailable_ = false;
  TForm1& f = CreateReady();
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
  f.Button2Click();
  ASSERT_TRUE(f.isMinimized());
  EXPECT_TRUE(f.Traymoon->ShownIcon().isNull());

  f.Traymoon->CheckAvailability();  // nothing changed yet
  EXPECT_TRUE(f.isMinimized());

  trayAvailable_ = true;
  f.Traymoon->CheckAvailability();
  EXPECT_TRUE(ShowsSlotIcon(f, f.TargetSlot));
  EXPECT_FALSE(f.isVisible());  // from the task bar to the icon
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(f.HiddenToTray, 1);

  f.Open1Click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowState(), Qt::WindowNoState);

  // The notification area goes away while hidden: back to the task bar.
  f.Button2Click();
  trayAvailable_ = false;
  f.Traymoon->CheckAvailability();
  EXPECT_TRUE(f.Traymoon->ShownIcon().isNull());
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.isMinimized());
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::Tool));
}

TEST_F(TrayTest, NotificationAreaStartingWhileShownKeepsTheWindowUp) {
  trayAvailable_ = false;
  TForm1& f = CreateReady();
  trayAvailable_ = true;
  f.Traymoon->CheckAvailability();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(f.Traymoon->ShownIcon().isNull());
}

TEST_F(TrayTest, AvailabilityIsPolled) {
  trayAvailable_ = false;
  TForm1& f = CreateReady();
  f.Button2Click();
  trayAvailable_ = true;
  EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }, 3 * TTrayIcon::kPollMs));
}

// Qt's own answer changes only on the desktop's signals, which the icon
// follows: nothing asks at intervals, also while the window is hidden. An
// answer put in its place can change at any time and is asked for.
TEST_F(TrayTest, OnlyAReplacedAnswerIsPolled) {
  TForm1& f = CreateReady();
  EXPECT_TRUE(f.Traymoon->Polls());
  UseRealTray();
  TTrayIcon real;
  EXPECT_FALSE(real.Polls());
}

}  // namespace

#include <QElapsedTimer>

namespace {

// The window's timers keep their count when set to the interval or state
// they already have (every place update sets the dot's 1000 ms, every pointer
// move enables the cross-hair timer) and start it afresh on a real change.
// Qt schedules such timers up to 5% late, hence the margins.
TEST(WindowTimer, OnlyARealChangeStartsTheCountAfresh) {
  TTimer timer(2000, true);
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(300);
  if (clock.elapsed() > 1500) GTEST_SKIP() << "the machine stalled past the timer's tick";
  timer.SetInterval(2000);
  timer.SetEnabled(true);
  EXPECT_LE(timer.RemainingMs(), 2100 - 300);

  timer.SetInterval(2500);
  EXPECT_GE(timer.RemainingMs(), 2375);
  EXPECT_EQ(timer.Interval(), 2500);

  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.RemainingMs(), -1);
  timer.SetInterval(2000);  // a disabled timer stays off
  EXPECT_EQ(timer.RemainingMs(), -1);
  timer.SetEnabled(true);
  EXPECT_GE(timer.RemainingMs(), 1900);
}

// The help panel lies over the phase picture and leaves it as it was.
TEST_F(TrayTest, HelpPanelLeavesThePhasePictureAsItWas) {
  TForm1& f = CreateReady();
  const int slot = f.ShownSlot;
  const QImage before = f.Panel1->grab().toImage();
  f.ButtonHelpknappClick();
  ASSERT_TRUE(f.PanelHelp->isVisible());
  EXPECT_NE(f.Panel1->grab().toImage(), before);
  f.ButtonHelpknappClick();
  EXPECT_FALSE(f.PanelHelp->isVisible());
  EXPECT_EQ(f.ShownSlot, slot);
  EXPECT_FALSE(f.Timer1->Enabled());
  EXPECT_EQ(f.Panel1->grab().toImage(), before);
}

}  // namespace

#include "app/FormPictures.h"
#include "app/pictures/Pictures.h"

namespace {

// ---- resting while hidden -------------------------------------------------------------

// A clock that only moves when the test says so.
class RestTest : public TrayFixture {
 protected:
  void SetUp() override {
    TrayFixture::SetUp();
    TTimer::ClockFunction = [this] { return now_; };
  }
  void TearDown() override {
    TTimer::ClockFunction = nullptr;
    TrayFixture::TearDown();
  }

  // Where the timers' ticks leave what a person would see.
  struct Seen {
    bool dot;
    QPoint dotAt, left, right, up, down;
    bool highlights;
    qint64 blinkDue, barsDue, resetDue;
    bool operator==(const Seen&) const = default;
  };
  static Seen Look(const TForm1& f) {
    bool highlights = false;
    for (const TImage* image : {f.hideimg2, f.exitimg2, f.saveimg2, f.changeimg2, f.helpimg2})
      highlights = highlights || !image->isHidden();
    return {!f.prick->isHidden(),
            f.prick->pos(),
            f.prickvanst->pos(),
            f.prickhoger->pos(),
            f.prickupp->pos(),
            f.prickner->pos(),
            highlights,
            f.Timer4->NextTickAt(),
            f.Timerprickrorlig->NextTickAt(),
            f.Timer5->NextTickAt()};
  }

  // Hidden to the tray, with the resting timers asleep.
  void Hide(TForm1& f) {
    f.Button2Click();
    QCoreApplication::processEvents();
  }

  // The plain way for a hidden window: every tick that falls due runs at its
  // time, earliest first.
  static void RunEveryTick(TForm1& f, qint64 until) {
    while (true) {
      TTimer* next = nullptr;
      for (TTimer* timer : {f.Timer4, f.Timerprickrorlig, f.Timer5}) {
        const qint64 due = timer->NextTickAt();
        if (due >= 0 && due <= until && (!next || due < next->NextTickAt())) next = timer;
      }
      if (!next) return;
      next->ReplayNextTick();
    }
  }

  qint64 now_ = 1000000;
};

TEST_F(RestTest, HiddenWindowsRestingTimersDoNotWakeIt) {
  TForm1& f = CreateReady();
  Hide(f);
  for (TTimer* timer : {f.Timer4, f.Timerprickrorlig, f.Timer5}) {
    EXPECT_TRUE(timer->Asleep());
    EXPECT_TRUE(timer->Enabled());  // as the handlers see them
  }
  EXPECT_EQ(f.Timer4->Interval(), f.prick->isHidden() ? 2000 : 1000);
  EXPECT_EQ(f.Timerprickrorlig->Interval(), 100);
  // The others go on: the relaunch, and the animation a date change starts.
  EXPECT_FALSE(f.Timerstartaom->Asleep());
  EXPECT_FALSE(f.Timer1->Asleep());
  f.Open1Click();
  for (TTimer* timer : {f.Timer4, f.Timerprickrorlig, f.Timer5}) EXPECT_FALSE(timer->Asleep());
}

TEST_F(RestTest, ShownAgainTheDotAndItsBarsStandAsIfTheTimersHadRun) {
  for (const qint64 rest : {qint64(40), qint64(2350), qint64(10000), qint64(3600050)}) {
    SCOPED_TRACE(rest);
    TForm1& f = CreateReady();
    Hide(f);
    f.hideknappMouseMove();  // a highlight that no reset has put out yet
    // A second window, hidden alike, where every tick runs in turn.
    auto other = std::make_unique<TForm1>();
    other->show();
    other->Timer4Timer();
    Settle(*other);
    other->Button2Click();
    QCoreApplication::processEvents();
    other->hideknappMouseMove();
    for (TTimer* timer : {other->Timer4, other->Timerprickrorlig, other->Timer5}) {
      TTimer* mine = timer == other->Timer4   ? f.Timer4
                     : timer == other->Timer5 ? f.Timer5
                                              : f.Timerprickrorlig;
      timer->Skip(mine->NextTickAt() - timer->NextTickAt());
    }
    other->prickvanst->move(f.prickvanst->pos());
    other->prickhoger->move(f.prickhoger->pos());
    other->prickupp->move(f.prickupp->pos());
    other->prickner->move(f.prickner->pos());
    other->prick->setVisible(!f.prick->isHidden());
    ASSERT_EQ(Look(*other), Look(f));

    now_ += rest;
    RunEveryTick(*other, now_);
    QElapsedTimer sinceShown;
    sinceShown.start();
    f.Open1Click();
    const Seen shown = Look(f), plain = Look(*other);
    EXPECT_EQ(shown.dot, plain.dot);
    EXPECT_EQ(shown.left, plain.left);
    EXPECT_EQ(shown.right, plain.right);
    EXPECT_EQ(shown.up, plain.up);
    EXPECT_EQ(shown.down, plain.down);
    EXPECT_EQ(shown.highlights, plain.highlights);
    if (rest >= 300) {
      EXPECT_FALSE(shown.highlights);
    }
    EXPECT_EQ(shown.blinkDue, plain.blinkDue);
    EXPECT_EQ(shown.barsDue, plain.barsDue);
    EXPECT_EQ(shown.resetDue, plain.resetDue);
    // Awake again, on that schedule (Qt may run such a timer 5% late or
    // early), less the real time that has passed since the window was shown.
    const int blinkLeft = f.Timer4->RemainingMs();
    const int barsLeft = f.Timerprickrorlig->RemainingMs();
    const qint64 passed = sinceShown.elapsed();
    EXPECT_NEAR(blinkLeft, shown.blinkDue - now_ - passed, 110 + passed);
    EXPECT_NEAR(barsLeft, shown.barsDue - now_ - passed, 10 + passed);
    other.reset();
    form_.reset();
  }
}

TEST_F(RestTest, ReplayedTickCountsAChangeOfIntervalFromItsOwnTime) {
  TTimer timer(1000, true);
  std::vector<qint64> seen;
  timer.OnTimer = [&] {
    seen.push_back(TTimer::Now());
    timer.SetInterval(timer.Interval() == 1000 ? 2000 : 1000);
  };
  const qint64 start = timer.NextTickAt();
  timer.Sleep();
  now_ += 10000;
  while (timer.NextTickAt() <= now_) timer.ReplayNextTick();
  EXPECT_EQ(seen, (std::vector<qint64>{start, start + 2000, start + 3000, start + 5000,
                                       start + 6000, start + 8000, start + 9000}));
  EXPECT_EQ(timer.NextTickAt(), start + 11000);
  EXPECT_EQ(timer.RemainingMs(), start + 11000 - now_);
  timer.SetEnabled(false);
  EXPECT_EQ(timer.NextTickAt(), -1);
  EXPECT_EQ(timer.RemainingMs(), -1);
  timer.Wake();
  EXPECT_FALSE(timer.Asleep());
  EXPECT_EQ(timer.RemainingMs(), -1);
}

// ---- phase pictures while hidden --------------------------------------------------------

TEST_F(TrayTest, HiddenWindowDrawsNoPhasePictureUntilItIsShown) {
  TForm1& f = CreateReady();
  f.Button2Click();
  f.ZDCalendar->SetDay(f.ZDCalendar->Day() == 5 ? 12 : 5);
  Settle(f);
  TImage* shown = f.PhaseImages[static_cast<std::size_t>(f.ShownSlot)];
  ASSERT_FALSE(shown->isHidden());
  EXPECT_TRUE(app::IsPending(shown));
  f.Open1Click();
  EXPECT_FALSE(app::IsPending(shown));
  EXPECT_EQ(shown->pixmap().toImage(),
            app::Picture(shown->objectName(), shown->pixmap().devicePixelRatio()).toImage());
}

}  // namespace
