// The settings dialog's window offscreen: its pages and controls as the user sees them, the help
// contexts, and the user's clicks reaching the dialog's rules.
#include "app/ui/options_dialog_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "link/options.h"
#include "platform/ui/help_popups.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"

namespace {

// The host keeps only the last interval sent, 0 if OK never ran; repaints are ignored.
class NoHost final : public IOptionsDialogHost {
 public:
  void SetTaskTimerInterval(int ms) override { interval = ms; }
  void RefreshAllChildren() override {}
  int interval = 0;
};

// Saves what each page of the dialog looks like into the folder KESTRUM_SNAPSHOTS names, for a
// person to look at; nothing without it.
void SnapshotPages(OptionsDialogWindow& dialog, const char* name) {
  // Without the environment variable no files are written, so normal runs skip snapshots.
  if (qEnvironmentVariable("KESTRUM_SNAPSHOTS").isEmpty())
    return;
  QTabWidget* pages = dialog.Pages();
  const int shown = pages->currentIndex();
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    // Each page is saved as "<name>-<index>".
    Snapshot(dialog, (std::string(name) + "-" + std::to_string(i)).c_str());
  }
  // The page that was current is restored so the snapshot leaves the dialog as the test found it.
  pages->setCurrentIndex(shown);
}

class OptionsDialogWindowTest : public testing::Test {
 protected:
  OptionsDialogWindowTest() { Options = TOptions{}; }
  ~OptionsDialogWindowTest() override { Options = TOptions{}; }

  template <class Control>
  Control* Find(const char* name) {
    auto* control = dialog.findChild<Control*>(name);
    // EXPECT_NE reports a missing control by its object name and lets the test go on.
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Opens the dialog; `act` plays the user while it shows, then OK (or Cancel) closes it.
  bool Run(std::function<void()> act, bool ok = true) {
    // The zero-delay timer runs `act` only once Execute's modal loop is processing events. Run
    // without it, `act` would act on a dialog that has not opened yet, and nothing would press OK
    // or Cancel.
    QTimer::singleShot(0, &dialog, [this, act, ok] {
      act();
      Find<QPushButton>(ok ? "OKBtn" : "CancelBtn")->click();
    });
    // The result is Execute's: true when the OK button closed the dialog.
    return dialog.Execute(nullptr, host);
  }

  ScriptedPrompter prompter;
  OptionsDialogWindow dialog;
  NoHost host;
};

TEST_F(OptionsDialogWindowTest, ThePagesAndTheirControlsAsTheUserSeesThem) {
  EXPECT_EQ(dialog.windowTitle(), "Settings...");
  QTabWidget* pages = dialog.Pages();
  QStringList captions;
  for (int i = 0; i < pages->count(); ++i)
    captions << pages->tabText(i) + (pages->isTabEnabled(i) ? "" : " (disabled)");
  EXPECT_EQ(captions,
            (QStringList{"Editor (disabled)", "Rectifiers", "Timing", "Misc", "Defaults",
                         "Alarms (disabled)", "Vref", "Comm log", "Remote Panel", "Excel"}));
  // The dialog opens on the first tab even though that page is disabled.
  EXPECT_EQ(pages->currentIndex(), 0);

  struct Box {
    const char* name;
    const char* caption;
    bool enabled;
  };
  const Box boxes[] = {
      {"ShowLinkNumbersCheckBox", "Show link numbers", false},
      {"ConnectAtStartupCheckBox", "Automatic connect at start up", true},
      {"ShowMaxRatingCheckBox", "Show max voltage && current in objects tree", true},
      {"MustDownloadCheckBox", "Must re-download experiment after stop", false},
      {"StartPowerUnitCheckBox", "Start power unit before run if possible", true},
      {"UseFlashParamsCheckBox", "Always use parameters reported by rectifier", true},
      {"UseQuickCommandsCheckBox", "Use QuickCommands", false},
      {"StoreExpCheckBox", "Store experiment file in rectifier when downloading", false},
      {"IgnoreBufferCharsCheckBox", "Ignore unread input buffer chars", false},
      {"AlarmIgnoreCheckBox", "Ignore", true},
      {"AlarmPauseCheckBox", "Pause", false},
      {"AlarmShowWarningCheckBox", "Show warning", false},
      {"AlarmSendEmailCheckBox", "Send email", false},
      {"UseVocCheckBox", "Use open circuit voltage (Voc)", true},
      {"LogAllCheckBox", "Log all communication (slow timing recommended)", true},
  };
  for (const Box& box : boxes) {
    QCheckBox* control = Find<QCheckBox>(box.name);
    EXPECT_EQ(control->text(), box.caption);
    // Controls of a disabled page are disabled with it; their own state shows once it is not.
    EXPECT_EQ(control->isEnabledTo(control->parentWidget()), box.enabled) << box.name;
  }

  QLabel* fixed = Find<QLabel>("TimeFixedLabel");
  // The fixed-timing warning stays hidden until Log all is checked.
  EXPECT_TRUE(fixed->isHidden());
  EXPECT_EQ(fixed->text(),
            "Timing should be slow during logging to prevent the harddisk from being flooded");
  EXPECT_NE(fixed->styleSheet().indexOf("red"), -1);
  EXPECT_NE(fixed->styleSheet().indexOf("bold"), -1);
  QSlider* bar = Find<QSlider>("TimerTrackBar");
  // A range of 1..100 matches the dialog's position mapping: 1 is 10000 ms and 100 is 100 ms.
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->tickInterval(), 5);
  EXPECT_TRUE(Find<QLineEdit>("RecipeDirectoryEdit")->isReadOnly());
  // The close limit is shown as a fixed, read-only 5.
  EXPECT_EQ(Find<QLineEdit>("CloseLimitEdit")->text(), "5");
  EXPECT_TRUE(Find<QLineEdit>("CloseLimitEdit")->isReadOnly());
  for (const char* name :
       {"AlarmServerEdit", "AlarmSenderEdit", "AlarmRecipientEdit", "AlarmPasswordEdit"})
    EXPECT_TRUE(Find<QLineEdit>(name)->testAttribute(Qt::WA_ForceDisabled)) << name;
  EXPECT_EQ(Find<QPushButton>("OKBtn")->text(), "Ok");
  EXPECT_EQ(Find<QPushButton>("CancelBtn")->text(), "Cancel");
  EXPECT_EQ(Find<QPushButton>("BrowseButton")->text(), "Browse");

