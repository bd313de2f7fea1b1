// The rectifier as an item of the objects tree: its label and icon, the three state setters and
// what they announce, Properties and ApplyFlashParams.
#include <gtest/gtest.h>

#include "link/objects_tree.h"
#include "link/options.h"
#include "link/properties_dialog.h"
#include "link/rectifier.h"
#include "tests/support/recording_item_listener.h"

namespace {

// Counts the repaints the tree asks of its view.
class CountingView final : public IObjectsTreeView {
 public:
  // Only the two repaint calls are counted; the node events are accepted and ignored.
  void NodeAdded(TTreeNode&) override {}
  void NodeRemoving(TTreeNode&) override {}
  void NodeChanged(TTreeNode&) override {}
  void ChildrenReordered(TTreeNode&) override {}
  void Repaint() override { ++repaints; }
  void RepaintNow() override { ++repaints; }
  int repaints = 0;
};

class RectifierItemTest : public testing::Test {
 protected:
  // The fixture registers the view and the listener. The destructor removes them and resets the
  // global Options, so a ShowMaxRatingInTree set by one test cannot reach the next.
  RectifierItemTest() {
    tree.AddView(view);
    tree.AddListener(listener);
  }
  ~RectifierItemTest() override {
    tree.RemoveListener(listener);
    tree.RemoveView(view);
    Options = TOptions();
  }

  // The tree takes ownership of the new rectifier under the rectifiers node, labelled "New". The
  // returned reference points to the heap object the tree now owns, so it stays valid while the
  // tree keeps the item.
  TRectifier& Add(std::uint16_t number) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    TRectifier& rectifier = *item;
    tree.AddChild(tree.RectifiersNode(), "New", std::move(item));
    return rectifier;
  }
  // Dereferences without a check, so it is only for rectifiers that are in the tree.
  TTreeNode& NodeOf(const TRectifier& rectifier) { return *TreeChildUnit::FindNode(&rectifier); }

  TObjectsTree tree;
  CountingView view;
  std::vector<std::string> notices;
  RecordingItemListener listener{notices};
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
  // The literal is split because a hex escape takes every hex digit that follows, and "\xB110"
  // would be read as one escape. Square brackets mark the default rectifier. The 0xB1 byte appears
  // for bipolar even without ratings. "10V" and "100A" are the untouched ratings, each shown only
  // when its mode is on.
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
    // With kind 2 the label is rebuilt from the current options and flags.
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
  // MaxIc 20 feeds the current figure. VoltageMode is off, so no V figure is shown, and unipolar
  // adds no mark.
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
  // Disconnected always gives image 0 with overlay 0. Connected without alarm gives 0 for Passive,
  // Stopped and Ended, and 5 for Running, AntiBurning and Paused, where Paused adds overlay 2. An
  // alarm gives 6 whatever the state.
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
    // The poll mark is set before each update so that its clearing shows the icon was redrawn, and
    // each redraw costs exactly one repaint.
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
  // A rectifier outside any tree has no node: UpdateNode draws nothing and leaves StatusPollDue
  // set.
  loose.UpdateNode(3, nullptr);
  EXPECT_TRUE(loose.StatusPollDue);
}

TEST_F(RectifierItemTest, SettersStoreOnlyChangesAndAnnounceThem) {
  TRectifier& rectifier = Add(3);
  Add(4);

  // The node is drawn before the tree's listeners hear.
  struct NodeWatcher final : ITreeChildListener {
    // Records the overlay at the moment of notice, which proves the node was redrawn before the
    // listeners were called.
    void ItemChanged(TTreeChild& item, TItemChanges) override {
      overlays.push_back(item.Node()->OverlayIndex());
    }
    std::vector<int> overlays;
  } watcher;
  tree.AddListener(watcher);
  rectifier.SetConnected(true);
  tree.RemoveListener(watcher);
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_EQ(NodeOf(rectifier).OverlayIndex(), -1);
  EXPECT_EQ(watcher.overlays, std::vector<int>{-1});
  EXPECT_EQ(notices, std::vector<std::string>{"3 changed image bindings"});

  notices.clear();
  rectifier.SetRunState(Paused);
  rectifier.SetAlarm(true);
  EXPECT_EQ(rectifier.RunState, Paused);
  // Paused with an alarm shows 6, since the alarm wins over the paused image.
  EXPECT_EQ(NodeOf(rectifier).ImageIndex(), 6);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"3 changed image bindings", "3 changed image bindings"}));

  // The same values again change nothing and tell no one.
  notices.clear();
  // The repaint count is captured so that repeated equal values can be shown to cost no redraw.
  const int repaints = view.repaints;
  rectifier.SetConnected(true);
  rectifier.SetRunState(Paused);
  rectifier.SetAlarm(true);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(view.repaints, repaints);

  rectifier.Disconnect();
  EXPECT_FALSE(rectifier.Connected);
  // Disconnect returns the icon to the disconnected pair: image 0 and overlay 0.
  EXPECT_EQ(NodeOf(rectifier).ImageIndex(), 0);
  EXPECT_EQ(NodeOf(rectifier).OverlayIndex(), 0);

  // The bound recipe windows alone: the icon stays as it is.
  notices.clear();
  rectifier.StatusPollDue = true;
  // Announces only "changed bindings", not image bindings, and leaves StatusPollDue set because
  // the icon is not refreshed.
  rectifier.RefreshRecipeWindows();
  EXPECT_EQ(notices, std::vector<std::string>{"3 changed bindings"});
  EXPECT_TRUE(rectifier.StatusPollDue) << "no icon refresh";

  // A rectifier in no tree has no one to tell.
  TRectifier loose;
  // The setter still stores the value, but with no node to draw the poll mark stays set.
  loose.SetConnected(true);
  EXPECT_TRUE(loose.Connected);
  EXPECT_TRUE(loose.StatusPollDue);
}

TEST_F(RectifierItemTest, PropertiesRefreshesTheBoundWindowsOnlyAfterOk) {
  struct Dialog final : IPropertiesDialog<TRectifier> {
    // The stub records each rectifier it is shown and returns the preset answer, standing in for
    // OK or Cancel.
    bool Execute(TRectifier& item) override {
      shown.push_back(&item);
      return answer;
    }
    bool answer = false;
    std::vector<TRectifier*> shown;
  } dialog;
  TRectifier& rectifier = Add(1);

  TItemDialogs dialogs;
  rectifier.Properties(dialogs);  // the caller has no rectifier dialog: nothing
  dialogs.Rectifier = &dialog;
  // A cancelled dialog announces nothing.
  rectifier.Properties(dialogs);
  EXPECT_TRUE(notices.empty());
  dialog.answer = true;
  rectifier.Properties(dialogs);
  // Only the two calls made with a dialog present showed it; the one without a dialog showed
  // nothing.
  EXPECT_EQ(dialog.shown, (std::vector<TRectifier*>{&rectifier, &rectifier}));
  EXPECT_EQ(notices, std::vector<std::string>{"1 changed bindings"});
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
  // 1|4|8 is 13. With it, the test expects current, ref and both modes on and voltage mode off.
  reported.ControlModeOptions = 1 | 4 | 8;
  reported.Polarity = 0;
  reported.MinTimeScaleValue = 100;
  reported.MinTimeScaleUnit = 0;
  // 70000 does not fit 16 bits: 70000 − 65536 = 4464 is what the rectifier keeps.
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
