// The help the program's windows pass, collected as a user meets it: every window and dialog
// opened as the user opens it (EveryWindow), the help contexts set on it and its controls read
// (Shift+F1, the title bar's "?" and "What's This" show those), its Help buttons and Help menu
// items pressed, and the box that tells of a lost rectifier shown with its Help button; each
// context the program passes has a topic in the help file it ships.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "platform/ui/browser_help_viewer.h"
#include "platform/ui/help_popups.h"
#include "platform/ui/message_box_prompter.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/app/every_window.h"
#include "tests/app/program_windows.h"
#include "tests/app/window_program.h"
#include "tests/app/window_watch.h"
#include "tests/support/event_loop.h"
#include "tests/support/recording_help.h"
#include "tests/support/temp_program_folder.h"

namespace {

// A button or menu item that asks for help, as its caption says.
bool AsksForHelp(QString caption) {
  return caption.remove('&') == "Help";
}

class HelpTopics : public testing::Test {
 public:
  HelpTopics() {
    Prompter::SetCurrent(&boxes);
    SerialPortSetup::InstallSetupDialog();
  }
  ~HelpTopics() override { Prompter::SetCurrent(nullptr); }

  // Runs open, which opens windows as the user would, until every window it showed is closed.
  void Open(const std::string& name, const std::function<void()>& open) {
    caseName_ = name;
    open();
    RunUntil([this] { return watch.Idle(); });
  }

  // The contexts the window and its controls carry, and those its Help buttons and items ask
  // for (the recording help viewer notes them).
  void Collect(QWidget& window) {
    QList<QWidget*> controls = window.findChildren<QWidget*>();
    controls.prepend(&window);
    for (const QWidget* control : controls)
      if (const std::uint32_t context = HelpPopups::HelpContext(control))
        passed.emplace(context, caseName_ + ": " + control->objectName().toStdString());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      if (AsksForHelp(button->text()) && button->isVisible() && button->isEnabled())
        button->click();
    for (QAction* item : window.findChildren<QAction*>())
      if (AsksForHelp(item->text()) && item->isEnabled() && item->menu() == nullptr)
        item->trigger();
    TakeRequests();
  }

  // The contexts the help viewer was asked for since the last time, but the contents (0).
  void TakeRequests() {
    for (const std::string& call : help.calls) {
      EXPECT_EQ(call.rfind(Help::ApplicationHelpFile().string() + " ", 0), 0u) << call;
      for (const std::string_view kind : {" context ", " popup "})
        if (const std::size_t at = call.find(kind); at != std::string::npos)
          if (const auto context = std::stoul(call.substr(at + kind.size())); context != 0)
            passed.emplace(static_cast<std::uint32_t>(context), caseName_ + ": asked for");
    }
    help.calls.clear();
  }

  // Each context passed, with where it was first seen.
  std::map<std::uint32_t, std::string> passed;

 private:
  std::string caseName_;

 public:
  TempProgramFolder home;
  MessageBoxPrompter boxes;
  RecordingHelp help;
  TNetForm net;
  // It starts in the program folder above and ends before it.
  WindowProgram setUp;
  ProgramWindows program{net};
  EveryWindow tour{program, net, home.path()};
  WindowWatch watch{[this](QWidget& window) {
    Collect(window);
    tour.WhileOpen(window);
  }};
};

TEST_F(HelpTopics, EveryContextTheWindowsPassHasATopicInTheHelpFile) {
  KestrumFormWindow& main = *program.main;
  watch.KeepOpen.insert(&main);
  Open("main window", [&] { main.show(); });
  tour.OpenRecipe();
  LetEventsRun();
  Collect(main);
  for (const auto& [name, open] : tour.Openings())
    Open(name, open);
  // The one box with a Help button: a rectifier that stopped answering.
  Open("communication lost", [&] { program.rectifier->CommunicationLost(net); });

  // The walk reached each way help is passed: a dialog's Help button, a box's, the designer's
  // Help, the controls of a dialog and of a dialog opened from the designer.
  for (const std::uint32_t reached : {27u, 70u, 84u, 34u, 45u, 86u})
    EXPECT_EQ(passed.count(reached), 1u) << reached;
  const std::filesystem::path file = Help::ApplicationHelpFile();
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  for (const auto& [context, where] : passed)
    EXPECT_FALSE(BrowserHelpViewer::TopicText(file, context).empty())
        << "no topic for context " << context << ", passed by " << where;
}

}  // namespace
