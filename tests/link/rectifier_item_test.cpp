// The rectifier as an item of the objects tree: its label and icon, the three state setters,
// Delete, Properties and ApplyFlashParams.
#include <gtest/gtest.h>

#include "link/objects_tree.h"
#include "link/options.h"
#include "link/properties_dialog.h"
#include "link/rectifier.h"
#include "tests/support/recording_recipe_windows.h"

namespace {

// Counts the synchronous repaints the tree asks of its view.
class CountingView final : public IObjectsTreeView {
 public:
  void NodeAdded(TTreeNode&) override {}
  void NodeRemoving(TTreeNode&) override {}
  void NodeChanged(TTreeNode&) override {}
  void ChildrenReordered(TTreeNode&) override {}
  void RepaintNow() override { ++repaints; }
  int repaints = 0;
};

class RectifierItemTest : public testing::Test {
 protected:
  RectifierItemTest() {
    ObjectsTree::SetCurrent(&tree);
    tree.SetView(&view);
  }
  ~RectifierItemTest() override { Options = TOptions(); }

  TRectifier& Add(std::uint16_t number) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    TRectifier& rectifier = *item;
    tree.AddChild(tree.RectifiersNode(), "New", std::move(item));
    return rectifier;
  }
  TTreeNode& NodeOf(const TRectifier& rectifier) { return *TreeChildUnit::FindNode(&rectifier); }

  TObjectsTree tree;
  CountingView view;
};

TEST_F(RectifierItemTest, LabelShowsNumberDefaultMarkAndRatings) {
  struct Case {
    bool showRating;
    bool isDefault;
    TPolarity polarity;
    bool voltageMode;
    bool currentMode;
    const char* label;
  };
  const Case cases[] = {
      {true, true, polBipolar, true, true,
       "2: [\xB1"
       "10V 100A New]"},
      {true, false, polUnipolar, false, true, "2: 100A New"},
      {true, false, polUnipolar, true, false, "2: 10V New"},
      {true, false, polBipolar, false, false, "2: \xB1New"},
      {false, true, polBipolar, true, true, "2: [New]"},
      {false, false, polBipolar, true, true, "2: New"},
  };
  TRectifier& rectifier = Add(2);
  for (const Case& c : cases) {
    Options.ShowMaxRatingInTree = c.showRating;
    rectifier.Default = c.isDefault;
    rectifier.Polarity = c.polarity;
    rectifier.VoltageMode = c.voltageMode;
    rectifier.CurrentMode = c.currentMode;
    rectifier.UpdateNode(2, nullptr);
    EXPECT_EQ(NodeOf(rectifier).Text(), c.label);
  }

  // The example of a unipolar, current-only bath.
  TRectifier& bath = Add(5);
  bath.Name = "Bath A";
  bath.Polarity = polUnipolar;
  bath.VoltageMode = false;
  bath.MaxIc = 20;
  Options.ShowMaxRatingInTree = true;
  bath.UpdateNode(2, nullptr);
  EXPECT_EQ(NodeOf(bath).Text(), "5: 20A Bath A");
  Options.ShowMaxRatingInTree = false;
  bath.UpdateNode(3, &NodeOf(bath));
  EXPECT_EQ(NodeOf(bath).Text(), "5: Bath A");
}

TEST_F(RectifierItemTest, IconFollowsConnectionAlarmAndRunState) {
  struct Case {
    bool connected;
    bool alarm;
    TRunState state;
    int image;
    int overlay;
  };
  const Case cases[] = {
      {false, false, Running, 0, 0},     {false, true, Paused, 0, 0}, {true, false, Passive, 0, -1},
      {true, false, Stopped, 0, -1},     {true, false, Ended, 0, -1}, {true, false, Running, 5, -1},
      {true, false, AntiBurning, 5, -1}, {true, false, Paused, 5, 2}, {true, true, Paused, 6, -1},
      {true, true, Stopped, 6, -1},
  };
  TRectifier& rectifier = Add(1);
  const std::string label = NodeOf(rectifier).Text();
  for (const Case& c : cases) {
    rectifier.Connected = c.connected;
    rectifier.Alarm = c.alarm;
    rectifier.RunState = c.state;
    rectifier.StatusPollDue = true;
    const int repaints = view.repaints;
    rectifier.UpdateNode(1, nullptr);
    const TTreeNode& node = NodeOf(rectifier);
    EXPECT_EQ(node.ImageIndex(), c.image) << c.connected << c.alarm << int(c.state);
    EXPECT_EQ(node.SelectedIndex(), c.image);
    EXPECT_EQ(node.OverlayIndex(), c.overlay);
    EXPECT_FALSE(rectifier.StatusPollDue);
    EXPECT_EQ(view.repaints, repaints + 1);
  }
  EXPECT_EQ(NodeOf(rectifier).Text(), label) << "the icon alone leaves the label";

  // Without a node nothing is drawn and the poll mark stays.
  TRectifier loose;
  loose.UpdateNode(3, nullptr);
  EXPECT_TRUE(loose.StatusPollDue);
}

