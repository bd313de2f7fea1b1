/*
 * Parses and applies emulator options by name. Names says whether each option needs a value, and
 * Apply checks that first. Apply then edits a copy and assigns it back only when the handler
 * returns an empty string, so a rejected value changes nothing. DelayFor resolves a command's
 * reply delay, trying per-command entries before the general delay.
 */
#include "emulator/unit_options.h"

#include <array>

#include "emulator/wire_text.h"

namespace {

struct OptionName {
  std::string_view name;
  bool takesValue;
};

// Options listed without a value may still be given on or off; Apply lets a missing value through
// only for these.
constexpr std::array<OptionName, 29> Names = {{
    {"instrument", false},
    {"address", true},
    {"version", true},
    {"version-after-runvorn", true},
    {"sysname", true},
    {"sysdate", true},
    {"sysart", true},
    {"serial", true},
    {"not-flashable", false},
    {"loader-name", true},
    {"loader-version", true},
    {"loader-date", true},
    {"flash-count", true},
    {"flash", true},
    {"vin", true},
    {"info-form", true},
    {"memory", true},
    {"ram-usage", true},
    {"vref", true},
    {"dual", true},
    {"outputs", true},
    {"dir", true},
    {"max-links", true},
    {"charge", true},
    {"nolink-dwell", true},
    {"delay", true},
    {"line-gap", true},
    {"fault", true},
    {"crlf", false},
}};

constexpr std::int64_t LongestDelayMs = 3'600'000;

// Bounds are inclusive: NumberIn("7", 0, 7) gives 7, while "8" gives nothing, as does text
// ParseInteger rejects.
std::optional<std::int64_t> NumberIn(std::string_view text, std::int64_t low, std::int64_t high) {
  std::optional<std::int64_t> number = WireText::ParseInteger(text);
  if (!number || *number < low || *number > high)
    return std::nullopt;
  return number;
}

std::string Range(std::int64_t low, std::int64_t high) {
  return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

bool IsAddressCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A missing value, on or 1 sets whenOn, and off or 0 sets its opposite. not-flashable passes
// false, so the bare flag clears flashable.
std::string SetFlag(bool& field, bool whenOn, std::optional<std::string_view> value) {
  if (!value || *value == "on" || *value == "1") {
    field = whenOn;
    return {};
  }
  if (*value == "off" || *value == "0") {
    field = !whenOn;
    return {};
  }
  return "takes on or off";
}

// "K,NAME,UNIT,VALUE": sampler input K (0..7) with its name, unit and reading.
std::string SetInput(FlashBlock& block, std::string_view text) {
  // The first three commas split off the fields and the reading takes the rest. For example,
  // "2,Temp,C,21.5" sets input 2 named Temp in C reading 21.5.
  std::array<std::string_view, 4> fields;
  for (std::size_t i = 0; i < 3; ++i) {
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
      return "needs K,NAME,UNIT,VALUE";
    fields[i] = text.substr(0, comma);
    text.remove_prefix(comma + 1);
  }
  fields[3] = text;
  std::optional<std::int64_t> channel = NumberIn(fields[0], 0, 7);
  if (!channel)
    return "needs an input from 0 to 7";
  if (fields[1].find(';') != std::string_view::npos ||
      fields[2].find(';') != std::string_view::npos)
    return "name and unit cannot hold \";\"";
  if (!WireText::ParseDecimal(fields[3]))
    return "needs a decimal reading";
  block.SetInput(static_cast<int>(*channel),
                 {std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
  return {};
}

std::string SetDelay(UnitOptions& options, std::string_view text) {
  // Without "=", the value sets the general delay. "CMD=MS" sets one command's delay and replaces
  // any entry for that command regardless of case, so "SysInfo=200" leaves one SysInfo entry of
  // 200 ms. The number is checked before the name.
  std::size_t equals = text.find('=');
  std::optional<std::int64_t> ms = NumberIn(
      equals == std::string_view::npos ? text : text.substr(equals + 1), 0, LongestDelayMs);
  if (!ms)
    return Range(0, LongestDelayMs);
  if (equals == std::string_view::npos) {
    options.delayMs = *ms;
    return {};
  }
  // The name is decoded the same way incoming lines are, so it matches the command names Reply
  // passes to DelayFor.
  std::string command = WireText::DecodeQuick(text.substr(0, equals));
  if (command.empty())
    return "needs CMD=MS";
  std::erase_if(options.commandDelays, [&](const auto& entry) {
    return WireText::EqualIgnoringCase(entry.first, command);
  });
  options.commandDelays.emplace_back(command, *ms);
  return {};
}

std::string SetFault(UnitOptions& options, std::string_view text) {
  std::size_t equals = text.find('=');
  // With no "=", substr takes the whole text as the kind and the command stays empty. With "=",
  // the command must decode to something.
  std::optional<FaultKind> kind = FaultKindFromWord(text.substr(0, equals));
  if (!kind)
    return "needs silent, garbage, drop, extra, error or hangup";
  std::string command;
  if (equals != std::string_view::npos) {
    command = WireText::DecodeQuick(text.substr(equals + 1));
    if (command.empty())
      return "needs KIND=CMD";
  }
  options.faults.push_back({*kind, command, -1});
  return {};
}

std::string SetCharge(UnitOptions& options, std::string_view text) {
  // The text is split at the first comma: "1.5,0.5" gives cathodic 1.5 and anodic 0.5. Both must
  // parse or neither is set.
  std::size_t comma = text.find(',');
  if (comma == std::string_view::npos)
    return "needs CATH,AN in amperes";
  std::optional<double> cathodic = WireText::ParseDecimal(text.substr(0, comma));
  std::optional<double> anodic = WireText::ParseDecimal(text.substr(comma + 1));
  if (!cathodic || !anodic)
    return "needs CATH,AN in amperes";
  options.cathodicAmps = *cathodic;
  options.anodicAmps = *anodic;
  return {};
}

}  // namespace

// The first entry matching without case wins; otherwise the general delayMs applies.
std::int64_t UnitOptions::DelayFor(std::string_view command) const {
  for (const auto& [name, ms] : commandDelays)
    if (WireText::EqualIgnoringCase(name, command))
      return ms;
  return delayMs;
}

namespace UnitOptionNames {

std::optional<bool> TakesValue(std::string_view name) {
  for (const OptionName& option : Names)
    if (option.name == name)
      return option.takesValue;
  return std::nullopt;
}

std::string Apply(UnitOptions& options, std::string_view name,
                  std::optional<std::string_view> value) {
  // Unknown names, and value-taking options with no value, are refused before any handler runs.
  std::optional<bool> takesValue = TakesValue(name);
  if (!takesValue)
    return "unknown option";
  if (*takesValue && !value)
    return "needs a value";
  UnitOptions changed = options;
  std::string error;
  // Flag options may come without a value, so text is empty and the flag handlers look at value
  // itself.
  std::string_view text = value.value_or("");

  if (name == "instrument") {
    error = SetFlag(changed.instrument, true, value);
  } else if (name == "address") {
    // Empty or "00" clears the address; otherwise it needs exactly two ASCII letters or digits,
    // such as "4a".
    bool none = text.empty() || text == "00";
    if (!none && (text.size() != 2 || !IsAddressCharacter(text[0]) || !IsAddressCharacter(text[1])))
      error = "needs two letters or digits";
    else
      changed.address = none ? "" : std::string(text);
  } else if (name == "version" || name == "version-after-runvorn") {
    // Both version options must parse as decimals but keep the text as given, so "3.10" stays
    // "3.10".
    if (!WireText::ParseDecimal(text))
      error = "needs a decimal version such as 3.10";
    else
      (name == "version" ? changed.version : changed.versionAfterRunVorn) = std::string(text);
  } else if (name == "loader-version") {
    // Any text, as a damaged loader might report; one that is no number takes raw blocks.
    changed.loaderVersion = std::string(text);
  } else if (name == "loader-name") {
    changed.loaderName = std::string(text);
  } else if (name == "loader-date") {
    changed.loaderDate = std::string(text);
  } else if (name == "flash-count") {
    // The range is exactly that of std::uint32_t, so the cast keeps the number.
    if (auto n = NumberIn(text, 0, 4294967295LL))
      changed.flashCount = static_cast<std::uint32_t>(*n);
    else
      error = Range(0, 4294967295LL);
  } else if (name == "sysname") {
    changed.sysName = std::string(text);
  } else if (name == "sysdate") {
    changed.sysDate = std::string(text);
  } else if (name == "sysart") {
    if (auto n = NumberIn(text, 0, 65535))
      changed.sysArt = static_cast<std::uint16_t>(*n);
    else
      error = Range(0, 65535);
  } else if (name == "serial") {
    error = changed.block.Set("SerialNumber", text);
  } else if (name == "not-flashable") {
    error = SetFlag(changed.flashable, false, value);
  } else if (name == "flash") {
    // flash KEY=VALUE sets a key, while KEY alone passes no value to Set.
    std::size_t equals = text.find('=');
    std::optional<std::string_view> keyValue;
    if (equals != std::string_view::npos)
      keyValue = text.substr(equals + 1);
    error = changed.block.Set(text.substr(0, equals), keyValue);
  } else if (name == "vin") {
    error = SetInput(changed.block, text);
  } else if (name == "info-form") {
    if (text == "numeric")
      changed.infoForm = InfoForm::Numeric;
    else if (text == "text")
      changed.infoForm = InfoForm::Text;
    else
      error = "takes numeric or text";
  } else if (name == "memory") {
    if (auto n = NumberIn(text, 0, 4294967295LL))
      changed.memory = static_cast<std::uint32_t>(*n);
    else
      error = Range(0, 4294967295LL);
  } else if (name == "ram-usage" || name == "dual" || name == "outputs") {
    // Upper bounds are 100 for ram-usage, 50 for dual and 255 for outputs; the reference picks the
    // member the same way.
    int high = name == "ram-usage" ? 100 : name == "dual" ? 50 : 255;
    int& field = name == "ram-usage" ? changed.ramUsage
                 : name == "dual"    ? changed.dual
                                     : changed.outputs;
    if (auto n = NumberIn(text, 0, high))
      field = static_cast<int>(*n);
    else
      error = Range(0, high);
  } else if (name == "vref") {
    if (WireText::ParseDecimal(text))
      changed.vref = std::string(text);
    else
      error = "needs millivolts such as 512.5";
  } else if (name == "dir") {
    // Each dir option appends a name, and earlier ones stay.
    if (text.empty())
      error = "needs a name";
    else
      changed.dir.emplace_back(text);
  } else if (name == "max-links") {
    if (auto n = NumberIn(text, 0, 65535))
      changed.maxLinks = static_cast<int>(*n);
    else
      error = Range(0, 65535);
  } else if (name == "charge") {
    error = SetCharge(changed, text);
  } else if (name == "nolink-dwell" || name == "line-gap") {
    // Both times share the delay limit of LongestDelayMs.
    if (auto n = NumberIn(text, 0, LongestDelayMs))
      (name == "nolink-dwell" ? changed.nolinkDwellMs : changed.lineGapMs) = *n;
    else
      error = Range(0, LongestDelayMs);
  } else if (name == "delay") {
    error = SetDelay(changed, text);
  } else if (name == "fault") {
    error = SetFault(changed, text);
  } else if (name == "crlf") {
    error = SetFlag(changed.crlf, true, value);
  }
  if (error.empty())
    options = std::move(changed);
  return error;
}

}  // namespace UnitOptionNames