  QStringList texts;
  // Whole label texts are compared, so spacing and wording must match exactly.
  for (QLabel* label : dialog.findChildren<QLabel*>())
    texts << label->text();
  for (const char* text : {"At least 5MB remaining disk space is required",
                           "at every  restart of Kestrum", "Close stopped recipes if more than",
                           "is open", "Interval between processes:", "Slow", "Fast"})
    EXPECT_TRUE(texts.contains(text)) << text;

  QStringList links, intervals;
  // The captions are read in the order findChildren returns the radio buttons, which the test
  // expects to match the items' order.
  for (QAbstractButton* button : Find<QGroupBox>("XLLinkRadioGroup")->findChildren<QRadioButton*>())
    links << button->text();
  for (QAbstractButton* button :
       Find<QGroupBox>("XLSampleIntervalGroup")->findChildren<QRadioButton*>())
    intervals << button->text();
  EXPECT_EQ(links, (QStringList{"Never", "Only when Excel is running",
                                "Always (starts Excel if necessary)"}));
  EXPECT_EQ(intervals, (QStringList{"1 second", "10 seconds", "1 minute", "10 minutes", "1 hour"}));
  EXPECT_EQ(Find<QGroupBox>("XLLinkRadioGroup")->title(), "Link to Excel");
  EXPECT_EQ(Find<QGroupBox>("GlobalGroupBox")->title(), "Global setting");
  EXPECT_EQ(Find<QGroupBox>("SelectedGroupBox")->title(), "Selected recipe");
}

TEST_F(OptionsDialogWindowTest, EveryControlCarriesItsHelpContext) {
  const std::pair<const char*, std::uint32_t> contexts[] = {
      {"IgnoreBufferCharsCheckBox", 43},
      {"ConnectAtStartupCheckBox", 62},
      {"ShowMaxRatingCheckBox", 63},
      {"StartPowerUnitCheckBox", 64},
      {"UseFlashParamsCheckBox", 65},
      {"MustDownloadCheckBox", 66},
      {"UseQuickCommandsCheckBox", 67},
      {"TimerTrackBar", 71},
      {"UseVocCheckBox", 72},
      {"AreaEdit", 73},
      {"CreatorEdit", 74},
      {"LogAllCheckBox", 75},
      {"RecipeDirectoryEdit", 82},
      {"StoreExpCheckBox", 83},
      {"CloseLimitEdit", 93},
      {"GlobalGroupBox", 99},
      {"SelectedGroupBox", 100},
      {"XLSampleIntervalGroup", 101},
      {"XLLinkRadioGroup", 102},
  };
  // HelpPopups::HelpContext reads each widget's help context, the number FormHelp later passes for
  // a popup.
  for (const auto& [name, context] : contexts)
    EXPECT_EQ(HelpPopups::HelpContext(Find<QWidget>(name)), context) << name;
}

