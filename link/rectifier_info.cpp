/*
 * Reads the block a rectifier reports about itself and writes a new block into its flash.
 * GetRectifierInfo opens an exchange, collects the reply lines and hands each one to
 * ApplyInfoLine. ApplyInfoLine matches the line against the Keys table and stores the value in the
 * rectifier's FlashData, ReportedSerial, ForcePanel, HasScope or sampler channels. WriteSteps
 * turns the dialog's values into an ordered list of command lines. SetRectifierInfo sends those
 * lines over one exchange, pausing where the list asks, then reads a single answer line and
 * reports it. Both exchanges release the port before anything is applied or shown.
 */
#include "link/rectifier_info.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "link/error_box.h"
#include "link/exchange.h"
#include "link/key_value_readers.h"
#include "link/rectifier.h"
#include "link/shared_texts.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace RectifierInfo {

namespace {

// The longest text kept from any reported value. Text cuts anything longer to its first 255
// characters.
constexpr std::size_t MaxText = 255;
// Milliseconds GetRectifierInfo waits for the whole block.
constexpr std::uint16_t InfoTimeout = 500;
// Milliseconds SetRectifierInfo waits for the one answer line. The wait starts after every step
// and pause has gone out.
constexpr std::uint16_t WriteTimeout = 8000;
// The error tone after a refused write.
constexpr int ErrorToneHz = 200;
constexpr int ErrorToneMs = 1000;
// The error number shown when the write is answered with anything but "Ok", or with no line at
// all.
constexpr std::int32_t FlashWriteFailed = 13;

// The keys in the order a line is tested against them.
enum class TKey {
  FlashCycle,
  SerialNumber,
  MaxIc,
  MaxIa,
  IUnit,
  MaxUc,
  MaxUa,
  UUnit,
  MaxRefc,
  MaxRefa,
  RefUnit,
  Asymmetrical,
  Symmetrical,
  peControlSignals,
  Polarity,
  EndModeOptions,
  ControlModeOptions,
  MinTimeScaleValue,
  MinTimeScaleUnit,
  ReversePause,
  Applications,
  Manufacturer,
  DacType,
  QMeter,
  QRes,
  DualShunt,
  ForcePanel,
  Vin,
  Scope,
};

// ApplyInfoLine takes the first entry whose text occurs anywhere in the line, so a line holding
// two keys goes to the one listed earlier. Keys without a colon are flags, or ("QRes", "Vin")
// parse their own value.
constexpr std::array<std::pair<std::string_view, TKey>, 29> Keys = {{
    {"FlashCycle:", TKey::FlashCycle},
    {"SerialNumber:", TKey::SerialNumber},
    {"MaxIc:", TKey::MaxIc},
    {"MaxIa:", TKey::MaxIa},
    {"IUnit:", TKey::IUnit},
    {"MaxUc:", TKey::MaxUc},
    {"MaxUa:", TKey::MaxUa},
    {"UUnit:", TKey::UUnit},
    {"MaxRefc:", TKey::MaxRefc},
    {"MaxRefa:", TKey::MaxRefa},
    {"RefUnit:", TKey::RefUnit},
    {"Asymmetrical", TKey::Asymmetrical},
    {"Symmetrical", TKey::Symmetrical},
    {"peControlSignals", TKey::peControlSignals},
    {"Polarity:", TKey::Polarity},
    {"EndModeOptions:", TKey::EndModeOptions},
    {"ControlModeOptions:", TKey::ControlModeOptions},
    {"MinTimeScaleValue:", TKey::MinTimeScaleValue},
    {"MinTimeScaleUnit:", TKey::MinTimeScaleUnit},
    {"ReversePause:", TKey::ReversePause},
    {"Applications:", TKey::Applications},
    {"Manufacturer:", TKey::Manufacturer},
    {"DacType:", TKey::DacType},
    {"QMeter", TKey::QMeter},
    {"QRes", TKey::QRes},
    {"DualShunt", TKey::DualShunt},
    {"ForcePanel", TKey::ForcePanel},
    {"Vin", TKey::Vin},
    {"Scope", TKey::Scope},
}};

// The line without its first `count` characters.
std::string After(const std::string& line, std::size_t count) {
  // A count at or past the end gives an empty string rather than reaching substr with it.
  return count < line.size() ? line.substr(count) : std::string();
}

// Converts with TextToInteger. Text it rejects gives the fallback: "abc" gives 0, or 1 for the two
// time scale keys.
std::int32_t Number(const std::string& text, std::int32_t fallback = 0) {
  std::int32_t value = fallback;
  if (!SharedUtils::TextToInteger(text, value))
    value = fallback;
  return value;
}

std::string Text(const std::string& text) {
  return text.substr(0, MaxText);
}

// "Vin" + channel digit + one separator + name + ";" + unit. A line without ";" gives its whole
// rest as the unit and the channel's own name; a channel that is not 0..7 drops the line.
void ApplyVinLine(const std::string& line, TRectifier& rectifier) {
  // The channel digit is read at position 3, just after "Vin" when the line starts with it. A line
  // shorter than 4, or one whose digit there is not 0..7, is dropped.
  if (line.size() < 4 || line[3] < '0' || line[3] > '7')
    return;
  const int channel = line[3] - '0';
  // Position 4 is the separator. For example, "Vin2 Bath;V" gives channel 2 with name "Bath" and
  // unit "V", while "Vin3 mV" gives name "Vin3" and unit "mV".
  const std::string rest = After(line, 5);
  const std::size_t semicolon = rest.find(';');
  TSamplerChannel& input = rectifier.SamplerChannels[static_cast<std::size_t>(channel)];
  // Every accepted line marks both the block's HasVin and the channel's Present, even when the
  // rest is empty.
  rectifier.FlashData.HasVin = true;
  input.Present = true;
  if (semicolon == std::string::npos) {
    input.Name = "Vin" + std::to_string(channel);
    input.Unit = Text(rest);
  } else {
    input.Name = Text(rest.substr(0, semicolon));
    input.Unit = Text(rest.substr(semicolon + 1));
  }
}

}  // namespace

