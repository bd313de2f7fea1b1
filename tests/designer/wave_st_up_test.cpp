// The function dialog's logic: what it shows for a rectifier and a waveform, the time-unit
// raise, the checks that hold OK, what OK takes back (with the track moves) and its help.
#include "designer/wave_st_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "link/rectifier.h"
#include "platform/help.h"
#include "recipe/waveform.h"
#include "tests/designer/designer_fixture.h"
#include "tests/recipe/same_waveform.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Shared fixture: every test gets its own prompter, rectifier, fake view and a dialog built on
// that view. The dialog's Rectifier already points at the fixture's rectifier when a test body
// starts.
class SetupDlgTest : public testing::Test {
 protected:
  // SetFields reads the rectifier's modes and smallest unit, so the pointer has to be set before
  // any test calls SetFields.
  SetupDlgTest() { dialog.Rectifier = &rectifier; }

  // Records each message box the dialog raises; the close-query tests check its shown list for
  // caption, text and icon.
  ScriptedPrompter prompter;
  TRectifier rectifier;
  FakeSetupView view;
  // Declared after view, so the view is constructed before the dialog that takes it and is
  // destroyed after it.
  TSetupDlg dialog{view};
};

// Every slot of both tracks equal.
bool SameSlots(const TWaveformPoints& a, const TWaveformPoints& b) {
  // The four-iterator std::equal also returns false when the two tracks differ in length. Points
  // are compared with PointsEqual, not operator==.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), TWaveform::PointsEqual);
}

using Units = std::array<bool, 6>;

// One row per test: the rectifier's four mode flags and smallest time unit, and which of the six
// unit buttons should end up enabled.
struct EnablingCase {
  const char* name;
  bool current, voltage, both, ref;
  TTimeUnit minUnit;
  Units enabled;  // µs, ms, s, min, hrs, days
};

class SetFieldsEnabling : public SetupDlgTest, public testing::WithParamInterface<EnablingCase> {};

}  // namespace

// Each mode flag passes straight through to its Enabled field. UnitEnabled depends only on
// MinTimeUnit, because SetFields gets an empty waveform.
TEST_P(SetFieldsEnabling, FollowsTheRectifiersModesAndSmallestUnit) {
  const EnablingCase& c = GetParam();
  rectifier.CurrentMode = c.current;
  rectifier.VoltageMode = c.voltage;
  rectifier.BothMode = c.both;
  rectifier.RefMode = c.ref;
  rectifier.MinTimeUnit = c.minUnit;
  dialog.SetFields(TWaveform{});
  EXPECT_EQ(dialog.Shown.CurrentEnabled, c.current);
  EXPECT_EQ(dialog.Shown.VoltageEnabled, c.voltage);
  EXPECT_EQ(dialog.Shown.BothEnabled, c.both);
  EXPECT_EQ(dialog.Shown.RefElecEnabled, c.ref);
  EXPECT_EQ(dialog.Shown.UnitEnabled, c.enabled);
  // SetFields has to tell the view at least once that the control state changed, or the screen
  // would not show the new enabling.
  EXPECT_GT(view.stateChanges, 0);
}

// The table shows that units below the rectifier's smallest unit are disabled: a minimum of
// minutes turns off µs, ms and s. A minimum of hours or days turns off nothing. The name lambda
// makes each row's name the test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, SetFieldsEnabling,
    testing::Values(
        EnablingCase{"Microseconds", true, true, true, true, tuMicroseconds,
                     Units{1, 1, 1, 1, 1, 1}},
        EnablingCase{"Milliseconds", true, false, false, false, tuMilliseconds,
                     Units{0, 1, 1, 1, 1, 1}},
        EnablingCase{"Seconds", false, true, false, true, tuSeconds, Units{0, 0, 1, 1, 1, 1}},
        EnablingCase{"Minutes", false, false, true, false, tuMinutes, Units{0, 0, 0, 1, 1, 1}},
        EnablingCase{"Hours", true, true, false, false, tuHours, Units{1, 1, 1, 1, 1, 1}},
        EnablingCase{"Days", true, true, false, false, tuDays, Units{1, 1, 1, 1, 1, 1}}),
    [](const testing::TestParamInfo<EnablingCase>& info) { return info.param.name; });

