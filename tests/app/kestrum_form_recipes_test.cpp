// The main window's recipe windows: its list of them, saving one (by its name or through the
// Save as question) and the close checks it runs on them.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/kestrum_form.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/out_link.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// A main window that shows nothing but keeps its status texts.
class QuietFrame final : public IKestrumFrame {
 public:
  void SetCaption(const std::string&) override {}
  void InstallCursors() override {}
  void SetUpTreeImages() override {}
  void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
  // A panel never set reads as empty; count is checked first because at would throw on a missing
  // key.
  std::string StatusText(int panel) const override {
    return status.count(panel) ? status.at(panel) : "";
  }
  void SetLogLines(const std::vector<std::string>&) override {}
  void SetLogVisible(bool) override {}
  void AddMemoLine(const std::string&) override {}
  void ClearMemo() override {}
  bool DevicesPanelVisible() const override { return true; }
  void SetDevicesPanelVisible(bool) override {}
  int DevicesPanelWidth() const override { return 200; }
  void SetDevicesPanelWidth(int) override {}
  bool TaskTimerEnabled() const override { return false; }
  void SetTaskTimerEnabled(bool) override {}
  void SetTaskTimerInterval(int) override {}
  int ActivityGauge() const override { return 0; }
  void SetActivityGauge(int) override {}
  void ShowProgress(int) override {}
  void HideProgress() override {}
  void StepProgress() override {}
  void RepaintStatusBar() override {}
  void SetScreenCursorBusy(bool) override {}
  void SetWindowCursorBusy(bool) override {}
  TTreeNode* SelectedNode() const override { return nullptr; }
  void ExpandNode(TTreeNode*) override {}
  bool MenuItemEnabled(TMainMenuItem) const override { return true; }
  void SetMenuItemEnabled(TMainMenuItem, bool) override {}
  bool MenuItemChecked(TMainMenuItem) const override { return false; }
  void SetMenuItemChecked(TMainMenuItem, bool) override {}
  void SetMenuItemCaption(TMainMenuItem, const std::string&) override {}
  bool MenuItemVisible(TMainMenuItem) const override { return true; }
  void SetMenuItemVisible(TMainMenuItem, bool) override {}
  bool ActionEnabled(TCriticalAction) const override { return true; }
  void SetActionEnabled(TCriticalAction, bool) override {}
  bool ActionVisible(TCriticalAction) const override { return true; }
  void SetActionVisible(TCriticalAction, bool) override {}
  std::string ActionHint(TCriticalAction) const override { return ""; }
  void SetActionHint(TCriticalAction, const std::string&) override {}
  void SelectNode(TTreeNode*) override {}
  void PopupTreeMenu(TTreePopupMenu, int, int) override {}
  bool EditItemEnabled(TEditItem) const override { return true; }
  void SetEditItemEnabled(TEditItem, bool) override {}
  void SetEditItemCaption(TEditItem, const std::string&) override {}
  bool SimulatorTimerEnabled() const override { return false; }
  void SetSimulatorTimerEnabled(bool) override {}
  int SimulatorTimerInterval() const override { return 1000; }
  void SetSimulatorTimerInterval(int) override {}
  void ExecuteSimuDlg() override {}
  void AddLinkTypeItem(int, const std::string&) override {}
  void EnableMainUI(bool) override {}
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  void Close() override {}
  // The tests build their recipe windows themselves in NewWindow, so any path that asks the frame
  // for a new one throws std::logic_error rather than passing unnoticed.
  TMDIChild& CreateRecipeWindow() override { throw std::logic_error("no recipe area"); }
  void DestroyRecipeWindow(TMDIChild&) override {}
  bool CloseRecipeWindow(TMDIChild&) override { return false; }
  void ShowRecipeWindow(TMDIChild&) override {}
  void TileRecipeWindows() override {}
  void CascadeRecipeWindows() override {}
  void ArrangeRecipeIcons() override {}
  bool SpeedPanelVisible() const override { return true; }
  void SetSpeedPanelVisible(bool) override {}

  // Keyed by panel index; the fixture binds the form's message panel to panel 0.
  std::map<int, std::string> status;
};

// Each test drives a real TKestrumForm over the quiet frame, with windows built by NewWindow and
// the prompter's answers queued before each save or close.
class RecipeSaves : public testing::Test {
 protected:
  RecipeSaves() {
    // Options and the link type list are globals, reset here and again on teardown so no test sees
    // another's settings.
    Options = TOptions{};
    SharedUtils::LinkTypeList.Clear();
    // Runs after the list is cleared, so it starts from an empty list; NewWindow's recipes add an
    // "Immediate output" link.
    OutLink::Initialization();
    // Status messages such as "File saved succesfully" land in frame.status[0].
    form.MessagePanel = TStatusPanel(frame, 0);
  }
  ~RecipeSaves() override {
    // Each window leaves the form before the vector frees it, so the form keeps no pointer to a
    // destroyed window.
    for (auto& window : windows)
      form.RemoveMDIChild(*window);
    windows.clear();
    SharedUtils::LinkTypeList.Clear();
    Options = TOptions{};
  }

