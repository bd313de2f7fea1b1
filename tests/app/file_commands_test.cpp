// The main window's File and Window commands on its logic: opening a file into a window (one
// caption per window, download copies under "Rect~"), new windows' names, the Open question with
// obsolete experiment files, saving, closing, the File menu's enabling and the Window commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "recipe/recipe_dialogs.h"
#include "tests/app/recipe_window_rig.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Recipe text of one Immediate output element whose header description, "Nickel strike", is what
// the message panel must show after opening; it is also compared byte for byte to prove a refused
// conversion left the file alone.
const char* const OneOutput =
    "[Header]\r\nDescription=Nickel strike\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\n\r\n";

// Adds file, caption and active-window helpers to RecipeWindowRig; form, home, prompter, calls,
// frame and dialogs used below come from that rig.
class FileCommandsTest : public RecipeWindowRig {
 public:
  // A recipe file of one element in the folder (created when missing); its name, CP1252.
  std::string WriteRecipe(const fs::path& file, const std::string& bytes = OneOutput) {
    // Creating the parent folders lets a test write into nested folders such as home/"other"
    // without preparing them first.
    fs::create_directories(file.parent_path());
    WriteFileBytes(file, bytes);
    // The returned name is converted to CP1252 because that is the form the tests compare against
    // Recipe().FileName.
    return Cp1252::FromUtf8(file.string());
  }
  // The captions of the main window's recipe windows, in its order.
  Lines Captions() {
    Lines captions;
    // The order of MDIChildren is kept, so a test can see that a reused name lands at the end of
    // the list.
    for (const TMDIChild* window : form.MDIChildren())
      captions.push_back(window->Shown.Caption);
    return captions;
  }
  TMDIChild* Active() {
    // Starts as nullptr so the result is defined even if GetActiveChild writes nothing to its
    // out-parameter.
    TMDIChild* window = nullptr;
    form.GetActiveChild(window);
    return window;
  }
};

TEST_F(FileCommandsTest, AFileOpensInAWindowOfItsNameNotModifiedAndDescribed) {
  const std::string file = WriteRecipe(home / "Bath.vorn");
  // The info form is filled first so the test can see opening a file reset it to the "Information"
  // caption and empty text.
  form.InfoForm.SetCaption("Element 3");
  form.InfoForm.SetText("old text");

  TMDIChild* window = form.OpenDocument(file);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, Active());
  EXPECT_EQ(window->Shown.Caption, "Bath.vorn");
  EXPECT_EQ(window->Recipe().FileName, file);
  EXPECT_EQ(window->Recipe().LinkCount(), 1);
  EXPECT_FALSE(window->Recipe().Modified);
  EXPECT_FALSE(window->Online);
  EXPECT_EQ(form.MessagePanel.Text(), "Nickel strike");
  EXPECT_EQ(form.InfoForm.Caption(), "Information");
  EXPECT_EQ(form.InfoForm.Text(), "");
  EXPECT_TRUE(prompter.shown.empty());

  // The same name from another folder: refused before any window is made.
  calls.clear();
  const std::string other = WriteRecipe(home / "other" / "Bath.vorn");
  EXPECT_EQ(form.OpenDocument(other), nullptr);
  EXPECT_EQ(prompter.Texts(), Lines{"Bath.vorn is already open."});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Captions(), Lines{"Bath.vorn"});
}

TEST_F(FileCommandsTest, ADownloadCopyOpensUnderRectAndItsNameOnce) {
  // A file named 3.run counts as a download copy: its caption becomes "Rect~" + "3.run" + ".vorn",
  // giving "Rect~3.run.vorn".
  const std::string copy = WriteRecipe(home / "3.run");
  TMDIChild* window = form.OpenDocument(copy);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Shown.Caption, "Rect~3.run.vorn");
  EXPECT_EQ(window->Recipe().FileName, "Rect~3.run.vorn") << "without a folder";

  // Opening the copy again would give a second window of that caption.
  EXPECT_EQ(form.OpenDocument(copy), nullptr);
  EXPECT_EQ(prompter.Texts(), Lines{"Rect~3.run.vorn is already open."});
  EXPECT_EQ(Captions(), Lines{"Rect~3.run.vorn"});

  // Save goes through Save as: the name has no folder.
  window->SetModified(true);
  // Because FileName has no folder, Save turns into a file question prefilled with that bare name;
  // with no file answer scripted it returns false.
  EXPECT_FALSE(form.SaveChild(false));
  EXPECT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_EQ(prompter.fileQuestions[0].fileName, "Rect~3.run.vorn");
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadLeavesNoWindow) {
  // Both unreadable text and an empty file must fail; the prompter and call log are cleared each
  // pass so counts are per attempt, and the expected calls show the window is made and then
  // destroyed.
  for (const std::string& bytes : {std::string("garbage"), std::string()}) {
    prompter.shown.clear();
    calls.clear();
    EXPECT_EQ(form.OpenDocument(WriteRecipe(home / "Broken.vorn", bytes)), nullptr);
    EXPECT_EQ(prompter.shown.size(), 1u) << "the reader's message only";
    EXPECT_EQ(calls, (Lines{"CreateRecipeWindow", "DestroyRecipeWindow"}));
    EXPECT_TRUE(form.MDIChildren().empty());
    EXPECT_TRUE(frame.recipeWindows.empty());
  }
}