TEST_F(SetupDlgTest, SetFieldsShowsTheWaveformOneAfterAnother) {
  struct Case {
    TFuncType func;
    TTimeUnit unit;
    TSetupFunction function;
    bool refElec;
    // nullopt means SetFields leaves every unit button unchecked. This happens for hours and days,
    // which have none of the four buttons checked here.
    std::optional<TTimeUnit> checked;
  };
  // One dialog for all, in this order: a Reference waveform after a Voltage one ticks the box
  // only for itself, and an hours waveform checks no unit after a minutes one.
  const Case cases[] = {
      {ftVoltage, tuMicroseconds, TSetupFunction::Voltage, false, tuMicroseconds},
      {ftReference, tuMilliseconds, TSetupFunction::Voltage, true, tuMilliseconds},
      {ftVoltage, tuSeconds, TSetupFunction::Voltage, false, tuSeconds},
      {ftCurrentRef, tuMinutes, TSetupFunction::Both, true, tuMinutes},
      {ftCurrentVoltage, tuHours, TSetupFunction::Both, false, std::nullopt},
      {ftCurrent, tuDays, TSetupFunction::Current, false, std::nullopt}};
  for (const Case& c : cases) {
    TWaveform w;
    w.FuncType = c.func;
    w.XUnit = c.unit;
    // 2500 shows as plain "2500", and the largest int32 cycle count shows without loss as
    // "2147483647".
    w.XScale = 2500;
    w.Cycles = 2147483647;
    // ysDecimal and prRamp are shown as index 1 in their selectors, as checked below.
    w.YScale = ysDecimal;
    w.Precision = prRamp;
    dialog.SetFields(w);
    const TSetupDlgShown& shown = dialog.Shown;
    // All six waveforms share one test body, so the function type's integer labels any failure
    // with the row it came from.
    SCOPED_TRACE(static_cast<int>(c.func));
    // A Reference waveform shows as the Voltage function with the reference box ticked.
    // ftCurrentRef shows as Both with the box ticked.
    EXPECT_EQ(shown.Function, c.function);
    EXPECT_EQ(shown.RefElecChecked, c.refElec);
    EXPECT_EQ(shown.CheckedUnit, c.checked);
    EXPECT_EQ(shown.ScaleText, "2500");
    EXPECT_EQ(shown.CycleText, "2147483647");
    EXPECT_EQ(shown.ScaleIndex, 1);
    EXPECT_EQ(shown.PrecisionIndex, 1);
  }
}

namespace {

// click points to one of the dialog's unit-button handlers. before is the scale text typed first,
// and after is the text expected once the button has been clicked.
struct RaiseCase {
  const char* name;
  TTimeUnit minUnit;
  std::int32_t minScale;
  void (TSetupDlg::*click)();
  TTimeUnit clicked;
  const char* before;
  const char* after;
};

class TimeUnitRaise : public SetupDlgTest, public testing::WithParamInterface<RaiseCase> {};

}  // namespace

