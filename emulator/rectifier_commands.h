#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/rectifier_state.h"

// What an emulated rectifier does with each command once its value lines are in, and the lines
// it answers. "LoadLink" and "PutFile", which take lines of their own, are the unit's.
namespace RectifierCommands {

// The number of value lines that follow the command; nothing for a command the rectifier does not
// know.
std::optional<int> ValueCount(std::string_view command);

struct Result {
  std::vector<std::string> lines;  // the reply, each line without its end
  std::string note;                // a value that was not taken, for the transcript
};

// Runs a known command with its value lines at the rectifier's time nowUs.
Result Execute(RectifierState& state, std::string_view command,
               const std::vector<std::string>& values, std::int64_t nowUs);

// The run-status line: "!" while the alarm is on, then a pending front-panel request (told once)
// or the run-state word.
std::string StatusLine(RectifierState& state, std::int64_t nowUs);

}  // namespace RectifierCommands