// Three clicks give noname1 to noname3; after noname2 closes, the next new window takes the lowest
// free number, 2, but joins the end of the list.
TEST_F(FileCommandsTest, NewTakesTheLowestFreeNonameInLowerCaseWithoutAFolder) {
  form.NewRecipeClick();
  form.NewRecipeClick();
  form.NewRecipeClick();
  EXPECT_EQ(Captions(), (Lines{"noname1.vorn", "noname2.vorn", "noname3.vorn"}));
  EXPECT_EQ(form.MDIChildren()[0]->Recipe().FileName, "noname1.vorn");
  EXPECT_EQ(Active(), form.MDIChildren()[2]);

  ASSERT_TRUE(frame.CloseRecipeWindow(*form.MDIChildren()[1]));
  form.NewRecipeClick();
  EXPECT_EQ(Captions(), (Lines{"noname1.vorn", "noname3.vorn", "noname2.vorn"}));

  // Save on a new window asks for a name; Save on an opened one writes silently.
  TMDIChild& fresh = *Active();
  fresh.SetModified(true);
  // Scripts the Save as answer; exactly one file question proves a new window's Save asks for a
  // name.
  prompter.AnswerFileName(home / "Fresh.vorn");
  form.SaveCmdExecute();
  EXPECT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_EQ(fresh.Recipe().FileName, Cp1252::FromUtf8((home / "Fresh.vorn").string()));

  // This file was opened from a folder, so Save writes it without a question and the count of file
  // questions stays at one.
  TMDIChild* opened = form.OpenDocument(WriteRecipe(home / "Opened.vorn"));
  ASSERT_NE(opened, nullptr);
  opened->Recipe().Description = "changed";
  opened->SetModified(true);
  form.SaveCmdExecute();
  EXPECT_EQ(prompter.fileQuestions.size(), 1u) << "no question";
  EXPECT_FALSE(opened->Recipe().Modified);
  EXPECT_NE(ReadFileBytes(home / "Opened.vorn").find("Description=changed"), std::string::npos);
}

TEST_F(FileCommandsTest, OpenAsksForAFileAndOpensIt) {
  // The filter pairs a description with a pattern, separated by "|".
  form.OpenCmdExecute();  // cancelled
  ASSERT_EQ(prompter.openQuestions.size(), 1u);
  const OpenFileRequest& question = prompter.openQuestions[0];
  EXPECT_EQ(question.title, "Open file");
  EXPECT_EQ(question.filter, "Kestrum files (*.vorn)|*.vorn|All files (*.*)|*.*");
  EXPECT_EQ(question.defaultExt, ".vorn");
  EXPECT_EQ(question.fileName, "*.vorn");
  EXPECT_TRUE(form.MDIChildren().empty());

  WriteRecipe(home / "Bath.vorn");
  prompter.AnswerOpenFileName(home / "Bath.vorn");
  form.OpenCmdExecute();
  EXPECT_EQ(Captions(), Lines{"Bath.vorn"});
}

TEST_F(FileCommandsTest, AnExperimentFileOverAnExistingRecipeIsConvertedOnlyWhenAllowed) {
  BinaryBytes exp;
  // Builds an obsolete experiment file whose text "From the old days" reappears as the converted
  // recipe's description.
  exp.Raw("KESTRUMEX").Double(2.3).Text("From the old days").Text("").U16(0);
  exp.Tail({}).Zeros(1 + 364);
  WriteFileBytes(home / "Old.EXP", exp.str());
  // A recipe of the converted name already exists, so conversion must ask before replacing it: No
  // leaves it untouched, Yes opens the converted recipe under the existing .vorn name.
  const std::string kept = WriteRecipe(home / "Old.vorn");

  prompter.AnswerOpenFileName(home / "Old.EXP");
  prompter.Answer(mbNo);
  form.OpenCmdExecute();
  EXPECT_EQ(prompter.Texts(), Lines{kept + " already exists.\rDo you want to replace it?"});
  EXPECT_TRUE(form.MDIChildren().empty());
  EXPECT_EQ(ReadFileBytes(home / "Old.vorn"), OneOutput);

  prompter.AnswerOpenFileName(home / "Old.EXP");
  prompter.Answer(mbYes);
  form.OpenCmdExecute();
  EXPECT_EQ(Captions(), Lines{"Old.vorn"});
  EXPECT_EQ(form.MDIChildren()[0]->Recipe().Description, "From the old days");
  EXPECT_EQ(form.MDIChildren()[0]->Recipe().FileName, kept);
}

