/*
 * Keeps the settings dialog's controls in a TControls record that the view shows and edits:
 * Execute fills it from Options, runs the view modally and on OK writes it back. Each handler
 * changes the record and then asks the view to show it; while filling_ is set those requests are
 * held back, so filling ends in a single ShowControls. The track bar position maps inversely onto
 * the poll interval in steps of 100 ms.
 */
#include "app/options_dialog.h"

#include <algorithm>

#include "link/key_value_readers.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"

namespace {

// What the settings record keeps of a text.
constexpr std::size_t MaxText = 255;

// Below this interval, logging every line would flood the disk.
constexpr std::int32_t SlowestLoggedMs = 5000;
// The interval that checking Log all sets when the current one is below SlowestLoggedMs.
constexpr std::int32_t LoggingIntervalMs = 10000;
// The interval that clearing Log all sets.
constexpr std::int32_t UnloggedIntervalMs = 1500;

// Texts up to MaxText characters pass whole; longer ones keep only their first 255.
std::string Cut(const std::string& text) {
  return text.substr(0, MaxText);
}

}  // namespace

TOptionsDialog::TOptionsDialog(IView& view) : view_(view) {}

bool TOptionsDialog::Execute(TMDIChild* Window, IOptionsDialogHost& host) {
  window_ = Window;
  LoadFromOptions();
  // Cleared after filling, so only the OK of this opening can mark the window modified.
  windowChanged_ = false;

  // Cancel leaves Options and the window as they were; the controls keep the user's edits until
  // the next opening fills them again.
  if (!view_.ShowModal())
    return false;
  SaveToOptions(host);
  // The mark alone: the window stays on-line and its status text stays.
  if (windowChanged_ && window_ != nullptr)
    window_->Recipe().Modified = true;
  return true;
}

void TOptionsDialog::SetTimerInterval(std::int32_t ms) {
  // Integer division truncates, so an interval between two steps comes back at the longer one.
  const std::int64_t position =
      ((std::int64_t{TimerTrackBarMin} + TimerTrackBarMax) * 100 - ms) / 100;
  controls_.TimerPosition =
      static_cast<int>(std::clamp<std::int64_t>(position, TimerTrackBarMin, TimerTrackBarMax));
  TimerTrackBarChange();
}

std::int32_t TOptionsDialog::GetTimerInterval() const {
  // Position 1 gives 10000 ms, position 86 gives 1500 ms and position 100 gives 100 ms.
  return (TimerTrackBarMin + TimerTrackBarMax - controls_.TimerPosition) * 100;
}

void TOptionsDialog::TimerTrackBarChange() {
  // Clamped here as well, because EditControls lets the view write any position.
  controls_.TimerPosition = std::clamp(controls_.TimerPosition, TimerTrackBarMin, TimerTrackBarMax);
  controls_.IntervalLabel = std::to_string(GetTimerInterval()) + " ms";
  Show();
}

void TOptionsDialog::LogAllCheckBoxClick() {
  const bool logAll = controls_.LogAll;
  // Filling the dialog is no choice of the user's: the interval stays as the settings have it.
  if (!filling_) {
    // Example: checking with 1500 ms set moves the interval to 10000 ms; checking with 7000 ms
    // keeps it.
    if (!logAll)
      SetTimerInterval(UnloggedIntervalMs);
    else if (GetTimerInterval() < SlowestLoggedMs)
      SetTimerInterval(LoggingIntervalMs);
  }
  // The lock and the label follow the check box even while the dialog is filling.
  controls_.TimerTrackBarEnabled = !logAll;
  controls_.TimeFixedLabelVisible = logAll;
  Show();
}

void TOptionsDialog::AlarmIgnoreCheckBoxClick() {
  EnableAlarmControls();
}

void TOptionsDialog::EnableAlarmControls() {
  controls_.AlarmBeepEnabled = !controls_.AlarmIgnore;
  Show();
}

void TOptionsDialog::SetServiceView(bool on) {
  controls_.UseQuickCommandsEnabled = on;
  Show();
}

void TOptionsDialog::BrowseClick() {
  FolderRequest request;
  request.title = "Select directory...";
  const std::optional<std::string> folder = Prompter::Current().AskFolder(request);
  if (!folder)
    return;
  controls_.RecipeDirectory = *folder;
  Show();
}

bool TOptionsDialog::FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp) {
  // Any other help command returns false and leaves CallHelp as it was.
  if (command != Help::ContextPopup && command != Help::SetPopupPos)
    return false;
  CallHelp = false;
  return Help::Request(Help::ApplicationHelpFile(), command, data);
}

