// A recipe with no window: its chain and loops, its totals, its bindings to the objects tree, its
// file, and the one notice each of its operations sends.
#include "recipe/recipe.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

// Records each notice of a recipe; may call the recipe back on one kind of notice.
class RecordingListener final : public IRecipeListener {
 public:
  // The notice is stored before onNotice runs, so a notice the callback provokes is always listed
  // after the one that provoked it; the last test relies on that order.
  void RecipeChanged(TRecipe& recipe, TRecipeChanges what) override {
    notices.push_back(what);
    if (onNotice)
      onNotice(recipe, what);
  }
  // Holds one entry per call with that call's change flags; tests compare the whole vector, so an
  // operation that split its news into two notices or sent one twice would fail.
  std::vector<TRecipeChanges> notices;
  // Empty unless a test sets it; it gets the same recipe and flags the notice carried and may
  // change the recipe from inside the notice.
  std::function<void(TRecipe&, TRecipeChanges)> onNotice;
};

class RecipeTest : public RecipeWindowTest {
 protected:
  // The recipe member is already built when the body runs; the destructor removes the listener
  // because listener, declared after recipe, is destroyed first.
  RecipeTest() { recipe.AddListener(listener); }
  ~RecipeTest() override { recipe.RemoveListener(listener); }

  // Appends a test step of the given seconds and charges (Qc, Qa).
  TestStep& Step(TRecipe& into, double seconds, double qc = 0, double qa = 0) {
    // The base fixture registers "Test step" with TestStep::Create, which is what makes this cast
    // hold.
    auto* step = static_cast<TestStep*>(into.AddLink("Test step", nullptr));
    // Seconds become whole microseconds: 1 s gives 1'000'000, and anything below a microsecond is
    // truncated by the cast.
    step->Duration = static_cast<std::int64_t>(seconds * 1e6);
    // The list gives qa before qc and the difference last: Step(r, 1, 0.5, 0.1) stores {true, 0.1,
    // 0.5, 0.4}.
    step->Charge = {true, qa, qc, qc - qa};
    return *step;
  }

  // Puts a file name inside the fixture's temporary folder, so each test reads and writes only
  // there.
  std::string Path(const char* name) const { return (folder / name).string(); }

  // Built with a null second argument; nothing here opens a window for it, so it is the recipe the
  // test names call one without a window.
  TRecipe recipe{tree, nullptr, dialogs};
  RecordingListener listener;
};

TEST_F(RecipeTest, AChainWithLoopsAndItsTotalsWithoutAWindow) {
  // Three steps of 1 s, 2 s and 3 s with (Qc, Qa) of (0.5, 0.1), (1, 0) and (2, 1).
  TestStep& first = Step(recipe, 1, 0.5, 0.1);
  TestStep& second = Step(recipe, 2, 1.0, 0.0);
  TestStep& third = Step(recipe, 3, 2.0, 1.0);
  EXPECT_EQ(first.Owner(), &recipe);
  EXPECT_EQ(recipe.LinkCount(), 3);
  // Positions are 1-based: LinkAt(2) is the second step added.
  EXPECT_EQ(recipe.LinkAt(2), &second);
  EXPECT_EQ(recipe.LastLink(), &third);
  // Without a window nothing runs and nothing is placed.
  EXPECT_EQ(recipe.WindowRunState(), Passive);
  EXPECT_EQ(first.Left, 0);
  recipe.SetOnline(true);
  // Even online, a click on a step's top panel selects nothing while the recipe has no window.
  third.TopPanelMouseDown(TMouseButton::Left, false, false);
  EXPECT_FALSE(third.Selected);

  // A loop from the third back to the second, twice more: 1 + 3 * (2 + 3) = 16 s.
  third.LoopTarget = &second;
  // LoopCount counts repeats after the first pass, so second and third run three times in all.
  third.LoopCount = 2;
  EXPECT_TRUE(recipe.IsInLoop(&second));
  EXPECT_EQ(recipe.LoopOwner(&second), &third);
  EXPECT_FALSE(recipe.HasCrossingLoops());
  // Only the first step's counter is checked; passing true makes UpdateDesignTotals call
  // Recalculate on it exactly once more.
  const int recalculated = first.recalculated;
  recipe.UpdateDesignTotals(true);
  EXPECT_EQ(first.recalculated, recalculated + 1);
  EXPECT_TRUE(recipe.DesignDuration.Valid);
  EXPECT_EQ(recipe.DesignDuration.Microseconds, 16'000'000);
  EXPECT_EQ(recipe.DurationSeconds(), 16);
  ASSERT_TRUE(recipe.DesignCharge.Valid);
  // Charges follow the same passes: Qc = 0.5 + 3 * 3 = 9.5 and Qa = 0.1 + 3 * 1 = 3.1.
  EXPECT_DOUBLE_EQ(recipe.DesignCharge.Qc, 0.5 + 3 * (1.0 + 2.0));
  EXPECT_DOUBLE_EQ(recipe.DesignCharge.Qa, 0.1 + 3 * 1.0);

  // Deleting the loop's start removes the loop; the totals follow the next computation.
  recipe.DeleteLink(&second);
  // Deleting the step a loop points at clears that LoopTarget at once, so no step keeps pointing
  // at a deleted one.
  EXPECT_EQ(third.LoopTarget, nullptr);
  recipe.UpdateDesignTotals(false);
  // With the loop gone, first and third give 1 + 3 = 4 s.
  EXPECT_EQ(recipe.DesignDuration.Microseconds, 4'000'000);
  // Moving third in front of first makes it the chain's head and marks the recipe modified.
  recipe.MoveLink(&third, &first);
  EXPECT_EQ(recipe.FirstLink(), &third);
  EXPECT_TRUE(recipe.Modified);
}

