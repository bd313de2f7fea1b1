// The rectifier list: numbering, lookup, serial-number conflicts and the run-status grammar.
#include <gtest/gtest.h>

#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/rectifiers.h"

namespace {

class RectifierListTest : public testing::Test {
 protected:
  TRectifier& Add(std::uint16_t number, const std::string& port = "COM1",
                  const std::string& serial = "", const std::string& address = "") {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    item->PCPort = port;
    item->SerialNumber = serial;
    item->NetAddress = address;
    // The reference is taken before the move, since `item` is empty afterwards and the object
    // lives on in the tree.
    TRectifier& rectifier = *item;
    rectifier.UpdateNode(3, tree.AddChild(tree.RectifiersNode(), "New", std::move(item)));
    return rectifier;
  }

  TObjectsTree tree;
};

// An empty branch gives number 1. Filling 256 down to 1 in reverse branch order shows the number
// is chosen by value, not by position. With all 256 numbers taken, NewRectifier returns nullptr.
TEST_F(RectifierListTest, NewTakesTheLowestFreeNumberUpTo256) {
  EXPECT_EQ(Rectifiers::NewRectifier(tree)->Number, 1);
  for (int number = 256; number >= 1; --number)
    Add(static_cast<std::uint16_t>(number));
  EXPECT_EQ(Rectifiers::RectifierCount(tree), 256);
  EXPECT_EQ(Rectifiers::NewRectifier(tree), nullptr);

  TRectifier* third = Rectifiers::FindRectifier(tree, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Number, 3);
  // Deleting number 3 leaves a single gap, so the next NewRectifier takes 3 rather than 257. The
  // object it returns belongs to the caller and is attached to no node.
  third->Delete();
  EXPECT_EQ(Rectifiers::FindRectifier(tree, 3), nullptr);
  const std::unique_ptr<TRectifier> created = Rectifiers::NewRectifier(tree);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Number, 3);
  EXPECT_EQ(created->Name, "New");
  EXPECT_EQ(TreeChildUnit::FindNode(created.get()), nullptr) << "not in the tree yet";
}

// Two entries share number 4, and the one added first is returned. Number 0 is never found, since
// numbering starts at 1.
TEST_F(RectifierListTest, FindTakesTheFirstInBranchOrder) {
  TRectifier& first = Add(4);
  Add(4);
  EXPECT_EQ(Rectifiers::FindRectifier(tree, 4), &first);
  EXPECT_EQ(Rectifiers::FindRectifier(tree, 0), nullptr);
}

// From the table, a later entry is disconnected and the check returns true only when an earlier
// connected entry has the same non-empty serial at another port or another address. Equal port and
// address, empty serials or an unconnected earlier entry leave every entry as it was.
TEST_F(RectifierListTest, SerialConflictsCutOffTheLaterEntry) {
  struct Entry {
    const char* port;
    const char* address;
    const char* serial;
    bool connected;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    bool result;
    std::vector<bool> connectedAfter;
  };
  const Case cases[] = {
      {"one rectifier", {{"COM1", "", "S1", true}}, false, {true}},
      {"same unit at two ports",
       {{"COM1", "", "S1", true}, {"COM2", "", "S1", true}},
       true,
       {true, false}},
      {"same unit at two addresses",
       {{"COM1", "01", "S1", true}, {"COM1", "02", "S1", true}},
       true,
       {true, false}},
      {"same port and address",
       {{"COM1", "", "S1", true}, {"COM1", "", "S1", true}},
       false,
       {true, true}},
      {"empty serial numbers",
       {{"COM1", "", "", true}, {"COM2", "", "", true}},
       false,
       {true, true}},
      {"earlier one not connected",
       {{"COM1", "", "S1", false}, {"COM2", "", "S1", true}},
       false,
       {false, true}},
      {"different units",
       {{"COM1", "", "S1", true}, {"COM2", "", "S2", true}},
       false,
       {true, true}},
      {"third against first",
       {{"COM1", "", "S1", true}, {"COM2", "", "S2", true}, {"COM3", "", "S1", true}},
       true,
       {true, true, false}},
  };
  for (const Case& c : cases) {
    // Clearing the branch per case restarts numbering at 1 and keeps Item(i) in step with list[i].
    tree.DeleteChildren(tree.RectifiersNode());
    std::vector<TRectifier*> list;
    for (const Entry& e : c.entries) {
      TRectifier& r = Add(static_cast<std::uint16_t>(list.size() + 1), e.port, e.serial, e.address);
      r.SetConnected(e.connected);
      list.push_back(&r);
    }
    EXPECT_EQ(Rectifiers::CheckSerialConflicts(tree), c.result) << c.what;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->Connected, c.connectedAfter[i]) << c.what << " entry " << i;
      // Children stay in insertion order here, so Item(i) is the node of list[i]. Only an entry
      // the check cut off must show image 3.
      const int image = tree.RectifiersNode()->Item(static_cast<int>(i))->ImageIndex();
      if (c.connectedAfter[i] != c.entries[i].connected)
        EXPECT_EQ(image, 3) << c.what << " entry " << i;
      else
        EXPECT_NE(image, 3) << c.what << " entry " << i;
    }
  }
}

