// The recipe window's chain: adding, numbering, positions, unlinking and deleting, moving by
// drag with the loop turned round, loop queries and the loop list, selection by clicks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/recipe/recipe_window_fixture.h"

namespace {

using ChainTest = RecipeWindowTest;

std::vector<std::int32_t> Numbers(const TMDIChild& window) {
  std::vector<std::int32_t> numbers;
  for (const TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next)
    numbers.push_back(link->Number);
  return numbers;
}

// The chain walked both ways agrees with FirstLink, LastLink and LinkCount.
void ExpectWellLinked(const TMDIChild& window) {
  std::uint16_t forward = 0;
  const TStdLink* last = nullptr;
  for (const TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next) {
    EXPECT_EQ(link->Prev, last);
    last = link;
    ++forward;
  }
  EXPECT_EQ(window.Recipe().LastLink(), last);
  EXPECT_EQ(forward, window.Recipe().LinkCount());
}

TEST_F(ChainTest, AddLinkAppendsNumbersAndPlacesElementsOfRegisteredTypes) {
  TMDIChild& w = NewWindow();
  TStdLink* first = w.Recipe().AddLink("waveform", nullptr);  // type names ignore case
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Art, "waveform");
  TestStep& second = AddStep(1);
  EXPECT_EQ(second.recalculated, 1);  // an element with a duration is recalculated once placed
  EXPECT_EQ(Numbers(w), (std::vector<std::int32_t>{1, 2}));
  ExpectWellLinked(w);
  // Placed at LeftMargin + (i - 1) * (LinkGap + width), TopMargin (screen 1920: gap 19).
  EXPECT_EQ(first->Left, 10);
  EXPECT_EQ(second.Left, 10 + 19 + 130);
  EXPECT_EQ(second.Top, 10);

  // A template gives its common data to the new element.
  first->SetDescription("Plating");
  TStdLink* copy = w.Recipe().AddLink("Waveform", first);
  EXPECT_EQ(copy->Description, "Plating");
  EXPECT_EQ(copy->Number, 3);

  // Unregistered: nothing and no box. A factory making nothing: "Not this class".
  EXPECT_EQ(w.Recipe().AddLink("Resistor", nullptr), nullptr);
  EXPECT_TRUE(prompter.shown.empty());
  SharedUtils::LinkTypeList.Add("Empty", [](ILinkOwner*) -> TStdLink* { return nullptr; });
  EXPECT_EQ(w.Recipe().AddLink("Empty", nullptr), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text, "Not this class");
  EXPECT_EQ(w.Recipe().LinkCount(), 3);
  ExpectWellLinked(w);
}

// A window whose frame making fails: the element is freed and the chain unchanged.
class FailingView final : public QuietView {
 public:
  void LinkCreated(TStdLink& link) override {
    created = &link;
    throw std::runtime_error("no frame");
  }
  TStdLink* created = nullptr;
};

TEST_F(ChainTest, AnElementWhoseSetUpFailsIsFreed) {
  FailingView view;
  TMDIChild& w = NewWindow(&view);
  EXPECT_EQ(w.Recipe().AddLink("Waveform", nullptr), nullptr);
  EXPECT_NE(view.created, nullptr);
  EXPECT_EQ(w.Recipe().LinkCount(), 0);
  EXPECT_EQ(w.Recipe().FirstLink(), nullptr);
}

