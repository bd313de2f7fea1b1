/*
 * Acts as the rectifier's command interpreter. A command is looked up first in a fixed table of
 * handlers, then among chain settings stored as sent, then among the flash block's set commands,
 * whose values are staged until WriteFlashData; ValueCount and Execute use the same order, so both
 * agree on what a command is. Handlers change the RectifierState and append reply lines to Result;
 * a rejected value leaves the state alone and sets Result.note. An unknown command yields an empty
 * Result.
 */
#include "emulator/rectifier_commands.h"

#include <cmath>
#include <cstdio>

#include "emulator/wire_text.h"
#include "link/firmware_gates.h"

namespace RectifierCommands {
namespace {

using Values = std::vector<std::string>;
using Handler = void (*)(RectifierState&, const Values&, std::int64_t, Result&);

// The values count is what ValueCount reports; handlers index values without checking its size, so
// callers must pass exactly that many lines.
struct Command {
  std::string_view name;
  int values;
  Handler run;
};

// GetScope sends one full sine period of 100 samples peaking at 4000.
constexpr int ScopeSamples = 100;
constexpr int ScopeAmplitude = 4000;

// Always three decimals: 1.5 gives "1.500", 2 gives "2.000".
std::string Decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Bounds are inclusive; text that does not parse and numbers outside them both give nothing.
std::optional<std::int64_t> NumberIn(const std::string& text, std::int64_t low, std::int64_t high) {
  std::optional<std::int64_t> number = WireText::ParseInteger(text);
  if (!number || *number < low || *number > high)
    return std::nullopt;
  return number;
}

// Used for "Dummy": the command is taken and answered with no line at all.
void Nothing(RectifierState&, const Values&, std::int64_t, Result&) {}

void Answer(Result& result, std::string line) {
  result.lines.push_back(std::move(line));
}

// The version comes from the state, not the options, so it reflects a RunVorn that changed it.
void SysInfo(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, "SysName:" + s.options.sysName);
  Answer(r, "SysVersion:" + s.version);
  Answer(r, "SysDate:" + s.options.sysDate);
  Answer(r, "SysArt:" + std::to_string(s.options.sysArt));
}

// An empty versionAfterRunVorn leaves the version as it is; a set one also moves Clear's version
// gate and later SysInfo answers.
void RunVorn(RectifierState& s, const Values&, std::int64_t, Result& r) {
  if (!s.options.versionAfterRunVorn.empty())
    s.version = s.options.versionAfterRunVorn;
  Answer(r, "Ok");
}

void GetFlashable(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, s.options.flashable ? "Flashable" : "NotFlashable");
}

void GetSerialNumber(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, s.block.serialNumber());
}

// Replaces any lines already in the result with the block's info lines, then closes them with
// EndOfInfo.
void GetRectifierInfo(RectifierState& s, const Values&, std::int64_t, Result& r) {
  r.lines = s.block.InfoLines(s.options.infoForm);
  Answer(r, "EndOfInfo");
}

void WriteFlashData(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, s.block.WriteStaged() ? "Ok" : "Error");
}

void RunStatus(RectifierState& s, const Values&, std::int64_t now, Result& r) {
  Answer(r, StatusLine(s, now));
}

// Duration and Total appear only while the chain plays, in whole seconds: 2,500,000 µs gives 2. Qc
// and Qa are divided by 10 to the power qRes, so with qRes 3 a cathodic charge of 2500 shows as
// "2.500"; Q is the undivided difference. Only present inputs are listed, each under its slot
// number.
void Info(RectifierState& s, const Values&, std::int64_t now, Result& r) {
  ChainPlayer& player = s.player;
  Answer(r, StatusLine(s, now));
  Answer(r, "Link:" + std::to_string(player.Position(now)));
  if (player.Playing(now)) {
    Answer(r, "Duration:" + std::to_string(player.ElementElapsedUs(now) / 1'000'000));
    Answer(r, "Total:" + std::to_string(player.TotalElapsedUs(now) / 1'000'000));
  }
  if (s.block.qMeter()) {
    double unit = std::pow(10.0, s.block.qRes());
    double cathodic = player.CathodicCharge(now);
    double anodic = player.AnodicCharge(now);
    Answer(r, "Qc:" + Decimal(cathodic / unit));
    Answer(r, "Qa:" + Decimal(anodic / unit));
    Answer(r, "Q:" + Decimal(cathodic - anodic));
  }
  for (int k = 0; k < FlashBlock::InputCount; ++k)
    if (const auto& input = s.block.inputs()[k])
      Answer(r, "Vin" + std::to_string(k) + ":" + input->value);
  Answer(r, "EndOfInfo");
}

