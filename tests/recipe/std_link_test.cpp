/*
 * Tests TStdLink, the base element of a recipe chain, and the name registry that
 * StdLink::CreateLink creates elements from. RecordingOwner stands in for the owner and records
 * online switches, remaining-time texts, modifications and clicks, and it supplies a run state.
 * CountingView counts what the element tells its view, and ScriptedPrompter captures message
 * boxes. The LinkRegistry fixture refills the global LinkTypeList as start-up does and empties it
 * afterwards, so registrations never leak from one test into the next.
 */
#include "recipe/std_link.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/line_writer.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/wf_link.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/type_of.h"

namespace {

// A frame stand-in: counts what its element tells it.
struct CountingView final : ILinkView {
  void LinkChanged() override { ++changed; }
  void LinkDestroyed() override { ++destroyed; }
  int changed = 0;
  int destroyed = 0;
};

TEST(StdLink, ANewElementHasTheBaseDefaults) {
  RecordingOwner owner;
  TLinkPtr link(new TStdLink(&owner));
  EXPECT_EQ(link->Art, "StdLink");
  EXPECT_EQ(link->Description, "");
  EXPECT_EQ(link->Number, 0);
  EXPECT_FALSE(link->Selected);
  EXPECT_EQ(link->Prev, nullptr);
  EXPECT_EQ(link->Next, nullptr);
  EXPECT_EQ(link->LoopTarget, nullptr);
  EXPECT_EQ(link->LoopCount, 0);
  EXPECT_FALSE(link->HasDuration);
  EXPECT_EQ(link->Duration, 0);
  EXPECT_FALSE(link->Charge.Valid);
  EXPECT_EQ(link->Charge.Q, 0);
  EXPECT_EQ(link->TopPanelColour, TTitleColour::InactiveCaption);
  EXPECT_EQ(link->Width, 130);
  EXPECT_EQ(link->Height, 150);

  // The base sends, writes and reads nothing.
  EXPECT_EQ(link->DownloadLineCount(), 1);
  // DownloadLineCount reports 1 even though AddDownloadLines adds no line.
  std::vector<std::string> lines;
  link->AddDownloadLines(lines);
  EXPECT_TRUE(lines.empty());
  LineWriter file;
  link->SaveToText(file);
  EXPECT_EQ(file.contents(), "");
  // LoadTextLine on the base ignores even a key that names one of its own fields.
  link->LoadTextLine("Description=x");
  EXPECT_EQ(link->Description, "");
  // NewLink on the base yields a fresh TStdLink bound to the owner passed in, checked by dynamic
  // type through TypeOf.
  TLinkPtr made(link->NewLink(&owner));
  EXPECT_EQ(TypeOf(*made), typeid(TStdLink));
  EXPECT_EQ(made->Owner(), &owner);
}

TEST(StdLink, CopyFromTakesTheCommonDataButNotThePlaceInTheChain) {
  RecordingOwner owner;
  TStdLink source(&owner), other(&owner), copy(&owner);
  source.Art = "Plug";
  source.SetDescription("Rinse");
  source.Creator = "Ann";
  source.BitmapFileName = "rinse.bmp";
  source.HasDuration = true;
  source.Duration = 5000000;
  source.Charge = {true, 1, 2, 3};
  source.SetNumber(7);
  source.Selected = true;
  source.Next = &other;
  source.LoopTarget = &other;
  source.LoopCount = 4;

  // CopyFrom takes the identity, text, duration and charge. It leaves Number, Selected, Next,
  // LoopTarget and LoopCount at the copy's own defaults, so the copy gets no place in the source's
  // chain.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Art, "Plug");
  EXPECT_EQ(copy.Description, "Rinse");
  EXPECT_EQ(copy.Creator, "Ann");
  EXPECT_EQ(copy.BitmapFileName, "rinse.bmp");
  EXPECT_TRUE(copy.HasDuration);
  EXPECT_EQ(copy.Duration, 5000000);
  EXPECT_TRUE(copy.Charge.Valid);
  EXPECT_EQ(copy.Charge.Q, 3);
  EXPECT_EQ(copy.Number, 0);
  EXPECT_FALSE(copy.Selected);
  EXPECT_EQ(copy.Next, nullptr);
  EXPECT_EQ(copy.LoopTarget, nullptr);
  EXPECT_EQ(copy.LoopCount, 0);
}

TEST(StdLink, DescriptionsAreBoundedAndTheHintFollowsOnlyOnUpdate) {
  TStdLink link(nullptr);
  // 300 characters are cut to the first 255. Hint is not touched until UpdateHint copies
  // Description into it.
  link.SetDescription(std::string(300, 'd'));
  EXPECT_EQ(link.Description, std::string(255, 'd'));
  EXPECT_EQ(link.Hint, "");
  link.UpdateHint();
  EXPECT_EQ(link.Hint, link.Description);
}

TEST(StdLink, EditTakesTheWindowOffLineAndClearsItsRemainingTime) {
  RecordingOwner owner;
  TStdLink link(&owner);
  // Edit reports to the owner exactly once each: off-line, then an empty remaining-time text, and
  // it marks nothing modified.
  link.Edit();
  EXPECT_EQ(owner.online, std::vector<bool>{false});
  EXPECT_EQ(owner.chainRemains, std::vector<std::string>{""});
  EXPECT_TRUE(owner.modified.empty());
}

TEST(StdLink, TheTitleStripColourFollowsSelectionAndRunState) {
  struct Case {
    bool selected;
    TRunState state;
    TTitleColour colour;
  };
  // When selected, Running, Paused and AntiBurning give red and the other listed states give blue.
  // When unselected, the inactive caption colour is used whatever the state.
  const Case cases[] = {
      {true, Running, TTitleColour::Red},
      {true, Paused, TTitleColour::Red},
      {true, AntiBurning, TTitleColour::Red},
      {true, Stopped, TTitleColour::Blue},
      {true, Ended, TTitleColour::Blue},
      {true, Passive, TTitleColour::Blue},
      {false, Running, TTitleColour::InactiveCaption},
      {false, Ended, TTitleColour::InactiveCaption},
  };
  for (const Case& c : cases) {
    RecordingOwner owner;
    owner.runState = c.state;
    TStdLink link(&owner);
    link.SetNumber(12);
    // The stale label shows that selecting rewrites TopLabel to the number as text, while
    // deselecting leaves it as it was.
    link.TopLabel = "stale";
    link.SetSelected(c.selected);
    EXPECT_EQ(link.Selected, c.selected);
    EXPECT_EQ(link.TopPanelColour, c.colour) << c.selected << " " << int(c.state);
    EXPECT_EQ(link.TopLabel, c.selected ? "12" : "stale");
  }
}

TEST(StdLink, ClickKindsCtrlFirstThenRightThenDouble) {
  struct Case {
    TMouseButton button;
    bool ctrl;
    bool doubleClick;
    int kind;
  };
  // Ctrl wins over everything (kind 1), then the right button (2), then a double click (3). A
  // plain left or middle press is kind 0. Each press reports exactly one click, carrying the
  // element itself.
  const Case cases[] = {
      {TMouseButton::Left, false, false, 0},  {TMouseButton::Left, true, false, 1},
      {TMouseButton::Right, true, false, 1},  {TMouseButton::Left, true, true, 1},
      {TMouseButton::Right, false, false, 2}, {TMouseButton::Right, false, true, 2},
      {TMouseButton::Left, false, true, 3},   {TMouseButton::Middle, false, false, 0},
  };
  for (const Case& c : cases) {
    RecordingOwner owner;
    TStdLink link(&owner);
    link.TopPanelMouseDown(c.button, c.ctrl, c.doubleClick);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].first, c.kind);
    EXPECT_EQ(owner.clicks[0].second, &link);
  }
}