TEST_F(OptionsDialogWindowTest, TheUsersClicksReachTheRulesAndOkStoresWhatIsShown) {
  Options.TaskTimerInterval = 3000;
  Options.DefaultArea = 2.5f;
  Options.LinkMethod = 1;
  Options.AlarmIgnore = true;
  EXPECT_TRUE(Run([&] {
    SnapshotPages(dialog, "settings");
    // The area 2.5 opens formatted as "2.50" and the interval 3000 opens as "3000 ms".
    EXPECT_EQ(Find<QLineEdit>("AreaEdit")->text(), "2.50");
    EXPECT_EQ(Find<QLabel>("IntervalLabel")->text(), "3000 ms");
    // Ignore is set, so the beep box is itself disabled, not merely through its page.
    EXPECT_TRUE(Find<QCheckBox>("AlarmBeepCheckBox")->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(Find<QCheckBox>("AlarmIgnoreCheckBox")->isEnabled()) << "its page is disabled";
    // Run passes no recipe window, so the logging-interval group is disabled.
    EXPECT_FALSE(Find<QGroupBox>("XLSampleIntervalGroup")->isEnabled()) << "no recipe window";
    // LinkMethod 1 checks the second radio button.
    EXPECT_TRUE(Find<QGroupBox>("XLLinkRadioGroup")->findChildren<QRadioButton*>()[1]->isChecked());

    Find<QCheckBox>("LogAllCheckBox")->click();
    // Clicking Log all at 3000 ms, below 5000, raises the interval to 10000 and locks the bar.
    EXPECT_EQ(Find<QLabel>("IntervalLabel")->text(), "10000 ms");
    EXPECT_FALSE(Find<QSlider>("TimerTrackBar")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("TimeFixedLabel")->isHidden());

    QLineEdit* creator = Find<QLineEdit>("CreatorEdit");
    // Focus is set before typing so QTest::keyClicks fills the creator field as a user would.
    creator->setFocus();
    QTest::keyClicks(creator, "Ann");
    // The third radio button stands for LinkMethod 2.
    Find<QGroupBox>("XLLinkRadioGroup")->findChildren<QRadioButton*>()[2]->click();
    // The box opens checked from the reset settings, so this click clears it.
    Find<QCheckBox>("ConnectAtStartupCheckBox")->click();

    prompter.AnswerFolder("/srv/panel");
    Find<QPushButton>("BrowseButton")->click();
    EXPECT_EQ(Find<QLineEdit>("RecipeDirectoryEdit")->text(), "/srv/panel");
  }));
  EXPECT_TRUE(Options.LogAllCommunication);
  EXPECT_EQ(Options.TaskTimerInterval, 10000);
  // OK handed the stored 10000 to the host as well.
  EXPECT_EQ(host.interval, 10000);
  EXPECT_EQ(Options.DefaultCreator, "Ann");
  EXPECT_EQ(Options.LinkMethod, 2);
  EXPECT_FALSE(Options.ConnectAtStartup);
  EXPECT_EQ(Options.RemotePanelRecipeDirectory, "/srv/panel");
  // The area was never edited, so the shown "2.50" reads back as 2.5.
  EXPECT_FLOAT_EQ(Options.DefaultArea, 2.5f);
}

TEST_F(OptionsDialogWindowTest, CancelKeepsTheSettingsAndBrowseCancelKeepsTheDirectory) {
  Options.RemotePanelRecipeDirectory = "/srv/old";
  const TOptions before = Options;
  EXPECT_FALSE(Run(
      [&] {
        // The Voc box is changed so that Cancel has something to discard.
        Find<QCheckBox>("UseVocCheckBox")->click();
        prompter.AnswerFolder(std::nullopt);
        Find<QPushButton>("BrowseButton")->click();
        EXPECT_EQ(Find<QLineEdit>("RecipeDirectoryEdit")->text(), "/srv/old");
      },
      false));
  EXPECT_EQ(Options, before);
  // Cancel never sent an interval to the host.
  EXPECT_EQ(host.interval, 0);
}

}  // namespace