// The raise fires only when the clicked unit is the rectifier's MinTimeUnit. A whole number below
// MinTimeScale*100 becomes that product: minimum 5 turns "300" into "500" and minimum 4 turns "-7"
// into "400". Text that is not a whole number, such as "2.5e3" or "", becomes "100".
TEST_P(TimeUnitRaise, RaisesTheScaleOnlyForTheRectifiersOwnUnit) {
  const RaiseCase& c = GetParam();
  rectifier.MinTimeUnit = c.minUnit;
  rectifier.MinTimeScale = c.minScale;
  dialog.SetFields(TWaveform{});
  dialog.ScaleEditChange(c.before);
  (dialog.*c.click)();
  EXPECT_EQ(dialog.Shown.ScaleText, c.after);
  EXPECT_EQ(dialog.Shown.CheckedUnit, c.clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeUnitRaise,
    testing::Values(RaiseCase{"OwnUnitBelow", tuMilliseconds, 5,
                              &TSetupDlg::mSecondsRadioButtonClick, tuMilliseconds, "300", "500"},
                    RaiseCase{"OwnUnitAtTheMinimum", tuMilliseconds, 5,
                              &TSetupDlg::mSecondsRadioButtonClick, tuMilliseconds, "500", "500"},
                    RaiseCase{"OwnUnitAbove", tuMilliseconds, 5,
                              &TSetupDlg::mSecondsRadioButtonClick, tuMilliseconds, "65500",
                              "65500"},
                    RaiseCase{"OwnUnitNotAWholeNumber", tuMilliseconds, 5,
                              &TSetupDlg::mSecondsRadioButtonClick, tuMilliseconds, "2.5e3", "100"},
                    RaiseCase{"OwnUnitEmpty", tuSeconds, 2, &TSetupDlg::SecondsRadioButtonClick,
                              tuSeconds, "", "100"},
                    RaiseCase{"OwnMicroseconds", tuMicroseconds, 3,
                              &TSetupDlg::uSecondsRadioButtonClick, tuMicroseconds, "100", "300"},
                    RaiseCase{"OwnMinutes", tuMinutes, 4, &TSetupDlg::MinutesRadioButtonClick,
                              tuMinutes, "-7", "400"},
                    RaiseCase{"OtherUnit", tuMilliseconds, 5, &TSetupDlg::SecondsRadioButtonClick,
                              tuSeconds, "300", "300"},
                    RaiseCase{"OtherUnitKeepsAnyText", tuMilliseconds, 5,
                              &TSetupDlg::uSecondsRadioButtonClick, tuMicroseconds, "abc", "abc"}),
    [](const testing::TestParamInfo<RaiseCase>& info) { return info.param.name; });

namespace {

// One row per close attempt: the scale and cycle text, the rectifier's minimum, the unit checked
// through the waveform's XUnit, and the expected box and focused control.
struct CloseCase {
  const char* name;
  const char* scale;
  const char* cycles;
  TTimeUnit minUnit;
  std::int32_t minScale;
  TTimeUnit checked;
  const char* caption;  // nullptr: OK closes
  const char* text;
  // The control expected to get focus after the box. It is only checked when a box is expected;
  // rows that close just fill it with Scale.
  TSetupControl focus;
};

class SetupCloseQuery : public SetupDlgTest, public testing::WithParamInterface<CloseCase> {};

// The messages are compared character for character with what the dialog shows, so they must match
// exactly, including the trailing space.
constexpr const char* ScaleText = "Valid scale value is a multiplum of 100 in the range 100-65500 ";
constexpr const char* CycleText = "Valid cycle range is from 0 to 2147483647";
constexpr auto Scale = TSetupControl::ScaleEdit;
constexpr auto Cycle = TSetupControl::CycleEdit;

}  // namespace

// FormCloseQuery returns whether the dialog may close. On the first failing check it shows exactly
// one exclamation box and focuses exactly that field.
TEST_P(SetupCloseQuery, HoldsTheDialogWithItsBoxUntilTheValuesAreValid) {
  const CloseCase& c = GetParam();
  rectifier.MinTimeUnit = c.minUnit;
  rectifier.MinTimeScale = c.minScale;
  TWaveform w;
  w.XUnit = c.checked;
  dialog.SetFields(w);
  dialog.ScaleEditChange(c.scale);
  dialog.CycleEditChange(c.cycles);
  // The edit-change calls above replace the text that SetFields put in, so only the typed values
  // are checked.
  const bool closes = dialog.FormCloseQuery();
  if (c.caption == nullptr) {
    EXPECT_TRUE(closes);
    EXPECT_TRUE(prompter.shown.empty());
    // A valid close leaves no box and moves no focus.
    EXPECT_TRUE(view.focused.empty());
    return;
  }
  EXPECT_FALSE(closes);
  // ASSERT ends the test here if no box was shown, so shown[0] below is never read from an empty
  // list.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, c.caption);
  EXPECT_EQ(prompter.shown[0].text, c.text);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(view.focused, std::vector<TSetupControl>{c.focus});
}

// The rows cover these rules. The scale must be a multiple of 100 from 100 to 65500. The scale
// format is checked before the minimum (450 against 500 gets the general text). The minimum
// applies only when the checked unit is the rectifier's own unit, and it is not scaled (400 passes
// 5). Hours has no button. Cycles must be a whole number from 0 to 2147483647, and a scale error
// is reported before a cycle error.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupCloseQuery,
    testing::Values(
        CloseCase{"Scale100", "100", "1", tuMilliseconds, 1, tuMilliseconds, nullptr, "", Scale},
        CloseCase{"Scale65500", "65500", "0", tuMilliseconds, 1, tuSeconds, nullptr, "", Scale},
        CloseCase{"Scale150", "150", "1", tuMilliseconds, 1, tuSeconds, "X-axis scale error",
                  ScaleText, Scale},
        CloseCase{"Scale0", "0", "1", tuMilliseconds, 1, tuSeconds, "X-axis scale error", ScaleText,
                  Scale},
        CloseCase{"Scale65600", "65600", "1", tuMilliseconds, 1, tuSeconds, "X-axis scale error",
                  ScaleText, Scale},
        CloseCase{"ScaleAbc", "abc", "1", tuMilliseconds, 1, tuSeconds, "X-axis scale error",
                  ScaleText, Scale},
        // The minimum is compared as it is, not times a hundred: 400 is not below 5.
        CloseCase{"MinimumNotBelow", "400", "1", tuMilliseconds, 5, tuMilliseconds, nullptr, "",
                  Scale},
        CloseCase{"MinimumBelow", "400", "1", tuMilliseconds, 500, tuMilliseconds,
                  "X-axis scale error", "This speed unit requires a minimum scale of 500", Scale},
        CloseCase{"MinimumBelowInMicroseconds", "100", "1", tuMicroseconds, 200, tuMicroseconds,
                  "X-axis scale error", "This speed unit requires a minimum scale of 200", Scale},
        CloseCase{"MinimumOfAnotherUnit", "400", "1", tuMilliseconds, 500, tuSeconds, nullptr, "",
                  Scale},
        CloseCase{"MinimumOfHoursHasNoButton", "400", "1", tuHours, 500, tuHours, nullptr, "",
                  Scale},
        CloseCase{"ScaleBeforeMinimum", "450", "1", tuMilliseconds, 500, tuMilliseconds,
                  "X-axis scale error", ScaleText, Scale},
        CloseCase{"CyclesMost", "100", "2147483647", tuMilliseconds, 1, tuSeconds, nullptr, "",
                  Cycle},
        CloseCase{"CyclesNegative", "100", "-1", tuMilliseconds, 1, tuSeconds, "Value error",
                  CycleText, Cycle},
        CloseCase{"CyclesTooMany", "100", "2147483648", tuMilliseconds, 1, tuSeconds, "Value error",
                  CycleText, Cycle},
        CloseCase{"CyclesNotWhole", "100", "1.5", tuMilliseconds, 1, tuSeconds, "Value error",
                  CycleText, Cycle},
        CloseCase{"CyclesEmpty", "100", "", tuMilliseconds, 1, tuSeconds, "Value error", CycleText,
                  Cycle},
        CloseCase{"ScaleBeforeCycles", "150", "x", tuMilliseconds, 1, tuSeconds,
                  "X-axis scale error", ScaleText, Scale}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

namespace {

// from and active describe the waveform before the dialog, function and refElec are what the user
// picks, and to, activeAfter and moved are what GetFields should leave.
struct TakeCase {
  const char* name;
  TFuncType from;
  TActiveParam active;
  TSetupFunction function;
  bool refElec;
  TFuncType to;
  TActiveParam activeAfter;
  bool moved;
};

class GetFieldsFunction : public SetupDlgTest, public testing::WithParamInterface<TakeCase> {};

}  // namespace

TEST_P(GetFieldsFunction, SetsTheFunctionAndMovesTheOneTrackAlong) {
  const TakeCase& c = GetParam();
  TWaveform w;
  w.FuncType = c.from;
  w.ActiveParam = c.active;
  // Two current points give CurrentHigh 1 and three voltage points give VoltageHigh 2. High is the
  // last used index, not a count.
  SetTrack(w, apCurrent, {{0, 100}, {20, 200}});
  SetTrack(w, apVoltage, {{0, -100}, {10, -200}, {30, -300}});
  // A copy taken before the dialog, so the tracks can be compared after GetFields has changed w in
  // place.
  const TWaveform before = w;
  dialog.SetFields(w);
  dialog.FunctionClick(c.function);
  dialog.RefElecCheckBoxClick(c.refElec);
  dialog.GetFields(w);
  EXPECT_EQ(w.FuncType, c.to);
  EXPECT_EQ(w.ActiveParam, c.activeAfter);
  // Without a move both tracks and their High indexes are untouched.
  if (!c.moved) {
    EXPECT_EQ(w.CurrentHigh, 1);
    EXPECT_EQ(w.VoltageHigh, 2);
    EXPECT_TRUE(SameSlots(w.CurrentPoints, before.CurrentPoints));
    EXPECT_TRUE(SameSlots(w.VoltagePoints, before.VoltagePoints));
  } else if (c.to == ftCurrent) {
    // The voltage track's points are now the current track's.
    EXPECT_EQ(w.CurrentHigh, 2);
    // The three voltage points now make up the current track: High 2 on the current side and 0 on
    // the emptied voltage side.
    EXPECT_TRUE(SameSlots(w.CurrentPoints, before.VoltagePoints));
    EXPECT_EQ(w.VoltageHigh, 0);
  } else {
    EXPECT_EQ(w.VoltageHigh, 1);
    EXPECT_TRUE(SameSlots(w.VoltagePoints, before.CurrentPoints));
    EXPECT_EQ(w.CurrentHigh, 0);
  }
}

// A track moves only between a single current function and a single voltage-side function (Voltage
// or Reference). Voltage to Reference and every change to or from a two-track function move
// nothing. ActiveParam follows the single track and keeps its old value for Both. None keeps the
// function as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, GetFieldsFunction,
    testing::Values(TakeCase{"VoltageToCurrent", ftVoltage, apVoltage, TSetupFunction::Current,
                             false, ftCurrent, apCurrent, true},
                    TakeCase{"ReferenceToCurrent", ftReference, apVoltage, TSetupFunction::Current,
                             true, ftCurrent, apCurrent, true},
                    TakeCase{"CurrentStays", ftCurrent, apCurrent, TSetupFunction::Current, false,
                             ftCurrent, apCurrent, false},
                    TakeCase{"BothToCurrent", ftCurrentVoltage, apVoltage, TSetupFunction::Current,
                             false, ftCurrent, apCurrent, false},
                    TakeCase{"CurrentToVoltage", ftCurrent, apCurrent, TSetupFunction::Voltage,
                             false, ftVoltage, apVoltage, true},
                    TakeCase{"CurrentToReference", ftCurrent, apCurrent, TSetupFunction::Voltage,
                             true, ftReference, apVoltage, true},
                    TakeCase{"VoltageToReference", ftVoltage, apVoltage, TSetupFunction::Voltage,
                             true, ftReference, apVoltage, false},
                    TakeCase{"ReferenceToVoltage", ftReference, apVoltage, TSetupFunction::Voltage,
                             false, ftVoltage, apVoltage, false},
                    TakeCase{"BothToVoltage", ftCurrentRef, apCurrent, TSetupFunction::Voltage,
                             false, ftVoltage, apVoltage, false},
                    TakeCase{"CurrentToBoth", ftCurrent, apCurrent, TSetupFunction::Both, false,
                             ftCurrentVoltage, apCurrent, false},
                    TakeCase{"VoltageToBothWithReference", ftVoltage, apVoltage,
                             TSetupFunction::Both, true, ftCurrentRef, apVoltage, false},
                    TakeCase{"NoneChecked", ftReference, apVoltage, TSetupFunction::None, false,
                             ftReference, apVoltage, false}),
    [](const testing::TestParamInfo<TakeCase>& info) { return info.param.name; });

// GetFields takes the scale and cycle text as numbers and maps selector index 1 back to ysDecimal
// and prRamp. With no unit button checked, XUnit is left alone.
TEST_F(SetupDlgTest, GetFieldsTakesTheScalesUnitAndCycles) {
  TWaveform w;
  w.XUnit = tuHours;
  dialog.SetFields(w);
  // No unit button checked for hours: the unit stays.
  dialog.ScaleEditChange("6500");
  dialog.CycleEditChange("0");
  dialog.Shown.ScaleIndex = 1;
  dialog.Shown.PrecisionIndex = 1;
  dialog.GetFields(w);
  EXPECT_EQ(w.XUnit, tuHours);
  EXPECT_EQ(w.XScale, 6500);
  EXPECT_EQ(w.Cycles, 0);
  EXPECT_EQ(w.YScale, ysDecimal);
  EXPECT_EQ(w.Precision, prRamp);
  // Once a button is checked, the next GetFields takes its unit and replaces the hours.
  dialog.MinutesRadioButtonClick();
  dialog.GetFields(w);
  EXPECT_EQ(w.XUnit, tuMinutes);
}

// MoveListOnFunctionChange decides by the FuncType still in the waveform: for ftCurrent it copies
// the current track to the voltage side.
TEST_F(SetupDlgTest, TheTrackMoveCopiesEverySlotAndLeavesTheFirstPointBehind) {
  TWaveform w;
  w.FuncType = ftCurrent;
  // Distinct values in every slot, so any slot that is not copied would show up.
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i)
    w.CurrentPoints[i] = {i, 1000 - i};
  w.CurrentHigh = 7;
  w.VoltageHigh = 3;
  WaveStUp::MoveListOnFunctionChange(w);
  // All 201 slots, also those above the last index.
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i)
    EXPECT_TRUE(TWaveform::PointsEqual(w.VoltagePoints[i], {i, 1000 - i})) << i;
  // The High indexes move with the points: the voltage side takes the current side's 7 and the
  // current side drops to 0.
  EXPECT_EQ(w.VoltageHigh, 7);
  EXPECT_EQ(w.CurrentHigh, 0);
  // The current track is not cleared; its first slot still holds the original point.
  EXPECT_TRUE(TWaveform::PointsEqual(w.CurrentPoints[0], {0, 1000}));

  // The two-track functions move nothing.
  for (const TFuncType both : {ftCurrentVoltage, ftCurrentRef}) {
    w.FuncType = both;
    const TWaveform before = w;
    WaveStUp::MoveListOnFunctionChange(w);
    // SameWaveform compares the whole waveform, so neither track nor High index may change for a
    // two-track function.
    EXPECT_TRUE(SameWaveform(w, before));
  }
}

