/*
 * Holds the rectifier's flash block as typed fields. Set parses and checks one key's text, and
 * InfoLines writes the fields back as the info answer, in numeric or named form. A table maps
 * staging commands to keys, and Stage queues key and value. WriteStaged applies the whole queue to
 * a copy, so a rejected value leaves the block untouched. Only full success replaces the block and
 * adds a flash cycle.
 */
#include "emulator/flash_block.h"

#include <limits>
#include <type_traits>

#include "emulator/wire_text.h"

namespace {

constexpr std::string_view TimeUnitNames[] = {"\xB5s", "ms", "s", "min", "hrs", "days"};
constexpr std::string_view EndModeWords[] = {"Remote", "Local", "Idle", "Zero"};
constexpr std::string_view ControlModeWords[] = {"Current", "Voltage", "Ref", "Both"};

// The commands that stage a key, and the key.
constexpr std::pair<std::string_view, std::string_view> SetCommands[] = {
    {"SetSerialNumber", "SerialNumber"},
    {"SetMaxIc", "MaxIc"},
    {"SetMaxIa", "MaxIa"},
    {"SetIUnit", "IUnit"},
    {"SetMaxUc", "MaxUc"},
    {"SetMaxUa", "MaxUa"},
    {"SetUUnit", "UUnit"},
    {"SetMaxRefc", "MaxRefc"},
    {"SetMaxRefa", "MaxRefa"},
    {"SetRefUnit", "RefUnit"},
    {"SetPolarity", "Polarity"},
    {"SetEndModeOptions", "EndModeOptions"},
    {"SetControlModeOptions", "ControlModeOptions"},
    {"SetMinTimeScaleValue", "MinTimeScaleValue"},
    {"SetMinTimeScaleUnit", "MinTimeScaleUnit"},
    {"SetReversePause", "ReversePause"},
    {"SetApplications", "Applications"},
    {"SetManufacturer", "Manufacturer"},
    {"SetAsymmetrical", "Asymmetrical"},
    {"SetSymmetrical", "Symmetrical"},
};

// An absent value means the flag was given bare and counts as on. Otherwise the words match with
// case ignored, and anything else is rejected.
std::optional<bool> ParseFlag(std::optional<std::string_view> value) {
  if (!value)
    return true;
  for (std::string_view on : {"1", "on", "yes", "true"})
    if (WireText::EqualIgnoringCase(*value, on))
      return true;
  for (std::string_view off : {"0", "off", "no", "false"})
    if (WireText::EqualIgnoringCase(*value, off))
      return false;
  return std::nullopt;
}

// Absent, non-numeric and out-of-range values all give nothing, with both bounds inclusive, so
// callers can report one range message.
std::optional<std::int64_t> ParseIn(std::optional<std::string_view> value, std::int64_t low,
                                    std::int64_t high) {
  if (!value)
    return std::nullopt;
  std::optional<std::int64_t> number = WireText::ParseInteger(*value);
  if (!number || *number < low || *number > high)
    return std::nullopt;
  return number;
}

// A mask, or the bracketed words "[Current,Voltage,Ref]" (a trailing comma is allowed).
std::optional<std::int64_t> ParseControlModes(std::string_view value) {
  // Without a leading bracket, the value must be a plain mask from 0 to 15.
  if (value.empty() || value.front() != '[')
    return ParseIn(value, 0, 15);
  if (value.back() != ']')
    return std::nullopt;
  // "[Current,Ref]" loses its brackets and takes Current (bit 0) and Ref (bit 2), giving 5. "[]"
  // gives 0. Word matching is case-sensitive, and a repeated word sets the same bit again.
  std::string_view words = value.substr(1, value.size() - 2);
  std::int64_t mask = 0;
  while (!words.empty()) {
    std::size_t comma = words.find(',');
    std::string_view word = words.substr(0, comma);
    bool known = false;
    for (int bit = 0; bit < 4; ++bit)
      if (word == ControlModeWords[bit]) {
        mask |= 1 << bit;
        known = true;
      }
    if (!known)
      return std::nullopt;
    // A trailing comma leaves the words empty once removed, which ends the loop. An empty word
    // between commas, as in "[,]", is unknown and rejects the value.
    if (comma == std::string_view::npos)
      break;
    words.remove_prefix(comma + 1);
  }
  return mask;
}

// Lists the set bits in bit order, so mask 5 with the control-mode names gives "[Current,Ref]" and
// mask 0 gives "[]". Bits above 3 are not shown.
std::string Words(int mask, const std::string_view (&names)[4]) {
  std::string text = "[";
  for (int bit = 0; bit < 4; ++bit)
    if (mask & (1 << bit)) {
      if (text.size() > 1)
        text += ',';
      text += names[bit];
    }
  return text + "]";
}

}  // namespace

