#include <algorithm>
#include <optional>
#include <string_view>

#include "link/key_value_readers.h"
#include "link/name_tables.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/ascii_text.h"

namespace {

const std::string Cr = "\r";

constexpr std::string_view LoadRecipeWord = "LoadRecipe";
constexpr std::string_view ForcePanelWord = "ForcePanel";
// "LoadRecipe" and the one separator after it come before the file name.
constexpr std::size_t LoadRecipeHeader = LoadRecipeWord.size() + 1;

// What a one-line question brought back.
struct OneLine {
  bool timedOut = false;
  std::optional<std::string> line;  // none: refused, timed out, or nothing to take
};

// Names the operation, holds the port for the rectifier and asks command, waiting for exactly
// one reply line. The hold ends before the caller reports anything.
OneLine AskOneLine(const TRectifier& rectifier, const char* process, const char* command,
                   std::uint16_t timeout) {
  NetMain::ProcessName = process;
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return {};
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return {};
  net->SendCommand(hold.Prefix(), command, Cr);
  if (!net->WaitForLines(1, timeout))
    return {true, std::nullopt};
  std::string line;
  if (!net->PopReply(line))
    return {};
  return {false, line};
}

// A reply that is a whole decimal number; 0 for any other text.
std::int32_t IntegerOrZero(const std::string& line) {
  std::int32_t value = 0;
  return SharedUtils::TextToInteger(line, value) ? value : 0;
}

}  // namespace

TRunState TRectifier::GetRunStatus() {
  const OneLine reply = AskOneLine(*this, "RunStatus", "RunStatus", 4000);
  if (reply.timedOut)
    CommunicationLost();
  if (!reply.line)
    return Running;  // a download must not go ahead on a failed question
  SetRunState(ParseRunStatus(*reply.line));
  return RunState;
}

std::string TRectifier::GetChainName() {
  const OneLine reply = AskOneLine(*this, "GetChainName", "GetChainName", 4000);
  if (reply.timedOut)
    CommunicationLost();
  return reply.line.value_or("");
}

std::string TRectifier::GetChainDate() {
  const OneLine reply = AskOneLine(*this, "GetChainDate", "GetChainDateTime", 4000);
  if (reply.timedOut)
    CommunicationLost();
  return reply.line.value_or("");
}

std::uint16_t TRectifier::GetMemory() {
  const OneLine reply = AskOneLine(*this, "GetMemory", "GetMemory", 500);
  return reply.line ? static_cast<std::uint16_t>(IntegerOrZero(*reply.line) & 0xFFFF) : 0;
}

void TRectifier::Dir(std::vector<std::string>& list) {
  list.clear();
  NetMain::ProcessName = "Dir";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(PCPort, NetAddress);
  if (!hold)
    return;
  net->SendCommand(hold.Prefix(), "Dir", Cr);
  if (net->WaitForEndOfInfo(3000))
    net->TakeAllReplies(list);
}

bool TRectifier::IsExpPresent() {
  const OneLine reply = AskOneLine(*this, "IsExpPresent", "IsExpPresent", 500);
  return reply.line && *reply.line == "Yes";
}

std::uint8_t TRectifier::GetRamUsage() {
  const OneLine reply = AskOneLine(*this, "GetPercentageRamUsed", "GetRamUsage", 500);
  return reply.line ? static_cast<std::uint8_t>(IntegerOrZero(*reply.line) & 0xFF) : 25;
}

double TRectifier::GetVref() {
  // "SetIdle" would break into a running recipe.
  if (!Connected || RunState == Running || RunState == Paused || RunState == AntiBurning)
    return 0;
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return 0;
  TNetForm::PortHold hold = net->OpenPort(PCPort, NetAddress);
  if (!hold)
    return 0;
  net->SendCommand(hold.Prefix(), "SetIdle", Cr);
  // The send empties the queue first: the line taken is the answer to "GetVref".
  net->SendCommand(hold.Prefix(), "GetVref", Cr);
  std::string line;
  double value = 0;
  if (net->WaitForLines(1, 4000) && net->PopReply(line) && SharedUtils::TextToDouble(line, value))
    return value;
  return 0;
}

void TRectifier::Stop() {
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(PCPort, NetAddress);
  if (!hold)
    return;
  net->SendCommand(hold.Prefix(), "Stop", Cr);
  SetRunState(Stopped);
}

TRunState TRectifier::ParseRunStatus(std::string line) {
  // An alarm is reported by a leading "!"; every other line clears it.
  const bool alarm = !line.empty() && line.front() == '!';
  SetAlarm(alarm);
  if (alarm)
    line.erase(0, 1);

  // The front panel asks for a recipe file.
  if (line.find(LoadRecipeWord) != std::string::npos) {
    line.erase(0, std::min(LoadRecipeHeader, line.size()));
    LoadRecipePending = true;
    LoadRecipeFile = line;
    return Passive;
  }
  // The front panel has taken over.
  if (line.find(ForcePanelWord) != std::string::npos) {
    ForcePanel = true;
    return Passive;
  }
  for (std::size_t state = 0; state < RunStateNames.size(); ++state)
    if (AsciiText::SameText(line, RunStateNames[state]))
      return static_cast<TRunState>(state);
  return Passive;
}