// EditWaveformSetup points the dialog at the given rectifier, fills it from the waveform and runs
// the view's script as the modal loop. Only a true result from the script writes the fields back
// into the waveform.
TEST_F(SetupDlgTest, EditWaveformSetupTakesTheFieldsOnlyOnOk) {
  const TRectifier other;
  TWaveform w;
  w.XScale = 1000;
  const TWaveform before = w;
  // Cancel after edits: the waveform stays.
  view.script = [&] {
    // The rectifier is switched before the loop runs, so checks made during editing already use
    // the new one.
    EXPECT_EQ(dialog.Rectifier, &other);
    dialog.ScaleEditChange("2000");
    dialog.FunctionClick(TSetupFunction::Voltage);
    return false;
  };
  // The edits happen inside the dialog, but false from the loop leaves the waveform exactly as it
  // was.
  EXPECT_FALSE(WaveStUp::EditWaveformSetup(dialog, other, w));
  EXPECT_TRUE(SameWaveform(w, before));
  // OK: the same edits are taken.
  view.script = [&] {
    dialog.ScaleEditChange("2000");
    dialog.FunctionClick(TSetupFunction::Voltage);
    // OK returns only what the close query allows, so a bad scale here would end the edit as if
    // cancelled.
    return dialog.FormCloseQuery();
  };
  EXPECT_TRUE(WaveStUp::EditWaveformSetup(dialog, rectifier, w));
  EXPECT_EQ(dialog.Rectifier, &rectifier);
  EXPECT_EQ(w.XScale, 2000);
  EXPECT_EQ(w.FuncType, ftVoltage);
}

