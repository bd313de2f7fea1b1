/*
 * Implements the Serial device element. The constructor binds it to the branch's default device,
 * and Edit, CopyFrom and the loaders fill the device number and CommandMemo. RunSelectedAction
 * sends those lines over the device's port through the window's engine and keeps the reply. The
 * setters update the frame's labels and then call Changed().
 */
#include "recipe/device_links.h"

#include <utility>

#include "link/exchange.h"
#include "link/key_value_readers.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/tree_child.h"
#include "platform/line_writer.h"
#include "recipe/binary_records.h"
#include "recipe/devices.h"
#include "recipe/link_types.h"
#include "recipe/recipe_dialogs.h"

namespace {

std::string DeviceLabel(std::uint16_t number) {
  return "Device no: " + std::to_string(number);
}

// The characters that end each command line for a device.
std::string LineEndChars(TLineEnd end) {
  // leCR, and any value outside the four names, falls through to a lone carriage return.
  switch (end) {
    case leLF:
      return "\n";
    case leLFCR:
      return "\n\r";
    case leCRLF:
      return "\r\n";
    case leCR:
      break;
  }
  return "\r";
}

}  // namespace

TDeviceLink::TDeviceLink(ILinkOwner* owner) : TStdLink(owner) {
  SetDescription("Do nothing");
  UpdateHint();
  // The element takes zero time and has valid charges, so the chain totals can stay known across a
  // device element.
  HasDuration = true;
  Duration = 0;
  Charge = TChargeData{.Valid = true};

  const TObjectsTree* tree = Tree();
  // This is the branch's default number; a nullptr branch is passed when the owner has no tree.
  DeviceNumber = TreeChildUnit::DefaultNumber(tree != nullptr ? tree->DevicesNode() : nullptr);
  DeviceNumberLabel = DeviceNumber > 0 ? DeviceLabel(DeviceNumber) : "No device";
}

TStdLink* TDeviceLink::NewLink(ILinkOwner* owner) {
  return new TDeviceLink(owner);
}

void TDeviceLink::Edit() {
  TStdLink::Edit();
  // Only OK marks the recipe modified; Changed() also runs after Cancel.
  if (Owner() != nullptr && Owner()->GetDialogs().ExecuteDeviceDlg(CommandMemo, ReceiveMemo))
    Owner()->SetModified(true);
  Changed();
}

void TDeviceLink::CopyFrom(const TStdLink& source) {
  TStdLink::CopyFrom(source);
  // Only another device element hands over its device and commands; the reply lines are not
  // copied.
  if (const auto* device = dynamic_cast<const TDeviceLink*>(&source)) {
    SetDeviceNumber(device->DeviceNumber);
    CommandMemo = device->CommandMemo;
  }
  Changed();
}

void TDeviceLink::RunSelectedAction() {
  // The device and its window's engine; without either there is nothing to talk to.
  const TDevice* device = FindDevice(DeviceNumber);
  TNetForm* net = Owner() != nullptr ? Owner()->GetNet() : nullptr;
  if (device == nullptr || net == nullptr)
    return;

  // Take the device's port; a refused one sends nothing (the engine has said so).
  TExchange exchange(*net, "RunSelectedAction", device->PCPort, device->NetAddress);
  if (!exchange)
    return;

  // An instrument knows nothing of the rectifier's stale replies or quick-command numbers: drop
  // the one silently and send every line as it is written.
  TNetForm::SettingOverride ignoreStale = net->OverrideIgnoreBufferChars(true);
  TNetForm::SettingOverride byName = net->OverrideQuickCommands(false);
  exchange.SetLineEnd(LineEndChars(device->CommandEndChars));
  for (const std::string& line : CommandMemo)
    exchange.Send(line);

  // Whatever the device said by its end mark, or by the time-out, is its reply.
  exchange.WaitForEndOfInfo(static_cast<std::uint16_t>(device->ReplyTimeout));
  // The reply replaces the lines of the last run.
  ReceiveMemo = exchange.TakeAllReplies();
  Changed();
}

