// The settings dialog's logic with a view a test plays: the track bar's mapping, the Log-all and
// alarm rules, what OK and Cancel store, the recipe window's logging interval, Browse and help.
#include "app/options_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "link/objects_tree.h"
#include "link/options.h"
#include "platform/help.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_host.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"

namespace {

using TControls = TOptionsDialog::TControls;

// The dialog's window as a user plays it: while it shows, `user` changes controls through the
// dialog; then OK or Cancel.
class PlayedView final : public TOptionsDialog::IView {
 public:
  void ShowControls(const TControls& controls) override {
    shown = controls;
    ++shows;
  }
  bool ShowModal() override {
    opened = shown;
    if (user)
      user();
    return ok;
  }
  TControls shown;
  TControls opened;  // as the dialog opened
  int shows = 0;
  std::function<void()> user;
  bool ok = true;
};

class RecordingHost final : public IOptionsDialogHost {
 public:
  void SetTaskTimerInterval(int ms) override { calls.push_back("interval " + std::to_string(ms)); }
  void RefreshAllChildren() override { calls.push_back("refresh"); }
  std::vector<std::string> calls;
};

class RecipeHost final : public IRecipeHost {
 public:
  bool SaveChild(bool, TMDIChild*) override { return false; }
  bool StopRecipe(TMDIChild&) override { return false; }
  void ElementDescriptionClick() override {}
  void EditElementClick(TMDIChild&) override {}
  void FilePropertiesClick() override {}
  void ShowMessageText(const std::string&) override {}
};

class OptionsDialogTest : public testing::Test {
 protected:
  OptionsDialogTest() { Options = TOptions{}; }
  ~OptionsDialogTest() override { Options = TOptions{}; }

  TMDIChild& Window() {
    window = std::make_unique<TMDIChild>(TRecipeWindowContext{recipeHost, tree, nullptr, dialogs});
    window->FormCreate();
    return *window;
  }
  // The user clicks Log all.
  void ClickLogAll(bool checked) {
    dialog.EditControls().LogAll = checked;
    dialog.LogAllCheckBoxClick();
  }