void TOptionsDialog::LoadFromOptions() {
  // Holds back every Show until the single one at the end of this method.
  filling_ = true;
  TControls& c = controls_;
  c.ConnectAtStartup = Options.ConnectAtStartup;
  c.ShowMaxRating = Options.ShowMaxRatingInTree;
  c.MustDownload = Options.MustDownloadAfterStop;
  c.StartPowerUnit = Options.StartPowerUnitBeforeRun;
  c.UseFlashParams = Options.AlwaysUseFlashParams;
  c.UseQuickCommands = Options.UseQuickCommands;
  c.StoreExp = Options.StoreExperimentWhenDownloading;
  c.UseVoc = Options.UseVoc;
  // Runs before the Log-all handler, so the label shows the stored interval, which the handler
  // leaves alone while filling.
  SetTimerInterval(Options.TaskTimerInterval);
  c.IgnoreBufferChars = Options.IgnoreBufferChars;
  c.Area = SharedUtils::FixedText(Options.DefaultArea, 2);
  c.Creator = Options.DefaultCreator;
  c.AlarmIgnore = Options.AlarmIgnore;
  // Called after AlarmIgnore is set, so the Beep control's enabled state matches the stored
  // setting.
  EnableAlarmControls();
  c.AlarmPause = Options.AlarmPause;
  c.AlarmBeep = Options.AlarmBeep;
  c.AlarmShowWarning = Options.AlarmShowWarning;
  c.AlarmSendEmail = Options.AlarmSendEmail;
  c.AlarmServer = Options.AlarmServer;
  c.AlarmSender = Options.AlarmSender;
  c.AlarmRecipient = Options.AlarmRecipient;
  c.AlarmPassword = Options.AlarmPassword;
  c.LogAll = Options.LogAllCommunication;
  LogAllCheckBoxClick();
  c.RecipeDirectory = Options.RemotePanelRecipeDirectory;
  c.SampleIntervalEnabled = window_ != nullptr;
  if (window_ != nullptr) {
    const std::uint8_t interval = window_->Recipe().SampleInterval;
    // A stored interval outside the five items selects none (-1).
    c.SampleInterval = interval < SampleIntervalCount ? interval : -1;
  }
  c.LinkMethod = Options.LinkMethod < LinkMethodCount ? Options.LinkMethod : -1;
  filling_ = false;
  Show();
}

void TOptionsDialog::SaveToOptions(IOptionsDialogHost& host) {
  const TControls& c = controls_;
  // 1. The check boxes.
  Options.ConnectAtStartup = c.ConnectAtStartup;
  Options.ShowMaxRatingInTree = c.ShowMaxRating;
  Options.MustDownloadAfterStop = c.MustDownload;
  Options.StartPowerUnitBeforeRun = c.StartPowerUnit;
  Options.AlwaysUseFlashParams = c.UseFlashParams;
  Options.UseQuickCommands = c.UseQuickCommands;
  Options.StoreExperimentWhenDownloading = c.StoreExp;
  Options.UseVoc = c.UseVoc;

  // 2. The poll interval, at once.
  Options.TaskTimerInterval = GetTimerInterval();
  // The main window's timer takes the rounded interval now, not at shutdown.
  host.SetTaskTimerInterval(Options.TaskTimerInterval);

  // 3.
  Options.IgnoreBufferChars = c.IgnoreBufferChars;

  // 4. A text that is no number counts as 0, which keeps the default area.
  float area = 0;
  // A failed parse, or a value of 0 or below, keeps the stored area.
  if (!SharedUtils::TextToSingle(c.Area, area))
    area = 0;
  if (area > 0)
    Options.DefaultArea = area;

  // 5. The texts, as long as the record keeps them.
  Options.DefaultCreator = Cut(c.Creator);
  Options.AlarmIgnore = c.AlarmIgnore;
  Options.AlarmPause = c.AlarmPause;
  Options.AlarmBeep = c.AlarmBeep;
  Options.AlarmShowWarning = c.AlarmShowWarning;
  Options.AlarmSendEmail = c.AlarmSendEmail;
  Options.AlarmServer = Cut(c.AlarmServer);
  Options.AlarmSender = Cut(c.AlarmSender);
  Options.AlarmRecipient = Cut(c.AlarmRecipient);
  Options.AlarmPassword = Cut(c.AlarmPassword);
  Options.LogAllCommunication = c.LogAll;
  Options.RemotePanelRecipeDirectory = Cut(c.RecipeDirectory);

  // 6. The recipe window's logging interval, changed or not.
  if (window_ != nullptr) {
    // A SampleInterval of -1 arrives here as 255.
    window_->SetXLInterval(static_cast<std::uint8_t>(c.SampleInterval));
    windowChanged_ = true;
  }

  // 7. No selection stores 255, which no link method answers to.
  Options.LinkMethod = static_cast<std::uint8_t>(c.LinkMethod);

  // 8.
  host.RefreshAllChildren();
}