// Sample i lies at phase 2πi/100; i = 25 gives π/2 and so 4000. When the player is not running,
// all 100 samples are 0.
void GetScope(RectifierState& s, const Values&, std::int64_t now, Result& r) {
  bool running = s.player.State(now) == RunState::Running;
  for (int i = 0; i < ScopeSamples; ++i) {
    double phase = 2 * M_PI * i / ScopeSamples;
    long sample = running ? std::lround(ScopeAmplitude * std::sin(phase)) : 0;
    Answer(r, std::to_string(sample));
  }
  Answer(r, "EndOfInfo");
}

// One line per input slot, "0" for an absent one, so the count is fixed, unlike Info, which skips
// absent inputs.
void GetADC(RectifierState& s, const Values&, std::int64_t, Result& r) {
  for (const auto& input : s.block.inputs())
    Answer(r, input ? input->value : "0");
  Answer(r, "EndOfInfo");
}

// A chain name never sent gives an empty line; GetChainDateTime does the same.
void GetChainName(RectifierState& s, const Values&, std::int64_t, Result& r) {
  const std::string* name = s.Setting("SetChainName");
  Answer(r, name ? *name : "");
}

void GetChainDateTime(RectifierState& s, const Values&, std::int64_t, Result& r) {
  const std::string* date = s.Setting("SetChainDateTime");
  Answer(r, date ? *date : "");
}

void GetMemory(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, std::to_string(s.options.memory));
}

void GetRamUsage(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, std::to_string(s.options.ramUsage));
}

void GetVref(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, s.options.vref);
}

void GetDual(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, std::to_string(s.dual));
}

void GetImmediateOutput(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, std::to_string(s.player.outputs()));
}

void Dir(RectifierState& s, const Values&, std::int64_t, Result& r) {
  if (s.file)
    Answer(r, s.file->name);
  for (const std::string& name : s.options.dir)
    Answer(r, name);
  Answer(r, "EndOfInfo");
}

void IsExpPresent(RectifierState& s, const Values&, std::int64_t, Result& r) {
  Answer(r, s.file ? "Yes" : "No");
}

// Older firmware clears without a word; the system does not wait for it there.
void Clear(RectifierState& s, const Values&, std::int64_t now, Result& r) {
  s.player.Clear(now);
  s.settings.clear();
  std::optional<double> version = WireText::ParseDecimal(s.version);
  if (version && FirmwareGates::G1(*version))
    Answer(r, "Ok");
}

// DisablePanel answers "Ok"; EnablePanel answers nothing.
void DisablePanel(RectifierState& s, const Values&, std::int64_t, Result& r) {
  s.panelEnabled = false;
  Answer(r, "Ok");
}

void EnablePanel(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.panelEnabled = true;
}

// Bipolar and unipolar share one stored setting, so the later command wins.
void SetPolarity(RectifierState& s, std::string word) {
  s.StoreSetting("Polarity", std::move(word));
}
void SetBipolar(RectifierState& s, const Values&, std::int64_t, Result&) {
  SetPolarity(s, "Bipolar");
}
void SetUnipolar(RectifierState& s, const Values&, std::int64_t, Result&) {
  SetPolarity(s, "Unipolar");
}
void SetComp(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.StoreSetting("Compensation", "on");
}
void ClrComp(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.StoreSetting("Compensation", "off");
}
void RepeatForever(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.player.SetRepeatForever(true);
}

// The download ends with the end state: the chain is complete and ready to run.
void SetEndState(RectifierState& s, const Values& values, std::int64_t now, Result&) {
  s.endState = values[0];
  s.player.Complete(now);
}

