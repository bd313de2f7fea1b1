// What recipe windows do when the objects tree announces a change of one of its items: only the
// windows bound to the item react, the last opened first, and a rectifier that goes unbinds the
// windows bound to its number or still holding it.
#include <gtest/gtest.h>

#include "link/properties_dialog.h"
#include "tests/recipe/recipe_window_fixture.h"

namespace {

using Log = std::vector<std::string>;

// A window's view that notes its name in a shared log each time the logic asks it to show its
// fields again; the runs of one window count once, so the log tells the order the windows heard.
class NamedView final : public QuietView {
 public:
  NamedView(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void StateChanged() override {
    if (log_.empty() || log_.back() != name_)
      log_.push_back(name_);
  }

 private:
  std::string name_;
  Log& log_;
};

class RecipeWindowNotices : public RecipeWindowTest {
 protected:
  ~RecipeWindowNotices() override { windows.clear(); }

  // Windows "1", "2", ... in the order opened, each bound to its rectifier and electrolyte.
  TMDIChild& Open(std::uint16_t rectifier, std::uint16_t electrolyte = 0) {
    views.push_back(std::make_unique<NamedView>(std::to_string(views.size() + 1), log));
    windows.push_back(std::make_unique<TMDIChild>(Context(), views.back().get()));
    TMDIChild& w = *windows.back();
    w.FormCreate();
    w.Recipe().BindRectifier(rectifier);
    w.Recipe().BindElectrolyte(electrolyte);
    return w;
  }

  Log log;
  std::vector<std::unique_ptr<NamedView>> views;
  std::vector<std::unique_ptr<TMDIChild>> windows;
};

TEST_F(RecipeWindowNotices, TheWindowsBoundToTheRectifierShowItsStateLastOpenedFirst) {
  TRectifier& three = AddRectifier(3, false);
  AddRectifier(4, false);
  TMDIChild& first = Open(3);
  TMDIChild& other = Open(4);
  TMDIChild& last = Open(3);
  log.clear();

  three.SetConnected(true);
  EXPECT_EQ(log, (Log{"3", "1"}));
  EXPECT_EQ(first.Shown.RectifierLabel, "#3");
  EXPECT_EQ(last.Shown.RectifierLabel, "#3");
  EXPECT_EQ(other.Shown.RectifierLabel, "#4: Disconnected");

  log.clear();
  last.Online = true;
  three.SetRunState(Paused);
  three.SetAlarm(true);
  EXPECT_EQ(log, (Log{"3", "1", "3", "1"}));
  EXPECT_EQ(last.Shown.RectifierLabel, "#3: Paused");
  EXPECT_EQ(first.Shown.RectifierLabel, "#3") << "off-line: no state shown";

  // The same values again: no one is told.
  log.clear();
  three.SetConnected(true);
  three.SetRunState(Paused);
  three.SetAlarm(true);
  EXPECT_TRUE(log.empty());

  // Lost: the bound windows go off-line.
  three.Disconnect();
  EXPECT_EQ(log, (Log{"3", "1"}));
  EXPECT_FALSE(last.Online);
  EXPECT_EQ(last.Shown.RectifierLabel, "#3: Disconnected");
  EXPECT_EQ(last.Shown.BindingImageIndex, 8);

  // A window that went hears nothing more.
  windows.pop_back();
  log.clear();
  three.SetConnected(true);
  EXPECT_EQ(log, Log{"1"});
}

TEST_F(RecipeWindowNotices, ARectifierThatGoesUnbindsTheWindowsOfItsNumberOrHoldingIt) {
  TRectifier& rectifier = AddRectifier(7);
  AddRectifier(4);
  TMDIChild& byNumber = Open(0);
  TMDIChild& holding = Open(7);
  TMDIChild& other = Open(4);
  rectifier.Number = 3;  // renumbered since the second window was bound
  byNumber.Recipe().BindRectifier(3);
  log.clear();

  rectifier.Delete();
  EXPECT_EQ(log, (Log{"2", "1"}));
  for (TMDIChild* w : {&byNumber, &holding}) {
    EXPECT_EQ(w->Recipe().RectifierNumber, 0);
    EXPECT_EQ(w->Recipe().Rectifier, nullptr);
    EXPECT_EQ(w->Shown.RectifierLabel, "None");
  }
  EXPECT_EQ(other.Recipe().RectifierNumber, 4);
  EXPECT_EQ(other.Shown.RectifierLabel, "#4");
  ASSERT_EQ(tree.RectifiersNode()->Count(), 1);
  EXPECT_EQ(tree.RectifiersNode()->Item(0)->Data()->Number, 4);
}

TEST_F(RecipeWindowNotices, AnElectrolyteChangedInItsDialogShowsInTheWindowsBoundToIt) {
  struct Dialog final : IPropertiesDialog<TElectrolyte> {
    bool Execute(TElectrolyte& electrolyte) override {
      electrolyte.Name = "Bright nickel";
      return true;
    }
  } dialog;
  TElectrolyte& nickel = AddElectrolyte(2, "Nickel");
  AddElectrolyte(3, "Zinc");
  TMDIChild& first = Open(0, 2);
  TMDIChild& other = Open(0, 3);
  TMDIChild& last = Open(0, 2);
  log.clear();

  TItemDialogs dialogs;
  dialogs.Electrolyte = &dialog;
  nickel.Properties(dialogs);
  EXPECT_EQ(log, (Log{"3", "1"}));
  EXPECT_EQ(first.Shown.ElectrolyteLabel, " Bright nickel");
  EXPECT_EQ(last.Shown.ElectrolyteLabel, " Bright nickel");
  EXPECT_EQ(other.Shown.ElectrolyteLabel, " Zinc");

  // A rectifier's notice is not the electrolyte's, nor the other way round.
  AddRectifier(2);
  log.clear();
  nickel.Changed(ItemChange::Image);
  EXPECT_TRUE(log.empty()) << "the icon alone is no news for a recipe window";
}

// A view that counts the times the logic asks it to show its fields again.
class CountingView final : public QuietView {
 public:
  void StateChanged() override { ++shows; }
  int shows = 0;
};

TEST_F(RecipeWindowNotices, ARecipeChangedDirectlyShowsInItsWindowOnce) {
  AddRectifier(3, false);
  AddElectrolyte(2, "Nickel");
  CountingView view;
  TMDIChild& w = NewWindow(&view);
  w.Online = true;

  view.shows = 0;
  w.Recipe().BindRectifier(3);
  EXPECT_EQ(view.shows, 1) << "the binding, the totals and going off-line at once";
  EXPECT_EQ(w.Shown.RectifierLabel, "#3: Disconnected");
  EXPECT_FALSE(w.Online);

  view.shows = 0;
  w.Recipe().BindElectrolyte(2);
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(w.Shown.ElectrolyteLabel, " Nickel");

  view.shows = 0;
  w.Recipe().SetArea(4);
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(w.Shown.AreaLabel, "4.00 cm2");

  view.shows = 0;
  w.Recipe().AddLink("Test step", nullptr);
  w.Recipe().SetModified(true);
  EXPECT_EQ(view.shows, 2);
  EXPECT_EQ(w.Shown.StatusTexts[0], "Modified");
  EXPECT_EQ(w.Shown.ChainDurationLabel, "0\xB5s");
}

}  // namespace
