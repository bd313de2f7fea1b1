#pragma once

#include <array>
#include <string>

class TNetForm;
class TRectifier;

// The "Flash Data Dialog" of the service view: reads a rectifier's reported block in its textual
// form into its controls ("Read"; nothing is stored in the rectifier) and writes the control
// modes ("Write"). The logic holds the controls' contents; its window (FlashDataDialogWindow)
// shows them, writes the user's edits back and calls the handlers. Made once with the main
// window; main thread only.
class TFlashDataDialog {
 public:
  struct TFields {
    std::string SerialNumber, FlashCycle;
    std::string MaxIc, MaxIa, MaxUc, MaxUa, MaxRefc, MaxRefa;
    std::string Applications, Manufacturer;
    int PolarityIndex = -1;          // "Unipolar", "Bipolar"; -1: none
    std::array<bool, 4> EndModes{};  // Remote, Local, Idle, Zero
    bool Current = false, Voltage = false, Ref = false;
    std::string MinTimeScale;
    int MinTimeUnitIndex = -1;  // "µs", "ms", "s", "min"; -1: none
    std::string ReversePause;
  };

  class IView {
   public:
    virtual ~IView() = default;
    virtual void ShowModal() = 0;
    // The fields changed while the window runs: show them again.
    virtual void FieldsChanged() = 0;
  };

  static constexpr const char* PolarityItems[] = {"Unipolar", "Bipolar"};
  static constexpr const char* TimeUnitItems[] = {"\xB5s", "ms", "s", "min"};

  TFlashDataDialog(TNetForm& net, IView& view) : net_(net), view_(view) {}

  // Keeps the rectifier for the dialog's length and shows the dialog modally.
  void Execute(TRectifier& rectifier);
  // "Read": the block into the fields; a refused port or a silent rectifier changes nothing.
  void ReadFlashData();
  // "Write": "SetControlModeOptions" and the checked modes in brackets; no reply is awaited.
  void WriteControlModes();

  // One line of the textual block into the fields: the first key the line contains.
  static void ApplyFlashDataLine(const std::string& line, TFields& fields);
  // "[" + "Current," + "Voltage," + "Ref" as checked + "]".
  static std::string ControlModesValue(bool current, bool voltage, bool ref);

  TFields& Fields() { return fields_; }
  TRectifier* Rectifier() const { return rectifier_; }

 private:
  TNetForm& net_;
  IView& view_;
  TFields fields_;
  TRectifier* rectifier_ = nullptr;
};
