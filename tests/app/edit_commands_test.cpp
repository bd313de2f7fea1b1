// The Edit menu's commands with their holders, the loop command, the edit enabling and the
// simulator's walk, run as the main window's logic on recipe windows without widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/wf_link.h"
#include "tests/app/main_window_rig.h"

namespace {

using Numbers = std::vector<std::int32_t>;

// A factory that makes a plain TStdLink. It is registered as "DataCollector", so the sampler test
// gets an element of that type without a real collector.
TStdLink* CreatePlain(ILinkOwner* owner) {
  return new TStdLink(owner);
}

class EditCommands : public MainWindowRig {
 protected:
  // The type list is rebuilt in a fixed order: the built-in types first, then DataCollector last.
  // Tests that add by index, such as index 0 or Count() - 1, rely on this order.
  EditCommands() {
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    OutLink::Initialization();
    SharedUtils::LinkTypeList.Add("DataCollector", CreatePlain);
  }
  // Windows are closed and the holders cleared before the type list is emptied, so no element of a
  // registered type is left behind when the next test rebuilds the list.
  ~EditCommands() override {
    while (!windows.empty())
      Close(*windows.front());
    form.Holders().Clear();
    SharedUtils::LinkTypeList.Clear();
  }

  // A new active recipe window of the main window with count immediate-output elements, not
  // modified.
  TMDIChild& Window(int count = 0) {
    // The fixture owns each window through this vector, and the form only refers to it; Close
    // removes it from both.
    windows.push_back(std::make_unique<TMDIChild>(form.RecipeWindowContext()));
    TMDIChild& window = *windows.back();
    window.FormCreate();
    for (int i = 0; i < count; ++i)
      window.Recipe().AddLink("Immediate output", nullptr);
    // Adding elements marks the window modified; this reset lets tests check Modified for the
    // command alone.
    window.SetModified(false);
    form.AddMDIChild(window);
    form.SetActiveChild(&window);
    return window;
  }
  void Close(TMDIChild& window) {
    // The form lets go of the window before its unique_ptr is erased and the window destroyed.
    form.RemoveMDIChild(window);
    std::erase_if(windows, [&](const auto& w) { return w.get() == &window; });
  }
  // The element numbers in chain order, following Next from the first element.
  static Numbers NumbersOf(const TMDIChild& window) {
    Numbers numbers;
    for (const TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next)
      numbers.push_back(link->Number);
    return numbers;
  }
  // Selects the elements at these 1-based positions, and only them.
  static void Select(TMDIChild& window, std::initializer_list<int> positions) {
    window.DeselectAll();
    for (int position : positions)
      window.LinkAt(static_cast<std::uint16_t>(position))->SetSelected(true);
  }
  // A window whose recipe runs in its connected rectifier.
  TMDIChild& RunningWindow(TRunState state, std::uint16_t number = 1) {
    // Every call adds a new rectifier, so callers pass a fresh number each time.
    TRectifier& rectifier = AddRectifier(number);
    Connect(rectifier);
    rectifier.SetRunState(state);
    TMDIChild& window = Window(2);
    window.Recipe().BindRectifier(number);
    window.SetOnline(true);
    // Binding and going online may mark the window modified; clearing it lets the tests check that
    // refused edits leave it unmarked.
    window.SetModified(false);
    return window;
  }
  // The positions the walk selects, tick by tick, until it ends (at most limit ticks).
  std::vector<int> Walk(TMDIChild& window, int limit = 100) {
    // Records, for each tick, the position of the element the walk sat on before that tick. It
    // starts the timer through the dialog and stops once the timer is disabled or after limit
    // ticks.
    std::vector<int> shown;
    form.SimuDlg().RunSpeedButtonClick();
    for (int tick = 0; tick < limit && frame.simulatorEnabled; ++tick) {
      const TStdLink* at = window.Recipe().SimulationLink;
      form.SimulatorTimerTimer();
      if (at != nullptr)
        shown.push_back(window.Recipe().IndexOfLink(at));
    }
    return shown;
  }

