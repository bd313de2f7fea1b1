// The Help menu as a user meets it, offscreen, with the program folder an empty folder of its own
// (KESTRUM_HOME): the help file and the About picture ship beside the executable and are found
// there.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/about_box_window.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "link/net_form.h"
#include "platform/program_folder.h"
#include "platform/ui/browser_help_viewer.h"
#include "tests/app/window_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// The program's help viewer, with the browser and the pop-ups noted instead of shown.
class NotedHelpViewer final : public BrowserHelpViewer {
 public:
  NotedHelpViewer() { Help::SetViewer(this); }
  ~NotedHelpViewer() override { Help::SetViewer(nullptr); }
  NotedHelpViewer(const NotedHelpViewer&) = delete;
  NotedHelpViewer& operator=(const NotedHelpViewer&) = delete;

  std::vector<std::string> shown;

 protected:
  bool OpenUrl(const QUrl& url) override {
    shown.push_back("browser " + url.toString().toStdString());
    return true;
  }
  void ShowPopupText(const QString& text, int, int) override {
    shown.push_back("popup " + text.toStdString());
  }
};

class HelpMenuWindow : public testing::Test {
 public:
  HelpMenuWindow() {
    context.MainDialogs = &dialogs;
    main = std::make_unique<KestrumFormWindow>(net, context);
    about = std::make_unique<AboutBoxWindow>(main.get());
    dialogs.AboutBox = about.get();
    main->show();
    main->Form().ActionsUpdate();  // the deferred start-up
  }
  ~HelpMenuWindow() override {
    dialogs.AboutBox = nullptr;
    about.reset();
    main.reset();
  }

  void Click(const char* item) {
    QAction* action = main->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    LetEventsRun();
  }

  // Started as scripts/run.sh starts it: a program folder of its own, here an empty one.
  TempFolder home;
  ScopedEnv programFolder{"KESTRUM_HOME", home.path().c_str()};
  WindowProgram program;
  ScriptedPrompter prompter;
  NotedHelpViewer help;
  TNetForm net;
  MainDialogWindows dialogs;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> main;
  std::unique_ptr<AboutBoxWindow> about;
};

TEST_F(HelpMenuWindow, HelpAndTheAboutPictureAreFoundBesideTheProgramNotInItsFolder) {
  ASSERT_EQ(ProgramFolder::Get(), fs::path(home.path()));
  const fs::path shipped = ProgramFolder::ExecutableFolder() / "Kestrum.html";
  ASSERT_TRUE(fs::exists(shipped));
  ASSERT_FALSE(fs::exists(home / "Kestrum.html"));

  // Help|Help (F1): the contents in the browser.
  Click("HelpContents");
  // A what's-this pop-up reads its topic from the same file.
  Help::Request(Help::ApplicationHelpFile(), Help::ContextPopup, 84);
  ASSERT_EQ(help.shown.size(), 2u);
  EXPECT_EQ(help.shown[0], "browser file://" + shipped.string());
  EXPECT_EQ(help.shown[1].rfind("popup ", 0), 0u) << help.shown[1];
  EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().front();

  // Help|About...: the box shows its picture.
  bool shownWithPicture = false;
  WhenShown(*about, [&] {
    const QLabel* image = about->findChild<QLabel*>("Picture");
    shownWithPicture = about->HasPicture() && !image->pixmap().isNull();
    Snapshot(*about, "about-box");
    QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  });
  Click("About");
  EXPECT_TRUE(shownWithPicture);
  EXPECT_FALSE(about->isVisible());
}

}  // namespace
