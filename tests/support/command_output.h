#pragma once

#include <array>
#include <cstdio>
#include <string>

// What a shell command writes to its standard output (empty when it cannot be started): the
// poppler tools' text and pages of a printed PDF, a workbook read back by openpyxl.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return out;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    out += buffer.data();
  pclose(pipe);
  return out;
}
