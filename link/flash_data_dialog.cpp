/*
 * Turns the rectifier's "GetRectifierInfo" answer into the dialog's fields and sends the checked
 * control modes back. Execute keeps the rectifier only while the modal window runs, so
 * ReadFlashData and WriteControlModes do nothing outside it. ReadFlashData hands each reply line
 * to ApplyFlashDataLine, which matches it against the Keys table and fills one field, then asks
 * the view to redraw. WriteControlModes builds its value with ControlModesValue.
 */
#include "link/flash_data_dialog.h"

#include <string_view>

#include "link/exchange.h"
#include "link/rectifier.h"
#include "platform/ascii_text.h"

namespace {

constexpr std::uint16_t InfoTimeout = 500;

enum class TKey {
  FlashCycle,
  SerialNumber,
  MaxIc,
  MaxIa,
  MaxUc,
  MaxUa,
  MaxRefc,
  MaxRefa,
  Polarity,
  EndModeOptions,
  ControlModeOptions,
  MinTimeScaleValue,
  MinTimeScaleUnit,
  ReversePause,
  Applications,
  Manufacturer,
};

// Scanned in this order, and the scan stops at the first key a line contains, so a line holding
// two keys fills only the field of the earlier entry.
constexpr std::pair<std::string_view, TKey> Keys[] = {
    {"FlashCycle:", TKey::FlashCycle},
    {"SerialNumber:", TKey::SerialNumber},
    {"MaxIc:", TKey::MaxIc},
    {"MaxIa:", TKey::MaxIa},
    {"MaxUc:", TKey::MaxUc},
    {"MaxUa:", TKey::MaxUa},
    {"MaxRefc:", TKey::MaxRefc},
    {"MaxRefa:", TKey::MaxRefa},
    {"Polarity:", TKey::Polarity},
    {"EndModeOptions:", TKey::EndModeOptions},
    {"ControlModeOptions:", TKey::ControlModeOptions},
    {"MinTimeScaleValue:", TKey::MinTimeScaleValue},
    {"MinTimeScaleUnit:", TKey::MinTimeScaleUnit},
    {"ReversePause:", TKey::ReversePause},
    {"Applications:", TKey::Applications},
    {"Manufacturer:", TKey::Manufacturer},
};

constexpr const char* EndModeWords[] = {"Remote", "Local", "Idle", "Zero"};

bool Contains(const std::string& line, std::string_view word) {
  return line.find(word) != std::string::npos;
}

// The item whose text equals the value without regard to case; -1 for none.
template <std::size_t N>
int ItemOf(const std::string& value, const char* const (&items)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (AsciiText::SameText(value, items[i]))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

void TFlashDataDialog::ApplyFlashDataLine(const std::string& line, TFields& f) {
  for (const auto& [key, which] : Keys) {
    if (!Contains(line, key))
      continue;
    // Text after the first key.size() characters, which is the text after the key when the line
    // starts with it: "SerialNumber:1234" gives "1234"; a line no longer than the key gives an
    // empty value.
    const std::string value = key.size() < line.size() ? line.substr(key.size()) : std::string();
    switch (which) {
      case TKey::FlashCycle:
        f.FlashCycle = value;
        break;
      case TKey::SerialNumber:
        f.SerialNumber = value;
        break;
      case TKey::MaxIc:
        f.MaxIc = value;
        break;
      case TKey::MaxIa:
        f.MaxIa = value;
        break;
      case TKey::MaxUc:
        f.MaxUc = value;
        break;
      case TKey::MaxUa:
        f.MaxUa = value;
        break;
      case TKey::MaxRefc:
        f.MaxRefc = value;
        break;
      case TKey::MaxRefa:
        f.MaxRefa = value;
        break;
      case TKey::Polarity:
        f.PolarityIndex = ItemOf(value, PolarityItems);
        break;
      case TKey::EndModeOptions:
        // Each mode is set by whether its word appears anywhere in the line, so a mode missing
        // from the list is cleared rather than left as it was.
        for (std::size_t mode = 0; mode < f.EndModes.size(); ++mode)
          f.EndModes[mode] = Contains(line, EndModeWords[mode]);
        break;
      case TKey::ControlModeOptions:
        f.Current = Contains(line, "Current");
        f.Voltage = Contains(line, "Voltage");
        f.Ref = Contains(line, "Ref");
        break;
      case TKey::MinTimeScaleValue:
        f.MinTimeScale = value;
        break;
      case TKey::MinTimeScaleUnit:
        f.MinTimeUnitIndex = ItemOf(value, TimeUnitItems);
        break;
      case TKey::ReversePause:
        f.ReversePause = value;
        break;
      case TKey::Applications:
        f.Applications = value;
        break;
      case TKey::Manufacturer:
        f.Manufacturer = value;
        break;
    }
    // Only the first matching key is applied; a line with no key changes nothing.
    return;
  }
}

// Current and Voltage checked give "[Current,Voltage,]"; none checked gives "[]".
std::string TFlashDataDialog::ControlModesValue(bool current, bool voltage, bool ref) {
  // The firmware takes the list with the comma before the bracket as it stands.
  return std::string("[") + (current ? "Current," : "") + (voltage ? "Voltage," : "") +
         (ref ? "Ref" : "") + "]";
}

void TFlashDataDialog::Execute(TRectifier& rectifier) {
  rectifier_ = &rectifier;
  view_.ShowModal();
  // Cleared once the window closes, so ReadFlashData and WriteControlModes return at once until
  // the next Execute.
  rectifier_ = nullptr;
}

void TFlashDataDialog::ReadFlashData() {
  if (rectifier_ == nullptr)
    return;
  TExchange exchange(net_, "GetRectifierInfo", *rectifier_);
  const TReplies replies = exchange.AskInfo("GetRectifierInfo", InfoTimeout);
  exchange.Release();
  if (!replies.Answered())
    return;
  // Lines are applied in the order received, so a key repeated later overwrites the earlier value;
  // fields whose keys never arrive keep what they held.
  for (const std::string& line : replies.lines)
    ApplyFlashDataLine(line, fields_);
  view_.FieldsChanged();
}

void TFlashDataDialog::WriteControlModes() {
  if (rectifier_ == nullptr)
    return;
  TExchange exchange(net_, "SetRectifierInfo", *rectifier_);
  exchange.Send("SetControlModeOptions");
  exchange.Send(ControlModesValue(fields_.Current, fields_.Voltage, fields_.Ref));
}