TEST(StdLink, TheFrameHearsOfChangesAndOfTheElementsEnd) {
  CountingView view;
  // A raw pointer rather than TLinkPtr, because DeleteLink ends the element; the test neither
  // touches nor frees it afterwards.
  TStdLink* link = new TStdLink(nullptr);
  link->SetView(&view);
  link->SetNumber(3);
  link->SetSelected(true);
  // SetNumber and SetSelected must each reach the view, but the exact number of notifications is
  // left open.
  EXPECT_GE(view.changed, 2);
  EXPECT_EQ(view.destroyed, 0);
  link->DeleteLink();
  EXPECT_EQ(view.destroyed, 1);
}

// The registry as the program fills it at start-up.
class LinkRegistry : public testing::Test {
 protected:
  // The clear comes first so each test sees only the three built-in registrations, in start-up
  // order. The destructor clears again, so names added by a test do not reach the next one.
  LinkRegistry() {
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    DeviceLinks::Initialization();
    OutLink::Initialization();
  }
  ~LinkRegistry() override { SharedUtils::LinkTypeList.Clear(); }

  DefaultOptions options;
  RecordingOwner owner;
  ScriptedPrompter prompter;
};

TEST_F(LinkRegistry, TheBuiltInTypesRegisterInOrderWithoutTheBase) {
  const auto& entries = SharedUtils::LinkTypeList.Entries();
  // Registration order follows the Initialization calls. The base StdLink is never listed, so
  // IndexOf returns -1.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Waveform");
  EXPECT_EQ(entries[1].name, "Serial device");
  EXPECT_EQ(entries[2].name, "Immediate output");
  EXPECT_EQ(SharedUtils::LinkTypeList.IndexOf("StdLink"), -1);
}