std::string FlashBlock::Set(std::string_view key, std::optional<std::string_view> value) {
  constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();
  // A text key takes any value, even an empty one, but a value must be present.
  auto text = [&](std::string& field) {
    if (!value)
      return std::string("needs a value");
    field = std::string(*value);
    return std::string();
  };
  // The bounds are checked before the cast, so the value fits the field: 0 to 65535 for the 16-bit
  // flash cycle, the 32-bit range elsewhere.
  auto number = [&](auto& field, std::int64_t low, std::int64_t high) {
    std::optional<std::int64_t> parsed = ParseIn(value, low, high);
    if (!parsed)
      return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    field = static_cast<std::remove_reference_t<decltype(field)>>(*parsed);
    return std::string();
  };
  // whenOn lets two keys share one field. "Asymmetrical" stores the flag as given and
  // "Symmetrical" stores its inverse, so a bare "Symmetrical" clears asymmetrical_ and
  // "Symmetrical off" sets it.
  auto flag = [&](bool& field, bool whenOn) {
    std::optional<bool> parsed = ParseFlag(value);
    if (!parsed)
      return std::string("takes on or off");
    field = *parsed == whenOn;
    return std::string();
  };

  if (key == "FlashCycle")
    return number(flashCycle_, 0, 65535);
  if (key == "SerialNumber")
    return text(serialNumber_);
  if (key == "MaxIc")
    return number(maxIc_, IntMin, IntMax);
  if (key == "MaxIa")
    return number(maxIa_, IntMin, IntMax);
  if (key == "IUnit")
    return text(iUnit_);
  if (key == "MaxUc")
    return number(maxUc_, IntMin, IntMax);
  if (key == "MaxUa")
    return number(maxUa_, IntMin, IntMax);
  if (key == "UUnit")
    return text(uUnit_);
  if (key == "MaxRefc")
    return number(maxRefc_, IntMin, IntMax);
  if (key == "MaxRefa")
    return number(maxRefa_, IntMin, IntMax);
  if (key == "RefUnit")
    return text(refUnit_);
  if (key == "Asymmetrical")
    return flag(asymmetrical_, true);
  if (key == "Symmetrical")
    return flag(asymmetrical_, false);
  if (key == "peControlSignals")
    return flag(peControlSignals_, true);
  if (key == "Polarity")
    return number(polarity_, 0, 1);
  if (key == "EndModeOptions")
    return number(endModeOptions_, 0, 15);
  if (key == "ControlModeOptions") {
    // Here a missing value is rejected; it is not read as a bare flag.
    std::optional<std::int64_t> mask = value ? ParseControlModes(*value) : std::nullopt;
    if (!mask)
      return "needs a mask from 0 to 15 or [Current,Voltage,Ref]";
    controlModeOptions_ = static_cast<int>(*mask);
    return {};
  }
  if (key == "MinTimeScaleValue")
    return number(minTimeScaleValue_, IntMin, IntMax);
  if (key == "MinTimeScaleUnit")
    return number(minTimeScaleUnit_, 0, 5);
  if (key == "ReversePause")
    return number(reversePause_, IntMin, IntMax);
  if (key == "Applications")
    return text(applications_);
  if (key == "Manufacturer")
    return text(manufacturer_);
  if (key == "DacType")
    return text(dacType_);
  if (key == "QMeter")
    return flag(qMeter_, true);
  if (key == "QRes")
    return number(qRes_, -30, 30);
  if (key == "DualShunt")
    return flag(dualShunt_, true);
  if (key == "ForcePanel")
    return flag(forcePanel_, true);
  if (key == "Scope")
    return flag(scope_, true);
  // Matches "Vin0" through "Vin7", and the digit gives the channel.
  if (key.size() == 4 && key.substr(0, 3) == "Vin" && key[3] >= '0' && key[3] <= '7') {
    // The value splits at its first semicolon: "Temp;degC" gives name "Temp" and unit "degC", and
    // any later semicolon stays in the unit. The channel keeps its current reading, or "0" if it
    // had none.
    std::size_t semicolon = value ? value->find(';') : std::string_view::npos;
    if (semicolon == std::string_view::npos)
      return "needs name;unit";
    int channel = key[3] - '0';
    std::string reading = inputs_[channel] ? inputs_[channel]->value : "0";
    SetInput(channel, {std::string(value->substr(0, semicolon)),
                       std::string(value->substr(semicolon + 1)), reading});
    return {};
  }
  return "unknown key " + std::string(key);
}

