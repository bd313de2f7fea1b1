#include "recipe/devices_file.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/log_list.h"
#include "link/name_tables.h"
#include "platform/program_folder.h"
#include "recipe/device.h"

namespace Devices {
namespace {

constexpr char FileName[] = "devices.cfg";
constexpr std::size_t MaxText = 255;
constexpr std::size_t MaxNetAddress = 2;

void ReadDeviceLine(const std::string& line, TDevice& device) {
  using namespace SharedUtils;
  ReadWordValue("Number", line, device.Number);
  ReadStringValue("Note", line, device.Name, MaxText);
  ReadStringValue("PCPort", line, device.PCPort, MaxText);
  ReadStringValue("NetAddress", line, device.NetAddress, MaxNetAddress);
  if (std::string name; ReadStringValue("CommandEndChars", line, name, MaxText))
    device.CommandEndChars = StrToLineEnd(name);
  if (bool isDefault = false; ReadBoolValue("Default", line, isDefault) && isDefault)
    device.SetDefault(true);  // not in the tree yet: no other device loses its mark
}

bool Load(TTreeNode& root, const std::filesystem::path& file) {
  const std::unique_ptr<IListLines> lines = ListFile::Open(file);
  std::string line;
  while (lines->Next(line)) {
    if (line != "[SerialDevice]")
      continue;
    auto device = std::make_unique<TDevice>();
    while (lines->Next(line) && !line.empty())
      ReadDeviceLine(line, *device);
    if (!lines->Ok())
      break;  // the half-read device goes
    TDevice* raw = device.get();
    raw->UpdateNode(3, root.Tree().AddChild(&root, "New", std::move(device)));
  }
  return lines->Ok();
}

std::vector<std::string> FileLines(const TTreeNode& root) {
  std::vector<std::string> out;
  for (int i = 0; i < root.Count(); ++i) {
    const auto* device = dynamic_cast<const TDevice*>(root.Item(i)->Data());
    if (device == nullptr)
      continue;
    out.push_back("[SerialDevice]");
    out.push_back("Number=" + std::to_string(device->Number));
    out.push_back("Note=" + device->Name);
    out.push_back("PCPort=" + device->PCPort);
    out.push_back("NetAddress=" + device->NetAddress);
    out.push_back("CommandEndChars=" + SharedUtils::LineEndName(device->CommandEndChars));
    if (device->Default)
      out.push_back("Default=TRUE");
    out.emplace_back();
  }
  return out;
}

}  // namespace

bool LoadDevices(TTreeNode& root) {
  root.Tree().DeleteChildren(&root);
  bool loaded = false;
  try {
    const std::filesystem::path file = ProgramFolder::Get() / FileName;
    loaded = Load(root, file);
    ListFile::ReadFinished(file, loaded);
  } catch (const std::exception&) {
    loaded = false;
  }
  SharedUtils::LogList.push_back("LoadDevices" + SharedUtils::SuccessText(loaded));
  return loaded;
}

bool SaveDevices(const TTreeNode& root) {
  bool saved = false;
  try {
    saved = ListFile::Save(ProgramFolder::Get() / FileName, FileLines(root));
  } catch (const std::exception&) {
    saved = false;
  }
  SharedUtils::LogList.push_back("SaveDevices" + SharedUtils::SuccessText(saved));
  return saved;
}

}  // namespace Devices