  // A modified recipe window of the main window, captioned with its file name without folder.
  TMDIChild& NewWindow(const std::string& name) {
    // The fixture owns the windows; the form only registers them through AddMDIChild.
    windows.push_back(std::make_unique<TMDIChild>(form.RecipeWindowContext()));
    TMDIChild& window = *windows.back();
    window.FormCreate();
    window.Recipe().FileName = name;
    window.SetCaption(std::filesystem::path(name).filename().string());
    // One link and a set modified mark make the window a recipe with unsaved changes, which is
    // what the save and close checks act on.
    window.Recipe().AddLink("Immediate output", nullptr);
    window.SetModified(true);
    form.AddMDIChild(window);
    // The active window is what SaveChild and SaveChildAs act on when they are given no window.
    form.SetActiveChild(&window);
    return window;
  }

  // Its path is the program folder, where a save question for a window with no folder starts.
  TempProgramFolder folder;
  ScriptedPrompter prompter;
  QuietFrame frame;
  TNetForm net;
  // Declared after frame and net, which it takes by reference, so it is built after them and
  // destroyed before them.
  TKestrumForm form{frame, net};
  std::vector<std::unique_ptr<TMDIChild>> windows;
};

TEST_F(RecipeSaves, ANewWindowIsSavedUnderTheNameChosenAsTyped) {
  TMDIChild& window = NewWindow("noname1.vorn");
  window.Online = true;
  const std::filesystem::path chosen = folder / "Bath A.vorn";
  prompter.AnswerFileName(chosen);
  // The name has no folder, so saving asks for one.
  EXPECT_TRUE(form.SaveChild(false));

  ASSERT_EQ(prompter.fileQuestions.size(), 1u);
  const SaveFileRequest& question = prompter.fileQuestions[0];
  EXPECT_EQ(question.title, "Save as");
  // The question offers the window's current name, without a folder.
  EXPECT_EQ(question.fileName, "noname1.vorn");
  EXPECT_EQ(question.defaultExt, ".vorn");
  EXPECT_EQ(question.filter, "Kestrum file|*.vorn");
  EXPECT_TRUE(question.overwritePrompt);

  EXPECT_TRUE(std::filesystem::exists(chosen));
  EXPECT_EQ(window.Recipe().FileName, chosen.string());
  EXPECT_EQ(window.Shown.Caption, "Bath A.vorn");
  EXPECT_FALSE(window.Recipe().Modified);
  // A successful save clears the window's on-line state; a failed write keeps it.
  EXPECT_FALSE(window.Online);
  EXPECT_EQ(frame.status[0], "File saved succesfully");

  // Named now: Save writes to the file without asking; the dialog starts in its folder.
  window.SetModified(true);
  EXPECT_TRUE(form.SaveChild(false));
  // Still one question: the named window was written without asking.
  EXPECT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_FALSE(window.Recipe().Modified);
  // No name answers the question as Cancel, so SaveChildAs returns false after asking once.
  prompter.AnswerFileName(std::nullopt);
  EXPECT_FALSE(form.SaveChildAs());
  EXPECT_EQ(prompter.fileQuestions[1].initialFolder, folder.path());
  EXPECT_EQ(prompter.fileQuestions[1].fileName, "Bath A.vorn");
}

TEST_F(RecipeSaves, SaveAsRefusesNamesOfOtherWindowsAndNamesItCannotKeep) {
  NewWindow((folder / "bath.vorn").string());
  TMDIChild& window = NewWindow("Noname2.vorn");

  // Cancel: nothing changes.
  EXPECT_FALSE(form.SaveChild(false));
  EXPECT_TRUE(window.Recipe().Modified);
  EXPECT_EQ(window.Shown.Caption, "Noname2.vorn");

  // A different folder but the same file name as the first window: the clash is on the file name,
  // so the save is refused and nothing is written.
  prompter.AnswerFileName(folder / "sub" / "bath.vorn");
  EXPECT_FALSE(form.SaveChild(false, &window));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "A window with the name bath.vorn already exists.\rTwo windows can't have the same "
            "name");
  EXPECT_FALSE(std::filesystem::exists(folder / "sub" / "bath.vorn"));

  prompter.AnswerFileName(folder / "\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0.vorn");  // Cyrillic
  EXPECT_FALSE(form.SaveChild(false, &window));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].caption, "Save as");
  EXPECT_NE(prompter.shown[1].text.find("cannot keep"), std::string::npos);
  // The refused name leaves the window unsaved.
  EXPECT_TRUE(window.Recipe().Modified);

  // A name in the code page is kept in it; the file carries it in the system's encoding.
  prompter.AnswerFileName(folder / "caf\xC3\xA9.vorn");
  EXPECT_TRUE(form.SaveChild(false, &window));
  // The caption holds the name in the code page, one byte where the file name on disk has two.
  EXPECT_EQ(window.Shown.Caption, "caf\xE9.vorn");
  EXPECT_TRUE(std::filesystem::exists(folder / "caf\xC3\xA9.vorn"));

  // The window's own name again is no clash.
  prompter.AnswerFileName(folder / "caf\xC3\xA9.vorn");
  // The clash check passes over the window being saved, so its own name is accepted.
  EXPECT_TRUE(form.SaveChildAs(&window));
}