// All four values must lie in 0..65535 or the loop is not set at all. The third and fourth are the
// high and low halves of one 32-bit count: 1 and 34464 give 65536 + 34464 = 100000.
void LoadLoop(RectifierState& s, const Values& values, std::int64_t, Result& r) {
  std::optional<std::int64_t> numbers[4];
  for (int i = 0; i < 4; ++i)
    numbers[i] = NumberIn(values[i], 0, 65535);
  if (!numbers[0] || !numbers[1] || !numbers[2] || !numbers[3]) {
    r.note = "loop not taken";
    return;
  }
  s.player.SetLoop(static_cast<int>(*numbers[0]), static_cast<int>(*numbers[1]),
                   static_cast<std::uint32_t>(*numbers[2] << 16 | *numbers[3]));
}

void Run(RectifierState& s, const Values&, std::int64_t now, Result&) {
  s.player.Run(now);
}
void Resume(RectifierState& s, const Values&, std::int64_t now, Result&) {
  s.player.Resume(now);
}
void Pause(RectifierState& s, const Values&, std::int64_t now, Result&) {
  s.player.Pause(now);
}
void Stop(RectifierState& s, const Values&, std::int64_t now, Result&) {
  s.player.Stop(now);
}
// Clears only the player; unlike Clear it keeps the stored settings and never answers.
void Reset(RectifierState& s, const Values&, std::int64_t now, Result&) {
  s.player.Clear(now);
}
void StartPower(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.powerOn = true;
}
void StopPower(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.powerOn = false;
}
void SetLocal(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.outputMode = "Local";
}
void SetIdle(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.outputMode = "Idle";
}
void SetZero(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.outputMode = "Zero";
}

// Values outside 0..255 are refused with a note, and the outputs stay as they were.
void SetImmediateOutput(RectifierState& s, const Values& values, std::int64_t, Result& r) {
  if (std::optional<std::int64_t> outputs = NumberIn(values[0], 0, 255))
    s.player.SetOutputs(static_cast<std::uint8_t>(*outputs));
  else
    r.note = "outputs not taken";
}

// The dual percentage accepts 0..50 inclusive; 51 or text that does not parse leaves the old value
// and sets a note.
void SetDual(RectifierState& s, const Values& values, std::int64_t, Result& r) {
  if (std::optional<std::int64_t> percent = NumberIn(values[0], 0, 50))
    s.dual = static_cast<int>(*percent);
  else
    r.note = "dual percentage not taken";
}

// Drops the stored file, so Dir and GetFile list nothing of it and IsExpPresent answers "No".
void Format(RectifierState& s, const Values&, std::int64_t, Result&) {
  s.file.reset();
}

// The value line is read but not used: the reply is the stored file's name and lines, or only
// EndOfInfo when there is none.
void GetFile(RectifierState& s, const Values&, std::int64_t, Result& r) {
  if (s.file) {
    Answer(r, s.file->name);
    r.lines.insert(r.lines.end(), s.file->lines.begin(), s.file->lines.end());
  }
  Answer(r, "EndOfInfo");
}

