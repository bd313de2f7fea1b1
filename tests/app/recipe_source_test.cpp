// The check after a rectifier connects, against the emulator holding a downloaded recipe: which
// states are examined, what crossed the line, and the window it re-opens on-line or rebuilds
// from the ".run" copy (or why it does not).
#include <gtest/gtest.h>

#include <filesystem>

#include "recipe/stop_rect_question.h"
#include "tests/app/recipe_window_rig.h"
#include "tests/support/current_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_item_listener.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const Lines Questions = {"RunStatus", "GetChainName", "GetChainDateTime"};

class RecipeSourceTest : public RecipeWindowRig {
 public:
  RecipeSourceTest() {
    StartEmulator();
    rectifier = &AddReportingRectifier(3.3);
    // Bath.vorn downloaded into rectifier 4, which runs it.
    bath = &AddWindow("Bath.vorn", 4);
    BuildChain(*bath);
    Save(*bath);
    form.DownloadCmdExecute();
    EXPECT_TRUE(bath->Online);
    emulator->Say("state Running");
    form.Tree().AddListener(notices);
  }
  ~RecipeSourceTest() override { form.Tree().RemoveListener(notices); }

  std::string Source() const { return Cp1252::FromUtf8((home / "Bath.vorn").string()); }
  // The check as a connection runs it; what it asked the rectifier.
  Lines Check() {
    emulator->ClearTranscript();
    prompter.shown.clear();
    noticed.clear();
    calls.clear();
    form.CheckRecipeSource(*rectifier);
    return emulator->Received();
  }
  // The recipe windows were refreshed: the rectifier's bindings were announced.
  bool Refreshed() const {
    return std::find(noticed.begin(), noticed.end(), "4 changed bindings") != noticed.end();
  }
  // The bath window goes; the file stays.
  void CloseBath() {
    ClearWindows();
    bath = nullptr;
  }
  std::string Question(const std::string& what) const {
    return "The source file for the recipe present in rectifier #4:\r" + Source() + "\r" + what +
           "\r\rDo you want to try to reconstruct it?";
  }
  void ChangeSourceDate() {
    fs::last_write_time(home / "Bath.vorn",
                        fs::last_write_time(home / "Bath.vorn") + std::chrono::hours(1));
  }
  TMDIChild* Rebuilt() { return form.FindChildByFileName("Rect~4.run.vorn"); }

  TRectifier* rectifier = nullptr;
  TMDIChild* bath = nullptr;
  Lines noticed;
  RecordingItemListener notices{noticed};
};

TEST_F(RecipeSourceTest, StoppedAndPassiveAreLeftAloneAndEndedIsExamined) {
  for (const char* state : {"Stopped", "Passive"}) {
    SCOPED_TRACE(state);
    emulator->Say(std::string("state ") + state);
    EXPECT_EQ(Check(), Lines{"RunStatus"});
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(Refreshed());
  }

  // Ended, the file unchanged and its window open for this rectifier: the window is on-line.
  emulator->Say("state Ended");
  bath->SetOnline(false);
  EXPECT_EQ(Check(), Questions);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(bath->Online);
  EXPECT_EQ(form.MDIChildren().size(), 1u) << "no second window";
  EXPECT_TRUE(Refreshed());
}

TEST_F(RecipeSourceTest, AnUnchangedSourceOpensOnline) {
  CloseBath();
  EXPECT_EQ(Check(), Questions);
  EXPECT_TRUE(prompter.shown.empty());
  TMDIChild* window = form.FindChildByFileName("Bath.vorn");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Online);
  EXPECT_EQ(window->Recipe().FileName, Source());
  EXPECT_EQ(window->Recipe().LinkCount(), 4);
  EXPECT_TRUE(Refreshed());
}

