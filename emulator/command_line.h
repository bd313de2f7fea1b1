#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/unit_options.h"

// The options of the kestrum-rectifier program.
struct ProgramOptions {
  std::string port = "COM1";
  std::optional<std::filesystem::path> home;
  std::optional<std::filesystem::path> control;
  std::optional<std::filesystem::path> transcript;
  std::optional<std::string> say;  // send one control command and print the answer
  double timeScale = 1.0;          // 0: the rectifiers' time moves only on "advance"
  bool help = false;
  std::vector<UnitOptions> units{1};
};

namespace CommandLine {

// The options, or the reason they are wrong. "--unit" starts the next unit; unit options apply to
// the unit being described. "--name value" and "--name=value" are the same.
struct Result {
  ProgramOptions options;
  std::string error;
};
Result Parse(const std::vector<std::string>& arguments);

std::string Usage();

// "COM" and a number from 1 to 999, as port names are stored.
bool IsPortName(std::string_view name);

}  // namespace CommandLine
