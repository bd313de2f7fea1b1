#pragma once

#include <string>
#include <vector>

#include "link/properties_dialog.h"
#include "recipe/device.h"

// The device setup dialog ("Devices setup"): a device's note, default mark, PC port, net address
// and command end. Its window (DeviceParamsDlgWindow) holds it and shows the fields; the program
// keeps one and reuses it for every device. Main thread only.
class TDeviceParamsDlg final : public IPropertiesDialog<TDevice> {
 public:
  // What the dialog's controls show and the user edits.
  struct TFields {
    std::string Number;  // read-only
    std::string Note;
    bool DefaultDevice = false;
    std::vector<std::string> PCPorts;  // the PC-port list's items
    int PCPort = -1;                   // the selected item; -1 for none
    std::string NetAddress;
    std::vector<std::string> CommandEnds;  // the four line-end names
    int CommandEnd = 0;                    // the selected item
  };

  class IView {
   public:
    virtual ~IView() = default;
    // Shows fields modally; on OK the edited values are back in fields and the result is true.
    virtual bool ShowModal(TFields& fields) = 0;
  };

  explicit TDeviceParamsDlg(IView& view) : view_(view) {}

  // Shows the device's settings; on OK stores them, redraws the branch's labels and sorts it.
  bool Execute(TDevice& device) override;

  // The fields the dialog opens with for a device. A port other than the fixed four is listed
  // after them and selected, so that OK keeps it.
  static TFields Fields(const TDevice& device);
  // Stores what OK takes from the fields.
  static void Store(const TFields& fields, TDevice& device);

 private:
  IView& view_;
};