TEST_F(ChainTest, NumbersFillGapsAndRenumberFollowsTheChain) {
  TMDIChild& w = NewWindow();
  AddStep(1);
  TStdLink* two = &AddStep(1);
  AddStep(1);
  w.Recipe().RemoveLink(two);
  w.Recipe().DeleteLink(two);
  EXPECT_EQ(Numbers(w), (std::vector<std::int32_t>{1, 3}));
  AddStep(1);  // the lowest free number, at the end
  EXPECT_EQ(Numbers(w), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(w.Recipe().FirstFreeLinkNumber(), 4);
  w.Recipe().Renumber();
  EXPECT_EQ(Numbers(w), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(w.LinkAt(3)->TopLabel, "3");
}

TEST_F(ChainTest, PositionsAndLookups) {
  TMDIChild& w = NewWindow();
  EXPECT_EQ(w.LinkAt(0), nullptr);
  EXPECT_EQ(w.Recipe().FirstFreeLinkNumber(), 1);
  TStdLink* a = &AddStep(1);
  TStdLink* b = &AddStep(1);
  EXPECT_EQ(w.LinkAt(0), a);
  EXPECT_EQ(w.LinkAt(1), a);
  EXPECT_EQ(w.LinkAt(2), b);
  EXPECT_EQ(w.LinkAt(3), nullptr);
  EXPECT_EQ(w.Recipe().IndexOfLink(b), 2);
  TestStep outsider(&w.Recipe());
  EXPECT_EQ(w.Recipe().IndexOfLink(&outsider), 3);  // LinkCount + 1
  EXPECT_EQ(w.Recipe().IndexOfLink(nullptr), 3);

  TStdLink* first = b;
  TStdLink* second = a;
  w.Recipe().OrderLinks(first, second);
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
}

TEST_F(ChainTest, RemovingAndDeletingKeepTheChainAndItsLoops) {
  struct Case {
    const char* name;
    std::uint16_t removed;  // position
    bool loopStays;
  };
  // A loop from element 4 back to element 2 over five elements.
  for (const Case& c :
       {Case{"first", 1, true}, Case{"loop start", 2, false}, Case{"inside", 3, true},
        Case{"loop end", 4, false}, Case{"last", 5, true}}) {
    SCOPED_TRACE(c.name);
    TMDIChild& w = NewWindow();
    for (int i = 0; i < 5; ++i)
      AddStep(1);
    SetLoop(w, 4, 2, 3);
    TStdLink* removed = w.LinkAt(c.removed);
    w.Recipe().RemoveLink(removed);
    EXPECT_FALSE(removed->Visible);
    ExpectWellLinked(w);
    EXPECT_EQ(w.Recipe().LinkCount(), 4);
    w.Recipe().DeleteLink(removed);
    ExpectWellLinked(w);
    bool anyLoop = false;
    for (TStdLink* link = w.Recipe().FirstLink(); link != nullptr; link = link->Next)
      anyLoop = anyLoop || link->LoopTarget != nullptr;
    EXPECT_EQ(anyLoop, c.loopStays);
  }
  TMDIChild& w = NewWindow();
  TStdLink* only = &AddStep(1);
  w.Recipe().SimulationLink = only;
  w.Recipe().DeleteLink(only);  // still in the chain: it leaves it first
  EXPECT_EQ(w.Recipe().FirstLink(), nullptr);
  EXPECT_EQ(w.Recipe().LastLink(), nullptr);
  EXPECT_EQ(w.Recipe().LinkCount(), 0);
  EXPECT_EQ(w.Recipe().SimulationLink, nullptr);
  w.Recipe().DeleteLink(nullptr);
}

TEST_F(ChainTest, LoopQueries) {
  TMDIChild& w = NewWindow();
  for (int i = 0; i < 6; ++i)
    AddStep(1);
  SetLoop(w, 3, 2, 1);  // inside the next one
  SetLoop(w, 5, 1, 2);
  EXPECT_TRUE(w.Recipe().IsInLoop(w.LinkAt(1)));
  EXPECT_TRUE(w.Recipe().IsInLoop(w.LinkAt(5)));
  EXPECT_FALSE(w.Recipe().IsInLoop(w.LinkAt(4)));
  EXPECT_FALSE(w.Recipe().IsInLoop(nullptr));
  EXPECT_EQ(w.Recipe().LoopOwner(w.LinkAt(1)), w.LinkAt(5));
  EXPECT_EQ(w.Recipe().LoopOwner(w.LinkAt(3)), w.LinkAt(3));
  EXPECT_EQ(w.Recipe().LoopOwner(w.LinkAt(6)), nullptr);
  EXPECT_TRUE(w.Recipe().LoopHasInnerLoop(w.LinkAt(5), w.LinkAt(1)));  // put in order first
  EXPECT_FALSE(w.Recipe().LoopHasInnerLoop(w.LinkAt(2), w.LinkAt(3)));
  EXPECT_TRUE(w.Recipe().HasCrossingLoops());  // a boundary inside a loop, nested or not
  w.LinkAt(5)->LoopTarget = nullptr;
  EXPECT_FALSE(w.Recipe().HasCrossingLoops());
}

TEST_F(ChainTest, LoopListRunsShortestFirstAndLevelsNestOutwards) {
  TMDIChild& w = NewWindow();
  for (int i = 0; i < 8; ++i)
    AddStep(1);
  SetLoop(w, 3, 2, 1);  // length 1
  SetLoop(w, 6, 1, 1);  // length 5, around the first
  SetLoop(w, 8, 7, 1);  // length 1, met later: before the first
  TLoopList list = w.Recipe().BuildLoopList();
  std::vector<std::pair<std::uint16_t, std::uint16_t>> order;  // end position, length
  std::vector<std::uint16_t> levels;
  for (const TLoopListNode* node = list.get(); node != nullptr; node = node->Next.get()) {
    order.emplace_back(w.Recipe().IndexOfLink(node->LoopEnd), node->Length);
    levels.push_back(w.Recipe().AssignLoopLevel(node->LoopEnd->LoopTarget, node->LoopEnd));
  }
  EXPECT_EQ(order, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{8, 1}, {3, 1}, {6, 5}}));
  EXPECT_EQ(levels, (std::vector<std::uint16_t>{1, 1, 2}));
  w.Recipe().FreeLoopList(list);
  EXPECT_EQ(list, nullptr);
  // Every build starts the levels again.
  list = w.Recipe().BuildLoopList();
  EXPECT_EQ(w.LinkAt(2)->LoopLevel, 0);
}