TEST_F(RectifierItemTest, SettersStoreOnlyChangesAndTellTheBoundWindows) {
  RecordingRecipeWindows windows;
  windows.Add(3);
  windows.Add(4);
  windows.Add(3);
  TRectifier& rectifier = Add(3);

  rectifier.SetConnected(true);
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_EQ(NodeOf(rectifier).OverlayIndex(), -1);
  EXPECT_EQ(windows.log,
            (std::vector<std::string>{"3 RefreshRectifierBinding", "1 RefreshRectifierBinding"}));

  windows.log.clear();
  rectifier.SetRunState(Paused);
  rectifier.SetAlarm(true);
  EXPECT_EQ(rectifier.RunState, Paused);
  EXPECT_EQ(NodeOf(rectifier).ImageIndex(), 6);
  EXPECT_EQ(windows.log.size(), 4u);

  // The same values again change nothing and tell no one.
  windows.log.clear();
  const int repaints = view.repaints;
  rectifier.SetConnected(true);
  rectifier.SetRunState(Paused);
  rectifier.SetAlarm(true);
  EXPECT_TRUE(windows.log.empty());
  EXPECT_EQ(view.repaints, repaints);

  rectifier.Disconnect();
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_EQ(NodeOf(rectifier).ImageIndex(), 0);
  EXPECT_EQ(NodeOf(rectifier).OverlayIndex(), 0);
}

TEST_F(RectifierItemTest, DeleteUnbindsWindowsByNumberAndThoseStillHoldingIt) {
  RecordingRecipeWindows windows;
  TRectifier& rectifier = Add(3);
  Add(4);
  windows.Add(3);
  windows.Add(7).rectifier = &rectifier;  // renumbered from 7 to 3 since it was bound
  windows.Add(4);

  rectifier.Delete();
  EXPECT_EQ(windows.log,
            (std::vector<std::string>{"2 BindRectifier 0", "2 RefreshRectifierBinding",
                                      "1 BindRectifier 0", "1 RefreshRectifierBinding"}));
  ASSERT_EQ(tree.RectifiersNode()->Count(), 1);
  EXPECT_EQ(tree.RectifiersNode()->Item(0)->Data()->Number, 4);
}

TEST_F(RectifierItemTest, PropertiesRefreshesTheBoundWindowsOnlyAfterOk) {
  struct Dialog final : IPropertiesDialog<TRectifier> {
    bool Execute(TRectifier& item) override {
      shown.push_back(&item);
      return answer;
    }
    bool answer = false;
    std::vector<TRectifier*> shown;
  } dialog;
  RecordingRecipeWindows windows;
  windows.Add(1);
  TRectifier& rectifier = Add(1);

  rectifier.Properties();  // no dialog installed: nothing
  IPropertiesDialog<TRectifier>::SetCurrent(&dialog);
  rectifier.Properties();
  EXPECT_TRUE(windows.log.empty());
  dialog.answer = true;
  rectifier.Properties();
  IPropertiesDialog<TRectifier>::SetCurrent(nullptr);
  EXPECT_EQ(dialog.shown, (std::vector<TRectifier*>{&rectifier, &rectifier}));
  EXPECT_EQ(windows.log, std::vector<std::string>{"1 RefreshRectifierBinding"});
}

TEST(Rectifier, ApplyFlashParamsTakesTheReportedBlock) {
  TRectifier rectifier;
  rectifier.EndMode = emZero;
  TFlashData& reported = rectifier.FlashData;
  reported.Asymmetrical = true;
  reported.MaxUc = 12;
  reported.MaxUa = 6;
  reported.UUnit = "V";
  reported.MaxIc = 50;
  reported.MaxIa = 25;
  reported.IUnit = "mA";
  reported.MaxRefc = 2000;
  reported.MaxRefa = 1000;
  reported.RefUnit = "mV";
  reported.ControlModeOptions = 1 | 4 | 8;
  reported.Polarity = 0;
  reported.MinTimeScaleValue = 100;
  reported.MinTimeScaleUnit = 0;
  reported.ReversePause = 70000;

  rectifier.ApplyFlashParams();
  EXPECT_TRUE(rectifier.Asymmetrical);
  EXPECT_EQ(rectifier.MaxUc, 12);
  EXPECT_EQ(rectifier.MaxUa, 6);
  EXPECT_EQ(rectifier.MaxIc, 50);
  EXPECT_EQ(rectifier.MaxIa, 25);
  EXPECT_EQ(rectifier.IUnit, "mA");
  EXPECT_EQ(rectifier.MaxRefc, 2000);
  EXPECT_EQ(rectifier.MaxRefa, 1000);
  EXPECT_EQ(rectifier.RefUnit, "mV");
  EXPECT_TRUE(rectifier.CurrentMode);
  EXPECT_FALSE(rectifier.VoltageMode);
  EXPECT_TRUE(rectifier.RefMode);
  EXPECT_TRUE(rectifier.BothMode);
  EXPECT_EQ(rectifier.Polarity, polUnipolar);
  EXPECT_EQ(rectifier.MinTimeScale, 100);
  EXPECT_EQ(rectifier.MinTimeUnit, tuMicroseconds);
  EXPECT_EQ(rectifier.ReversePause, 4464) << "the low 16 bits";
  EXPECT_EQ(rectifier.EndMode, emZero) << "never touched";

  // Values outside their enumerations leave the configured ones.
  reported.Polarity = 2;
  reported.MinTimeScaleUnit = 6;
  rectifier.ApplyFlashParams();
  EXPECT_EQ(rectifier.Polarity, polUnipolar);
  EXPECT_EQ(rectifier.MinTimeUnit, tuMicroseconds);
}

}  // namespace