TEST_F(RecipeTest, BindingsFollowTheTreeWithoutAWindow) {
  TRectifier& rectifier = AddRectifier(3);
  TElectrolyte& copper = AddElectrolyte(2, "Copper");
  copper.AtomicWeight = 63.5f;
  copper.Density = 8.96f;
  copper.OxidationState = 2;
  copper.Efficiency = 100;
  // One step of 1 s carrying Qc = 10, the charge passed to Thickness below.
  TestStep& step = Step(recipe, 1, 10);

  // Binding by number stores both the number and the tree item found for it.
  recipe.BindRectifier(3);
  EXPECT_EQ(recipe.Rectifier, &rectifier);
  EXPECT_EQ(recipe.GetRectifier(), &rectifier);
  EXPECT_EQ(recipe.RectifierNumber, 3);
  recipe.BindElectrolyte(2);
  EXPECT_EQ(recipe.FindBoundElectrolyte(), &copper);
  recipe.SetArea(2);
  // Traced with the copper values: 63.5 * 10 / (2 * 2 * 8.96 * 9.6485) = 635 / 345.80 ≈ 1.836,
  // checked to 1e-4.
  EXPECT_NEAR(recipe.Thickness(recipe.Area, 10), 63.5 * 10 / (2 * 2 * 8.96 * 9.6485), 1e-4);
  recipe.BindElectrolyte(9);  // none has it
  // An unknown number binds nothing: the number falls back to 0 and, with no electrolyte,
  // Thickness gives 0.
  EXPECT_EQ(recipe.ElectrolyteNumber, 0);
  EXPECT_EQ(recipe.Thickness(recipe.Area, 10), 0.0f);

  // The bound rectifier's ratings change: the elements are recalculated for it.
  const int recalculated = step.recalculated;
  listener.notices.clear();
  // Refreshing the bound rectifier recalculates the step once and sends one combined Rectifier |
  // Totals notice with no window open.
  rectifier.RefreshRecipeWindows();
  EXPECT_EQ(step.recalculated, recalculated + 1);
  EXPECT_EQ(listener.notices,
            (std::vector<TRecipeChanges>{RecipeChange::Rectifier | RecipeChange::Totals}));

  // The rectifier goes: the recipe is bound to none.
  rectifier.Delete();
  // Deleting the tree item unbinds the recipe, so it never keeps a pointer to the deleted
  // rectifier.
  EXPECT_EQ(recipe.RectifierNumber, 0);
  EXPECT_EQ(recipe.Rectifier, nullptr);
}

