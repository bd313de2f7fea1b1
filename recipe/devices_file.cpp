/*
 * Reads and writes devices.cfg through ListFile. Each "[SerialDevice]" header starts a new device
 * whose key=value lines ReadDeviceLine applies, and FileLines writes the same keys back for each
 * device, with a blank line after each block.
 */
#include "recipe/devices_file.h"

#include <memory>
#include <string>
#include <vector>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/name_tables.h"
#include "recipe/device.h"

namespace Devices {
namespace {

constexpr char FileName[] = "devices.cfg";
constexpr std::size_t MaxText = 255;
constexpr std::size_t MaxNetAddress = 2;

// Every reader is tried on each line, so a line sets whichever key it names; texts are read up to
// 255 characters, the net address up to 2.
void ReadDeviceLine(const std::string& line, TDevice& device) {
  using namespace SharedUtils;
  ReadWordValue("Number", line, device.Number);
  ReadStringValue("Note", line, device.Name, MaxText);
  ReadStringValue("PCPort", line, device.PCPort, MaxText);
  ReadStringValue("NetAddress", line, device.NetAddress, MaxNetAddress);
  if (std::string name; ReadStringValue("CommandEndChars", line, name, MaxText))
    device.CommandEndChars = StrToLineEnd(name);
  // Default=FALSE leaves the mark unset rather than clearing it.
  if (bool isDefault = false; ReadBoolValue("Default", line, isDefault) && isDefault)
    device.SetDefault(true);  // not in the tree yet: no other device loses its mark
}

bool Load(TTreeNode& root, IListLines& lines) {
  return ListFile::ReadItemBlocks<TDevice>(root, lines, "[SerialDevice]", ReadDeviceLine);
}

std::vector<std::string> FileLines(const TTreeNode& root) {
  std::vector<std::string> out;
  for (int i = 0; i < root.Count(); ++i) {
    const auto* device = dynamic_cast<const TDevice*>(root.Item(i)->Data());
    // Nodes whose data is not a device are skipped, so they are left out of the file.
    if (device == nullptr)
      continue;
    out.push_back("[SerialDevice]");
    out.push_back("Number=" + std::to_string(device->Number));
    out.push_back("Note=" + device->Name);
    out.push_back("PCPort=" + device->PCPort);
    out.push_back("NetAddress=" + device->NetAddress);
    out.push_back("CommandEndChars=" + SharedUtils::LineEndName(device->CommandEndChars));
    // Only the default device writes Default=TRUE; the others omit the key, which loads as not
    // default.
    if (device->Default)
      out.push_back("Default=TRUE");
    out.emplace_back();
  }
  return out;
}

}  // namespace

bool LoadDevices(TTreeNode& root) {
  return ListFile::LoadList(root, FileName, "LoadDevices", Load);
}

bool SaveDevices(const TTreeNode& root) {
  return ListFile::SaveList(root, FileName, "SaveDevices", FileLines);
}

}  // namespace Devices
