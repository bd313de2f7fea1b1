/*
 * Moves a device's settings into the dialog's fields and back. Fields builds the port and line-end
 * lists with their selections, the view edits them, and Store writes them back with each text cut
 * to its limit. Execute runs these in that order, then relabels and re-sorts the Devices branch.
 */
#include "recipe/device_params_dlg.h"

#include "link/name_tables.h"
#include "link/objects_tree.h"

namespace {

constexpr std::size_t MaxText = 255;
constexpr std::size_t MaxNetAddress = 2;

const std::vector<std::string>& FixedPorts() {
  static const std::vector<std::string> ports = {"COM1", "COM2", "COM3", "COM4"};
  return ports;
}

}  // namespace

TDeviceParamsDlg::TFields TDeviceParamsDlg::Fields(const TDevice& device) {
  TFields fields;
  fields.Number = std::to_string(device.Number);
  fields.Note = device.Name;
  fields.DefaultDevice = device.Default;
  fields.PCPorts = FixedPorts();
  for (std::size_t i = 0; i < fields.PCPorts.size(); ++i)
    if (fields.PCPorts[i] == device.PCPort)
      fields.PCPort = static_cast<int>(i);
  // Example: a device on COM7 gets the list COM1 to COM4 plus COM7, with item 4 selected; an empty
  // port leaves nothing selected.
  if (fields.PCPort < 0 && !device.PCPort.empty()) {
    fields.PCPorts.push_back(device.PCPort);
    fields.PCPort = static_cast<int>(fields.PCPorts.size()) - 1;
  }
  fields.NetAddress = device.NetAddress;
  // Adds one name for each TLineEnd value from leCR to leCRLF, in value order, and the selection
  // below is the enum's own value.
  for (int end = leCR; end <= leCRLF; ++end)
    fields.CommandEnds.push_back(SharedUtils::LineEndName(static_cast<TLineEnd>(end)));
  fields.CommandEnd = device.CommandEndChars;
  return fields;
}

void TDeviceParamsDlg::Store(const TFields& fields, TDevice& device) {
  device.Name = fields.Note.substr(0, MaxText);
  device.SetDefault(fields.DefaultDevice);
  const bool portSelected =
      fields.PCPort >= 0 && fields.PCPort < static_cast<int>(fields.PCPorts.size());
  // An out-of-range selection such as -1 clears the port instead of keeping the old one.
  device.PCPort = portSelected ? fields.PCPorts[static_cast<std::size_t>(fields.PCPort)] : "";
  device.NetAddress = fields.NetAddress.substr(0, MaxNetAddress);
  // A command end outside leCR..leCRLF leaves the device's setting as it was.
  if (fields.CommandEnd >= leCR && fields.CommandEnd <= leCRLF)
    device.CommandEndChars = static_cast<TLineEnd>(fields.CommandEnd);
}

bool TDeviceParamsDlg::Execute(TDevice& device) {
  TFields fields = Fields(device);
  if (!view_.ShowModal(fields))
    return false;
  Store(fields, device);
  // A new default takes the brackets from the old one, so the whole branch is relabelled.
  device.RefreshSiblings();
  if (TTreeNode* node = TreeChildUnit::FindNode(&device); node && node->Parent())
    node->Tree().AlphaSort(node->Parent());
  return true;
}