TEST_F(ChainTest, ClicksSelectOnlyInTheEditableStates) {
  TRectifier& rectifier = AddRectifier(1);
  TMDIChild& w = NewWindow();
  w.Recipe().BindRectifier(1);
  TStdLink* a = &AddStep(1);
  TStdLink* b = &AddStep(1);
  TStdLink* c = &AddStep(1);

  a->TopPanelMouseDown(TMouseButton::Left, false, false);  // plain: only this one
  b->TopPanelMouseDown(TMouseButton::Left, true, false);   // Ctrl: toggles, others stay
  EXPECT_TRUE(a->Selected && b->Selected && !c->Selected);
  EXPECT_EQ(a->TopPanelColour, TTitleColour::Blue);
  EXPECT_EQ(w.DragCandidate(), b);
  b->TopPanelMouseDown(TMouseButton::Left, true, false);
  EXPECT_FALSE(b->Selected);
  c->TopPanelMouseDown(TMouseButton::Left, false, false);
  EXPECT_TRUE(!a->Selected && c->Selected);
  EXPECT_EQ(w.SelectedLinkCount(), 1);
  TStdLink* selected = nullptr;
  ASSERT_TRUE(w.Recipe().FirstSelectedLink(selected));
  EXPECT_EQ(selected, c);
  EXPECT_EQ(w.Recipe().NextSelectedLink(a), c);

  // Right click and double click select too, then ask the main window.
  a->TopPanelMouseDown(TMouseButton::Right, false, false);
  b->TopPanelMouseDown(TMouseButton::Left, false, true);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"ElementDescriptionClick", "EditElementClick"}));
  EXPECT_TRUE(b->Selected && !a->Selected);

  // On-line and running: nothing happens; the selected element's strip is red.
  w.Online = true;
  for (TRunState state : {Running, Paused, AntiBurning}) {
    rectifier.SetRunState(state);
    w.ClearDragCandidate();
    a->TopPanelMouseDown(TMouseButton::Left, false, false);
    a->TopPanelMouseDown(TMouseButton::Left, true, false);
    w.ChainAreaClick();
    EXPECT_TRUE(b->Selected && !a->Selected);
    EXPECT_EQ(w.DragCandidate(), nullptr);
    b->UpdateTopPanel();
    EXPECT_EQ(b->TopPanelColour, TTitleColour::Red);
  }
  rectifier.SetRunState(Ended);
  w.ChainAreaClick();  // the empty area deselects all
  EXPECT_EQ(w.SelectedLinkCount(), 0);
}

TEST_F(ChainTest, ADragStartsOnlyWithMoreThanOneElement) {
  TMDIChild& w = NewWindow();
  TStdLink* only = &AddStep(1);
  only->TopPanelMouseDown(TMouseButton::Left, false, false);
  EXPECT_EQ(w.DragCandidate(), nullptr);
  TStdLink* second = &AddStep(1);
  second->TopPanelMouseDown(TMouseButton::Left, false, false);
  EXPECT_EQ(w.DragCandidate(), second);
  w.Recipe().DeleteLink(second);
  EXPECT_EQ(w.DragCandidate(), nullptr);
}