std::int32_t TDeviceLink::DownloadLineCount() const {
  return 1;
}

void TDeviceLink::AddDownloadLines(std::vector<std::string>& lines) const {
  lines.push_back("NoLink");
}

// This method writes no description; each command becomes its own CommandMemo= line.
bool TDeviceLink::SaveToText(LineWriter& file) const {
  file.Line("DeviceNumber=" + std::to_string(DeviceNumber));
  for (const std::string& line : CommandMemo)
    file.Line("CommandMemo=" + line);
  return true;
}

// The record order is a 32-bit device number (its low 16 bits are kept), a description block, a
// 16-bit line count, then that many text blocks; a count of 0 or below reads no lines.
bool TDeviceLink::LoadFromBinary(TBinaryRecordReader& file) {
  SetDeviceNumber(static_cast<std::uint16_t>(file.ReadInt32()));
  SetDescription(file.ReadTextBlock());
  const std::int16_t count = file.ReadInt16();
  std::vector<std::string> lines;
  for (std::int16_t i = 0; i < count; ++i)
    lines.push_back(file.ReadTextBlock());
  CommandMemo = std::move(lines);
  UpdateHint();
  return true;
}

bool TDeviceLink::LoadTextLine(std::string_view line) {
  std::string key;
  std::string value;
  // Only a line that is no key=value pair is refused; unknown keys are accepted.
  if (!SharedUtils::SplitKeyValue(line, key, value))
    return false;
  if (key == "DeviceNumber") {
    std::uint16_t number = 0;
    SharedUtils::ReadWordValue("DeviceNumber", line, number);
    SetDeviceNumber(number);
  }
  std::string command;
  // Each CommandMemo line is appended in file order; the memo is not cleared first.
  if (SharedUtils::ReadStringValue("CommandMemo", line, command, MaxTextLength))
    CommandMemo.push_back(std::move(command));
  return true;
}

void TDeviceLink::SetDescription(std::string_view text) {
  TStdLink::SetDescription(text);
  DescriptionMemo = Description;
  Changed();
}

void TDeviceLink::SetDeviceNumber(std::uint16_t number) {
  DeviceNumber = number;
  // An unknown number is kept, but its label shows No device.
  DeviceNumberLabel = FindDevice(number) != nullptr ? DeviceLabel(number) : "No device";
  Changed();
}

const TObjectsTree* TDeviceLink::Tree() const {
  return Owner() != nullptr ? Owner()->GetTree() : nullptr;
}

const TDevice* TDeviceLink::FindDevice(std::uint16_t number) const {
  const TObjectsTree* tree = Tree();
  return tree != nullptr ? Devices::FindDevice(*tree, number) : nullptr;
}

bool TDeviceLink::FrameDragOver(const TTreeNode* node) const {
  // Accepts a node with data whose parent is the Devices branch; the branch itself and deeper
  // nodes fail.
  return node != nullptr && node->Data() != nullptr && node->Parent() != nullptr &&
         node->Parent() == node->Tree().DevicesNode();
}

void TDeviceLink::FrameDragDrop(const TTreeNode* node) {
  if (!FrameDragOver(node))
    return;
  SetDeviceNumber(node->Data()->Number);
  // The drop writes the numbered label even when the tree lookup in SetDeviceNumber found no
  // device.
  DeviceNumberLabel = DeviceLabel(DeviceNumber);
  Changed();
  if (Owner() != nullptr)
    Owner()->SetModified(true);
}

void TDeviceLink::TxLabelMouseEnter() {
  TxHint.clear();
  for (std::size_t i = 0; i < CommandMemo.size(); ++i)
    TxHint += (i > 0 ? "\r\n" : "") + CommandMemo[i];
  Changed();
}

namespace DeviceLinks {

TStdLink* CreateDeviceLink(ILinkOwner* owner) {
  return new TDeviceLink(owner);
}

void Initialization() {
  SharedUtils::LinkTypeList.Add("Serial device", CreateDeviceLink);
}

}  // namespace DeviceLinks