TEST_F(FileCommandsTest, TheFileMenuFollowsTheActiveWindowAndItsRunState) {
  struct Row {
    const char* window;  // nullptr: none
    TRunState state;
    bool saveAs;
    bool others;
  };
  // Save as is enabled only for a window whose rectifier is Stopped, Ended or Passive; Close and
  // Properties follow the presence of a window alone; Process setup stays disabled in every row.
  const Row rows[] = {
      {nullptr, Passive, false, false},   {"Bath.vorn", Running, false, true},
      {"Bath.vorn", Paused, false, true}, {"Bath.vorn", AntiBurning, false, true},
      {"Bath.vorn", Stopped, true, true}, {"Bath.vorn", Ended, true, true},
      {"Bath.vorn", Passive, true, true},
  };
  TRectifier& rectifier = AddRectifier(4);
  // Rectifier 4 is connected and each window is bound to it and put online, so its run state is
  // what the menu reads.
  Connect(rectifier);
  for (const Row& row : rows) {
    // Labels a failure with the row's window and the numeric run state.
    SCOPED_TRACE(std::string(row.window ? row.window : "none") + " " + std::to_string(row.state));
    // Each row starts from no windows so one row's window never affects the next.
    ClearWindows();
    if (row.window != nullptr) {
      TMDIChild& window = AddWindow(row.window, 4);
      window.SetOnline(true);
      rectifier.SetRunState(row.state);
    }
    form.FileMenuClick();
    EXPECT_EQ(frame.MenuItemEnabled(TMainMenuItem::SaveAs), row.saveAs);
    EXPECT_EQ(frame.MenuItemEnabled(TMainMenuItem::CloseRecipe), row.others);
    EXPECT_EQ(frame.MenuItemEnabled(TMainMenuItem::FileProperties), row.others);
    EXPECT_FALSE(frame.MenuItemEnabled(TMainMenuItem::PMFProcessSetup));
  }
}

TEST_F(FileCommandsTest, SaveIsEnabledExactlyWhileTheActiveWindowHasChanges) {
  // The Save item changes only when ActionsUpdate runs, so it is called after each change before
  // the check.
  form.ActionsUpdate();
  EXPECT_FALSE(frame.MenuItemEnabled(TMainMenuItem::SaveCmd));
  TMDIChild& window = AddWindow("Bath.vorn", 0);
  form.ActionsUpdate();
  EXPECT_FALSE(frame.MenuItemEnabled(TMainMenuItem::SaveCmd));
  window.SetModified(true);
  form.ActionsUpdate();
  EXPECT_TRUE(frame.MenuItemEnabled(TMainMenuItem::SaveCmd));
  form.SaveCmdExecute();
  form.ActionsUpdate();
  EXPECT_FALSE(frame.MenuItemEnabled(TMainMenuItem::SaveCmd));
}

TEST_F(FileCommandsTest, CloseAndCloseAllGoThroughEachWindowsOwnCloseHandling) {
  form.NewRecipeClick();
  form.NewRecipeClick();
  form.NewRecipeClick();
  form.MDIChildren()[1]->SetModified(true);
  calls.clear();

  // The active window: noname3, unmodified.
  form.CloseRecipeClick();
  EXPECT_EQ(Captions(), (Lines{"noname1.vorn", "noname2.vorn"}));

  // Close All asks each in turn; the modified one is kept by Cancel.
  form.NewRecipeClick();
  calls.clear();
  // Only the modified noname2 asks to save, and Cancel keeps it open while the others close.
  prompter.Answer(mbCancel);
  form.CloseAllRecipesClick();
  EXPECT_EQ(calls, (Lines{"CloseRecipeWindow noname1.vorn", "CloseRecipeWindow noname2.vorn",
                          "CloseRecipeWindow noname3.vorn"}));
  EXPECT_EQ(prompter.Texts(), Lines{"Save file before closing?"});
  EXPECT_EQ(Captions(), Lines{"noname2.vorn"});
}