  std::vector<std::unique_ptr<TMDIChild>> windows;
};

// --- Holders

TEST_F(EditCommands, CutThenPasteReturnsTheVeryElementThenACopyOfIt) {
  TMDIChild& window = Window(3);
  Select(window, {2});
  TStdLink* cut = window.LinkAt(2);

  // Cut takes the element out of the chain and into the cut holder, detached from any window, and
  // marks the window modified.
  form.CutCmdExecute();
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 3}));
  EXPECT_EQ(form.Holders().CutHolder(), cut);
  EXPECT_EQ(cut->Owner(), nullptr) << "held apart from any window";
  EXPECT_FALSE(cut->Selected);
  EXPECT_TRUE(window.Recipe().Modified);

  // The first paste gives back the very object, appended with its old number 2.
  form.PasteCmdExecute();
  EXPECT_EQ(window.LinkAt(3), cut);
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 3, 2})) << "keeps its number";
  EXPECT_EQ(cut->Owner(), static_cast<ILinkOwner*>(&window.Recipe()));
  EXPECT_TRUE(cut->Visible);
  EXPECT_EQ(form.Holders().CutHolder(), nullptr);

  // The cut holder is now empty, yet a second paste still adds a separate element of the same type
  // with the next number, 4.
  form.PasteCmdExecute();
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 3, 2, 4}));
  EXPECT_NE(window.LinkAt(4), cut);
  EXPECT_EQ(window.LinkAt(4)->Art, "Immediate output");
}

TEST_F(EditCommands, TwoCutsFreeTheFirstAndPasteBringsBackTheSecond) {
  TMDIChild& window = Window(3);
  Select(window, {1});
  form.CutCmdExecute();
  Select(window, {1});
  TStdLink* second = window.LinkAt(1);
  // The second cut replaces the first in the holder. Pasting brings back the second element,
  // appended after element 3.
  form.CutCmdExecute();  // frees the first: the sanitizers see any later use

  EXPECT_EQ(form.Holders().CutHolder(), second);
  form.PasteCmdExecute();
  EXPECT_EQ(NumbersOf(window), (Numbers{3, 2}));
  EXPECT_EQ(window.LinkAt(2), second);
}

// After deleting positions 4 and 2 the numbers are 1, 3, 5. Three pastes fill the gaps in order, 2
// then 4, and then take 6.
TEST_F(EditCommands, CopyThenThreePastesTakeTheLowestFreeNumbers) {
  TMDIChild& window = Window(5);
  Select(window, {4});
  form.DeleteCmdExecute();
  Select(window, {2});
  form.DeleteCmdExecute();
  window.SetModified(false);
  Select(window, {2});

  form.CopyCmdExecute();
  EXPECT_FALSE(window.Recipe().Modified) << "copy leaves the chain alone";
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 3, 5}));
  for (int i = 0; i < 3; ++i)
    form.PasteCmdExecute();
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 3, 5, 2, 4, 6}));
  EXPECT_NE(form.Holders().CopyHolder(), nullptr) << "kept for the next paste";
  EXPECT_TRUE(window.Recipe().Modified);
}

TEST_F(EditCommands, CuttingAnElementThatBoundsALoopRemovesTheLoop) {
  for (int cutAt : {1, 3}) {
    TMDIChild& window = Window(3);
    // A loop from element 3 back to 1. Cutting either end of it must clear LoopTarget on every
    // element left and on the cut one, and its count must be 0.
    window.LinkAt(3)->LoopTarget = window.LinkAt(1);
    window.LinkAt(3)->LoopCount = 2;
    Select(window, {cutAt});
    TStdLink* cut = window.LinkAt(static_cast<std::uint16_t>(cutAt));

    form.CutCmdExecute();
    for (const TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next)
      EXPECT_EQ(link->LoopTarget, nullptr) << "cut at " << cutAt;
    EXPECT_EQ(cut->LoopTarget, nullptr);
    EXPECT_EQ(cut->LoopCount, 0);
    Close(window);
  }
}

