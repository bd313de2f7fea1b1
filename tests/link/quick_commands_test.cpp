/*
 * Tests the quick-command table: name-to-index and index-to-name lookups, case-insensitive name
 * matching, rejection of unknown names and out-of-range indexes, and a round trip over every
 * entry.
 */
#include "link/quick_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(QuickCommands, NamesMapToTheirIndexesAndBack) {
  struct Case {
    const char* name;
    // Indexes 34 and 40 are the *34 and *40 seen in the handshake transcripts.
    int index;
  } cases[] = {{"Info", 0},           {"Run", 1},
               {"Stop", 2},           {"SysInfo", 6},
               {"Clear", 9},          {"SetBipolar", 25},
               {"RunStatus", 27},     {"GetSerialNumber", 34},
               {"GetFlashable", 40},  {"WriteFlashData", 59},
               {"RepeatForever", 66}, {"SetDescription", 69}};
  for (const Case& c : cases) {
    EXPECT_EQ(QuickCommands::IndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(QuickCommands::NameAt(c.index), c.name);
  }
}

TEST(QuickCommands, LookupIgnoresCaseAndKnowsOnlyTheTable) {
  EXPECT_EQ(QuickCommands::IndexOf("setbipolar"), 25);
  EXPECT_EQ(QuickCommands::IndexOf("RUNSTATUS"), 27);
  // Names outside the table, including a name with a trailing space and an already-quick "*1",
  // have no index.
  for (const char* name : {"Dummy", "RunVorn", "NoLink", "", "Run ", "*1", "GetVref", "PutFile"})
    EXPECT_FALSE(QuickCommands::IndexOf(name).has_value()) << name;
  EXPECT_TRUE(QuickCommands::NameAt(-1).empty());
  // Indexes outside the table give an empty name.
  EXPECT_TRUE(QuickCommands::NameAt(70).empty());
}

TEST(QuickCommands, EveryEntryIsDistinctAndFindsItself) {
  std::set<std::string> seen;
  // Every index below Count must have a non-empty name that is unique and that finds its own index
  // again.
  for (int index = 0; index < QuickCommands::Count; ++index) {
    std::string name(QuickCommands::NameAt(index));
    ASSERT_FALSE(name.empty()) << index;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(QuickCommands::IndexOf(name), index) << name;
  }
}