TEST_F(FileCommandsTest, ProcessSetupMarksTheWindowModifiedOnlyOnOk) {
  form.PMFProcessSetupClick();  // no window: nothing
  TMDIChild& window = AddWindow("Bath.vorn", 0);
  std::string shownFor;
  bool ok = false;
  // The scripted dialog records the file name it was given and edits the title; its return value
  // stands for OK or Cancel.
  dialogs.processParams = [&](TProcessParams& params, const std::string& fileName) {
    shownFor = fileName;
    params.Title = "Edited";
    return ok;
  };
  form.PMFProcessSetupClick();
  EXPECT_EQ(shownFor, window.Recipe().FileName);
  // Cancel leaves the window unmodified even though the dialog changed its parameters.
  EXPECT_FALSE(window.Recipe().Modified);
  ok = true;
  form.PMFProcessSetupClick();
  EXPECT_TRUE(window.Recipe().Modified);
  EXPECT_EQ(window.Recipe().ProcessParams.Title, "Edited");
}

TEST_F(FileCommandsTest, PropertiesOpenOnTheActiveWindowAndMarkItModifiedOnlyOnOk) {
  form.FilePropertiesClick();  // no window: nothing
  AddWindow("Bath.vorn", 0);
  TMDIChild& active = AddWindow("Strike.vorn", 0);
  TMDIChild* shownFor = nullptr;
  bool ok = false;
  dialogs.fileProperties = [&](TMDIChild& window) {
    shownFor = &window;
    window.Recipe().Description = "Edited";
    return ok;
  };
  // The last window added is the active one, so Properties must open on Strike.vorn, and only it
  // is marked modified on OK.
  ASSERT_EQ(Active(), &active);
  form.FilePropertiesClick();
  EXPECT_EQ(shownFor, &active);
  EXPECT_FALSE(active.Recipe().Modified);
  ok = true;
  form.FilePropertiesClick();
  EXPECT_TRUE(active.Recipe().Modified);
  EXPECT_FALSE(form.MDIChildren().front()->Recipe().Modified);
}

TEST_F(FileCommandsTest, WindowCommandsArrangeTheAreaAndToggleTheSpeedButtons) {
  form.TileClick();
  form.CascadeClick();
  form.ArrangeIconsClick();
  form.ShowToolbarClick();
  // The toolbar item starts checked, so the first click unchecks it; the call log shows each
  // toggle reaching the speed panel.
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::ShowToolbar));
  form.ShowToolbarClick();
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::ShowToolbar));
  EXPECT_EQ(calls, (Lines{"TileRecipeWindows", "CascadeRecipeWindows", "ArrangeRecipeIcons",
                          "SetSpeedPanelVisible 0", "SetSpeedPanelVisible 1"}));
}

TEST_F(FileCommandsTest, RefreshAllChildrenRepaintsEveryWindow) {
  // A view that does nothing except count Repaint calls.
  struct CountingView final : IMDIChildView {
    void LinkCreated(TStdLink&) override {}
    std::int32_t HorzScrollPosition() const override { return 0; }
    std::int32_t VertScrollPosition() const override { return 0; }
    void ChainAreaChanged() override {}
    void StateChanged() override {}
    void Repaint() override { ++repaints; }
    void SetCloseTimer(bool) override {}
    void PostClose() override {}
    void TakeFocus() override {}
    void ClearActiveControl() override {}
    int repaints = 0;
  };
  CountingView first, second;
  TMDIChild& a = AddWindow("A.vorn", 0);
  TMDIChild& b = AddWindow("B.vorn", 0);
  a.SetView(&first);
  b.SetView(&second);
  form.RefreshAllChildren();
  EXPECT_EQ(first.repaints, 1);
  EXPECT_EQ(second.repaints, 1);
  // The views are locals, so they are detached from the windows before the test body ends.
  a.SetView(nullptr);
  b.SetView(nullptr);
}

TEST(InfoForm, KeepsAtMost255CharactersAndEmptiesBackToItsCaption) {
  TInfoForm info;
  info.SetCaption("Element 1");
  // Text is capped at 255 characters: 300 in gives 255 back, and Clear restores both the empty
  // text and the "Information" caption.
  info.SetText(std::string(300, 'x'));
  EXPECT_EQ(info.Text(), std::string(255, 'x'));
  info.Clear();
  EXPECT_EQ(info.Text(), "");
  EXPECT_EQ(info.Caption(), "Information");
}

TEST_F(FileCommandsTest, TheLeastRecentlyActivatedWindowComesFirst) {
  TMDIChild& a = AddWindow("A.vorn", 0);
  TMDIChild& b = AddWindow("B.vorn", 0);
  TMDIChild& c = AddWindow("C.vorn", 0);
  // Activating a moves it to the end, giving b, c, a; removing c drops it from the order without
  // moving the others.
  form.SetActiveChild(&a);
  EXPECT_EQ(form.ActivationOrder(), (std::vector<TMDIChild*>{&b, &c, &a}));
  form.RemoveMDIChild(c);
  EXPECT_EQ(form.ActivationOrder(), (std::vector<TMDIChild*>{&b, &a}));
}

}  // namespace