  ScriptedPrompter prompter;
  PlayedView view;
  TOptionsDialog dialog{view};
  RecordingHost host;
  RecipeHost recipeHost;
  TObjectsTree tree;
  ScriptedRecipeDialogs dialogs;
  std::unique_ptr<TMDIChild> window;
};

// The track bar maps a position p to an interval of (101 − p) × 100 ms, so position 1 is the
// slowest at 10000 ms and position 100 the fastest at 100 ms.
TEST_F(OptionsDialogTest, TheTrackBarShowsIntervalsInStepsOf100FromFastToSlow) {
  struct Case {
    std::int32_t ms;
    int position;
    const char* label;
  };
  // Intervals round up to the next 100 and clamp to 100..10000. 1050 and 1099 both become 1100 at
  // position 90. −5, 0 and 50 become 100 at position 100. 20000 and INT32_MAX become 10000 at
  // position 1.
  const Case cases[] = {
      {1000, 91, "1000 ms"},  {1050, 90, "1100 ms"}, {100, 100, "100 ms"},
      {50, 100, "100 ms"},    {0, 100, "100 ms"},    {10000, 1, "10000 ms"},
      {20000, 1, "10000 ms"}, {-5, 100, "100 ms"},   {1099, 90, "1100 ms"},
      {1100, 90, "1100 ms"},  {9999, 1, "10000 ms"}, {2147483647, 1, "10000 ms"},
  };
  for (const Case& c : cases) {
    dialog.SetTimerInterval(c.ms);
    EXPECT_EQ(view.shown.TimerPosition, c.position) << c.ms;
    EXPECT_EQ(view.shown.IntervalLabel, c.label) << c.ms;
    // GetTimerInterval returns the rounded, clamped value rather than the one set; std::stoi reads
    // the number at the front of the label.
    EXPECT_EQ(dialog.GetTimerInterval(), std::stoi(c.label)) << c.ms;
  }
  // Moving the bar shows the same label.
  dialog.EditControls().TimerPosition = 86;
  // Position 86 gives (101 − 86) × 100 = 1500 ms.
  dialog.TimerTrackBarChange();
  EXPECT_EQ(view.shown.IntervalLabel, "1500 ms");
}

TEST_F(OptionsDialogTest, LogAllLocksASlowIntervalAndClearingItSets1500) {
  struct Case {
    std::int32_t before;
    bool checked;
    std::int32_t after;
  };
  // Checking Log all raises an interval below 5000 to 10000 and keeps 5000 or more. Clearing it
  // sets 1500 whatever the interval was.
  const Case cases[] = {
      {3000, true, 10000}, {4900, true, 10000}, {5000, true, 5000},
      {6000, true, 6000},  {6000, false, 1500}, {10000, false, 1500},
  };
  for (const Case& c : cases) {
    dialog.SetTimerInterval(c.before);
    ClickLogAll(c.checked);
    EXPECT_EQ(dialog.GetTimerInterval(), c.after) << c.before << " " << c.checked;
    // The bar is disabled and the fixed-timing label shown exactly while Log all is checked.
    EXPECT_EQ(view.shown.TimerTrackBarEnabled, !c.checked);
    EXPECT_EQ(view.shown.TimeFixedLabelVisible, c.checked);
  }
}

TEST_F(OptionsDialogTest, OpeningFillsTheControlsWithoutChangingTheInterval) {
  // Log all changed in the dialog, then Cancel: the next opening resets the box, and the
  // interval shown is the one of the settings, not one the box's rule would choose.
  Options.TaskTimerInterval = 3000;
  Options.LogAllCommunication = false;
  view.user = [&] { ClickLogAll(true); };
  view.ok = false;
  dialog.Execute(nullptr, host);
  // After Cancel the dialog itself still holds the 10000 the rule chose; only the next opening
  // replaces it.
  EXPECT_EQ(dialog.GetTimerInterval(), 10000);

  view.user = nullptr;
  // With no user action this opening only refills the controls from the settings.
  dialog.Execute(nullptr, host);
  EXPECT_FALSE(view.opened.LogAll);
  EXPECT_EQ(view.opened.IntervalLabel, "3000 ms");
  EXPECT_TRUE(view.opened.TimerTrackBarEnabled);

  Options.LogAllCommunication = true;
  view.ok = true;
  // Opening with Log all already set locks the bar but does not apply the raise-to-10000 rule, so
  // 3000 stays shown.
  dialog.Execute(nullptr, host);
  EXPECT_EQ(view.opened.IntervalLabel, "3000 ms");
  EXPECT_FALSE(view.opened.TimerTrackBarEnabled);
  EXPECT_TRUE(view.opened.TimeFixedLabelVisible);
  EXPECT_EQ(Options.TaskTimerInterval, 3000) << "OK saves what was shown";
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
  Options.DefaultCreator = "Ann";
  const TOptions before = Options;
  view.ok = false;
  view.user = [&] {
    dialog.EditControls().Creator = "Bob";
    dialog.EditControls().ConnectAtStartup = false;
    ClickLogAll(true);
  };
  // A window is passed here so the test can check that Cancel leaves its recipe unmodified;
  // Execute returns false for Cancel.
  EXPECT_FALSE(dialog.Execute(&Window(), host));
  EXPECT_EQ(Options, before);
  // Cancel makes no host call at all, not even a repaint.
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(window->Recipe().Modified);
}

TEST_F(OptionsDialogTest, OkStoresEveryControlAppliesTheIntervalAndRepaints) {
  view.user = [&] {
    TControls& c = dialog.EditControls();
    c.ConnectAtStartup = false;
    c.ShowMaxRating = false;
    c.StartPowerUnit = true;
    c.UseFlashParams = false;
    c.UseQuickCommands = false;
    c.UseVoc = false;
    c.IgnoreBufferChars = false;
    c.Area = "12.5";
    // The overlong texts below check that each one is cut to 255 characters when stored.
    c.Creator = std::string(300, 'c');
    c.AlarmIgnore = false;
    c.AlarmBeep = true;
    c.AlarmServer = std::string(256, 's');
    c.RecipeDirectory = std::string(400, 'd');
    c.LinkMethod = 2;
    // Position 81 gives (101 − 81) × 100 = 2000 ms, the interval OK must store and hand to the
    // host.
    c.TimerPosition = 81;
    dialog.TimerTrackBarChange();
  };
  EXPECT_TRUE(dialog.Execute(nullptr, host));
  EXPECT_FALSE(Options.ConnectAtStartup);
  EXPECT_FALSE(Options.ShowMaxRatingInTree);
  EXPECT_TRUE(Options.StartPowerUnitBeforeRun);
  EXPECT_FALSE(Options.AlwaysUseFlashParams);
  EXPECT_FALSE(Options.UseQuickCommands);
  EXPECT_FALSE(Options.UseVoc);
  EXPECT_FALSE(Options.IgnoreBufferChars);
  EXPECT_FLOAT_EQ(Options.DefaultArea, 12.5f);
  EXPECT_EQ(Options.DefaultCreator, std::string(255, 'c'));
  EXPECT_FALSE(Options.AlarmIgnore);
  EXPECT_TRUE(Options.AlarmBeep);
  EXPECT_EQ(Options.AlarmServer, std::string(255, 's'));
  EXPECT_EQ(Options.RemotePanelRecipeDirectory, std::string(255, 'd'));
  EXPECT_EQ(Options.LinkMethod, 2);
  EXPECT_EQ(Options.TaskTimerInterval, 2000);
  // OK applies the interval to the host first, then repaints the children.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"interval 2000", "refresh"}));
}

TEST_F(OptionsDialogTest, TheControlsOpenWithTheSettings) {
  Options.DefaultArea = 1.0f;
  Options.DefaultCreator = "Ann";
  Options.AlarmIgnore = false;
  Options.RemotePanelRecipeDirectory = "/srv/recipes";
  Options.LinkMethod = 1;
  Options.MustDownloadAfterStop = true;
  dialog.Execute(nullptr, host);
  // The area opens formatted with two decimals, so 1.0 shows as "1.00".
  EXPECT_EQ(view.opened.Area, "1.00");
  EXPECT_EQ(view.opened.Creator, "Ann");
  // AlarmIgnore is clear, so the beep box opens enabled.
  EXPECT_TRUE(view.opened.AlarmBeepEnabled);
  EXPECT_EQ(view.opened.RecipeDirectory, "/srv/recipes");
  EXPECT_EQ(view.opened.LinkMethod, 1);
  EXPECT_TRUE(view.opened.MustDownload);
  EXPECT_TRUE(view.opened.ConnectAtStartup);
  // The test sets no alarm server; "Server" is what opens for one left at its reset value.
  EXPECT_EQ(view.opened.AlarmServer, "Server");
  // No window is passed, so the logging-interval group opens disabled.
  EXPECT_FALSE(view.opened.SampleIntervalEnabled);
  // Without SetServiceView(true), Use QuickCommands opens disabled.
  EXPECT_FALSE(view.opened.UseQuickCommandsEnabled);
}

TEST_F(OptionsDialogTest, OnlyAnAreaAboveZeroReplacesTheDefault) {
  const std::pair<const char*, float> cases[] = {
      {"0", 2.0f},   {"-1", 2.0f},  {"abc", 2.0f}, {"", 2.0f},
      {"2,5", 2.0f}, {"0.5", 0.5f}, {" 3", 3.0f},  {"1e2", 100.0f},
  };
  for (const auto& [text, expected] : cases) {
    Options.DefaultArea = 2.0f;
    // The init-capture copies `text` because a C++17 lambda cannot capture a structured binding
    // directly.
    view.user = [&, text = text] { dialog.EditControls().Area = text; };
    dialog.Execute(nullptr, host);
    EXPECT_FLOAT_EQ(Options.DefaultArea, expected) << text;
  }
  // The steps after the area still ran.
  EXPECT_EQ(host.calls.back(), "refresh");
}

TEST_F(OptionsDialogTest, BeepContinuouslyIsOfferedOnlyWhileIgnoreIsClear) {
  // Alternating true, false, true checks that the beep box is both disabled and re-enabled by the
  // click handler.
  for (bool ignore : {true, false, true}) {
    dialog.EditControls().AlarmIgnore = ignore;
    dialog.AlarmIgnoreCheckBoxClick();
    EXPECT_EQ(view.shown.AlarmBeepEnabled, !ignore);
  }
  Options.AlarmIgnore = true;
  dialog.Execute(nullptr, host);
  // The same rule holds when the dialog opens with Ignore set in the settings.
  EXPECT_FALSE(view.opened.AlarmBeepEnabled);
}

TEST_F(OptionsDialogTest, OkWithAWindowStoresItsIntervalAndMarksItModifiedOnly) {
  TMDIChild& shown = Window();
  // The window starts with logging interval 3, on-line and with no unsaved changes.
  shown.SetXLInterval(3);
  shown.SetOnline(true);
  shown.SetModified(false);
  shown.SetOnline(true);
  view.user = [&] { dialog.EditControls().SampleInterval = 1; };
  EXPECT_TRUE(dialog.Execute(&shown, host));
  // With a window the group is enabled and opens with that window's interval.
  EXPECT_TRUE(view.opened.SampleIntervalEnabled);
  EXPECT_EQ(view.opened.SampleInterval, 3);
  EXPECT_EQ(shown.Recipe().SampleInterval, 1);
  EXPECT_TRUE(dialog.WindowChanged());
  EXPECT_TRUE(shown.Recipe().Modified);
  EXPECT_TRUE(shown.Online) << "the window stays on-line";
  // Storing the interval leaves the window's first status text empty.
  EXPECT_EQ(shown.Shown.StatusTexts[0], "") << "its status text stays";

  // Unchanged, it is marked all the same.
  shown.SetModified(false);
  view.user = nullptr;
  // Reopened with no change, OK still marks the recipe modified.
  dialog.Execute(&shown, host);
  EXPECT_TRUE(shown.Recipe().Modified);
}

TEST_F(OptionsDialogTest, WithoutAWindowTheLoggingIntervalIsDisabledAndKept) {
  TMDIChild& shown = Window();
  shown.SetXLInterval(4);
  dialog.Execute(&shown, host);
  // The second opening has no window, so it disables the group without refilling it; it still
  // shows the 4 from the first.
  dialog.Execute(nullptr, host);
  EXPECT_FALSE(view.opened.SampleIntervalEnabled);
  EXPECT_EQ(view.opened.SampleInterval, 4) << "the group keeps what it showed";
  EXPECT_FALSE(dialog.WindowChanged());
}

TEST_F(OptionsDialogTest, TheLinkMethodIsStoredAsAByte) {
  Options.LinkMethod = 7;  // no item of the group
  dialog.Execute(nullptr, host);
  // 7 matches no radio item, so the group opens with none checked (-1). OK then stores that -1 as
  // a byte, which reads back as 255.
  EXPECT_EQ(view.opened.LinkMethod, -1);
  EXPECT_EQ(Options.LinkMethod, 255);
}

TEST_F(OptionsDialogTest, BrowseSetsTheRecipeDirectoryOnlyOnOk) {
  Options.RemotePanelRecipeDirectory = "/srv/old";
  dialog.Execute(nullptr, host);
  prompter.AnswerFolder("/srv/new");
  // A folder answer replaces the shown directory.
  dialog.BrowseClick();
  EXPECT_EQ(view.shown.RecipeDirectory, "/srv/new");
  prompter.AnswerFolder(std::nullopt);
  // A cancelled prompt (nullopt) keeps the shown directory.
  dialog.BrowseClick();
  EXPECT_EQ(view.shown.RecipeDirectory, "/srv/new");
  prompter.AnswerFolder("");
  // An empty answer is not treated as cancel; it clears the shown directory.
  dialog.BrowseClick();
  EXPECT_EQ(view.shown.RecipeDirectory, "");
  ASSERT_EQ(prompter.foldersAsked.size(), 3u);
  EXPECT_EQ(prompter.foldersAsked[0].title, "Select directory...");
}

TEST_F(OptionsDialogTest, TheServiceViewEnablesUseQuickCommands) {
  // The service-view switch takes effect on the shown controls at once and also holds for the next
  // opening.
  dialog.SetServiceView(true);
  EXPECT_TRUE(view.shown.UseQuickCommandsEnabled);
  dialog.Execute(nullptr, host);
  EXPECT_TRUE(view.opened.UseQuickCommandsEnabled);
  dialog.SetServiceView(false);
  EXPECT_FALSE(view.shown.UseQuickCommandsEnabled);
}

TEST_F(OptionsDialogTest, ThePopupRequestsGoToTheHelpSystemAndOthersOnToTheProgram) {
  RecordingHelp help;
  Help::SetApplicationHelpFile("/opt/kestrum/Kestrum.hlp");
  bool callHelp = true;
  // SetPopupPos packs y in the high 16 bits and x in the low ones, so (40 << 16) | 300 means x
  // 300, y 40. The dialog handles it and returns true.
  EXPECT_TRUE(dialog.FormHelp(Help::SetPopupPos, (40u << 16) | 300u, callHelp));
  // A context popup goes to the help file at the stored position; handling it clears callHelp so
  // the program does not show help a second time.
  EXPECT_TRUE(dialog.FormHelp(Help::ContextPopup, 71, callHelp));
  EXPECT_FALSE(callHelp);
  callHelp = true;
  // A plain Context request is not handled here: the dialog returns false and leaves callHelp set,
  // so the program gets it.
  EXPECT_FALSE(dialog.FormHelp(Help::Context, 71, callHelp));
  EXPECT_TRUE(callHelp);
  EXPECT_EQ(help.calls, (std::vector<std::string>{"/opt/kestrum/Kestrum.hlp popup 71 at 300,40"}));
  // The help file is reset so later tests do not inherit it.
  Help::SetApplicationHelpFile({});
}

}  // namespace