TEST_F(ChainTest, DropsMoveToTheEndTheFrontOrBeforeTheNextFrameAndTurnLoopsRound) {
  // Frames stand at Left 10, 159, 308, 457 (width 130, gap 19).
  struct Case {
    const char* name;
    std::uint16_t dragged;
    std::int32_t x;
    std::vector<std::int32_t> order;  // numbers afterwards
  };
  for (const Case& c :
       {Case{"past the last frame", 1, 500, {2, 3, 4, 1}},
        Case{"left of the first", 4, 5, {4, 1, 2, 3}}, Case{"in a gap", 1, 300, {2, 1, 3, 4}},
        Case{"on the second frame", 4, 200, {1, 2, 4, 3}},
        Case{"onto itself", 2, 159, {1, 2, 3, 4}}}) {
    SCOPED_TRACE(c.name);
    TMDIChild& w = NewWindow();
    for (int i = 0; i < 4; ++i)
      AddStep(1);
    const TChainDragSource source{w.LinkAt(c.dragged), nullptr};
    ASSERT_TRUE(w.ChainAreaDragOver(source, c.x, 20));
    w.ChainAreaDragDrop(source, c.x, 20);
    EXPECT_EQ(Numbers(w), c.order);
    ExpectWellLinked(w);
    EXPECT_EQ(w.LinkAt(2)->Left, 159);  // laid out again
  }

  // The end of a loop dragged before its start: the start now ends it with the count.
  TMDIChild& w = NewWindow();
  for (int i = 0; i < 3; ++i)
    AddStep(1);
  SetLoop(w, 3, 2, 7);
  TStdLink* oldStart = w.LinkAt(2);
  TStdLink* oldEnd = w.LinkAt(3);
  w.ChainAreaDragDrop({oldEnd, nullptr}, 5, 20);
  EXPECT_EQ(Numbers(w), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(oldStart->LoopTarget, oldEnd);
  EXPECT_EQ(oldStart->LoopCount, 7);
  EXPECT_EQ(oldEnd->LoopTarget, nullptr);
  EXPECT_EQ(oldEnd->LoopCount, 0);
  EXPECT_TRUE(w.Recipe().Modified);
}

TEST_F(ChainTest, DragOverAcceptsOwnElementsAtFrameHeightOnly) {
  TMDIChild& w = NewWindow();
  TStdLink* a = &AddStep(1);
  AddStep(1);
  EXPECT_FALSE(w.ChainAreaDragOver({a, nullptr}, 50, 9));
  EXPECT_TRUE(w.ChainAreaDragOver({a, nullptr}, 50, 10));
  EXPECT_TRUE(w.ChainAreaDragOver({a, nullptr}, 50, 160));
  EXPECT_FALSE(w.ChainAreaDragOver({a, nullptr}, 50, 161));

  // An element of another window never moves into this chain.
  TMDIChild other({host, tree, nullptr, dialogs});
  other.FormCreate();
  TStdLink* stranger = other.Recipe().AddLink("Test step", nullptr);
  EXPECT_FALSE(w.ChainAreaDragOver({stranger, nullptr}, 50, 20));
  w.ChainAreaDragDrop({stranger, nullptr}, 50, 20);
  EXPECT_EQ(w.Recipe().LinkCount(), 2);
  EXPECT_EQ(other.Recipe().LinkCount(), 1);

  // While running no element moves.
  TRectifier& rectifier = AddRectifier(2);
  w.Recipe().BindRectifier(2);
  w.Online = true;
  rectifier.SetRunState(Running);
  EXPECT_FALSE(w.ChainAreaDragOver({a, nullptr}, 50, 20));
  w.ChainAreaDragDrop({a, nullptr}, 500, 20);
  EXPECT_EQ(w.Recipe().FirstLink(), a);
}

TEST_F(ChainTest, ChainEndsUpEmptyWhenTheOnlyElementMovesOrGoes) {
  TMDIChild& w = NewWindow();
  TStdLink* only = &AddStep(1);
  w.Recipe().MoveLink(only, nullptr);
  EXPECT_EQ(w.Recipe().FirstLink(), only);
  EXPECT_EQ(w.Recipe().LastLink(), only);
  ExpectWellLinked(w);
  w.Recipe().RemoveLink(only);
  w.Recipe().RemoveLink(only);  // not in the chain any more: nothing
  EXPECT_EQ(w.Recipe().LinkCount(), 0);
  w.Recipe().DeleteLink(only);
}

}  // namespace
