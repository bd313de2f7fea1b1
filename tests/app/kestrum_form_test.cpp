/*
 * Tests the main form's logic with no widgets. FakeFrame records each frame call as a text line in
 * `calls`, FakeLists stands in for the three object-list files and FakeParts for the other parts.
 * CreatedForm builds a form around them, runs FormCreate and clears the record, so a test sees
 * only its own calls. The tests cover the start-up (deferred until ActionsUpdate, run once, timer
 * last), closing with its saves and releases, loading and saving the config file, the view menu,
 * help routing and the order of tree nodes. Globals (SharedUtils, Options, the program-folder
 * override, the help viewer) are set up and reset around each test.
 */
#include "app/kestrum_form.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "link/log_list.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "link/tree_child.h"
#include "platform/help.h"
#include "platform/program_folder.h"
#include "recipe/chain_layout.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "tests/app/fake_frame.h"
#include "tests/app/fake_parts.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_folder.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// An item that notes when it is released.
class NotedItem final : public TTreeChild {
 public:
  // Keeps a reference to the note list, so that list must outlive the item; the fixture's `calls`
  // does.
  NotedItem(std::string name, std::vector<std::string>& notes) : notes_(notes) {
    Name = std::move(name);
  }
  // Notes the name before the base release, so a test sees when close releases each item relative
  // to the save calls around it.
  void Delete() override {
    notes_.push_back("Delete " + Name);
    TTreeChild::Delete();
  }

 private:
  std::vector<std::string>& notes_;
};

// The list files and port sections as a test plays them: each list's load and save go to the
// functions set (none: nothing read, nothing to save).
class FakeLists final : public IObjectLists {
 public:
  // An empty slot leaves the tree as it was; the slot is picked by the list's enum value through
  // Index.
  void Load(TObjectList list, TTreeNode& root) override {
    if (load[Index(list)])
      load[Index(list)](root);
  }
  // With no function set the save reports success, so a test sets only the lists it wants to watch
  // or fail.
  bool Save(TObjectList list, const TTreeNode& root) override {
    return save[Index(list)] ? save[Index(list)](root) : true;
  }
  // Returned as set; the save test shows SaveConfigFile writing these lines at the very end of the
  // file.
  std::vector<std::string> PortSectionLines() override { return portSections; }

  // One slot per list, indexed by the enum value that the three constants below name.
  std::array<std::function<void(TTreeNode& root)>, 3> load;
  std::array<std::function<bool(const TTreeNode& root)>, 3> save;
  std::vector<std::string> portSections;

 private:
  static std::size_t Index(TObjectList list) { return static_cast<std::size_t>(list); }
};

// Slot numbers for FakeLists' arrays, matching the enum values Index casts.
constexpr std::size_t RectifierList = 0;
constexpr std::size_t DeviceList = 1;
constexpr std::size_t ElectrolyteList = 2;

// The calls of a start-up with the connect-all's own frame calls (the timer paused around the
// Rectifiers root expanded) shown as the one step they are.
std::vector<std::string> Steps(const std::vector<std::string>& calls) {
  std::vector<std::string> steps;
  // A worked example: {"SetTaskTimerEnabled 0", "ExpandNode Rectifiers", "SetTaskTimerEnabled 1"}
  // becomes {"ConnectAll"}.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] != "ExpandNode Rectifiers") {
      steps.push_back(calls[i]);
      continue;
    }
    // Only a pause directly before the expand is dropped; other timer calls stay as they are.
    if (!steps.empty() && steps.back() == "SetTaskTimerEnabled 0")
      steps.pop_back();
    steps.push_back("ConnectAll");
    // The bound check keeps a trailing expand from reading past the end; the call after it is
    // skipped only if it is a timer switch.
    if (i + 1 < calls.size() && calls[i + 1].rfind("SetTaskTimerEnabled", 0) == 0)
      ++i;
  }
  return steps;
}