TEST_F(EditCommands, PasteIntoAFullChainBeepsShowsTheLimitAndKeepsTheHolders) {
  // 100 elements is the limit: the paste beeps, shows the message and keeps the same copy held.
  TMDIChild& window = Window(100);
  Select(window, {1});
  form.CopyCmdExecute();
  TStdLink* held = form.Holders().CopyHolder();

  form.PasteCmdExecute();
  EXPECT_EQ(window.Recipe().LinkCount(), 100);
  EXPECT_EQ(prompter.beeps, 1);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text, "Limit is 100 elements.");
  EXPECT_EQ(form.Holders().CopyHolder(), held);
  EXPECT_FALSE(window.Recipe().Modified);
}

// A cut element survives its window closing and is pasted elsewhere with its number and
// description. A copy likewise survives its source window closing.
TEST_F(EditCommands, HeldElementsOutliveTheWindowTheyCameFrom) {
  TMDIChild& source = Window(2);
  source.LinkAt(2)->Description = "moved";
  Select(source, {2});
  form.CutCmdExecute();
  Close(source);

  TMDIChild& target = Window(1);
  form.PasteCmdExecute();
  ASSERT_EQ(target.Recipe().LinkCount(), 2);
  TStdLink* moved = target.LinkAt(2);
  EXPECT_EQ(moved->Description, "moved");
  EXPECT_EQ(moved->Number, 2);
  EXPECT_EQ(moved->Owner(), static_cast<ILinkOwner*>(&target.Recipe()));

  // A copy taken from a window that then closes still pastes.
  Select(target, {1});
  form.CopyCmdExecute();
  Close(target);
  TMDIChild& third = Window();
  form.PasteCmdExecute();
  EXPECT_EQ(NumbersOf(third), (Numbers{1}));
  EXPECT_EQ(form.Holders().CopyHolder()->Owner(), nullptr);
}

TEST_F(EditCommands, DuplicateAppendsACopyOfTheSelectedElement) {
  TMDIChild& window = Window(2);
  window.LinkAt(1)->Description = "twin";
  Select(window, {1});
  form.DuplicateCmdExecute();
  // The duplicate is appended as number 3 and carries both the description and the hint of the
  // original.
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 2, 3}));
  EXPECT_EQ(window.LinkAt(3)->Description, "twin");
  EXPECT_EQ(window.LinkAt(3)->Hint, "twin");
}

// --- Delete, add, properties

TEST_F(EditCommands, DeleteRemovesEverySelectedElementAndTheLoopsTheyBound) {
  TMDIChild& window = Window(4);
  // The loop from 4 back to 3 goes when 3 is deleted. Element 4 then sits at position 2 with no
  // target.
  window.LinkAt(4)->LoopTarget = window.LinkAt(3);
  Select(window, {1, 3});
  form.DeleteCmdExecute();
  EXPECT_EQ(NumbersOf(window), (Numbers{2, 4}));
  EXPECT_EQ(window.LinkAt(2)->LoopTarget, nullptr);
  EXPECT_TRUE(window.Recipe().Modified);
}

TEST_F(EditCommands, AddMakesARegisteredTypeByItsNameAndNothingElse) {
  TMDIChild& window = Window();
  // An unregistered name and an out-of-range index both add nothing and leave the window unmarked.
  form.AddLinkNamed("OutputControl");
  form.AddLinkTypeClick(99);
  EXPECT_EQ(window.Recipe().LinkCount(), 0);
  EXPECT_FALSE(window.Recipe().Modified);

  form.AddLinkTypeClick(SharedUtils::LinkTypeList.IndexOf("Immediate output"));
  ASSERT_EQ(window.Recipe().LinkCount(), 1);
  EXPECT_EQ(window.LinkAt(1)->Art, "Immediate output");
  EXPECT_EQ(window.LinkAt(1)->Number, 1);
  EXPECT_TRUE(window.Recipe().Modified);
}

