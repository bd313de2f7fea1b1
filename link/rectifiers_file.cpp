/*
 * Reads and writes the rectifier list file through ListFile. Load walks the lines: each
 * "[Rectifier]" block becomes a new rectifier added under the root, and each "[Samplers]" block
 * after it fills the channels of the rectifier added last. FileLines writes the same blocks back
 * from the root's children, in the order Load reads them. Booleans are written as TRUE or FALSE,
 * and numbers and texts as they are.
 */
#include "link/rectifiers_file.h"

#include <memory>
#include <string>
#include <vector>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/name_tables.h"
#include "link/rectifier.h"

namespace Rectifiers {
namespace {

constexpr char FileName[] = "rectifiers.cfg";
// The length limits handed to the string readers; the net address gets its own, smaller one.
constexpr std::size_t MaxText = 255;
constexpr std::size_t MaxNetAddress = 2;

std::string BoolText(bool value) {
  return value ? "TRUE" : "FALSE";
}

// One line of a "[Rectifier]" block, offered to every key's reader in turn.
void ReadRectifierLine(const std::string& line, TRectifier& r) {
  using namespace SharedUtils;
  // Every key's reader is offered the line, so the keys of a block can come in any order.
  ReadWordValue("Number", line, r.Number);
  ReadStringValue("Note", line, r.Name, MaxText);
  if (bool isDefault = false; ReadBoolValue("Default", line, isDefault) && isDefault)
    r.SetDefault(true);  // not in the tree yet: no other rectifier loses its mark
  ReadBoolValue("Asymmetrical", line, r.Asymmetrical);
  ReadIntegerValue("MaxUc", line, r.MaxUc);
  ReadIntegerValue("MaxUa", line, r.MaxUa);
  ReadStringValue("UUnit", line, r.UUnit, MaxText);
  ReadIntegerValue("MaxIc", line, r.MaxIc);
  ReadIntegerValue("MaxIa", line, r.MaxIa);
  ReadStringValue("IUnit", line, r.IUnit, MaxText);
  ReadIntegerValue("MaxRefc", line, r.MaxRefc);
  ReadIntegerValue("MaxRefa", line, r.MaxRefa);
  ReadStringValue("RefUnit", line, r.RefUnit, MaxText);
  ReadBoolValue("CurrentMode", line, r.CurrentMode);
  ReadBoolValue("VoltageMode", line, r.VoltageMode);
  ReadBoolValue("RefMode", line, r.RefMode);
  ReadBoolValue("BothMode", line, r.BothMode);
  // Names are converted only when their key matched: a missing key keeps the default.
  std::string name;
  // One scratch string serves all three names; it is converted only right after its own reader
  // reported a match.
  if (ReadStringValue("Polarity", line, name, MaxText))
    r.Polarity = StrToPolarity(name);
  if (ReadStringValue("EndMode", line, name, MaxText))
    r.EndMode = StrToEndMode(name);
  ReadIntegerValue("MinTimeScale", line, r.MinTimeScale);
  if (ReadStringValue("MinTimeUnit", line, name, MaxText))
    r.MinTimeUnit = StrToTimeUnit(name);
  ReadWordValue("ReversePause", line, r.ReversePause);
  ReadStringValue("PCPort", line, r.PCPort, MaxText);
  ReadStringValue("NetAddress", line, r.NetAddress, MaxNetAddress);
  ReadStringValue("SerialNumber", line, r.SerialNumber, MaxText);
  ReadBoolValue("UseSerialNumber", line, r.UseSerialNumber);
}

// One line of a "[Samplers]" block. A channel index outside 0..7 selects no channel: its lines
// are ignored until the next "Channel=".
void ReadSamplerLine(const std::string& line, TRectifier& r, std::int32_t& channel) {
  using namespace SharedUtils;
  // The channel lives in the caller's variable, so the Name, Enabled and Unit lines after a
  // "Channel=" line go to that channel.
  ReadIntegerValue("Channel", line, channel);
  if (channel < 0 || channel >= static_cast<std::int32_t>(r.SamplerChannels.size()))
    return;
  TSamplerChannel& selected = r.SamplerChannels[static_cast<std::size_t>(channel)];
  ReadStringValue("Name", line, selected.Name, MaxText);
  ReadBoolValue("Enabled", line, selected.Enabled);
  ReadStringValue("Unit", line, selected.Unit, MaxText);
}

bool Load(TTreeNode& root, IListLines& lines) {
  TObjectsTree& tree = root.Tree();
  TRectifier* last = nullptr;  // the rectifier a "[Samplers]" block belongs to
  std::string line;
  while (lines.Next(line)) {
    if (line == "[Rectifier]") {
      auto rectifier = std::make_unique<TRectifier>();
      // A block ends at an empty line or where the lines run out.
      while (lines.Next(line) && !line.empty())
        ReadRectifierLine(line, *rectifier);
      // Next returns false both at the end and on a read failure; Ok tells the two apart, and only
      // a failure drops the rectifier being read.
      if (!lines.Ok())
        break;  // the half-read rectifier goes
      last = rectifier.get();
      // last is taken before the move hands the rectifier to the tree; the node is added as "New"
      // and then redrawn from the rectifier by UpdateNode.
      TTreeNode* node = tree.AddChild(&root, "New", std::move(rectifier));
      last->UpdateNode(3, node);
    } else if (line == "[Samplers]" && last != nullptr) {
      // Each block starts at channel 0 until its first "Channel=" line.
      std::int32_t channel = 0;
      while (lines.Next(line) && !line.empty())
        ReadSamplerLine(line, *last, channel);
    }
  }
  // True only when the lines were read to their end without a failure.
  return lines.Ok();
}

std::vector<std::string> FileLines(const TTreeNode& root) {
  using namespace SharedUtils;
  std::vector<std::string> out;
  for (int i = 0; i < root.Count(); ++i) {
    // Nodes whose data is not a rectifier are left out of the file.
    const auto* r = dynamic_cast<const TRectifier*>(root.Item(i)->Data());
    if (r == nullptr)
      continue;
    out.push_back("[Rectifier]");
    out.push_back("Number=" + std::to_string(r->Number));
    out.push_back("Note=" + r->Name);
    // Written only when set; Load acts on this key only when its value is TRUE.
    if (r->Default)
      out.push_back("Default=TRUE");
    out.push_back("Asymmetrical=" + BoolText(r->Asymmetrical));
    out.push_back("MaxUc=" + std::to_string(r->MaxUc));
    out.push_back("MaxUa=" + std::to_string(r->MaxUa));
    out.push_back("UUnit=" + r->UUnit);
    out.push_back("MaxIc=" + std::to_string(r->MaxIc));
    out.push_back("MaxIa=" + std::to_string(r->MaxIa));
    out.push_back("IUnit=" + r->IUnit);
    out.push_back("MaxRefc=" + std::to_string(r->MaxRefc));
    out.push_back("MaxRefa=" + std::to_string(r->MaxRefa));
    out.push_back("RefUnit=" + r->RefUnit);
    out.push_back("CurrentMode=" + BoolText(r->CurrentMode));
    out.push_back("VoltageMode=" + BoolText(r->VoltageMode));
    out.push_back("RefMode=" + BoolText(r->RefMode));
    out.push_back("BothMode=" + BoolText(r->BothMode));
    out.push_back("Polarity=" + PolarityName(r->Polarity));
    out.push_back("EndMode=" + EndModeName(r->EndMode));
    out.push_back("MinTimeScale=" + std::to_string(r->MinTimeScale));
    out.push_back("MinTimeUnit=" + TimeUnitName(r->MinTimeUnit));
    out.push_back("ReversePause=" + std::to_string(r->ReversePause));
    out.push_back("PCPort=" + r->PCPort);
    out.push_back("NetAddress=" + r->NetAddress);
    out.push_back("SerialNumber=" + r->SerialNumber);
    out.push_back("UseSerialNumber=" + BoolText(r->UseSerialNumber));
    // The empty line closes the block, as Load's inner loop expects. Each rectifier is followed by
    // a "[Samplers]" block that lists all of its channels by index.
    out.emplace_back();
    out.push_back("[Samplers]");
    for (std::size_t k = 0; k < r->SamplerChannels.size(); ++k) {
      const TSamplerChannel& channel = r->SamplerChannels[k];
      out.push_back("Channel=" + std::to_string(k));
      out.push_back("Name=" + channel.Name);
      out.push_back("Enabled=" + BoolText(channel.Enabled));
      out.push_back("Unit=" + channel.Unit);
    }
    out.emplace_back();
  }
  return out;
}

}  // namespace

bool LoadRectifiers(TTreeNode& root) {
  return ListFile::LoadList(root, FileName, "LoadRectifiers", Load);
}

bool SaveRectifiers(const TTreeNode& root) {
  return ListFile::SaveList(root, FileName, "SaveRectifiers", FileLines);
}

}  // namespace Rectifiers
