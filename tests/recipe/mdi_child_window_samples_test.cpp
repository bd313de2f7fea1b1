// The recipe window's Samples and Scope pages as a user meets them: clicks reach the logic,
// checks set from the logic do not, and XLTimer samples at the recipe's interval.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "recipe/ui/mdi_child_window.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/recording_workbook.h"

namespace {

// A real window on rectifier 1, which reports Vin, a scope and only sampler channels 0 and 3; the
// recipe is bound, unmodified and on-line, and the form is shown with its events processed before
// each test.
class SamplesWindowTest : public RecipeWindowTest {
 protected:
  SamplesWindowTest() {
    rectifier.FlashData.HasVin = true;
    rectifier.HasScope = true;
    for (int k : {0, 3}) {
      rectifier.SamplerChannels[k].Present = true;
      rectifier.SamplerChannels[k].Name = "Ch" + std::to_string(k);
    }
    form = std::make_unique<MDIChildWindow>(Context());
    Child().Recipe().FileName = "bath.vorn";
    Child().Recipe().BindRectifier(1);
    Child().SetModified(false);
    Child().SetOnline(true);
    form->show();
    LetEventsRun();
  }
  ~SamplesWindowTest() override { form.reset(); }

  TMDIChild& Child() { return form->Child(); }
  // Clicks 5 px from the left edge at half the button's height, then lets the queued events run.
  static void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
    LetEventsRun();
  }

  // Members initialise before the constructor body runs, so the rectifier exists when the
  // constructor sets it up.
  TRectifier& rectifier = AddRectifier(1);
  std::unique_ptr<MDIChildWindow> form;
};

// A click on box 3 sets bit 3, giving 0b1000, and marks the recipe modified, yet the window stays
// on-line with its On-line tab enabled.
TEST_F(SamplesWindowTest, ClicksReachTheLogicAndTheWindowStaysOnLine) {
  Click(form->XLBox(3));
  EXPECT_EQ(Child().Recipe().SampleMask, 0b1000);
  EXPECT_TRUE(form->XLBox(3)->isChecked());
  EXPECT_TRUE(Child().Recipe().Modified);
  EXPECT_TRUE(Child().Online);
  EXPECT_TRUE(form->Design_OnlinePageControl()->isTabEnabled(1));

  // One radio group each: a click checks its button, clears the others, and a second click on
  // a checked button keeps it checked.
  Click(form->ScopeButton(3));
  Click(form->ScopeButton(3));
  EXPECT_TRUE(form->ScopeButton(3)->isChecked());
  EXPECT_FALSE(form->ScopeButton(0)->isChecked());
  Click(form->TimeBaseButton(3));
  Click(form->TimeBaseButton(3));
  EXPECT_TRUE(form->TimeBaseButton(3)->isChecked());
  EXPECT_FALSE(form->TimeBaseButton(0)->isChecked());
  EXPECT_EQ(form->Label("TimeLabel")->text(), "1 s");
  EXPECT_EQ(form->Label("ScopeChannelLabel")->text(), "Ch3");
  // Each click posts a command and a value, even a second click on an already checked button:
  // scope channel 3 posts 3, and time base button 3 posts 10.
  EXPECT_EQ(Child().PostList, (std::vector<std::string>{"SetScopeByte", "3", "SetScopeByte", "3",
                                                        "SetScopeTime", "10", "SetScopeTime",
                                                        "10"}));
  // Absent channels take no clicks.
  EXPECT_FALSE(form->XLBox(1)->isEnabled());
}

// Checks set through ApplyXLMask, ApplyScopeChannel and SetScopeTime update the widgets without
// running their click handlers: no modified flag and no posts.
TEST_F(SamplesWindowTest, ChecksSetFromTheLogicRunNoClick) {
  Child().Recipe().SampleMask = 0b1001;
  Child().Recipe().ScopeChannel = 3;
  Child().ApplyXLMask();
  Child().ApplyScopeChannel();
  Child().SetScopeTime(4);
  LetEventsRun();
  EXPECT_TRUE(form->XLBox(0)->isChecked());
  EXPECT_TRUE(form->ScopeButton(3)->isChecked());
  EXPECT_TRUE(form->TimeBaseButton(4)->isChecked());
  EXPECT_FALSE(Child().Recipe().Modified);
  EXPECT_TRUE(Child().PostList.empty());
}

// Without a scope reported, the Scope tab turns off while Samples stays on, and the charge panel
// is hidden.
TEST_F(SamplesWindowTest, PagesFollowTheRectifiersReport) {
  rectifier.HasScope = false;
  Child().Recipe().RefreshRectifierBinding();
  LetEventsRun();
  EXPECT_TRUE(form->Design_OnlinePageControl()->isTabEnabled(2));
  EXPECT_FALSE(form->Design_OnlinePageControl()->isTabEnabled(3));
  EXPECT_FALSE(form->findChild<QWidget*>("OnlineQPanel")->isVisible()) << "no coulomb meter";
}

// The timer starts at the recipe's 60000 ms and follows SetXLInterval(0) to 1000 ms; while the
// rectifier runs with box 0 ticked and a workbook open, rows advance to 7 within 5 s.
TEST_F(SamplesWindowTest, XLTimerSamplesAtTheRecipesInterval) {
  QTimer* timer = form->XLTimer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 60000);
  Child().SetXLInterval(0);
  LetEventsRun();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);

  RecordingWorkbook book;
  host.workbook = &book;
  rectifier.SetRunState(Running);
  Click(form->XLBox(0));
  Child().OpenExcelSheet();
  ASSERT_TRUE(Child().Sampling());
  QTRY_COMPARE_WITH_TIMEOUT(Child().NextRow(), 7, 5000);

  // Without a ticked box the rows stop; the timer goes on.
  Click(form->XLBox(0));
  // 1300 ms covers at least one 1000 ms tick, so an unchanged row shows that no sample was
  // written.
  QTest::qWait(1300);
  EXPECT_EQ(Child().NextRow(), 7);
  EXPECT_TRUE(timer->isActive());
}

}  // namespace