void ApplyInfoLine(const std::string& line, TRectifier& rectifier) {
  const auto found = std::find_if(Keys.begin(), Keys.end(), [&line](const auto& key) {
    return line.find(key.first) != std::string::npos;
  });
  if (found == Keys.end())
    return;
  // A key with a colon goes together with what stands before it, by the key's length.
  const std::string value = After(line, found->first.size());
  // The value is cut by position from the line start: "MaxIc:250" gives "250". Flag keys ignore
  // the value.
  TFlashData& block = rectifier.FlashData;
  switch (found->second) {
    case TKey::FlashCycle:
      // The casts keep only the low bits, so a FlashCycle of 70000 is stored as 4464, and the
      // 8-bit fields wrap at 256.
      block.FlashCycle = static_cast<std::uint16_t>(Number(value));
      break;
    case TKey::SerialNumber:
      rectifier.ReportedSerial = Text(value);
      break;
    case TKey::MaxIc:
      block.MaxIc = Number(value);
      break;
    case TKey::MaxIa:
      block.MaxIa = Number(value);
      break;
    case TKey::IUnit:
      block.IUnit = Text(value);
      break;
    case TKey::MaxUc:
      block.MaxUc = Number(value);
      break;
    case TKey::MaxUa:
      block.MaxUa = Number(value);
      break;
    case TKey::UUnit:
      block.UUnit = Text(value);
      break;
    case TKey::MaxRefc:
      block.MaxRefc = Number(value);
      break;
    case TKey::MaxRefa:
      block.MaxRefa = Number(value);
      break;
    case TKey::RefUnit:
      block.RefUnit = Text(value);
      break;
    case TKey::Asymmetrical:
      block.Asymmetrical = true;
      break;
    case TKey::Symmetrical:
      block.Asymmetrical = false;
      break;
    case TKey::peControlSignals:
      block.peControlSignals = true;
      break;
    case TKey::Polarity:
      block.Polarity = static_cast<std::uint8_t>(Number(value));
      break;
    case TKey::EndModeOptions:
      block.EndModeOptions = static_cast<std::uint8_t>(Number(value));
      break;
    case TKey::ControlModeOptions:
      block.ControlModeOptions = static_cast<std::uint8_t>(Number(value));
      break;
    case TKey::MinTimeScaleValue:
      // A missing or unreadable time scale value or unit counts as 1, not 0.
      block.MinTimeScaleValue = Number(value, 1);
      break;
    case TKey::MinTimeScaleUnit:
      block.MinTimeScaleUnit = static_cast<std::uint8_t>(Number(value, 1));
      break;
    case TKey::ReversePause:
      block.ReversePause = Number(value);
      break;
    case TKey::Applications:
      block.Applications = Text(value);
      break;
    case TKey::Manufacturer:
      block.Manufacturer = Text(value);
      break;
    case TKey::DacType:
      block.DacType = Text(value);
      break;
    case TKey::QMeter:
      block.QMeter = true;
      break;
    case TKey::QRes:
      // "QRes" and one separator.
      block.QRes = Number(After(line, 5));
      break;
    case TKey::DualShunt:
      block.DualShunt = true;
      break;
    case TKey::ForcePanel:
      rectifier.ForcePanel = true;
      break;
    case TKey::Vin:
      ApplyVinLine(line, rectifier);
      break;
    case TKey::Scope:
      rectifier.HasScope = true;
      break;
  }
}

