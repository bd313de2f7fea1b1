#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator/fault_plan.h"
#include "emulator/flash_block.h"

// What one emulated unit on the line is and how it behaves: a rectifier (the default) or an
// auxiliary instrument, its net address, firmware and flash loader, reported block, readings,
// timing and faults.
// Set from the command line and changed live by the control channel's "set".
struct UnitOptions {
  bool instrument = false;
  std::string address;  // empty: no net address ("00" means the same)
  std::string version = "3.30";
  std::string versionAfterRunVorn;  // empty: "RunVorn" changes nothing
  std::string sysName = "Kestrum emulated rectifier";
  std::string sysDate = "2024-03-01";
  std::uint16_t sysArt = 1;
  bool flashable = true;
  // The on-chip flash loader that "RunOnChip" starts, and its flash cycles so far.
  std::string loaderName = "Kestrum Flash Loader";
  std::string loaderVersion = "3.10";
  std::string loaderDate = "2021-05-12";
  std::uint32_t flashCount = 0;
  FlashBlock block;
  InfoForm infoForm = InfoForm::Numeric;
  std::uint32_t memory = 48000;
  int ramUsage = 12;
  std::string vref = "250.0";
  int dual = 0;
  int outputs = 0;
  std::vector<std::string> dir;
  int maxLinks = 200;
  double cathodicAmps = 1.0;
  double anodicAmps = 0.0;
  std::int64_t nolinkDwellMs = 2000;
  std::int64_t delayMs = 0;
  std::vector<std::pair<std::string, std::int64_t>> commandDelays;
  std::int64_t lineGapMs = 0;
  std::vector<FaultPlan::Fault> faults;
  bool crlf = false;

  // The reply delay of a command: its own when one was set, else the general one.
  std::int64_t DelayFor(std::string_view command) const;
};

namespace UnitOptionNames {

// Whether the long option (without "--") belongs to a unit, and whether it takes a value on the
// command line; nothing for other names.
std::optional<bool> TakesValue(std::string_view name);

// Applies one unit option. Flags take no value on the command line and on/off through "set".
// Returns the reason when the name or value is not accepted (the options stay as they were).
std::string Apply(UnitOptions& options, std::string_view name,
                  std::optional<std::string_view> value);

}  // namespace UnitOptionNames