TEST_F(RecipeSourceTest, AMissingSourceOffersTheRunCopy) {
  CloseBath();
  fs::remove(home / "Bath.vorn");

  // Cancel: nothing, not even a refresh.
  prompter.Answer(mbCancel);
  EXPECT_EQ(Check(), (Lines{"RunStatus", "GetChainName"}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Warning");
  EXPECT_EQ(prompter.shown[0].text, Question("doesn't exist."));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk | mbCancel});
  EXPECT_EQ(prompter.shown[0].helpContext, 0);
  EXPECT_TRUE(form.MDIChildren().empty());
  EXPECT_FALSE(Refreshed());

  // OK: the copy of the download, on-line under a name of its own.
  prompter.Answer(mbOk);
  Check();
  ASSERT_NE(Rebuilt(), nullptr);
  EXPECT_TRUE(Rebuilt()->Online);
  EXPECT_EQ(Rebuilt()->Recipe().LinkCount(), 4);
  EXPECT_EQ(Rebuilt()->Recipe().RectifierNumber, 4);
  EXPECT_FALSE(Refreshed());

  // OK without a copy: the open's own message only.
  frame.DestroyRecipeWindows();
  fs::remove(home / "4.run");
  prompter.Answer(mbOk);
  Check();
  EXPECT_EQ(prompter.Texts(),
            (Lines{Question("doesn't exist."),
                   "Can't open file " + Cp1252::FromUtf8((home / "4.run").string()) + "."}));
  EXPECT_TRUE(form.MDIChildren().empty());
}

TEST_F(RecipeSourceTest, ARebuiltWindowClosedWhileItsRecipeRunsIsSavedOnlyThroughSaveAs) {
  const CurrentFolder current(home / "current");
  CloseBath();
  fs::remove(home / "Bath.vorn");
  for (const int answer : {StopRectQuestion::StopAnswer, StopRectQuestion::KeepActiveAnswer}) {
    SCOPED_TRACE(answer);
    // The copy rebuilt on-line while the rectifier runs it, then changed without going off-line.
    frame.DestroyRecipeWindows();
    Connect(*rectifier);
    emulator->Say("state Running");
    prompter.Answer(mbOk);
    Check();
    TMDIChild* rebuilt = Rebuilt();
    ASSERT_NE(rebuilt, nullptr);
    rectifier->SetRunState(Running);
    ASSERT_EQ(rebuilt->WindowRunState(), Running);
    rebuilt->SetVoc(120);
    ASSERT_TRUE(rebuilt->Recipe().Modified);
    dialogs.stopRect = [answer](const std::string&) { return answer; };

    // Save as cancelled: nothing is written and the window stays.
    prompter.fileQuestions.clear();
    prompter.AnswerFileName(std::nullopt);
    EXPECT_FALSE(rebuilt->FormCloseQuery());
    ASSERT_EQ(prompter.fileQuestions.size(), 1u);
    EXPECT_EQ(prompter.fileQuestions[0].title, "Save as");
    EXPECT_EQ(prompter.fileQuestions[0].fileName, "Rect~4.run.vorn");
    EXPECT_TRUE(fs::is_empty(home / "current"));
    EXPECT_TRUE(rebuilt->Recipe().Modified);

    // Named: saved there, and the window may close.
    if (answer == StopRectQuestion::KeepActiveAnswer) {
      Connect(*rectifier);
      rectifier->SetRunState(Running);
      rebuilt->SetOnline(true);
    } else {
      emulator->Say("state Running");
      rectifier->SetRunState(Running);
    }
    prompter.AnswerFileName(home / "Kept.vorn");
    EXPECT_TRUE(rebuilt->FormCloseQuery());
    EXPECT_EQ(prompter.fileQuestions.size(), 2u);
    EXPECT_TRUE(fs::exists(home / "Kept.vorn"));
    EXPECT_TRUE(fs::is_empty(home / "current"));
    fs::remove(home / "Kept.vorn");
  }
}

TEST_F(RecipeSourceTest, AChangedSourceOrAModifiedWindowOffersTheRunCopy) {
  // The file changed since the download.
  ChangeSourceDate();
  prompter.Answer(mbCancel);
  EXPECT_EQ(Check(), Questions);
  EXPECT_EQ(prompter.Texts(), Lines{Question("has been changed.")});
  EXPECT_TRUE(Refreshed());

  // The file as downloaded, but its window has unsaved changes.
  Save(*bath);
  bath->SetModified(true);
  prompter.Answer(mbOk);
  EXPECT_EQ(Check(), Questions);
  EXPECT_EQ(prompter.Texts(), Lines{Question("has been changed.")});
  ASSERT_NE(Rebuilt(), nullptr);
  EXPECT_TRUE(Rebuilt()->Online);
  EXPECT_FALSE(bath->Online);
}

