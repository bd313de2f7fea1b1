#pragma once

#include <filesystem>
#include <string>

#include "emulator/command_line.h"

// The kestrum-rectifier program: serves an emulated line on a pseudo-terminal linked into the
// port map, in one poll loop over the pseudo-terminal, the control channel, signals and the
// replies coming due; or, with --say, sends one control command to a running emulator.
namespace Program {

// Returns the exit code: 0 after "quit", a signal or a hang-up; 1 when it cannot start.
int Serve(const ProgramOptions& options);

// Sends the command and prints the answer. 0 when it is "ok ...", else 1.
int Say(const std::filesystem::path& control, const std::string& command);

}  // namespace Program