// Initializes SharedUtils and resets Options before and after each test, so no test sees another's
// settings or log. The form is declared last and is therefore destroyed first, while the frame,
// lists, parts and engine it refers to still exist.
class KestrumFormLogic : public testing::Test {
 protected:
  KestrumFormLogic() {
    SharedUtils::Initialization();
    Options = TOptions{};
  }
  ~KestrumFormLogic() override {
    frame.DestroyRecipeWindows();
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  // A form after FormCreate, with list files and parts noting their calls.
  TKestrumForm& CreatedForm() {
    // Old recipe windows and the old form go before the lists are replaced, so a test that calls
    // this once per case starts each case fresh.
    frame.DestroyRecipeWindows();
    form.reset();
    lists = FakeLists{};
    // Children are added out of order ("10" before "9", "10: x" before "2: y"), so the tree order
    // after start-up shows whether each list was sorted.
    lists.load[RectifierList] = [this](TTreeNode& root) {
      calls.push_back("LoadRectifiers");
      for (const char* text : {"10", "9"})
        root.Tree().AddChild(&root, text, std::make_unique<NotedItem>(text, calls));
    };
    lists.load[DeviceList] = [this](TTreeNode& root) {
      calls.push_back("LoadDevices");
      for (const char* text : {"10: x", "2: y"})
        root.Tree().AddChild(&root, text, std::make_unique<NotedItem>(text, calls));
    };
    lists.load[ElectrolyteList] = [this](TTreeNode& root) {
      calls.push_back("LoadElectrolytes");
      for (const char* text : {"b", "a"})
        root.Tree().AddChild(&root, text, std::make_unique<NotedItem>(text, calls));
    };
    // Only the lists and parts are set; every other context field keeps its default.
    TKestrumFormContext context;
    context.ObjectLists = &lists;
    context.Parts = &parts;
    form = std::make_unique<TKestrumForm>(frame, net, context);
    frame.SetForm(*form);
    form->FormCreate();
    // Cleared so that FormCreate's own calls and the loads are not counted by the test.
    calls.clear();
    return *form;
  }

  // The texts of the root's direct children, in tree order.
  std::vector<std::string> Texts(const TTreeNode* root) {
    std::vector<std::string> texts;
    for (int i = 0; i < root->Count(); ++i)
      texts.push_back(root->Item(i)->Text());
    return texts;
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  FakeClock clock;
  TNetForm net;
  std::vector<std::string> calls;
  FakeFrame frame{calls};
  FakeLists lists;
  FakeParts parts{calls};
  std::unique_ptr<TKestrumForm> form;
};

TEST_F(KestrumFormLogic, FormCreateRunsItsStepsInOrderAndLeavesEverythingOff) {
  SharedUtils::LinkTypeList.Add("Waveform", nullptr);
  SharedUtils::LinkTypeList.Add("R&D", nullptr);
  // Built without a context, so the form uses its default lists and parts.
  TKestrumForm form(frame, net);
  // A hold left over: the form starts the engine's hold afresh.
  net.PortInUse = true;
  net.ComplainOnReopen = false;

  form.FormCreate();

  // Each registered link type becomes a menu item numbered in the order it was added, and the main
  // UI ends disabled until the start-up.
  const std::vector<std::string> expected = {
      "SetCaption Kestrum",
      "InstallCursors",
      "SetUpTreeImages",
      "SetLogLines 0",
      "SetDevicesPanelWidth 200",
      "SetDevicesPanelVisible 1",
      "SetTaskTimerInterval 1000",
      "SetMenuItemEnabled AutoStartQPT 0",
      "SetMenuItemEnabled AutoStartSampler 0",
      "AddLinkTypeItem 0 Waveform",
      "AddLinkTypeItem 1 R&D",
      "SetMenuItemCaption WebPage Kestrum on the &web",
      "EnableMainUI 0",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(net.ComplainOnReopen);
  // Start-up is only marked pending here; ActionsUpdate runs it later.
  EXPECT_TRUE(form.StartUpPending);
  EXPECT_FALSE(frame.timerEnabled);
  EXPECT_TRUE(form.ExcelLinkEnabled);
  EXPECT_FALSE(form.ExcelLinkOpen);
  EXPECT_EQ(form.HelpFile, ProgramFolder::ExecutableFolder() / "Kestrum.html");
  EXPECT_EQ(form.RectifiersNode, form.Tree().Root(0));
  EXPECT_EQ(form.DevicesNode, form.Tree().Root(1));
  EXPECT_EQ(form.ElectrolytesNode, form.Tree().Root(2));
  // Its recipe windows get the form's tree, engine and commands.
  const TRecipeWindowContext recipeWindows = form.RecipeWindowContext();
  EXPECT_EQ(&recipeWindows.Tree, &form.Tree());
  EXPECT_EQ(recipeWindows.Net, &net);
  EXPECT_EQ(&recipeWindows.Host, static_cast<IRecipeHost*>(&form));
  // Only the load is logged; no configs.cfg has been written to the temporary folder yet, so it
  // reads Failed.
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"LoadConfigFile......Failed"});
  // The task panel writes to status panel 1.
  form.TaskPanel.SetText("GetADC");
  EXPECT_EQ(frame.status[1], "GetADC");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(KestrumFormLogic, StartUpRunsOnceAndStartsTheTimerLast) {
  TKestrumForm& form = CreatedForm();
  form.CommandLineFile = "x.vorn";

  // The second call adds nothing, because the first clears StartUpPending.
  form.ActionsUpdate();
  form.ActionsUpdate();

  // The missing command-line file shows as a recipe window made and dropped again, and the timer
  // comes on after every other step.
  const std::vector<std::string> expected = {
      "EnableMainUI 1", "LoadRectifiers",     "LoadDevices",         "LoadElectrolytes",
      "ConnectAll",     "CreateRecipeWindow", "DestroyRecipeWindow", "SetTaskTimerEnabled 1",
  };
  EXPECT_EQ(Steps(calls), expected);
  // The command-line file was opened, from the folder the program started in: it does not exist.
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Can't open file " +
                                     (std::filesystem::current_path() / "x.vorn").string() + "."});
  EXPECT_FALSE(form.StartUpPending);
  // Rectifiers and devices sorted (whole numbers by value, labels as text); electrolytes not.
  EXPECT_EQ(Texts(form.RectifiersNode), (std::vector<std::string>{"9", "10"}));
  EXPECT_EQ(Texts(form.DevicesNode), (std::vector<std::string>{"10: x", "2: y"}));
  EXPECT_EQ(Texts(form.ElectrolytesNode), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(SharedUtils::ScreenWidthUnit, 1280 / 256);
}

TEST_F(KestrumFormLogic, StartUpConnectsQptAndOpensOnlyWhenAsked) {
  struct Case {
    bool connectAtStartup;
    bool qptEnabled;
    std::optional<std::string> file;
    std::vector<std::string> expected;
  };
  // The first expected call names each case. ConnectAll needs ConnectAtStartup, StartQPT also
  // needs the menu item enabled, and an empty file name still goes through the opening.
  const Case cases[] = {
      {false, false, std::nullopt, {"SetTaskTimerEnabled 1"}},
      {true, true, std::nullopt, {"ConnectAll", "StartQPT", "SetTaskTimerEnabled 1"}},
      {false, false, "", {"CreateRecipeWindow", "DestroyRecipeWindow", "SetTaskTimerEnabled 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.front());
    TKestrumForm& form = CreatedForm();
    Options.ConnectAtStartup = c.connectAtStartup;
    // QPT start follows the AutoStartQPT menu item's enabled state, set straight on the frame.
    frame.SetMenuItemEnabled(TMainMenuItem::AutoStartQPT, c.qptEnabled);
    form.CommandLineFile = c.file;
    calls.clear();

    form.StartUp();

    // Loads and the UI switch are dropped, leaving the connect, QPT, open and timer steps to
    // compare.
    std::vector<std::string> after;
    for (const std::string& call : Steps(calls))
      if (call.rfind("Load", 0) != 0 && call != "EnableMainUI 1")
        after.push_back(call);
    EXPECT_EQ(after, c.expected);
  }
}

TEST_F(KestrumFormLogic, TimerStartsEvenWhenConnectingOrOpeningThrows) {
  for (const char* failing : {"connect", "open"}) {
    SCOPED_TRACE(failing);
    TKestrumForm& form = CreatedForm();
    form.CommandLineFile = "x.vorn";
    // expandFails makes the connect-all's expand of the Rectifiers root throw, and openFails makes
    // opening the file throw; in both cases the timer, flag and UI must still end on.
    frame.expandFails = std::string(failing) == "connect";
    frame.openFails = std::string(failing) == "open";

    EXPECT_THROW(form.ActionsUpdate(), std::runtime_error);

    EXPECT_TRUE(frame.timerEnabled);
    EXPECT_FALSE(form.StartUpPending);
    EXPECT_TRUE(frame.mainUIEnabled);
  }
}

TEST_F(KestrumFormLogic, AProgramFolderThatCannotBeWrittenIsToldOnceWithPollingUnderWay) {
  ReadOnlyFolder readOnly;
  if (!readOnly.Usable())
    GTEST_SKIP() << "no folder this process cannot write: root without the right to mount";
  // Run with and without a throwing start-up. In the throwing case the second ActionsUpdate
  // follows a start-up already done, and the single message shows the warning is not repeated.
  for (const bool openingThrows : {false, true}) {
    SCOPED_TRACE(openingThrows);
    ProgramFolder::SetOverride(readOnly.path());
    TKestrumForm& form = CreatedForm();
    prompter.shown.clear();
    frame.openFails = openingThrows;
    if (openingThrows)
      form.CommandLineFile = "x.vorn";
    bool pollingWhenShown = false;
    // Records the timer at the moment the box is up, so the test can tell that the warning comes
    // after polling starts.
    prompter.whileShown = [&](const MessageRequest&) { pollingWhenShown = frame.timerEnabled; };

    if (openingThrows) {
      EXPECT_THROW(form.ActionsUpdate(), std::runtime_error);
    }
    form.ActionsUpdate();

    // Restored before any ASSERT below can return early, so later cases and tests write to the
    // temporary folder again.
    ProgramFolder::SetOverride(folder.path());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The program folder " + readOnly.path().string() +
                                          " cannot be written: " + readOnly.Reason() +
                                          ". Settings, lists and samples will not be kept.");
    EXPECT_EQ(prompter.shown[0].caption, "Kestrum");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(pollingWhenShown);
  }
}

TEST_F(KestrumFormLogic, CloseSavesEveryFileAndReleasesEveryItemDespiteFailures) {
  TKestrumForm& form = CreatedForm();
  form.StartUp();
  calls.clear();
  // Each save records the timer, the root's child count and whether configs.cfg exists yet.
  // SaveDevices throws and SaveRectifiers returns false, so both kinds of failure occur in one
  // close.
  auto saver = [this](const char* name, bool result) {
    return [this, name, result](const TTreeNode& root) {
      calls.push_back(std::string(name) + " timer " + std::to_string(frame.timerEnabled) +
                      " items " + std::to_string(root.Count()) + " configs " +
                      std::to_string(std::filesystem::exists(folder / "configs.cfg")));
      if (std::string(name) == "SaveDevices")
        throw std::runtime_error("disk full");
      return result;
    };
  };
  lists.save[RectifierList] = saver("SaveRectifiers", false);
  lists.save[DeviceList] = saver("SaveDevices", true);
  lists.save[ElectrolyteList] = saver("SaveElectrolytes", true);

  form.FormClose();

  // Both timers stop first, and configs.cfg is already written before any list is saved. Each
  // list's items are released right after its own save, even when that save returned false or
  // threw, in sorted order (9 before 10). One box covers all the failures.
  const std::vector<std::string> expected = {
      "SetTaskTimerEnabled 0",
      "SetSimulatorTimerEnabled 0",
      "SaveRectifiers timer 0 items 2 configs 1",
      "Delete 9",
      "Delete 10",
      "SaveDevices timer 0 items 2 configs 1",
      "Delete 10: x",
      "Delete 2: y",
      "SaveElectrolytes timer 0 items 2 configs 1",
      "Delete b",
      "Delete a",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(
      form.RectifiersNode->Count() + form.DevicesNode->Count() + form.ElectrolytesNode->Count(), 0);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Problems saving some of the configuration files");
  EXPECT_EQ(prompter.shown[0].caption, "Kestrum");
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
  EXPECT_EQ(SharedUtils::LogList.back(), "SaveConfigFile......Success");
}

TEST_F(KestrumFormLogic, CloseWithEverythingSavedShowsNothing) {
  TKestrumForm& form = CreatedForm();
  // Only one slot is set; the others default to success, so nothing fails.
  lists.save[RectifierList] = [](const TTreeNode&) { return true; };
  form.FormClose();
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(KestrumFormLogic, ARecipeWindowThatRefusesKeepsTheProgramOpen) {
  TKestrumForm& form = CreatedForm();
  // No recipe windows: nothing can refuse.
  EXPECT_TRUE(form.FormCloseQuery());
  TMDIChild window(form.RecipeWindowContext());
  window.FormCreate();
  window.Shown.Caption = "plate.vorn";
  // A modified window asks before closing; a Cancel answer makes the whole close query refuse.
  window.SetModified(true);
  form.AddMDIChild(window);
  prompter.Answer(mbCancel);
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(prompter.shown.size(), 1u);
  // Taken off the form before the local window is destroyed at the end of the test.
  form.RemoveMDIChild(window);
}

TEST_F(KestrumFormLogic, DestroyReleasesThePlugInBeforeWritingTheStartLog) {
  TKestrumForm& form = CreatedForm();
  const auto startLog = SharedUtils::LogFolder / "LogStart.txt";
  // The old contents are longer than the new log, so the final check also shows that nothing of
  // the old file is left past the new text.
  std::ofstream(startLog) << "old contents that are longer than the new ones\n";
  int fakeLibrary = 0;
  std::string seenAtRelease;
  // Reads the start log at release time; seeing the old contents proves the release comes before
  // the log is written.
  parts.releasePlugin = [&](void* handle) {
    EXPECT_EQ(handle, &fakeLibrary);
    seenAtRelease = ReadFileBytes(startLog);
  };
  form.PluginHandle = &fakeLibrary;
  SharedUtils::LogList = {"LoadConfigFile......Failed", "SaveConfigFile......Success"};

  form.FormDestroy();

  EXPECT_EQ(seenAtRelease, "old contents that are longer than the new ones\n");
  EXPECT_EQ(form.PluginHandle, nullptr);
  // Each log entry is written with a CRLF ending.
  EXPECT_EQ(ReadFileBytes(startLog),
            "LoadConfigFile......Failed\r\nSaveConfigFile......Success\r\n");
}

TEST_F(KestrumFormLogic, LoadAppliesTheSettingsResetsAlarmsAndMendsTheInterval) {
  struct Case {
    const char* interval;
    int expected;
  };
  // Zero, empty, negative and non-numeric intervals all become 1000, while 1 and 250 are kept as
  // given.
  for (const Case c : {Case{"0", 1000}, Case{"", 1000}, Case{"-5", 1000}, Case{"abc", 1000},
                       Case{"1", 1}, Case{"250", 250}}) {
    SCOPED_TRACE(c.interval);
    Options = TOptions{};
    // On load the alarm pause, e-mail and MustDownloadAfterStop come back false, AlarmBeep is kept
    // and the server name is replaced, as the checks below show; ViewDevices and its width reach
    // the frame.
    std::ofstream(folder / "configs.cfg", std::ios::binary)
        << "[General]\r\nTaskTimerInterval=" << c.interval
        << "\r\n\r\n[Editor]\r\nViewDevices=FALSE\r\nViewDevicesWidth=333\r\n\r\n"
           "[Rectifiers]\r\nMustDownloadAfterStop=TRUE\r\n\r\n"
           "[Alarms]\r\nAlarmPause=TRUE\r\nAlarmSendEmail=TRUE\r\nAlarmBeep=TRUE\r\n"
           "AlarmServer=smtp\r\n\r\n";
    CreatedForm();

    EXPECT_EQ(frame.timerInterval, c.expected);
    EXPECT_EQ(Options.TaskTimerInterval, c.expected);
    EXPECT_EQ(frame.panelWidth, 333);
    EXPECT_FALSE(frame.panelVisible);
    EXPECT_FALSE(Options.AlarmPause);
    EXPECT_FALSE(Options.AlarmSendEmail);
    EXPECT_FALSE(Options.MustDownloadAfterStop);
    EXPECT_TRUE(Options.AlarmBeep);
    EXPECT_EQ(Options.AlarmServer, "Server");
    EXPECT_EQ(SharedUtils::LogList.back(), "LoadConfigFile......Success");
  }
}

TEST_F(KestrumFormLogic, SaveForcesItsFieldsAndAddsThePortSections) {
  TKestrumForm& form = CreatedForm();
  // These are set true but saved as FALSE, while ShowNumbers, set false, is saved as TRUE. The
  // panel values are read from the frame, not from Options.
  Options.AutoStartSampler = true;
  Options.AutoStartQPT = true;
  Options.FrameElements = true;
  Options.ShowNumbers = false;
  frame.panelVisible = false;
  frame.panelWidth = 321;
  lists.portSections = {"[COM1]", "BaudRate=19200", ""};

  EXPECT_TRUE(form.SaveConfigFile());

  const std::string bytes = ReadFileBytes(folder / "configs.cfg");
  for (const char* line : {"\r\nAutoStartSampler=FALSE\r\n", "\r\nAutoStartQPT=FALSE\r\n",
                           "\r\nFrameElements=FALSE\r\n", "\r\nShowNumbers=TRUE\r\n",
                           "\r\nViewDevices=FALSE\r\n", "\r\nViewDevicesWidth=321\r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;
  // The port-section lines follow the [Logs] section, each ending in CRLF, including the empty
  // last line.
  const std::string tail =
      "[Logs]\r\nLogAllCommunication=FALSE\r\n\r\n[COM1]\r\nBaudRate=19200\r\n\r\n\r\n";
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  // The first newline in the file belongs to a CRLF pair.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  EXPECT_EQ(SharedUtils::LogList.back(), "SaveConfigFile......Success");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(KestrumFormLogic, AFailedSaveSaysSoAndLeavesTheOldFile) {
  TKestrumForm& form = CreatedForm();
  // A directory at the file's path makes the write fail; it is still a directory afterwards.
  std::filesystem::create_directory(folder / "configs.cfg");

  EXPECT_FALSE(form.SaveConfigFile());

  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Problems saving the configuration file");
  EXPECT_EQ(prompter.shown[0].caption, "Kestrum");
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
  EXPECT_EQ(SharedUtils::LogList.back(), "SaveConfigFile......Failed");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "configs.cfg"));
}

TEST_F(KestrumFormLogic, ViewMenuFollowsAndTogglesThePanelAndTheLog) {
  TKestrumForm& form = CreatedForm();
  form.UpdateViewMenu();
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::ViewObjects));
  form.ViewObjectsClick();
  EXPECT_FALSE(frame.panelVisible);
  form.UpdateViewMenu();
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::ViewObjects));