TEST_F(RecipeTest, ASavedRecipeLoadsIntoAnotherAndSavesTheSameBytes) {
  AddRectifier(3);
  AddElectrolyte(2, "Nickel");
  // Bindings are saved by number; the same tree still holds rectifier 3 and electrolyte 2 when the
  // file is loaded back.
  recipe.BindRectifier(3);
  recipe.BindElectrolyte(2);
  recipe.Description = "Bright nickel";
  recipe.Creator = "Ann";
  recipe.SetArea(12.5f);
  recipe.SetVoc(-350);
  recipe.SetRepeatForever(true);
  recipe.SetSampleInterval(1);
  recipe.SetTimeBase(4);
  recipe.SampleMask = 5;
  recipe.ScopeChannel = 3;
  // Three waveforms named Pulse 1 to Pulse 3; the loop set below runs from the third back to the
  // first with four repeats.
  for (int i = 0; i < 3; ++i)
    recipe.AddLink("Waveform", nullptr)->SetDescription("Pulse " + std::to_string(i + 1));
  recipe.LinkAt(3)->LoopTarget = recipe.LinkAt(1);
  recipe.LinkAt(3)->LoopCount = 4;
  ASSERT_TRUE(recipe.SaveToFile(Path("bath.vorn")));
  EXPECT_TRUE(host.messages.empty()) << "the recipe shows no message of its own";

  TRecipe loaded(tree, nullptr, dialogs);
  RecordingListener heard;
  // Attached only around the load, so exactly the load's own notices are counted: one, carrying
  // FileRead among its flags.
  loaded.AddListener(heard);
  ASSERT_TRUE(loaded.LoadFromFile(Path("bath.vorn")));
  loaded.RemoveListener(heard);
  ASSERT_EQ(heard.notices.size(), 1u);
  EXPECT_NE(heard.notices[0] & RecipeChange::FileRead, 0);
  EXPECT_EQ(loaded.Description, "Bright nickel");
  EXPECT_EQ(loaded.RectifierNumber, 3);
  EXPECT_EQ(loaded.ElectrolyteNumber, 2);
  EXPECT_EQ(loaded.Area, 12.5f);
  EXPECT_EQ(loaded.Voc, -350);
  EXPECT_TRUE(loaded.RepeatForever);
  EXPECT_EQ(loaded.SampleInterval, 1);
  EXPECT_EQ(loaded.TimeBase, 4);
  EXPECT_EQ(loaded.SampleMask, 5);
  EXPECT_EQ(loaded.ScopeChannel, 3);
  ASSERT_EQ(loaded.LinkCount(), 3);
  EXPECT_EQ(loaded.LinkAt(2)->Description, "Pulse 2");
  // The loop comes back as a pointer into the loaded recipe's own chain, and the loaded links are
  // owned by the loaded recipe.
  EXPECT_EQ(loaded.LinkAt(3)->LoopTarget, loaded.LinkAt(1));
  EXPECT_EQ(loaded.LinkAt(3)->LoopCount, 4);
  EXPECT_EQ(loaded.LinkAt(1)->Owner(), &loaded);

  ASSERT_TRUE(loaded.SaveToFile(Path("again.vorn")));
  // Saving the loaded recipe must give identical bytes, so nothing is lost or reordered by a load
  // and save.
  EXPECT_EQ(ReadFileBytes(Path("again.vorn")), ReadFileBytes(Path("bath.vorn")));

  // A file that cannot be read leaves an empty chain.
  EXPECT_FALSE(loaded.LoadFromFile(Path("missing.vorn")));
  // A failed load still clears the chain loaded before, leaving no links.
  EXPECT_EQ(loaded.LinkCount(), 0);
}

