/*
 * Maps quick-command names to table indices and back. A name's position in the table is its index
 * on the line, so encoder and decoder agree only while every entry keeps its place.
 */
#include "link/quick_commands.h"

#include <array>

namespace QuickCommands {
namespace {

// clang-format off
constexpr std::array<std::string_view, Count> Names = {
    /*  0 */ "Info", "Run", "Stop", "Pause",
    /*  4 */ "Resume", "AntiBurn", "SysInfo", "LoadLink",
    /*  8 */ "LoadLoop", "Clear", "SetLocal", "SetRemote",
    /* 12 */ "SetIdle", "SetZero", "GetHeap", "GetInfo",
    /* 16 */ "SetYaxisTicks", "GetYaxisTicks", "SetDac", "SetEndState",
    /* 20 */ "GetEndState", "SetChainName", "GetChainName", "SetChainDateTime",
    /* 24 */ "GetChainDateTime", "SetBipolar", "SetUnipolar", "RunStatus",
    /* 28 */ "GetSP", "GetRShunt", "GetMemory", "Ping",
    /* 32 */ "Reset", "RamTest", "GetSerialNumber", "GetRectifierInfo",
    /* 36 */ "SetImmediateOutput", "GetImmediateOutput", "StopPowerSupply", "RunOnChip",
    /* 40 */ "GetFlashable", "SetFlashCycle", "SetSerialNumber", "SetMaxIc",
    /* 44 */ "SetMaxIa", "SetMaxUc", "SetMaxUa", "SetMaxRefc",
    /* 48 */ "SetMaxRefa", "SetSymmetrical", "SetAsymmetrical", "SetPolarity",
    /* 52 */ "SetEndModeOptions", "SetControlModeOptions", "SetMinTimeScaleValue", "SetMinTimeScaleUnit",
    /* 56 */ "SetReversePause", "SetApplications", "SetManufacturer", "WriteFlashData",
    /* 60 */ "StartPowerSupply", "SetIUnit", "SetUUnit", "SetRefUnit",
    /* 64 */ "GetRamUsage", "Dir", "RepeatForever", "SetChainSimpleName",
    /* 68 */ "SetExpDuration", "SetDescription",
};
// clang-format on

char LowerAscii(char c) {
  // Folds only A to Z; other bytes, including those above 127, are compared unchanged.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length check comes first, so a prefix such as "Run" never matches "RunStatus".
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  return true;
}

}  // namespace

// Scans all Count entries in order, and the first match wins: "runstatus" gives 27.
std::optional<int> IndexOf(std::string_view name) {
  for (int index = 0; index < Count; ++index)
    if (EqualIgnoringCase(Names[index], name))
      return index;
  return std::nullopt;
}

// A bad index, such as one decoded from a line, gives an empty view instead of reading outside the
// array.
std::string_view NameAt(int index) {
  if (index < 0 || index >= Count)
    return {};
  return Names[index];
}

}  // namespace QuickCommands
