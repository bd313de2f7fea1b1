// The edit actions' enabling as a table.
#include "app/edit_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(EditRules, EditActionsFollowTheSelectionTheHoldersAndTheGate) {
  using EditRules::EditActions;
  using EditRules::TEditActions;
  struct Case {
    bool on;
    bool modified;
    std::uint16_t selected;
    bool holding;
    TEditActions expected;  // Save, Cut, Copy, Duplicate, Delete, Paste, AddWaveform, Enumerate
  };
  const Case cases[] = {
      {true, false, 0, false, {false, false, false, false, false, false, true, true}},
      {true, true, 1, false, {true, true, true, true, true, false, true, true}},
      {true, false, 2, true, {false, false, false, false, false, true, true, true}},
      {true, true, 0, true, {true, false, false, false, false, true, true, true}},
      {false, true, 1, true, {}},  // running, or no window: all off
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditActions(c.on, c.modified, c.selected, c.holding), c.expected)
        << c.on << c.modified << c.selected << c.holding;
}

}  // namespace
