/*
 * Draws the rectifier's tree node, clears its reported data, announces state changes, copies
 * reported limits and scales reference potentials. The three setters store a new value and call
 * Changed with the image and bindings flags; UpdateNode then turns RunState, Alarm and Connected
 * into icon and overlay, and builds the label from number, limits and name.
 */
#include "link/rectifier.h"

#include <limits>

#include "link/objects_tree.h"
#include "link/options.h"
#include "link/properties_dialog.h"
#include "link/rounding.h"

namespace {

// Images of the objects tree's image list and its overlays (see the main window's tree images).
constexpr int ImageRectifier = 0;
constexpr int ImageRunning = 5;
constexpr int ImageAlarm = 6;
constexpr int NoOverlay = -1;
constexpr int OverlayDisconnected = 0;
constexpr int OverlayPaused = 2;

// "±" in the program's code page.
constexpr char PlusMinus[] = "\xB1";

}  // namespace

// Starts with the reported data cleared, as ClearSystemInfo leaves it.
TRectifier::TRectifier() {
  Name = "New";
  ClearSystemInfo();
}

// Without a rectifier dialog, or on Cancel, nothing is announced.
void TRectifier::Properties(TItemDialogs& dialogs) {
  if (dialogs.Rectifier != nullptr && dialogs.Rectifier->Execute(*this))
    RefreshRecipeWindows();
}

void TRectifier::UpdateNode(std::uint8_t flags, TTreeNode* node) {
  if (node == nullptr)
    node = TreeChildUnit::FindNode(this);
  if (node == nullptr)
    return;

  // A disconnected rectifier shows the plain image with the disconnected overlay whatever its
  // alarm. When it is connected, an alarm outranks the run state, and Paused reuses the running
  // image with the paused overlay.
  if (flags & 1) {
    int image = ImageRectifier;
    int overlay = OverlayDisconnected;
    if (Connected) {
      overlay = NoOverlay;
      if (Alarm) {
        image = ImageAlarm;
      } else if (RunState == Running || RunState == AntiBurning) {
        image = ImageRunning;
      } else if (RunState == Paused) {
        image = ImageRunning;
        overlay = OverlayPaused;
      }
    }
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    node->SetOverlayIndex(overlay);
    StatusPollDue = false;
    node->Tree().Repaint();
  }

  if (flags & 2) {
    // With number 10, default, unipolar, both modes, 10 V, 100 A and the name Bath, the label is
    // "10: [10V 100A Bath]".
    std::string text = std::to_string(Number) + ": ";
    if (Default)
      text += "[";
    if (Options.ShowMaxRatingInTree) {
      if (Polarity == polBipolar)
        text += PlusMinus;
      if (VoltageMode)
        text += std::to_string(MaxUc) + UUnit + " ";
      if (CurrentMode)
        text += std::to_string(MaxIc) + IUnit + " ";
    }
    text += Name;
    if (Default)
      text += "]";
    node->SetText(text);
  }
}

void TRectifier::ClearSystemInfo() {
  ReportedSerial.clear();
  SysName.clear();
  SysDate.clear();
  SysArt = 0;
  SysVersion = 0;
  // A default-constructed block supplies the cleared values; only the three unit texts are carried
  // over from the old block.
  TFlashData cleared;
  cleared.IUnit = FlashData.IUnit;
  cleared.UUnit = FlashData.UUnit;
  cleared.RefUnit = FlashData.RefUnit;
  FlashData = cleared;
  for (TSamplerChannel& channel : SamplerChannels)
    channel.Present = false;
  HasScope = false;
}

void TRectifier::SetRunState(TRunState state) {
  // Returning early on an equal value keeps repeated polls from announcing and redrawing.
  if (RunState == state)
    return;
  RunState = state;
  Changed(ItemChange::Image | ItemChange::Bindings);
}

void TRectifier::SetAlarm(bool flag) {
  if (Alarm == flag)
    return;
  Alarm = flag;
  Changed(ItemChange::Image | ItemChange::Bindings);
}

void TRectifier::SetConnected(bool flag) {
  if (Connected == flag)
    return;
  Connected = flag;
  Changed(ItemChange::Image | ItemChange::Bindings);
}

void TRectifier::RefreshRecipeWindows() {
  Changed(ItemChange::Bindings);
}

void TRectifier::Disconnect() {
  SetConnected(false);
}

void TRectifier::ApplyFlashParams() {
  const TFlashData& reported = FlashData;
  Asymmetrical = reported.Asymmetrical;
  MaxUc = reported.MaxUc;
  MaxUa = reported.MaxUa;
  UUnit = reported.UUnit;
  MaxIc = reported.MaxIc;
  MaxIa = reported.MaxIa;
  IUnit = reported.IUnit;
  MaxRefc = reported.MaxRefc;
  MaxRefa = reported.MaxRefa;
  RefUnit = reported.RefUnit;
  CurrentMode = (reported.ControlModeOptions & 1) != 0;
  VoltageMode = (reported.ControlModeOptions & 2) != 0;
  RefMode = (reported.ControlModeOptions & 4) != 0;
  BothMode = (reported.ControlModeOptions & 8) != 0;
  // A value the enumeration does not have would be written out as an empty name.
  if (reported.Polarity <= polBipolar)
    Polarity = static_cast<TPolarity>(reported.Polarity);
  MinTimeScale = reported.MinTimeScaleValue;
  if (reported.MinTimeScaleUnit <= tuDays)
    MinTimeUnit = static_cast<TTimeUnit>(reported.MinTimeScaleUnit);
  // Keeps the low 16 bits: 70000 becomes 4464.
  ReversePause = static_cast<std::uint16_t>(reported.ReversePause & 0xFFFF);
}

std::int32_t TRectifier::RefToDac(double potential) const {
  if (MaxRefc == 0)
    return 0;
  // With MaxRefc 3 and potential 1.5, bipolar gives 1000 / 3 * 1.5 = 500, and unipolar gives 2000
  // / 3 * 1.5 - 1000 = 0.
  long double value = Polarity == polBipolar
                          ? Rounding::Round(1000.0L / MaxRefc * potential)
                          : Rounding::Round(2000.0L / MaxRefc * potential) - 1000;
  // Also false for not-a-number.
  if (!(value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(value);
}