TEST_F(RecipeTest, EachOperationSendsOneNoticeOfAllItChanged) {
  using namespace RecipeChange;
  AddRectifier(3);
  AddElectrolyte(2, "Nickel");
  // A file of a recipe bound to both, with an area and no elements.
  recipe.BindRectifier(3);
  recipe.BindElectrolyte(2);
  recipe.SetArea(1);
  // The file read by the "load" case: bound to both, area 1, no elements.
  ASSERT_TRUE(recipe.SaveToFile(Path("empty.vorn")));
  struct Case {
    const char* name;
    std::function<void(TRecipe&)> operation;
    TRecipeChanges what;  // 0: no notice
  };
  // An unregistered type, a move onto itself, an area of 0, a save and plain queries send nothing;
  // a move, unlike add, remove or delete, also reports Modified and Totals.
  const std::vector<Case> cases = {
      {"new recipe", [](TRecipe& r) { r.NewRecipe(); },
       Chain | RepeatForever | Area | Rectifier | Electrolyte | Totals | FileData},
      {"add", [](TRecipe& r) { r.AddLink("Test step", nullptr); }, Chain},
      {"add an unknown type", [](TRecipe& r) { r.AddLink("Plasma", nullptr); }, 0},
      {"remove", [](TRecipe& r) { r.RemoveLink(r.LinkAt(1)); }, Chain},
      {"delete", [](TRecipe& r) { r.DeleteLink(r.LinkAt(1)); }, Chain},
      {"move", [](TRecipe& r) { r.MoveLink(r.LinkAt(1), nullptr); }, Chain | Modified | Totals},
      {"move onto itself", [](TRecipe& r) { r.MoveLink(r.LinkAt(1), r.LinkAt(1)); }, 0},
      {"renumber", [](TRecipe& r) { r.Renumber(); }, Chain},
      {"totals", [](TRecipe& r) { r.UpdateDesignTotals(true); }, Totals},
      {"modified", [](TRecipe& r) { r.SetModified(true); }, Modified | Totals},
      {"saved", [](TRecipe& r) { r.SetModified(false); }, Modified},
      {"bind a rectifier", [](TRecipe& r) { r.BindRectifier(3); }, Rectifier | Totals},
      {"bind none", [](TRecipe& r) { r.BindRectifier(0); }, Rectifier},
      {"bind an electrolyte", [](TRecipe& r) { r.BindElectrolyte(2); }, Electrolyte | Totals},
      {"area", [](TRecipe& r) { r.SetArea(2); }, Area},
      {"no area", [](TRecipe& r) { r.SetArea(0); }, 0},
      {"voc", [](TRecipe& r) { r.SetVoc(5); }, Voc},
      {"repeat forever", [](TRecipe& r) { r.SetRepeatForever(true); }, RepeatForever},
      {"sampling interval", [](TRecipe& r) { r.SetSampleInterval(3); }, SampleInterval},
      {"time base", [](TRecipe& r) { r.SetTimeBase(3); }, TimeBase},
      {"load", [this](TRecipe& r) { r.LoadFromFile(Path("empty.vorn")); },
       Chain | Totals | Rectifier | Electrolyte | RepeatForever | Area | Voc | SampleInterval |
           TimeBase | FileData | FileRead},
      {"save", [this](TRecipe& r) { r.SaveToFile(Path("out.vorn")); }, 0},
      {"queries",
       [](TRecipe& r) {
         (void)r.LinkAt(1);
         (void)r.HasCrossingLoops();
         (void)r.DurationSeconds();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recipe per case, holding two test steps so LinkAt(1) exists for remove, delete and
    // move; the listener joins after, so these adds are not counted.
    TRecipe r(tree, nullptr, dialogs);
    r.AddLink("Test step", nullptr);
    r.AddLink("Test step", nullptr);
    RecordingListener heard;
    r.AddListener(heard);
    c.operation(r);
    r.RemoveListener(heard);
    // A nonzero what expects exactly one notice equal to it; 0 expects none at all.
    const std::vector<TRecipeChanges> expected =
        c.what != 0 ? std::vector<TRecipeChanges>{c.what} : std::vector<TRecipeChanges>{};
    EXPECT_EQ(heard.notices, expected);
  }
}

TEST_F(RecipeTest, TreeNoticesReachOnlyTheRecipeBoundToTheItem) {
  TRectifier& bound = AddRectifier(3);
  TRectifier& other = AddRectifier(4);
  TElectrolyte& nickel = AddElectrolyte(2, "Nickel");
  recipe.BindRectifier(3);
  recipe.BindElectrolyte(2);
  listener.notices.clear();

  // Rectifier 4 is not bound, so its run state reaches no recipe.
  other.SetRunState(Running);
  EXPECT_TRUE(listener.notices.empty());
  bound.SetRunState(Running);
  // The Bindings change reaches the recipe bound to number 2 as Electrolyte | Totals, after the
  // rectifier's Rectifier | Totals.
  nickel.Changed(ItemChange::Bindings);
  nickel.Changed(ItemChange::Image);  // the icon alone is no news for a recipe
  EXPECT_EQ(listener.notices,
            (std::vector<TRecipeChanges>{RecipeChange::Rectifier | RecipeChange::Totals,
                                         RecipeChange::Electrolyte | RecipeChange::Totals}));
}

TEST_F(RecipeTest, WhatAListenerChangesDuringANoticeComesAsANoticeOfItsOwn) {
  listener.onNotice = [](TRecipe& recipe, TRecipeChanges what) {
    if (what & RecipeChange::RepeatForever)
      recipe.SetModified(true);
  };
  recipe.SetRepeatForever(true);
  // The listener's change is not merged into the notice it happened in; it follows as its own
  // Modified | Totals notice.
  EXPECT_EQ(listener.notices,
            (std::vector<TRecipeChanges>{RecipeChange::RepeatForever,
                                         RecipeChange::Modified | RecipeChange::Totals}));
  EXPECT_TRUE(recipe.Modified);
}

}  // namespace
