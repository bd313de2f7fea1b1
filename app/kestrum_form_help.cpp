// The Help menu, the About box, the information window and the sibling programs' check marks.
#include "app/kestrum_form.h"
#include "link/shell_open.h"
#include "platform/help.h"

namespace {

// The project's web page.
constexpr char WebAddress[] = "https://kestrum.example.org/";

}  // namespace

// Opens the help file at its contents.
void TKestrumForm::HelpContentsClick() {
  Help::Request(HelpFile, Help::Contents, 0);
}

void TKestrumForm::WebPageClick() {
  SharedUtils::ShellOpen(WebAddress, "", "", 1);
}

void TKestrumForm::AboutClick() {
  mainDialogs_.ExecuteAboutBox();
}

// The check mark records whether the information window is shown: the window gets the opposite
// state and the mark follows, so each click toggles both.
void TKestrumForm::InformationWindowClick() {
  const bool shown = frame_.MenuItemChecked(TMainMenuItem::InformationWindow);
  mainDialogs_.ShowInformationWindow(!shown);
  frame_.SetMenuItemChecked(TMainMenuItem::InformationWindow, !shown);
}

// Empties both the form's information text and the dialogs' information window.
void TKestrumForm::ClearInformation() {
  InfoForm.Clear();
  mainDialogs_.ClearInformationWindow();
}

// Only flips the check mark; SimulateClick reads it to start the sampler when a chain holds a
// DataCollector element.
void TKestrumForm::AutoStartSamplerClick() {
  frame_.SetMenuItemChecked(TMainMenuItem::AutoStartSampler,
                            !frame_.MenuItemChecked(TMainMenuItem::AutoStartSampler));
}

void TKestrumForm::AutoStartQPTClick() {
  frame_.SetMenuItemChecked(TMainMenuItem::AutoStartQPT,
                            !frame_.MenuItemChecked(TMainMenuItem::AutoStartQPT));
}