// FormHelp returns true when it has handled the request itself and false when the window's normal
// help path should run. callHelp reports the same choice the other way round.
TEST_F(SetupDlgTest, OnlyThePopupKindsOfHelpGoStraightToTheHelpFile) {
  RecordingHelp help;
  Help::SetApplicationHelpFile("/opt/kestrum/Kestrum.hlp");
  bool callHelp = false;
  // The position packs y in the high 16 bits and x in the low 16 bits; the recorded popup below
  // reads "at 120,340".
  EXPECT_TRUE(TSetupDlg::FormHelp(Help::SetPopupPos, (340u << 16) | 120u, callHelp));
  EXPECT_FALSE(callHelp);
  // The popup is sent to the help file with the control's help id and the position stored by the
  // previous SetPopupPos call.
  EXPECT_TRUE(TSetupDlg::FormHelp(Help::ContextPopup, TSetupDlg::CycleEditHelp, callHelp));
  EXPECT_FALSE(callHelp);
  // A topic takes the window's usual way.
  EXPECT_FALSE(TSetupDlg::FormHelp(Help::Context, TSetupDlg::ScaleEditHelp, callHelp));
  EXPECT_TRUE(callHelp);
  // The help button asks the help file for context 0.
  TSetupDlg::HelpBtnClick();
  // Only two calls are recorded: SetPopupPos sends nothing itself, and the Context request was
  // handed back rather than sent.
  EXPECT_EQ(help.calls, (std::vector<std::string>{"/opt/kestrum/Kestrum.hlp popup 96 at 120,340",
                                                  "/opt/kestrum/Kestrum.hlp context 0"}));
  // The help file name is process-wide, so it is cleared before the next test runs.
  Help::SetApplicationHelpFile({});
}