TEST_F(EditCommands, AddByIndexTakesTheFirstTypeOfThatName) {
  // A later type named like a built-in one: its item adds the built-in type.
  SharedUtils::LinkTypeList.Add("Waveform", CreatePlain);
  TMDIChild& window = Window();
  form.AddLinkTypeClick(SharedUtils::LinkTypeList.Count() - 1);
  ASSERT_EQ(window.Recipe().LinkCount(), 1);
  EXPECT_NE(dynamic_cast<TWaveformLink*>(window.LinkAt(1)), nullptr);
}

TEST_F(EditCommands, DescriptionTakesTheDialogsTextsOnOkOnly) {
  TMDIChild& window = Window(1);
  TStdLink* link = window.LinkAt(1);
  link->Description = "old";
  link->Creator = "me";
  Select(window, {1});
  std::vector<std::string> shown;
  bool ok = false;
  // The fake dialog records the texts it was given and always overwrites them. Only its return
  // value decides whether the element takes the new texts.
  dialogs.editDescription = [&](std::string& description, std::string& creator) {
    shown = {description, creator};
    description = "new";
    creator = std::string(300, 'c');
    return ok;
  };

  form.ElementDescriptionClick();
  EXPECT_EQ(shown, (std::vector<std::string>{"old", "me"}));
  EXPECT_EQ(link->Description, "old");
  EXPECT_FALSE(window.Recipe().Modified);

  ok = true;
  form.ElementDescriptionClick();
  EXPECT_EQ(link->Description, "new");
  EXPECT_EQ(link->Hint, "new");
  // The 300-character creator is kept to its first 255 characters.
  EXPECT_EQ(link->Creator, std::string(255, 'c'));
  EXPECT_TRUE(window.Recipe().Modified);
}

TEST_F(EditCommands, BitmapStoresTheChosenFileAndCancelClearsIt) {
  TMDIChild& window = Window(1);
  TStdLink* link = window.LinkAt(1);
  Select(window, {1});
  prompter.AnswerOpenFileName(home.path() / "plate.bmp");
  form.ElementBitmapClick();
  ASSERT_EQ(prompter.openQuestions.size(), 1u);
  EXPECT_EQ(prompter.openQuestions[0].defaultExt, "bmp");
  EXPECT_EQ(prompter.openQuestions[0].title, "Open file");
  EXPECT_EQ(prompter.openQuestions[0].filter, "Bitmaps|*.bmp|All files|*.*");
  EXPECT_EQ(prompter.openQuestions[0].fileName, "*.bmp");
  EXPECT_EQ(link->BitmapFileName, (home.path() / "plate.bmp").string());
  EXPECT_TRUE(window.Recipe().Modified);

  window.SetModified(false);
  // Cancelling the file question empties the bitmap name, and the window still counts as modified.
  prompter.AnswerOpenFileName(std::nullopt);
  form.ElementBitmapClick();
  EXPECT_EQ(link->BitmapFileName, "");
  EXPECT_TRUE(window.Recipe().Modified);

  // With nothing selected the question is still asked and the window marked.
  window.SetModified(false);
  window.DeselectAll();
  form.ElementBitmapClick();
  // Three questions in all: the third was asked with nothing selected.
  EXPECT_EQ(prompter.openQuestions.size(), 3u);
  EXPECT_TRUE(window.Recipe().Modified);
}