  frame.SetMenuItemChecked(TMainMenuItem::ViewLog, true);  // the item checks itself
  form.ViewLogClick();
  EXPECT_TRUE(frame.logVisible);
  // The memo is filled from the log list when the log is shown.
  EXPECT_EQ(frame.logLines, SharedUtils::LogList);
  frame.SetMenuItemChecked(TMainMenuItem::ViewLog, false);
  form.ViewLogClick();
  EXPECT_FALSE(frame.logVisible);
}

TEST_F(KestrumFormLogic, HelpRequestsGoToTheHelpViewer) {
  struct Viewer final : Help::IHelpViewer {
    bool ShowContext(const std::filesystem::path& file, std::uint32_t context) override {
      seen.push_back(file.filename().string() + " context " + std::to_string(context));
      return true;
    }
    bool ShowPopup(const std::filesystem::path& file, std::uint32_t context, int x,
                   int y) override {
      seen.push_back(file.filename().string() + " popup " + std::to_string(context) + " at " +
                     std::to_string(x) + "," + std::to_string(y));
      return true;
    }
    std::vector<std::string> seen;
  };
  TKestrumForm& form = CreatedForm();
  bool callHelp = true;
  // With no viewer set, FormHelp returns false and clears callHelp.
  EXPECT_FALSE(form.FormHelp(Help::Context, 27, callHelp));
  EXPECT_FALSE(callHelp);

  Viewer viewer;
  Help::SetViewer(&viewer);
  EXPECT_TRUE(form.FormHelp(Help::Context, 27, callHelp));
  // The data packs y into the high 16 bits and x into the low ones: (40 << 16) | 300 becomes the
  // popup at 300,40 below, and it records nothing by itself.
  EXPECT_TRUE(form.FormHelp(Help::SetPopupPos, (40u << 16) | 300u, callHelp));
  EXPECT_TRUE(form.FormHelp(Help::ContextPopup, 84, callHelp));
  // An unknown command returns false and reaches no viewer method.
  EXPECT_FALSE(form.FormHelp(99, 0, callHelp));
  Help::SetViewer(nullptr);

  EXPECT_EQ(viewer.seen, (std::vector<std::string>{"Kestrum.html context 27",
                                                   "Kestrum.html popup 84 at 300,40"}));
}

TEST(TreeOrder, WholeNumbersByValueEverythingElseAsText) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Whole numbers, sign included, compare by value ("+5" equals "5"). Anything else compares as
  // text: "9 " is not whole, so "10" sorts first, "B" sorts before "a", and "+-5" sorts before
  // "-5".
  const Case cases[] = {{"9", "10", -1},  {"10: a", "2: b", -1}, {"-3", "2", -1},
                        {"+5", "5", 0},   {"b", "a", 1},         {"a", "a", 0},
                        {"B", "a", -1},   {"10", "9 ", -1},      {"99999999999", "2", 1},
                        {"+-5", "-5", -1}};
  TObjectsTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    // Both nodes stay under the Rectifiers root unsorted; only the comparison is checked.
    TTreeNode* a = tree.AddChild(tree.RectifiersNode(), c.a, nullptr);
    TTreeNode* b = tree.AddChild(tree.RectifiersNode(), c.b, nullptr);
    EXPECT_EQ(TKestrumForm::CompareTreeNodes(*a, *b), c.order);
    // Swapping the arguments must flip the sign.
    EXPECT_EQ(TKestrumForm::CompareTreeNodes(*b, *a), -c.order);
  }
}

}  // namespace
