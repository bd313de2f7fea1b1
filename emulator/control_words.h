#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "emulator/fault_plan.h"

// Reading the words of a control command.
namespace ControlWords {

// The first word and the rest, each without surrounding blanks.
std::pair<std::string_view, std::string_view> Split(std::string_view text);

// "KIND [CMD] [COUNT]": a command name (or "*" number) and a positive count are optional; without
// a count the fault stays until cleared.
std::optional<FaultPlan::Fault> ParseFault(std::string_view text);

}  // namespace ControlWords