TEST_F(LinkRegistry, CreationByNameIgnoresCaseAndKeepsTheNameAsWritten) {
  struct Case {
    const char* name;
    const std::type_info& type;
  };
  // Lookup ignores case, but Art keeps the spelling that was passed in.
  const Case cases[] = {{"waveform", typeid(TWaveformLink)},
                        {"Serial device", typeid(TDeviceLink)},
                        {"IMMEDIATE OUTPUT", typeid(TOutputLink)}};
  for (const Case& c : cases) {
    TLinkPtr link = StdLink::CreateLink(c.name, &owner);
    ASSERT_NE(link, nullptr) << c.name;
    EXPECT_EQ(TypeOf(*link), c.type);
    EXPECT_EQ(link->Art, c.name);
    EXPECT_EQ(link->Owner(), &owner);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LinkRegistry, AnUnknownNameMakesNothingAndSaysNothing) {
  EXPECT_EQ(StdLink::CreateLink("Pump", &owner), nullptr);
  // A trailing space is not trimmed, so this name misses.
  EXPECT_EQ(StdLink::CreateLink("Waveform ", &owner), nullptr);
  EXPECT_TRUE(prompter.shown.empty());
}

// Test factories: one returns null, one throws, and one builds a plain base element.
TStdLink* MakeNothing(ILinkOwner*) {
  return nullptr;
}
TStdLink* MakeFailure(ILinkOwner*) {
  throw std::runtime_error("no");
}
TStdLink* MakePlain(ILinkOwner* owner) {
  return new TStdLink(owner);
}

TEST_F(LinkRegistry, TheFirstRegistrationOfANameWins) {
  // WAVEFORM matches the built-in Waveform without regard to case, and the earlier entry still
  // answers. Rinse is new and creates a TStdLink that keeps the caller's spelling.
  SharedUtils::LinkTypeList.Add("WAVEFORM", MakePlain);
  SharedUtils::LinkTypeList.Add("Rinse", MakePlain);
  TLinkPtr link = StdLink::CreateLink("Waveform", &owner);
  EXPECT_EQ(TypeOf(*link), typeid(TWaveformLink));
  link = StdLink::CreateLink("rinse", &owner);
  EXPECT_EQ(TypeOf(*link), typeid(TStdLink));
  EXPECT_EQ(link->Art, "rinse");
}

TEST_F(LinkRegistry, AFactoryThatMakesNothingIsReportedOneThatFailsIsNot) {
  SharedUtils::LinkTypeList.Add("Empty", MakeNothing);
  SharedUtils::LinkTypeList.Add("Broken", MakeFailure);
  // A factory that returns null raises one Error prompt, "Not this class". A factory that throws
  // is swallowed without a prompt. Both give null.
  EXPECT_EQ(StdLink::CreateLink("Empty", &owner), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text, "Not this class");
  EXPECT_EQ(StdLink::CreateLink("Broken", &owner), nullptr);
  EXPECT_EQ(prompter.shown.size(), 1u);
}

}  // namespace
