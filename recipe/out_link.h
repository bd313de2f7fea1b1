#pragma once

#include <array>
#include <string>

#include "recipe/recipe_dialogs.h"
#include "recipe/std_link.h"

// One of the eight outputs of an immediate-output element, as its check box shows it.
struct TOutBox {
  std::string Caption;  // the output's configured name
  bool Enabled = true;  // False for an output named "n/a", which is not wired
  bool Checked = false;
};

// The recipe element of type "Immediate output": when the rectifier reaches it, the rectifier
// sets its eight digital outputs to the pattern stored here. The element takes no time. Main
// thread only.
class TOutputLink : public TStdLink {
 public:
  explicit TOutputLink(ILinkOwner* owner);

  TStdLink* NewLink(ILinkOwner* owner) override;
  // The outputs in the window's immediate-output dialog; OK marks the recipe modified.
  void Edit() override;
  void CopyFrom(const TStdLink& source) override;
  std::int32_t DownloadLineCount() const override;
  // "OutputControl" and the mask of the ticked outputs, output 1 in bit 0.
  void AddDownloadLines(std::vector<std::string>& lines) const override;
  bool SaveToText(LineWriter& file) const override;
  bool LoadFromBinary(TBinaryRecordReader& file) override;
  bool LoadTextLine(std::string_view line) override;

  TOutStates States() const;
  void SetStates(const TOutStates& states);
  // The ticked outputs as the rectifier takes them: output k in bit k - 1.
  std::uint8_t Mask() const;

  std::array<TOutBox, 8> OutBoxes;  // Out1CheckBox .. Out8CheckBox
};

namespace OutLink {

// The factory of "Immediate output".
TStdLink* CreateOutputLink(ILinkOwner* owner);

// Registers "Immediate output" in LinkTypeList.
void Initialization();

}  // namespace OutLink