TEST_F(RecipeSaves, AClosesSaveOfAWindowWithoutAFolderAsksForTheName) {
  // Rebuilt from a download copy: a name of its own, no folder. Kept as it is, it would land
  // wherever the program was started from.
  TMDIChild& window = NewWindow("Rect~3.run.vorn");
  prompter.AnswerFileName(std::nullopt);
  // With Cancel the close's save fails, nothing is written to the current folder, and the window
  // stays modified.
  EXPECT_FALSE(form.SaveChild(true));
  ASSERT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_EQ(prompter.fileQuestions[0].fileName, "Rect~3.run.vorn");
  // The question starts in the program folder, where no file was opened or saved before.
  EXPECT_EQ(prompter.fileQuestions[0].initialFolder, folder.path());
  // A relative path, so this looks in the working folder, where a save without a folder would have
  // landed.
  EXPECT_FALSE(std::filesystem::exists("Rect~3.run.vorn"));
  EXPECT_TRUE(window.Recipe().Modified);

  prompter.AnswerFileName(folder / "Kept.vorn");
  EXPECT_TRUE(form.SaveChild(true));
  EXPECT_TRUE(std::filesystem::exists(folder / "Kept.vorn"));
}

TEST_F(RecipeSaves, AFailedWriteKeepsNameMarkAndOnLineState) {
  TMDIChild& window = NewWindow((folder / "missing" / "plate.vorn").string());
  window.Online = true;
  window.Recipe().Modified = true;
  // The name has a folder, so no question is asked; the write fails because the "missing" folder
  // does not exist.
  EXPECT_FALSE(form.SaveChild(true));
  EXPECT_EQ(window.Recipe().FileName, (folder / "missing" / "plate.vorn").string());
  EXPECT_TRUE(window.Recipe().Modified);
  EXPECT_TRUE(window.Online);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "Can't create file " + (folder / "missing" / "plate.vorn").string() + ".");

  form.SetActiveChild(nullptr);
  TMDIChild* active = &window;
  EXPECT_FALSE(form.GetActiveChild(active));
  // With no active window these calls have nothing to save and return false.
  EXPECT_FALSE(form.SaveChild(false));
  EXPECT_FALSE(form.SaveChildAs());
}

TEST_F(RecipeSaves, ClosingAsksEveryRecipeWindowAndStopsThroughTheStopCommand) {
  TMDIChild& first = NewWindow((folder / "a.vorn").string());
  TMDIChild& second = NewWindow((folder / "b.vorn").string());
  first.SetModified(false);
  prompter.Answer(mbCancel);
  // Only the modified second window is asked about; Cancel stops the close.
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "b.vorn has been modified");
  // Yes saves b.vorn under its existing name, so no file question is asked.
  prompter.Answer(mbYes);  // saved through the main window, by its own name
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_TRUE(std::filesystem::exists(folder / "b.vorn"));
  EXPECT_FALSE(second.Recipe().Modified);

  // The recipe windows hear the main window's objects tree: a rectifier that goes unbinds them.
  auto item = std::make_unique<TRectifier>();
  item->Number = 3;
  TRectifier& rectifier = *item;
  // The tree takes ownership of the rectifier; the reference was taken before the move so the test
  // can still reach it.
  form.Tree().AddChild(form.Tree().RectifiersNode(), "3", std::move(item));
  // Binding by number 3 finds the rectifier just added to the main window's tree.
  first.Recipe().BindRectifier(3);
  second.Recipe().BindRectifier(3);
  ASSERT_EQ(second.Recipe().Rectifier, &rectifier);
  // Deleting it reaches both bound recipes: their numbers fall to 0 and the label shows "None".
  rectifier.Delete();
  EXPECT_EQ(first.Recipe().RectifierNumber, 0);
  EXPECT_EQ(second.Recipe().RectifierNumber, 0);
  EXPECT_EQ(second.Shown.RectifierLabel, "None");

  // A closing window stops through the main window's Stop command: without a rectifier no port
  // is taken, nothing is stopped and the window stays open.
  EXPECT_FALSE(form.StopRecipe(first));
}

}  // namespace
