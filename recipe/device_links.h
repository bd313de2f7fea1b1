#pragma once

#include <string>
#include <vector>

#include "recipe/std_link.h"

class TDevice;
class TObjectsTree;
class TTreeNode;

// The recipe element of type "Serial device": command lines for an auxiliary instrument on one of
// the PC's serial lines (a device of the objects tree). When the running recipe reaches it, the
// PC sends the lines to the device and keeps its reply; in the rectifier's chain it is a
// placeholder that takes no time. Main thread only.
class TDeviceLink : public TStdLink {
 public:
  explicit TDeviceLink(ILinkOwner* owner);

  TStdLink* NewLink(ILinkOwner* owner) override;
  // The command lines beside the latest reply in the window's device dialog; OK marks the recipe
  // modified.
  void Edit() override;
  void CopyFrom(const TStdLink& source) override;
  // Sends the command lines to the device and keeps what it answers in ReceiveMemo.
  void RunSelectedAction() override;
  std::int32_t DownloadLineCount() const override;
  void AddDownloadLines(std::vector<std::string>& lines) const override;
  bool SaveToText(LineWriter& file) const override;
  bool LoadFromBinary(TBinaryRecordReader& file) override;
  bool LoadTextLine(std::string_view line) override;
  void SetDescription(std::string_view text) override;

  // The device the element talks to; the label names it when the window's objects tree has it.
  void SetDeviceNumber(std::uint16_t number);
  // Only a device node of the objects tree may be dropped on the element.
  bool FrameDragOver(const TTreeNode* node) const;
  // A dropped device becomes the element's device; the recipe is then modified.
  void FrameDragDrop(const TTreeNode* node);
  // The mouse is on the Tx label: its hint shows the command text.
  void TxLabelMouseEnter();

  std::vector<std::string> CommandMemo;  // the command lines, the element's data
  // Shown by the frame.
  std::string DescriptionMemo;
  std::string DeviceNumberLabel;
  std::vector<std::string> ReceiveMemo;  // the device's reply lines of the last run
  std::string TxHint;

  std::uint16_t DeviceNumber = 0;  // 0: none

 private:
  // The window's objects tree, and its device with a number; nullptr for none.
  const TObjectsTree* Tree() const;
  const TDevice* FindDevice(std::uint16_t number) const;
};

namespace DeviceLinks {

// The factory of "Serial device".
TStdLink* CreateDeviceLink(ILinkOwner* owner);

// Registers "Serial device" in LinkTypeList.
void Initialization();

}  // namespace DeviceLinks