TEST_F(RecipeSourceTest, AWindowOfTheSameNameForAnotherFileOrRectifierIsNotTakenForIt) {
  // Another folder's Bath.vorn.
  bath->Recipe().FileName = Cp1252::FromUtf8((home / "other" / "Bath.vorn").string());
  bath->SetOnline(false);
  Check();
  EXPECT_EQ(prompter.Texts(), Lines{"Bath.vorn is already open."});
  EXPECT_FALSE(bath->Online);

  // The same file, bound to another rectifier.
  bath->Recipe().FileName = Source();
  bath->Recipe().BindRectifier(0);
  Check();
  EXPECT_EQ(prompter.Texts(), Lines{"Bath.vorn is already open."});
  EXPECT_FALSE(bath->Online);
}

TEST_F(RecipeSourceTest, ARebuiltWindowStillOpenIsReadAgainUnlessItHasChanges) {
  ChangeSourceDate();
  prompter.Answer(mbOk);
  Check();
  TMDIChild* rebuilt = Rebuilt();
  ASSERT_NE(rebuilt, nullptr);
  rebuilt->Recipe().DeleteLink(rebuilt->LinkAt(1));
  rebuilt->SetModified(false);
  rebuilt->SetOnline(false);

  // Unmodified: the same window reads the copy again and is on-line.
  prompter.Answer(mbOk);
  Check();
  EXPECT_TRUE(prompter.Texts().size() == 1u);
  EXPECT_EQ(Rebuilt(), rebuilt);
  EXPECT_EQ(rebuilt->Recipe().LinkCount(), 4);
  EXPECT_TRUE(rebuilt->Online);
  EXPECT_FALSE(rebuilt->Recipe().Modified);
  EXPECT_EQ(form.MDIChildren().size(), 2u);

  // Modified: refused.
  rebuilt->SetModified(true);
  prompter.Answer(mbOk);
  Check();
  EXPECT_EQ(prompter.Texts(),
            (Lines{Question("has been changed."), "Rect~4.run.vorn is already open."}));
  EXPECT_FALSE(rebuilt->Online);
  EXPECT_TRUE(rebuilt->Recipe().Modified);
}

TEST_F(RecipeSourceTest, ConnectingReadsTheReportedBlockThenRunsTheMainWindowsOwnCheck) {
  // The block is read through the parameters dialog, pointed at the rectifier for the read; the
  // recipe check that follows is the main window's own.
  int reads = 0;
  rectifierDialogs.getRectifierInfo = [&] {
    ++reads;
    EXPECT_EQ(rectifierDialogs.paramsRectifier, rectifier);
    return false;
  };
  rectifier->Disconnect();
  bath->SetOnline(false);
  Select(*rectifier);
  emulator->ClearTranscript();

  form.Execute(TCriticalAction::ConnectCmd);
  ASSERT_TRUE(rectifier->Connected);
  EXPECT_EQ(reads, 1);
  const Lines received = emulator->Received();
  ASSERT_GE(received.size(), Questions.size());
  EXPECT_EQ(Lines(received.end() - 3, received.end()), Questions);
  EXPECT_TRUE(bath->Online);
}

TEST_F(RecipeSourceTest, AQuestionThatTimesOutEndsTheCheck) {
  CloseBath();
  fs::remove(home / "Bath.vorn");
  emulator->Say("fault silent GetChainName 1");
  EXPECT_EQ(Check(), (Lines{"RunStatus", "GetChainName"}));
  ASSERT_EQ(prompter.shown.size(), 1u) << "one communication-lost report, no question";
  EXPECT_NE(prompter.shown[0].text.find("Exit process: GetChainName"), std::string::npos);
  EXPECT_FALSE(rectifier->Connected);
  EXPECT_TRUE(form.MDIChildren().empty());
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
