/*
 * Checks the shared link-type list and LinkTypeRegistry. Initialization and Finalization each
 * leave the shared list empty, even after a stale entry has been added. A registry keeps entries
 * in the order they were added and matches names without regard to case but with regard to spaces.
 * When two names match, the entry added first wins.
 */
#include "recipe/link_types.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkTypes, InitializationEmptiesTheRegistry) {
  SharedUtils::LinkTypeList.Add("Stale", nullptr);
  LinkTypes::Initialization();
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 0);
  SharedUtils::LinkTypeList.Add("Stale", nullptr);
  LinkTypes::Finalization();
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 0);
}

// Each factory counts its calls in its own slot, so the test can tell which function Find handed
// back; all of them return nullptr because only the call matters here.
int madeBy[3];
TStdLink* MakeWaveform(ILinkOwner*) {
  ++madeBy[0];
  return nullptr;
}
TStdLink* MakeDevice(ILinkOwner*) {
  ++madeBy[1];
  return nullptr;
}
TStdLink* MakeSecondWaveform(ILinkOwner*) {
  ++madeBy[2];
  return nullptr;
}

TEST(SharedUtils, LinkTypesKeepRegistrationOrderAndTheFirstNameWins) {
  LinkTypeRegistry types;
  types.Add("Waveform", MakeWaveform);
  types.Add("Serial device", MakeDevice);
  types.Add("WAVEFORM", MakeSecondWaveform);

  ASSERT_EQ(types.Count(), 3);
  EXPECT_EQ(types.Entries()[0].name, "Waveform");
  EXPECT_EQ(types.Entries()[1].name, "Serial device");
  EXPECT_EQ(types.Entries()[2].name, "WAVEFORM");

  EXPECT_EQ(types.IndexOf("waveform"), 0);
  EXPECT_EQ(types.IndexOf("SERIAL DEVICE"), 1);
  EXPECT_EQ(types.IndexOf("Serial device "), -1);
  EXPECT_EQ(types.IndexOf("Immediate output"), -1);
  EXPECT_EQ(types.Find("Immediate output"), nullptr);

  // madeBy is a namespace-level array shared by the factories, so it is zeroed here just before
  // the calls being counted.
  madeBy[0] = madeBy[1] = madeBy[2] = 0;
  types.Find("waveform")(nullptr);
  types.Find("Serial Device")(nullptr);
  EXPECT_EQ(madeBy[0], 1);
  EXPECT_EQ(madeBy[1], 1);
  EXPECT_EQ(madeBy[2], 0);

  types.Clear();
  EXPECT_EQ(types.Count(), 0);
}

}  // namespace
