// The Help menu, the About box, the information window and the sibling programs' check marks.
#include "app/kestrum_form.h"
#include "link/shell_open.h"
#include "platform/help.h"

namespace {

// The project's web page.
constexpr char WebAddress[] = "https://kestrum.example.org/";

}  // namespace

void TKestrumForm::Help2Click() {
  Help::Request(HelpFile, Help::Contents, 0);
}

void TKestrumForm::BrowseURL1Execute() {
  SharedUtils::ShellOpen(WebAddress, "", "", 1);
}

void TKestrumForm::About2Click() {
  mainDialogs_.ExecuteAboutBox();
}

void TKestrumForm::Information1Click() {
  const bool shown = frame_.MenuItemChecked(TMainMenuItem::Information1);
  mainDialogs_.ShowInformationWindow(!shown);
  frame_.SetMenuItemChecked(TMainMenuItem::Information1, !shown);
}

void TKestrumForm::ClearInformation() {
  InfoForm.Clear();
  mainDialogs_.ClearInformationWindow();
}

void TKestrumForm::AutoStartSampler1Click() {
  frame_.SetMenuItemChecked(TMainMenuItem::AutoStartSampler1,
                            !frame_.MenuItemChecked(TMainMenuItem::AutoStartSampler1));
}

void TKestrumForm::AutoStartQPT1Click() {
  frame_.SetMenuItemChecked(TMainMenuItem::AutoStartQPT1,
                            !frame_.MenuItemChecked(TMainMenuItem::AutoStartQPT1));
}
