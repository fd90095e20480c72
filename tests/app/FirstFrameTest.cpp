// SPDX-License-Identifier: GPL-3.0-or-later
// The window's first frame: what it does not show (the help panel, the notice
// line with its links, the tool tips) is built just after it, or when it is
// needed before, and the window then looks as if built whole at once.
#include <gtest/gtest.h>

#include <memory>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Form1.h"
#include "app/Widgets.h"
#include "tests/support/WindowFixture.h"

namespace {

using app::TForm1;

class FirstFrameTest : public support::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // Paris, zone +1, so that start-up has nothing to report.
    WritePrefs(QStringList{"41", "183", "1", "13", "0", "0", "0", "85", "35", "1", "0", "0"});
  }

  // The window as the program makes it, without FinishBuilding.
  TForm1& CreateAsTheProgramDoes() {
    form_ = std::make_unique<TForm1>();
    return *form_;
  }

  // Shown, past the first tick and its animation, and everything due after
  // the first frame done.
  static QImage Settled(TForm1& f) {
    // The dot's blink and bars by hand, so that both windows stand alike.
    f.Timer4->SetEnabled(false);
    f.Timerprickrorlig->SetEnabled(false);
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.Label10 != nullptr; }));
    f.Timer4Timer();
    while (f.Timer1->Enabled()) f.Timer1Timer();
    QCoreApplication::processEvents();
    return f.grab().toImage();
  }
};

TEST_F(FirstFrameTest, UnseenPartsComeJustAfterTheFirstFrameAndLookAsIfBuiltAtOnce) {
  TForm1& later = CreateAsTheProgramDoes();
  EXPECT_EQ(later.PanelHelp, nullptr);
  EXPECT_EQ(later.Label10, nullptr);
  EXPECT_EQ(later.UrlLabel1, nullptr);
  EXPECT_TRUE(later.Button3->toolTip().isEmpty());
  // What the first frame shows is there.
  EXPECT_NE(later.uppgang, nullptr);
  EXPECT_NE(later.Label11, nullptr);

  const QImage shot = Settled(later);
  ASSERT_NE(later.PanelHelp, nullptr);
  EXPECT_FALSE(later.PanelHelp->isVisible());
  for (QWidget* w :
       std::initializer_list<QWidget*>{later.Label10, later.Label15, later.Label3, later.Label42,
                                       later.UrlLabel1, later.UrlLabel2, later.UrlLabel3})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_FALSE(later.Button3->toolTip().isEmpty());
  // The links lie over their lines, beneath what was made after them.
  const QObjectList& order = later.children();
  EXPECT_LT(order.indexOf(later.Label3), order.indexOf(later.UrlLabel1));
  EXPECT_LT(order.indexOf(later.Label15), order.indexOf(later.UrlLabel2));
  EXPECT_LT(order.indexOf(later.Label42), order.indexOf(later.newimg));

  form_.reset();
  TForm1& whole = Create();  // built whole before it is shown
  const QImage wholeShot = Settled(whole);
  EXPECT_TRUE(shot == wholeShot) << "the window differs from one built whole";
}

TEST_F(FirstFrameTest, HelpAskedForBeforeTheFirstFrameIsBuiltThen) {
  TForm1& f = CreateAsTheProgramDoes();
  f.ButtonHelpknappClick();
  ASSERT_NE(f.PanelHelp, nullptr);
  EXPECT_FALSE(f.PanelHelp->isHidden());
  ASSERT_NE(f.Label23, nullptr);
  EXPECT_EQ(f.Label23->text(), QStringLiteral("AIDE"));
  // The first frame then builds nothing twice.
  QLabel* const notice = f.Label10;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Label10, notice);
  EXPECT_EQ(f.findChildren<QWidget*>(QStringLiteral("PanelHelp")).size(), 1);
  f.helpknappClick();
  EXPECT_TRUE(f.PanelHelp->isHidden());
}

}  // namespace