TEST_F(EditCommands, EnumerateRenumbersInChainOrderWithoutMarkingTheWindow) {
  TMDIChild& window = Window(3);
  Select(window, {1});
  form.CutCmdExecute();
  form.PasteCmdExecute();
  window.SetModified(false);
  // Cutting element 1 and pasting it back leaves the numbers 2, 3, 1. Enumerate renumbers them 1,
  // 2, 3 without marking the window.
  ASSERT_EQ(NumbersOf(window), (Numbers{2, 3, 1}));
  form.EnumerateClick();
  EXPECT_EQ(NumbersOf(window), (Numbers{1, 2, 3}));
  EXPECT_FALSE(window.Recipe().Modified);
}

// --- Loops

TEST_F(EditCommands, LoopCommandFollowsTheSelection) {
  struct Case {
    const char* name;
    std::initializer_list<int> selected;
    int existingEnd, existingStart, existingCount;  // 0: no loop before
    std::optional<std::int32_t> typed;              // nullopt: Cancel
    bool dialogShown;
    // The loops after, as end position -> start position and count.
    int end, start, count;
  };
  // Each row gives the selection, any loop present before, what the dialog answers, and the single
  // loop expected after, or none when end is 0. For example, "neither bounded: new loop" selects
  // positions 2 and 4 and types 3, which makes a loop from 4 back to 2 with count 3.
  const Case cases[] = {
      {"one without loop", {2}, 0, 0, 0, 4, false, 0, 0, 0},
      {"one starting a loop: count", {1}, 3, 1, 2, 5, true, 3, 1, 5},
      {"one ending a loop: 0 removes", {3}, 3, 1, 2, 0, true, 0, 0, 0},
      {"pair of a loop: count", {1, 3}, 3, 1, 2, 7, true, 3, 1, 7},
      {"pair of a loop: 0 removes", {1, 3}, 3, 1, 2, 0, true, 0, 0, 0},
      {"pair of a loop: Cancel keeps", {1, 3}, 3, 1, 2, std::nullopt, true, 3, 1, 2},
      {"neither bounded: new loop", {2, 4}, 0, 0, 0, 3, true, 4, 2, 3},
      {"neither bounded: Cancel", {2, 4}, 0, 0, 0, std::nullopt, true, 0, 0, 0},
      {"neither bounded: 0", {2, 4}, 0, 0, 0, 0, true, 0, 0, 0},
      {"one bounds another loop", {2, 3}, 3, 1, 2, 6, false, 3, 1, 2},
      {"three selected", {1, 2, 4}, 0, 0, 0, 6, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild& window = Window(4);
    if (c.existingEnd != 0) {
      window.LinkAt(static_cast<std::uint16_t>(c.existingEnd))->LoopTarget =
          window.LinkAt(static_cast<std::uint16_t>(c.existingStart));
      window.LinkAt(static_cast<std::uint16_t>(c.existingEnd))->LoopCount = c.existingCount;
    }
    window.SetModified(false);
    Select(window, c.selected);
    bool shown = false;
    // The fake dialog accepts only a positive count. A typed 0 therefore comes back refused, and
    // nullopt leaves the count the command passed in untouched.
    dialogs.editLoopCycles = [&](std::int32_t& count) {
      shown = true;
      if (c.typed)
        count = *c.typed;
      return count > 0;
    };

    form.LoopClick();
    EXPECT_EQ(shown, c.dialogShown);
    // Modified is expected even in rows where no dialog opens and no loop changes.
    EXPECT_TRUE(window.Recipe().Modified) << "in every case";
    // All four positions are checked, so no stray loop can remain on any element.
    for (std::uint16_t i = 1; i <= 4; ++i) {
      const TStdLink* link = window.LinkAt(i);
      if (i == c.end) {
        EXPECT_EQ(link->LoopTarget, window.LinkAt(static_cast<std::uint16_t>(c.start)));
        EXPECT_EQ(link->LoopCount, c.count);
      } else {
        EXPECT_EQ(link->LoopTarget, nullptr) << i;
        EXPECT_EQ(link->LoopCount, 0) << i;
      }
    }
    Close(window);
  }
}

// --- The running gate and the enabling

TEST_F(EditCommands, WhileTheRectifierRunsTheRecipeOnlyTheEditActionsRefuse) {
  std::uint16_t number = 0;
  for (TRunState state : {Running, Paused, AntiBurning}) {
    SCOPED_TRACE(RunStateNames[state]);
    // The edit actions and the simulator leave the window as it is.
    TMDIChild& window = RunningWindow(state, ++number);
    Select(window, {1});
    form.CopyCmdExecute();
    form.CutCmdExecute();
    form.DeleteCmdExecute();
    form.DuplicateCmdExecute();
    form.AddWaveformCmdExecute();
    form.EnumerateClick();
    form.SimulateClick();
    // The copy was refused, so nothing is held. The next lines put a copy in the holder directly
    // to check that paste refuses too.
    EXPECT_FALSE(form.Holders().Holding());
    form.Holders().Copy(*window.LinkAt(2));
    form.PasteCmdExecute();
    form.Holders().Clear();
    EXPECT_EQ(window.Recipe().LinkCount(), 2);
    EXPECT_FALSE(window.Recipe().Modified);
    EXPECT_TRUE(window.Online);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExecuteSimuDlg"), 0);

    // Add, Description, Bitmap and Loop edit it, which takes it off-line (Edit, which opens the
    // element's own editor, is picked in the window test of the Edit menu).
    struct Command {
      const char* name;
      std::function<void()> run;
      std::function<bool(const TMDIChild&)> done;
    };
    dialogs.editDescription = [](std::string& description, std::string&) {
      description = "changed";
      return true;
    };
    dialogs.editLoopCycles = [](std::int32_t& count) {
      count = 4;
      return true;
    };
    // These four commands are expected to go through on a running recipe: each shows its effect,
    // marks the window and takes it off-line.
    const Command commands[] = {
        {"Add", [&] { form.AddLinkTypeClick(0); },
         [](const TMDIChild& w) { return w.Recipe().LinkCount() == 3; }},
        {"Description", [&] { form.ElementDescriptionClick(); },
         [](const TMDIChild& w) { return w.LinkAt(1)->Description == "changed"; }},
        {"Bitmap", [&] { form.ElementBitmapClick(); },
         [&](const TMDIChild&) { return prompter.openQuestions.size() == 1; }},
        {"Loop", [&] { form.LoopClick(); },
         [](const TMDIChild& w) { return w.LinkAt(2)->LoopCount == 4; }},
    };
    Close(window);
    for (const Command& command : commands) {
      SCOPED_TRACE(command.name);
      TMDIChild& edited = RunningWindow(state, ++number);
      // Loop with element 1 selected edits the count of the loop from 2 back to 1, so this loop
      // must exist beforehand.
      edited.LinkAt(2)->LoopTarget = edited.LinkAt(1);  // a loop, whose count Loop edits
      Select(edited, {1});
      prompter.openQuestions.clear();
      command.run();
      EXPECT_TRUE(command.done(edited));
      EXPECT_TRUE(edited.Recipe().Modified);
      EXPECT_FALSE(edited.Online);
      Close(edited);
    }
  }
}

TEST_F(EditCommands, TheIdleUpdateAndTheOpeningEditMenuEnableByTheSelection) {
  const std::vector<TEditItem> actions = {
      TEditItem::CutCmd,   TEditItem::CopyCmd,        TEditItem::DuplicateCmd, TEditItem::DeleteCmd,
      TEditItem::PasteCmd, TEditItem::AddWaveformCmd, TEditItem::Enumerate};
  auto enabled = [&](std::initializer_list<TEditItem> items) {
    std::vector<bool> states;
    for (TEditItem item : items)
      states.push_back(frame.EditItemEnabled(item));
    return states;
  };
  // With no window, every edit action and every menu item is off.
  form.ActionsUpdate();
  form.UpdateEditMenu();
  for (TEditItem item : actions)
    EXPECT_FALSE(frame.EditItemEnabled(item)) << "no window";
  EXPECT_EQ(enabled({TEditItem::EditElement, TEditItem::AddMenu, TEditItem::ElementDescription,
                     TEditItem::Loop}),
            (std::vector<bool>{false, false, false, false}));

  TMDIChild& window = Window(3);
  Select(window, {1});
  form.ActionsUpdate();
  form.UpdateEditMenu();
  // With one element selected, Cut and Add are on and Paste is off, because nothing is held yet.
  // Loop needs a pair of elements.
  EXPECT_EQ(enabled({TEditItem::CutCmd, TEditItem::PasteCmd, TEditItem::AddWaveformCmd}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(enabled({TEditItem::EditElement, TEditItem::AddMenu, TEditItem::ElementDescription,
                     TEditItem::Loop}),
            (std::vector<bool>{true, true, true, false}));

  form.CopyCmdExecute();
  Select(window, {1, 3});
  form.ActionsUpdate();
  form.UpdateEditMenu();
  // With two selected, Cut is off but Paste is on, since the copy is held. Loop turns on while
  // Edit and Description turn off.
  EXPECT_EQ(enabled({TEditItem::CutCmd, TEditItem::PasteCmd}), (std::vector<bool>{false, true}));
  EXPECT_EQ(enabled({TEditItem::EditElement, TEditItem::AddMenu, TEditItem::ElementDescription,
                     TEditItem::Loop}),
            (std::vector<bool>{false, true, false, true}));
  Close(window);

  // While the rectifier runs the recipe the edit actions are off; the menu's items still follow
  // the selection.
  TMDIChild& running = RunningWindow(Running);
  Select(running, {1});
  form.Holders().Copy(*running.LinkAt(2));
  form.ActionsUpdate();
  form.UpdateEditMenu();
  for (TEditItem item : actions)
    EXPECT_FALSE(frame.EditItemEnabled(item)) << "running";
  EXPECT_EQ(enabled({TEditItem::EditElement, TEditItem::AddMenu, TEditItem::ElementDescription,
                     TEditItem::Loop}),
            (std::vector<bool>{true, true, true, false}));
  Select(running, {1, 2});
  form.UpdateEditMenu();
  EXPECT_EQ(enabled({TEditItem::EditElement, TEditItem::AddMenu, TEditItem::ElementDescription,
                     TEditItem::Loop}),
            (std::vector<bool>{false, true, false, true}));
}

// --- The simulator

TEST_F(EditCommands, TheWalkRepeatsLoopsAsTheRectifierRunsThem) {
  struct Case {
    const char* name;
    int count;
    std::vector<std::array<int, 3>> loops;  // end, start, count
    std::vector<int> order;
  };
  // A loop count of 1 means one extra pass. In "nested", the inner loop from 3 to 2 repeats 2, 3
  // on each pass of the outer loop from 4 to 1, so the body 2, 3 appears four times.
  const Case cases[] = {
      {"no loop", 3, {}, {1, 2, 3}},
      {"loop 3 to 1, count 1", 3, {{3, 1, 1}}, {1, 2, 3, 1, 2, 3}},
      {"nested: inner body four times",
       4,
       {{3, 2, 1}, {4, 1, 1}},
       {1, 2, 3, 2, 3, 4, 1, 2, 3, 2, 3, 4}},
      {"empty chain ends at the first tick", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild& window = Window(c.count);
    for (const auto& loop : c.loops) {
      window.LinkAt(static_cast<std::uint16_t>(loop[0]))->LoopTarget =
          window.LinkAt(static_cast<std::uint16_t>(loop[1]));
      window.LinkAt(static_cast<std::uint16_t>(loop[0]))->LoopCount = loop[2];
    }
    // Counters left over from an earlier walk are re-armed.
    for (TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next)
      link->LoopCounter = 0;
    calls.clear();

    form.SimulateClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"ExecuteSimuDlg"}));
    EXPECT_EQ(Walk(window), c.order);
    EXPECT_FALSE(frame.simulatorEnabled) << "the walk has ended";
    EXPECT_EQ(window.Recipe().SimulationLink, nullptr);
    // After a walk exactly one element stays selected, or none when the chain was empty.
    EXPECT_EQ(window.SelectedLinkCount(), c.order.empty() ? 0 : 1);
    EXPECT_FALSE(window.Recipe().Modified);
    Close(window);
  }
}

TEST_F(EditCommands, AWalkWhoseElementLeavesTheChainEndsAtItsNextTick) {
  for (bool cut : {false, true}) {
    TMDIChild& window = Window(3);
    form.SimulateClick();
    form.SimuDlg().RunSpeedButtonClick();
    // After this tick the walk's element is position 2. Cutting or deleting it clears
    // SimulationLink, and the next tick ends the walk.
    form.SimulatorTimerTimer();  // shows 1, goes on to 2
    Select(window, {2});
    if (cut)
      form.CutCmdExecute();
    else
      form.DeleteCmdExecute();
    EXPECT_EQ(window.Recipe().SimulationLink, nullptr);
    form.SimulatorTimerTimer();
    EXPECT_FALSE(frame.simulatorEnabled);
    Close(window);
  }
}

TEST_F(EditCommands, TheSamplerStartsOnlyForADataCollectorWithAutoStartChecked) {
  struct Case {
    bool collector;
    bool autoStart;
    bool started;
  };
  // StartSampler is called only when a DataCollector element exists and the menu's auto-start item
  // is checked.
  for (const Case& c :
       {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    TMDIChild& window = Window(1);
    if (c.collector)
      window.Recipe().AddLink("DataCollector", nullptr);
    frame.SetMenuItemChecked(TMainMenuItem::AutoStartSampler, c.autoStart);
    calls.clear();
    form.SimulateClick();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartSampler"), c.started ? 1 : 0)
        << c.collector << c.autoStart;
    Close(window);
  }
}

TEST_F(EditCommands, TheDialogSwitchesTheTimerAndSetsItsSpeedAtOnce) {
  TSimuDlg& dialog = form.SimuDlg();
  dialog.FormCreate();
  EXPECT_EQ(dialog.SpeedIndex(), 1) << "50% at creation";
  dialog.FormActivate();
  EXPECT_TRUE(dialog.RunEnabled());
  EXPECT_FALSE(dialog.StopEnabled());
  dialog.RunSpeedButtonClick();
  EXPECT_TRUE(frame.simulatorEnabled);
  EXPECT_FALSE(dialog.RunEnabled());
  EXPECT_TRUE(dialog.StopEnabled());

  // Speed index i is expected to set the interval to times[i], for example index 3 gives 500 ms.
  // The order 3, 0, 2, 1 ends back at the default index 1.
  const int times[] = {2000, 1000, 750, 500};
  for (int i : {3, 0, 2, 1}) {
    dialog.SpeedRadioGroupClick(i);
    EXPECT_EQ(frame.simulatorInterval, times[i]);
    EXPECT_TRUE(frame.simulatorEnabled) << "still running";
  }
  dialog.StopSpeedButtonClick();
  EXPECT_FALSE(frame.simulatorEnabled);
  EXPECT_TRUE(dialog.RunEnabled());
  EXPECT_FALSE(dialog.StopEnabled());
}

TEST_F(EditCommands, ClosingTheMainWindowStopsTheWalkFirst) {
  TMDIChild& window = Window(2);
  form.SimulateClick();
  form.SimuDlg().RunSpeedButtonClick();
  calls.clear();
  // The task timer and then the simulator timer are switched off before anything else. The walk's
  // element is left set.
  form.FormClose();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "SetTaskTimerEnabled 0");
  EXPECT_EQ(calls[1], "SetSimulatorTimerEnabled 0");
  EXPECT_NE(window.Recipe().SimulationLink, nullptr);
}

}  // namespace
