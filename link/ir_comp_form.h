#pragma once

#include <cstdint>
#include <string>

class TNetForm;
class TObjectsTree;
class TRectifier;

// The IR-compensation window: a track bar (0..255) for the compensation value, "Activate" and
// "Preview", which sends the value to one rectifier. It keeps the rectifier's number, not the
// rectifier, and looks it up at each Preview: a rectifier deleted meanwhile is simply not found.
// The logic holds the controls' contents; its window (IRCompFormWindow) stays on top without
// blocking, shows them and calls the handlers. Made once with the main window; main thread only.
class TIRCompForm {
 public:
  struct TControls {
    std::string Caption;
    int Position = 0;  // IRCompTrackBar
    std::string IRCompLabel = "0";
    bool Activate = false;  // IRActivateCheckBox
    bool PreviewEnabled = true;
  };

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the window without blocking, on top of the others.
    virtual void ShowNonModal() = 0;
    // The controls changed: show them again.
    virtual void ControlsChanged() = 0;
  };

  static constexpr int MaxPosition = 255;
  static constexpr int TickFrequency = 16;

  TIRCompForm(TNetForm& net, IView& view) : net_(net), view_(view) {}

  // Shows the window for the rectifier of an objects tree; nullptr, or a rectifier in no tree,
  // does nothing.
  void ShowFor(const TRectifier* rectifier);
  void IRCompTrackBarChange(int position);
  // Activating the window changes nothing.
  void FormActivate() {}
  // Sends "SetComp" or "ClrComp", then "SetIRComp" and the position, to the connected
  // rectifier; without one nothing is sent and Preview is off until the window is shown again.
  void PreviewButtonClick();

  TControls& Controls() { return controls_; }
  // The number of the rectifier shown; -1 for none.
  int RectifierNumber() const { return number_; }

 private:
  TNetForm& net_;
  const TObjectsTree* tree_ = nullptr;
  IView& view_;
  TControls controls_;
  int number_ = -1;
};
