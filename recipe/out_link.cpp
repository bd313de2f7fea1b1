/*
 * Implements the immediate-output element, whose whole state is the ticks of eight check boxes.
 * States and SetStates convert between the boxes and a TOutStates array, and SetStates also calls
 * Changed. The dialog edit, CopyFrom and the binary reader all go through SetStates, while the
 * text reader writes the boxes directly and calls Changed itself. Mask packs the ticks into the
 * byte sent by the download lines. Initialization registers the factory under "Immediate output".
 */
#include "recipe/out_link.h"

#include "link/key_value_readers.h"
#include "link/options.h"
#include "platform/line_writer.h"
#include "recipe/binary_records.h"
#include "recipe/link_types.h"

namespace {

std::string OutBitKey(std::size_t index) {
  return "OutBit" + std::to_string(index);
}

}  // namespace

TOutputLink::TOutputLink(ILinkOwner* owner) : TStdLink(owner) {
  // A duration of 0 and a valid charge with its other fields value-initialized mean the element
  // adds no time to the chain totals.
  HasDuration = true;
  Duration = 0;
  Charge = TChargeData{.Valid = true};
  // The names valid now; a renamed output shows its new name in elements made later.
  for (std::size_t i = 0; i < OutBoxes.size(); ++i) {
    OutBoxes[i].Caption = Options.OutBit[i];
    OutBoxes[i].Enabled = Options.OutBit[i] != "n/a";
  }
  SetDescription("Do nothing");
  UpdateHint();
}

TStdLink* TOutputLink::NewLink(ILinkOwner* owner) {
  return new TOutputLink(owner);
}

void TOutputLink::Edit() {
  TStdLink::Edit();
  TOutStates states = States();
  // The dialog edits a copy, so the boxes change only on OK. Without an owner no dialog is shown
  // at all.
  if (Owner() != nullptr && Owner()->GetDialogs().ExecuteOutDialog(states)) {
    SetStates(states);
    Owner()->SetModified(true);
  }
}

void TOutputLink::CopyFrom(const TStdLink& source) {
  TStdLink::CopyFrom(source);
  // Only an output source passes on its ticks; a source of any other type copies just the common
  // data.
  if (const auto* output = dynamic_cast<const TOutputLink*>(&source))
    SetStates(output->States());
}

std::int32_t TOutputLink::DownloadLineCount() const {
  return 1;
}

void TOutputLink::AddDownloadLines(std::vector<std::string>& lines) const {
  lines.push_back("OutputControl");
  lines.push_back(std::to_string(Mask()));
}

bool TOutputLink::SaveToText(LineWriter& file) const {
  for (std::size_t i = 0; i < OutBoxes.size(); ++i)
    file.Line(OutBitKey(i) + "=" + (OutBoxes[i].Checked ? "TRUE" : "FALSE"));
  return true;
}

bool TOutputLink::LoadFromBinary(TBinaryRecordReader& file) {
  // The block is read only to step past it. Then comes one byte per output, and any nonzero byte
  // counts as a tick.
  file.ReadTextBlock();  // not used
  std::array<std::uint8_t, 8> bytes{};
  file.ReadBytes(bytes.data(), bytes.size());
  TOutStates states{};
  for (std::size_t i = 0; i < states.size(); ++i)
    states[i] = bytes[i] != 0;
  SetStates(states);
  return true;
}

bool TOutputLink::LoadTextLine(std::string_view line) {
  bool matched = false;
  for (std::size_t i = 0; i < OutBoxes.size(); ++i)
    matched |= SharedUtils::ReadBoolValue(OutBitKey(i), line, OutBoxes[i].Checked);
  if (matched)
    Changed();
  return matched;
}

TOutStates TOutputLink::States() const {
  TOutStates states{};
  for (std::size_t i = 0; i < states.size(); ++i)
    states[i] = OutBoxes[i].Checked;
  return states;
}

void TOutputLink::SetStates(const TOutStates& states) {
  for (std::size_t i = 0; i < states.size(); ++i)
    OutBoxes[i].Checked = states[i];
  Changed();
}

std::uint8_t TOutputLink::Mask() const {
  unsigned mask = 0;
  // The loop walks from output 8 down to output 1, shifting left each time, so output 1 ends in
  // bit 0. For example, outputs 1 and 3 ticked give binary 101, which is 5.
  for (std::size_t k = OutBoxes.size(); k-- > 0;)
    mask = (mask << 1) + (OutBoxes[k].Checked ? 1 : 0);
  return static_cast<std::uint8_t>(mask);
}

namespace OutLink {

TStdLink* CreateOutputLink(ILinkOwner* owner) {
  return new TOutputLink(owner);
}

void Initialization() {
  SharedUtils::LinkTypeList.Add("Immediate output", CreateOutputLink);
}

}  // namespace OutLink
