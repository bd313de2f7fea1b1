#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/name_tables.h"

class TRectifier;
class TWaveform;

// The function radio button checked in the "Function" group.
enum class TSetupFunction : std::uint8_t { None, Current, Voltage, Both };

// The controls of the function dialog a focus can be sent to.
enum class TSetupControl : std::uint8_t { OkButton, ScaleEdit, CycleEdit };

// What the function dialog shows, as its logic sets it. Texts are CP1252.
struct TSetupDlgShown {
  bool CurrentEnabled = true;
  bool VoltageEnabled = true;
  bool BothEnabled = true;
  bool RefElecEnabled = true;
  // The time-unit radio buttons by TTimeUnit (µs, ms, s, min, hrs, days); hrs and days are never
  // visible.
  std::array<bool, 6> UnitEnabled{true, true, true, true, true, true};
  std::optional<TTimeUnit> CheckedUnit;  // none: no time-unit button checked
  std::string ScaleText;
  std::string CycleText;
  TSetupFunction Function = TSetupFunction::None;
  bool RefElecChecked = false;
  std::int32_t ScaleIndex = 0;      // "Full scale", "1/10"
  std::int32_t PrecisionIndex = 0;  // "Pulse", "Ramp"

  bool operator==(const TSetupDlgShown&) const = default;
};

// "Waveform function": sets a waveform's time scale and unit, its cycles and its function within
// what the designer's rectifier allows (its modes, its minimum time unit and scale). The scale
// and precision groups only show the waveform's values and hand them back. The waveform changes
// only on OK, and OK closes only with valid values. Its window (SetupDialog) holds it and shows
// TSetupDlg::Shown; made once with the designer's window. Main thread only.
class TSetupDlg {
 public:
  // The help contexts of the controls in the program's help file.
  static constexpr std::uint32_t ScaleEditHelp = 86;
  static constexpr std::uint32_t TimeUnitHelp = 87;
  static constexpr std::uint32_t CurrentHelp = 88;
  static constexpr std::uint32_t VoltageHelp = 89;
  static constexpr std::uint32_t BothHelp = 90;
  static constexpr std::uint32_t RefElecHelp = 91;
  static constexpr std::uint32_t ScaleGroupHelp = 92;
  static constexpr std::uint32_t PrecisionGroupHelp = 94;
  static constexpr std::uint32_t CycleEditHelp = 96;

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally, OK focused; true when it closed with OK.
    virtual bool ShowModal() = 0;
    // Shown changed: show it again.
    virtual void StateChanged() = 0;
    virtual void Focus(TSetupControl control) = 0;
  };

  explicit TSetupDlg(IView& view) : view_(view) {}

  // The controls from the waveform, enabled by the rectifier (Rectifier must be set).
  void SetFields(const TWaveform& waveform);
  // The waveform from the controls; run only after FormCloseQuery let OK through.
  void GetFields(TWaveform& waveform) const;
  // Closing with OK: true when the scale and the cycles are valid; otherwise the box has been
  // shown, the edit concerned has the focus and the dialog stays.
  bool FormCloseQuery();
  bool ShowModal() { return view_.ShowModal(); }

  // The user's edits and clicks.
  void ScaleEditChange(std::string_view text);
  void CycleEditChange(std::string_view text);
  void uSecondsRadioButtonClick() { TimeUnitClick(tuMicroseconds); }
  void mSecondsRadioButtonClick() { TimeUnitClick(tuMilliseconds); }
  void SecondsRadioButtonClick() { TimeUnitClick(tuSeconds); }
  void MinutesRadioButtonClick() { TimeUnitClick(tuMinutes); }
  void FunctionClick(TSetupFunction function);
  void RefElecCheckBoxClick(bool checked);

  // Help requests: the pop-up kinds go straight to the help system with the program's help file
  // (true when shown, CallHelp false); any other request is left to the window's usual way
  // (CallHelp true).
  static bool FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp);
  // The Help button: the help file's contents.
  static void HelpBtnClick();

  // The designer's rectifier, set by WaveStUp::EditWaveformSetup.
  const TRectifier* Rectifier = nullptr;
  TSetupDlgShown Shown;

 private:
  void TimeUnitClick(TTimeUnit unit);
  void SetShown(const TSetupDlgShown& shown);

  IView& view_;
};

namespace WaveStUp {

// Shows the function dialog for the rectifier and the waveform; on OK the waveform takes the
// fields. On Cancel it is unchanged.
bool EditWaveformSetup(TSetupDlg& dialog, const TRectifier& rectifier, TWaveform& waveform);

// A change of function to or from Current moves the track: from a Current waveform all 201 slots
// of the current track go over the voltage track, which takes its last index, and the current
// track keeps only its first point; from Voltage or Reference the same the other way round. The
// two-track functions move nothing.
void MoveListOnFunctionChange(TWaveform& waveform);

// The texts the dialog checks, as numbers.
std::optional<std::int32_t> ValidScale(std::string_view text);
std::optional<std::int32_t> ValidCycles(std::string_view text);

}  // namespace WaveStUp