// Traced through the table: a leading "!" sets Alarm and is dropped. The state word then matches
// case-insensitively only as the whole rest of the line, and anything else gives Passive.
// "LoadRecipe" anywhere sets the pending flag and takes the text after it, less one space, as the
// file. It wins over "ForcePanel", so "LoadRecipe ForcePanel" names a file and leaves ForcePanel
// false.
TEST(RectifierRunStatus, ParsesTheRunStatusLine) {
  struct Case {
    const char* line;
    TRunState state;
    bool alarm;
    bool loadRecipe;
    const char* file;
    bool forcePanel;
  };
  const Case cases[] = {
      {"Running", Running, false, false, "", false},
      {"!Paused", Paused, true, false, "", false},
      {"paused", Paused, false, false, "", false},
      {"ANTIBURNING", AntiBurning, false, false, "", false},
      {"Ended", Ended, false, false, "", false},
      {"Stopped", Stopped, false, false, "", false},
      {"Paused now", Passive, false, false, "", false},
      {" Running", Passive, false, false, "", false},
      {"Runnin\xE9", Passive, false, false, "", false},
      {"", Passive, false, false, "", false},
      {"!", Passive, true, false, "", false},
      {"LoadRecipe Bath 1.vorn", Passive, false, true, "Bath 1.vorn", false},
      {"!LoadRecipe", Passive, true, true, "", false},
      {"xLoadRecipe:abc", Passive, false, true, ":abc", false},
      {"!ForcePanel", Passive, true, false, "", true},
      {"Running ForcePanel", Passive, false, false, "", true},
      {"LoadRecipe ForcePanel", Passive, false, true, "ForcePanel", false},
  };
  for (const Case& c : cases) {
    TRectifier rectifier;
    // Starting Alarm at the opposite of the expected value proves the parse writes it rather than
    // leaving it.
    rectifier.Alarm = !c.alarm;  // every line sets or clears it
    EXPECT_EQ(rectifier.ParseRunStatus(c.line), c.state) << c.line;
    EXPECT_EQ(rectifier.Alarm, c.alarm) << c.line;
    EXPECT_EQ(rectifier.LoadRecipePending, c.loadRecipe) << c.line;
    EXPECT_EQ(rectifier.LoadRecipeFile, c.file) << c.line;
    EXPECT_EQ(rectifier.ForcePanel, c.forcePanel) << c.line;
    // ParseRunStatus only returns the state, so RunState keeps its default.
    EXPECT_EQ(rectifier.RunState, Passive) << "the caller stores the state";
  }
}

// The display name "AntiBurning" differs in case from the "ANTIBURNING" line the parser accepts.
TEST(RectifierRunStatus, StateNames) {
  EXPECT_EQ(Rectifiers::RunStateName(Running), "Running");
  EXPECT_EQ(Rectifiers::RunStateName(AntiBurning), "AntiBurning");
  EXPECT_EQ(Rectifiers::RunStateName(Passive), "Passive");
}

}  // namespace
