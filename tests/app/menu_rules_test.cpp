// The enabling rules of the objects tree's object popup, the Rectifier menu and the run actions,
// row by row.
#include "app/menu_rules.h"

#include <gtest/gtest.h>

#include "link/rectifier.h"
#include "recipe/device.h"
#include "recipe/electrolyte.h"

namespace {

using namespace MenuRules;

TEST(ChildPopup, ARectifierOffersConnectOrDisconnectByItsConnection) {
  // A fresh rectifier is neither connected nor default, so its popup offers only Connect, Stop and
  // Renumber.
  TRectifier rectifier;
  TChildPopup expected;
  expected.ConnectVisible = true;
  expected.StopVisible = true;
  expected.RenumberVisible = true;
  EXPECT_EQ(ChildPopup(rectifier), expected);

  // Connecting swaps Connect for Disconnect, Default shows as a check, and Stop and Renumber stay.
  rectifier.SetConnected(true);
  rectifier.Default = true;
  expected.ConnectVisible = false;
  expected.DisconnectVisible = true;
  expected.DefaultChecked = true;
  EXPECT_EQ(ChildPopup(rectifier), expected);
}

TEST(ChildPopup, ADeviceOffersRenumberAndAnElectrolyteNeither) {
  TDevice device;
  TChildPopup expected;
  expected.RenumberVisible = true;
  EXPECT_EQ(ChildPopup(device), expected);

  // An electrolyte shows no item at all; only its Default mark comes through.
  TElectrolyte electrolyte;
  electrolyte.Default = true;
  EXPECT_EQ(ChildPopup(electrolyte), TChildPopup{.DefaultChecked = true});
}

TEST(RectifierMenu, WithoutASelectedRectifierOnlyConnectAllMayBeOffered) {
  // With no rectifier selected, ConnectAll follows the rectifier count alone: off for 0, on for 3.
  EXPECT_EQ(RectifierMenu(nullptr, 0), TRectifierMenu{});
  TRectifierMenu expected;
  expected.ConnectAll = true;
  EXPECT_EQ(RectifierMenu(nullptr, 3), expected);
  EXPECT_FALSE(RectifierMenu(nullptr, 3).IRComp) << "IR compensation keeps its state";
}

TEST(RectifierMenu, ByConnectionRunStateAndReportedControlModes) {
  struct Case {
    bool connected;
    TRunState state;
    std::uint8_t controlModes;
    TRectifierMenu expected;
  };
  // Output commands, flash and dual anode: Local, Idle, Zero, Reset, Flash, Dual.
  auto menu = [](bool output, bool irComp, bool immediate, bool flash) {
    // All five output commands share one flag, and ConnectAll is on in every row because each case
    // passes a count of 1.
    TRectifierMenu m;
    m.SetImmediateOutput = immediate;
    m.IRComp = irComp;
    m.LocalOperation = m.SetIdle = m.ZeroOutput = m.SoftReset = m.DualAnode = output;
    m.Flash = flash;
    m.ConnectAll = true;
    return m;
  };
  // From the rows: output commands need a connected rectifier that is Stopped, Ended or Passive.
  // Flash needs one that is not Running, Paused or AntiBurning, connected or not. Immediate output
  // needs a connection. IRComp needs a connection and bit value 4 in the control modes, so 7 and 4
  // show it while 3 and 2 do not.
  const Case cases[] = {
      {true, Stopped, 7, menu(true, true, true, true)},
      {true, Ended, 3, menu(true, false, true, true)},
      {true, Passive, 4, menu(true, true, true, true)},
      {false, Passive, 7, menu(false, false, false, true)},
      {false, Stopped, 4, menu(false, false, false, true)},
      {true, Running, 7, menu(false, true, true, false)},
      {true, Paused, 7, menu(false, true, true, false)},
      {true, AntiBurning, 2, menu(false, false, true, false)},
      {false, Running, 7, menu(false, false, false, false)},
  };
  for (const Case& c : cases) {
    TRectifier rectifier;
    rectifier.SetConnected(c.connected);
    rectifier.SetRunState(c.state);
    rectifier.FlashData.ControlModeOptions = c.controlModes;
    // The second argument is the rectifier count; a failure prints the connection, the state's
    // name and the modes.
    EXPECT_EQ(RectifierMenu(&rectifier, 1), c.expected)
        << c.connected << " " << RunStateNames[c.state] << " " << int(c.controlModes);
  }
}

TEST(RunActions, TheRunActionsFollowTheActiveWindowRowByRow) {
  struct Case {
    const char* row;
    TActiveWindow window;
    TRunActions expected;
  };
  auto actions = [](bool pause, bool stop, bool run, const char* hint, bool download, bool edit) {
    TRunActions a;
    a.Pause = pause;
    a.Stop = stop;
    a.Run = run;
    if (hint != nullptr)
      a.RunHint = hint;
    a.Download = download;
    a.EditActions = edit;
    return a;
  };
  // A window whose rectifier is connected, with the given state and on-line flag, and whose last
  // field is false; only the "reports inputs" row sets it.
  auto connected = [](TRunState state, bool online) {
    return TActiveWindow{true, true, true, online, state, false};
  };
  auto withExcel = [](TRunActions a, bool hasVin) {
    a.OpenExcelLink = hasVin;
    return a;
  };
  // A window with a disconnected rectifier that is still on-line can be taken off-line; otherwise
  // it matches the other disconnected rows.
  TRunActions offline = actions(false, false, false, nullptr, false, true);
  offline.TakeOffline = true;
  // From the rows: Pause shows only while running. Stop shows while running, paused or
  // anti-burning. Run needs a connected, on-line rectifier that is not running, and its hint is
  // Resume after a pause or anti-burning. Download needs a connected rectifier off-line. Editing
  // closes while a recipe runs, pauses or anti-burns. The Excel link needs a connected rectifier
  // whose window reports inputs.
  const Case cases[] = {
      {"no window", {}, TRunActions{}},
      {"no rectifier",
       {true, false, false, true, Passive, true},
       actions(false, false, false, nullptr, false, true)},
      {"not connected, off-line",
       {true, true, false, false, Running, true},
       actions(false, false, false, nullptr, false, true)},
      {"not connected, on-line", {true, true, false, true, Running, true}, offline},
      {"running", connected(Running, true),
       withExcel(actions(true, true, false, "Run", false, false), false)},
      {"paused", connected(Paused, true),
       withExcel(actions(false, true, true, "Resume", false, false), false)},
      {"anti-burning", connected(AntiBurning, true),
       withExcel(actions(false, true, true, "Resume", false, false), false)},
      {"stopped, on-line", connected(Stopped, true),
       withExcel(actions(false, false, true, "Run", false, true), false)},
      {"ended, on-line", connected(Ended, true),
       withExcel(actions(false, false, true, "Run", false, true), false)},
      // A rectifier in Passive shows Run enabled: it answers that a passive rectifier cannot run.
      {"passive, on-line", connected(Passive, true),
       withExcel(actions(false, false, true, "Run", false, true), false)},
      {"passive, off-line", connected(Passive, false),
       withExcel(actions(false, false, false, "Run", true, true), false)},
      {"stopped, off-line, reports inputs",
       {true, true, true, false, Stopped, true},
       withExcel(actions(false, false, false, "Run", true, true), true)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunActions(c.window), c.expected) << c.row;
}

}  // namespace
