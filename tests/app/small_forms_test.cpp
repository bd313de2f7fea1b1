// The Help menu, the information window's command, the AutoStart marks and the sibling programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "app/sibling_programs.h"
#include "link/net_form.h"
#include "platform/program_folder.h"
#include "platform/window_finder.h"
#include "tests/app/fake_frame.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Calls = std::vector<std::string>;

// The windows on the desktop, as a test sets them.
class FakeFinder final : public IWindowFinder {
 public:
  // Each query is logged as "class/title", so a test can check which window was asked for. The
  // answer is true only when both class and title equal one listed pair exactly.
  bool Find(const std::string& windowClass, const std::string& title) override {
    asked.push_back(windowClass + "/" + title);
    for (const auto& [c, t] : windows)
      if (c == windowClass && t == title)
        return true;
    return false;
  }
  // The windows the fake reports as present on the desktop, as class and title pairs.
  std::vector<std::pair<std::string, std::string>> windows;
  Calls asked;
};

// Notes the file each start request names, without starting anything.
class FakeStarter final : public SiblingPrograms::IStarter {
 public:
  void Start(const std::string& file) override { started.push_back(file); }
  Calls started;
};

TEST(SiblingPrograms, ARunningOneIsLeftAloneElseItsFileIsStarted) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> windows;
    Calls started;
  };
  // Each case lists the windows present and the files expected to be started. The finder is always
  // asked once with the same class and title. A start follows only when no window matches both of
  // them exactly.
  const Case cases[] = {
      {{}, {"Sampler.exe"}},
      {{{"TSamplerForm", "Sampler"}}, {}},
      {{{"TSamplerForm", "Sampler - run 2"}}, {"Sampler.exe"}},  // title must match whole
      {{{"TQPTForm", "Sampler"}}, {"Sampler.exe"}},              // and the class
  };
  for (const Case& c : cases) {
    FakeFinder finder;
    finder.windows = c.windows;
    FakeStarter starter;
    SiblingPrograms::FindOrStart(SiblingPrograms::Sampler, finder, starter);
    EXPECT_EQ(finder.asked, Calls{"TSamplerForm/Sampler"});
    EXPECT_EQ(starter.started, c.started);
  }
  FakeFinder finder;
  FakeStarter starter;
  // The other sibling is searched under its own class and title and started from a shortcut file
  // rather than an executable.
  SiblingPrograms::FindOrStart(SiblingPrograms::QPT, finder, starter);
  EXPECT_EQ(finder.asked, Calls{"TQPTForm/QPT"});
  EXPECT_EQ(starter.started, Calls{"QPT.lnk"});
}

TEST(SiblingPrograms, WithoutAnX11DisplayNothingIsFound) {
  const char* display = std::getenv("DISPLAY");
  // The value is copied before unsetenv, because the pointer getenv returned may not stay valid
  // afterwards.
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  // With DISPLAY unset, the finder has no X server to ask and must report false instead of
  // failing.
  EXPECT_FALSE(X11WindowFinder().Find("TSamplerForm", "Sampler"));
  if (display != nullptr)
    setenv("DISPLAY", saved.c_str(), 1);
}

// The main window's dialogs as far as these commands open them.
class NotedDialogs final : public IMainDialogs {
 public:
  // Each dialog request goes into the same call log the fake frame writes, so tests can see their
  // order among the frame's calls.
  explicit NotedDialogs(Calls& calls) : calls_(calls) {}
  void ExecuteAboutBox() override { calls_.push_back("About"); }
  void ShowInformationWindow(bool show) override {
    calls_.push_back(std::string("Information ") + (show ? "shown" : "closed"));
  }
  void ClearInformationWindow() override { calls_.push_back("Information cleared"); }

 private:
  Calls& calls_;
};

class SmallForms : public testing::Test {
 protected:
  // The form is wired to the noting dialogs and run through FormCreate. The log is then cleared,
  // so each test sees only the calls its own commands make.
  SmallForms() {
    context.MainDialogs = &dialogs;
    form = std::make_unique<TKestrumForm>(frame, net, context);
    form->FormCreate();
    calls.clear();
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  RecordingHelp help;
  TNetForm net;
  // Declared before frame and dialogs, which keep references to this log. Members are built in
  // declaration order, so the log exists before those references are taken.
  Calls calls;
  FakeFrame frame{calls};
  NotedDialogs dialogs{calls};
  TKestrumFormContext context;
  std::unique_ptr<TKestrumForm> form;
};

TEST_F(SmallForms, HelpOpensTheContentsOfTheProgramsHelpFile) {
  // The help file ships beside the executable, whatever the program folder is.
  const std::filesystem::path shipped = ProgramFolder::ExecutableFolder() / "Kestrum.html";
  EXPECT_EQ(form->HelpFile, shipped);
  form->HelpContentsClick();
  // The recording help notes the file and the context it was asked for. HelpContentsClick asks for
  // context 0 of the file beside the executable.
  EXPECT_EQ(help.calls, Calls{shipped.string() + " context 0"});
}

TEST_F(SmallForms, InformationTogglesItsWindowAndCheckAndTheCloseBoxRunsTheSame) {
  // The first click checks the menu item and shows the window. The second click clears the check
  // and closes the window.
  form->InformationWindowClick();
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::InformationWindow));
  form->InformationWindowClick();  // also what the window's close box runs
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::InformationWindow));
  form->InfoForm.SetText("Bath 3");
  form->InfoForm.SetCaption("Other");
  form->ClearInformation();  // as opening a recipe file does
  // ClearInformation empties the text and puts the caption back to its default, even after both
  // were changed.
  EXPECT_TRUE(form->InfoForm.Text().empty());
  EXPECT_EQ(form->InfoForm.Caption(), "Information");
  form->AboutClick();
  // Only the Information and About entries are kept, because the fake frame logs its own calls
  // into the same list.
  Calls noted;
  for (const std::string& call : calls)
    if (call.rfind("Information", 0) == 0 || call == "About")
      noted.push_back(call);
  EXPECT_EQ(noted,
            (Calls{"Information shown", "Information closed", "Information cleared", "About"}));
}

TEST_F(SmallForms, EachAutoStartClickFlipsItsOwnMarkOnce) {
  // Both marks start checked, so each flip can be seen on its own item. One click clears only its
  // own mark, and the other mark stays as it was.
  frame.SetMenuItemChecked(TMainMenuItem::AutoStartSampler, true);
  frame.SetMenuItemChecked(TMainMenuItem::AutoStartQPT, true);
  form->AutoStartQPTClick();
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::AutoStartQPT));
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::AutoStartSampler));
  form->AutoStartSamplerClick();
  form->AutoStartQPTClick();
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::AutoStartSampler));
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::AutoStartQPT));
}

}  // namespace