// Matched by exact, case-sensitive name with a linear search; "%" is part of the dual commands'
// names.
const Command Commands[] = {
    {"Dummy", 0, Nothing},
    {"SysInfo", 0, SysInfo},
    {"RunVorn", 0, RunVorn},
    {"GetFlashable", 0, GetFlashable},
    {"GetSerialNumber", 0, GetSerialNumber},
    {"GetRectifierInfo", 0, GetRectifierInfo},
    {"WriteFlashData", 0, WriteFlashData},
    {"RunStatus", 0, RunStatus},
    {"Info", 0, Info},
    {"GetScope", 0, GetScope},
    {"GetADC", 0, GetADC},
    {"GetChainName", 0, GetChainName},
    {"GetChainDateTime", 0, GetChainDateTime},
    {"GetMemory", 0, GetMemory},
    {"GetRamUsage", 0, GetRamUsage},
    {"GetVref", 0, GetVref},
    {"GetDual%", 0, GetDual},
    {"GetImmediateOutput", 0, GetImmediateOutput},
    {"Dir", 0, Dir},
    {"IsExpPresent", 0, IsExpPresent},
    {"Clear", 0, Clear},
    {"DisablePanel", 0, DisablePanel},
    {"EnablePanel", 0, EnablePanel},
    {"SetBipolar", 0, SetBipolar},
    {"SetUnipolar", 0, SetUnipolar},
    {"RepeatForever", 0, RepeatForever},
    {"SetComp", 0, SetComp},
    {"ClrComp", 0, ClrComp},
    {"SetEndState", 1, SetEndState},
    {"LoadLoop", 4, LoadLoop},
    {"Run", 0, Run},
    {"Resume", 0, Resume},
    {"Pause", 0, Pause},
    {"Stop", 0, Stop},
    {"StartPowerSupply", 0, StartPower},
    {"StopPowerSupply", 0, StopPower},
    {"SetLocal", 0, SetLocal},
    {"SetIdle", 0, SetIdle},
    {"SetZero", 0, SetZero},
    {"Reset", 0, Reset},
    {"SetImmediateOutput", 1, SetImmediateOutput},
    {"SetDual%", 1, SetDual},
    {"Format", 0, Format},
    {"GetFile", 1, GetFile},
};

// Chain settings kept as sent, with the number of their value lines.
constexpr std::pair<std::string_view, int> StoredSettings[] = {
    {"SetChainName", 1},   {"SetChainDateTime", 1}, {"SetChainSimpleName", 1},
    {"SetDescription", 1}, {"SetYaxisTicks", 1},    {"SetIRComp", 1},
    {"SetScopeByte", 1},   {"SetScopeTime", 1},     {"SetExpDuration", 2},
};

// The first entry with an equal name wins, so a duplicate name further down would never run.
const Command* Find(std::string_view command) {
  for (const Command& entry : Commands)
    if (entry.name == command)
      return &entry;
  return nullptr;
}

std::optional<int> StoredValueCount(std::string_view command) {
  for (const auto& [name, count] : StoredSettings)
    if (name == command)
      return count;
  return std::nullopt;
}

}  // namespace

// Flash keys "Asymmetrical" and "Symmetrical" take no value line; every other set command takes
// one.
std::optional<int> ValueCount(std::string_view command) {
  if (const Command* entry = Find(command))
    return entry->values;
  if (std::optional<int> count = StoredValueCount(command))
    return count;
  if (std::optional<std::string_view> key = FlashBlock::KeyOfSetCommand(command))
    return *key == "Asymmetrical" || *key == "Symmetrical" ? 0 : 1;
  return std::nullopt;
}

// Stored settings keep their values joined by commas: SetExpDuration with "10" and "20" stores
// "10,20", and a single value is stored unchanged.
Result Execute(RectifierState& state, std::string_view command, const Values& values,
               std::int64_t nowUs) {
  Result result;
  if (const Command* entry = Find(command)) {
    entry->run(state, values, nowUs, result);
  } else if (StoredValueCount(command)) {
    std::string joined;
    for (const std::string& value : values)
      joined += (joined.empty() ? "" : ",") + value;
    state.StoreSetting(std::string(command), joined);
  } else if (std::optional<std::string_view> key = FlashBlock::KeyOfSetCommand(command)) {
    // The value waits for "WriteFlashData".
    std::optional<std::string> value;
    // A set command with no value stages an empty optional, as for the two flash keys that take
    // none.
    if (!values.empty())
      value = values[0];
    state.block.Stage(*key, value);
  }
  return result;
}

// A pending panel request replaces the run-state word once and is then cleared, so the next status
// shows the run state again. With the alarm on and no request, the line is "!" followed by the
// run-state word.
std::string StatusLine(RectifierState& state, std::int64_t nowUs) {
  std::string line = state.alarm ? "!" : "";
  if (!state.panelRequest.empty()) {
    line += state.panelRequest;
    state.panelRequest.clear();
  } else {
    line += RunStateWord(state.player.State(nowUs));
  }
  return line;
}

}  // namespace RectifierCommands