bool GetRectifierInfo(TNetForm& net, TRectifier& rectifier) {
  // A false exchange means the port was not granted; the block stays as it was.
  TExchange exchange(net, "GetRectifierInfo", rectifier);
  if (!exchange)
    return false;
  const TReplies replies = exchange.AskInfo("GetRectifierInfo", InfoTimeout);
  // The port is released before any line is applied; applying touches only the rectifier.
  exchange.Release();
  // When the replies are not Answered, not one line is applied, so an incomplete reply leaves the
  // old block whole.
  if (!replies.Answered())
    return false;
  for (const std::string& line : replies.lines)
    ApplyInfoLine(line, rectifier);
  return true;
}

// Each step is a command line, an optional value line and a pause. The symmetry step chooses its
// command from Asymmetrical and sends no value. Polarity sends "0" for unipolar and "1" otherwise,
// and the integer masks and unit index go out as decimal text.
std::vector<TWriteStep> WriteSteps(const TFlashWrite& v) {
  // The firmware stores the polarity, the option masks and the speed values in its settings
  // before it answers the next line: it is given time after each.
  return {
      {"SetSerialNumber", v.SerialNumber, 0},
      {"SetMaxIc", v.MaxIc, 0},
      {"SetMaxIa", v.MaxIa, 0},
      {"SetIUnit", v.IUnit, 0},
      {"SetMaxUc", v.MaxUc, 0},
      {"SetMaxUa", v.MaxUa, 0},
      {"SetUUnit", v.UUnit, 0},
      {"SetMaxRefc", v.MaxRefc, 0},
      {"SetMaxRefa", v.MaxRefa, 0},
      {"SetRefUnit", v.RefUnit, 0},
      {v.Asymmetrical ? "SetAsymmetrical" : "SetSymmetrical", std::nullopt, 0},
      {"SetPolarity", v.Unipolar ? "0" : "1", 1000},
      {"SetEndModeOptions", std::to_string(v.EndModeMask), 1000},
      {"SetControlModeOptions", std::to_string(v.ControlModeMask), 2000},
      {"SetMinTimeScaleValue", v.MinTimeScale, 0},
      {"SetMinTimeScaleUnit", std::to_string(v.MinTimeUnitIndex), 0},
      {"SetReversePause", v.ReversePause, 2000},
      {"SetApplications", v.Applications, 0},
      {"SetManufacturer", v.Manufacturer, 0},
      {"WriteFlashData", std::nullopt, 0},
  };
}

void SetRectifierInfo(TNetForm& net, const TRectifier& rectifier, const TFlashWrite& values) {
  TExchange exchange(net, "SetRectifierInfo", rectifier);
  if (!exchange)
    return;
  // With quick commands every pause is skipped, so all twenty steps go out back to back.
  const bool pauses = !net.UseQuickCommands();
  for (const TWriteStep& step : WriteSteps(values)) {
    // Nothing is read between steps.
    exchange.Send(step.command);
    if (step.value)
      exchange.Send(*step.value);
    if (pauses && step.pauseMs > 0)
      Clock::Current().SleepMs(step.pauseMs);
  }
  // Only one line is read for the whole write, within 8000 ms.
  const TReply reply = exchange.ReadLine(WriteTimeout);
  exchange.Release();
  if (reply.NoAnswer())
    return;
  IPrompter& prompter = Prompter::Current();
  // Only the exact line "Ok" counts as success. Any other line, or a reply without a line, falls
  // through to the error tone.
  if (reply.line && *reply.line == "Ok") {
    prompter.Beep();
    MessageRequest box;
    box.caption = SharedUtils::ProgramName;
    box.text = "Flash data updated";
    prompter.Message(box);
    return;
  }
  prompter.Tone(ErrorToneHz, ErrorToneMs);
  Error::ShowError(FlashWriteFailed);
}

}  // namespace RectifierInfo
