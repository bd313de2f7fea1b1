#include "link/quick_commands.h"

#include <array>

namespace QuickCommands {
namespace {

constexpr std::array<std::string_view, Count> Names = {
    "Info",
    "Run",
    "Stop",
    "Pause",
    "Resume",
    "AntiBurn",
    "SysInfo",
    "LoadLink",
    "LoadLoop",
    "Clear",
    "SetLocal",
    "SetRemote",
    "SetIdle",
    "SetZero",
    "GetHeap",
    "GetInfo",
    "SetYaxisTicks",
    "GetYaxisTicks",
    "SetDac",
    "SetEndState",
    "GetEndState",
    "SetChainName",
    "GetChainName",
    "SetChainDateTime",
    "GetChainDateTime",
    "SetBipolar",
    "SetUnipolar",
    "RunStatus",
    "GetSP",
    "GetRShunt",
    "GetMemory",
    "Ping",
    "Reset",
    "RamTest",
    "GetSerialNumber",
    "GetRectifierInfo",
    "SetImmediateOutput",
    "GetImmediateOutput",
    "StopPowerSupply",
    "RunOnChip",
    "GetFlashable",
    "SetFlashCycle",
    "SetSerialNumber",
    "SetMaxIc",
    "SetMaxIa",
    "SetMaxUc",
    "SetMaxUa",
    "SetMaxRefc",
    "SetMaxRefa",
    "SetSymmetrical",
    "SetAsymmetrical",
    "SetPolarity",
    "SetEndModeOptions",
    "SetControlModeOptions",
    "SetMinTimeScaleValue",
    "SetMinTimeScaleUnit",
    "SetReversePause",
    "SetApplications",
    "SetManufacturer",
    "WriteFlashData",
    "StartPowerSupply",
    "SetIUnit",
    "SetUUnit",
    "SetRefUnit",
    "GetRamUsage",
    "Dir",
    "RepeatForever",
    "SetChainSimpleName",
    "SetExpDuration",
    "SetDescription",
};

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  return true;
}

}  // namespace

std::optional<int> IndexOf(std::string_view name) {
  for (int index = 0; index < Count; ++index)
    if (EqualIgnoringCase(Names[index], name))
      return index;
  return std::nullopt;
}

std::string_view NameAt(int index) {
  if (index < 0 || index >= Count)
    return {};
  return Names[index];
}

}  // namespace QuickCommands