// Channels outside 0 to 7 are ignored.
void FlashBlock::SetInput(int channel, Input input) {
  if (channel >= 0 && channel < InputCount)
    inputs_[channel] = std::move(input);
}

// The lines come in a fixed order. Symmetry is always one line, and flags appear as a bare name
// only when set. QRes appears only with the coulomb meter, and each configured input appears with
// its channel number.
std::vector<std::string> FlashBlock::InfoLines(InfoForm form) const {
  bool text = form == InfoForm::Text;
  std::vector<std::string> lines = {
      "FlashCycle:" + std::to_string(flashCycle_),
      "SerialNumber:" + serialNumber_,
      "MaxIc:" + std::to_string(maxIc_),
      "MaxIa:" + std::to_string(maxIa_),
      "IUnit:" + iUnit_,
      "MaxUc:" + std::to_string(maxUc_),
      "MaxUa:" + std::to_string(maxUa_),
      "UUnit:" + uUnit_,
      "MaxRefc:" + std::to_string(maxRefc_),
      "MaxRefa:" + std::to_string(maxRefa_),
      "RefUnit:" + refUnit_,
      asymmetrical_ ? "Asymmetrical" : "Symmetrical",
  };
  if (peControlSignals_)
    lines.push_back("peControlSignals");
  lines.push_back("Polarity:" + (text ? std::string(polarity_ ? "Bipolar" : "Unipolar")
                                      : std::to_string(polarity_)));
  lines.push_back("EndModeOptions:" +
                  (text ? Words(endModeOptions_, EndModeWords) : std::to_string(endModeOptions_)));
  lines.push_back("ControlModeOptions:" + (text ? Words(controlModeOptions_, ControlModeWords)
                                                : std::to_string(controlModeOptions_)));
  lines.push_back("MinTimeScaleValue:" + std::to_string(minTimeScaleValue_));
  // Set keeps the unit code within 0 to 5, so it always indexes one of the six names.
  lines.push_back("MinTimeScaleUnit:" + (text ? std::string(TimeUnitNames[minTimeScaleUnit_])
                                              : std::to_string(minTimeScaleUnit_)));
  lines.push_back("ReversePause:" + std::to_string(reversePause_));
  lines.push_back("Applications:" + applications_);
  lines.push_back("Manufacturer:" + manufacturer_);
  lines.push_back("DacType:" + dacType_);
  if (qMeter_) {
    lines.push_back("QMeter");
    lines.push_back("QRes:" + std::to_string(qRes_));
  }
  if (dualShunt_)
    lines.push_back("DualShunt");
  if (forcePanel_)
    lines.push_back("ForcePanel");
  for (int channel = 0; channel < InputCount; ++channel)
    if (inputs_[channel])
      lines.push_back("Vin" + std::to_string(channel) + ":" + inputs_[channel]->name + ";" +
                      inputs_[channel]->unit);
  if (scope_)
    lines.push_back("Scope");
  return lines;
}

std::optional<std::string_view> FlashBlock::KeyOfSetCommand(std::string_view command) {
  for (const auto& [name, key] : SetCommands)
    if (command == name)
      return key;
  return std::nullopt;
}

// Duplicates are kept and applied in staging order, so the last value for a key wins.
void FlashBlock::Stage(std::string_view key, std::optional<std::string> value) {
  staged_.emplace_back(std::string(key), std::move(value));
}

bool FlashBlock::WriteStaged() {
  // Moving the queue out empties it before any check, so a failed write discards it as well.
  auto staged = std::move(staged_);
  staged_.clear();
  // Each value goes into a copy, and the first rejection returns before the copy replaces this
  // block.
  FlashBlock written = *this;
  for (const auto& [key, value] : staged) {
    std::optional<std::string_view> text;
    if (value)
      text = *value;
    if (!written.Set(key, text).empty())
      return false;
  }
  // The write itself counts, so a write with nothing staged still adds one cycle.
  ++written.flashCycle_;
  *this = std::move(written);
  return true;
}

// Keys staged without a value appear bare, as in "Symmetrical MaxIc=20".
std::string FlashBlock::StagedText() const {
  std::string text;
  for (const auto& [key, value] : staged_) {
    if (!text.empty())
      text += ' ';
    text += key;
    if (value)
      text += "=" + *value;
  }
  return text;
}
