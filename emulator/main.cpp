// kestrum-rectifier: rectifier firmware on a pseudo-terminal, for the application, its tests and
// anyone without a rectifier at hand.
#include <iostream>
#include <string>
#include <vector>

#include "emulator/command_line.h"
#include "emulator/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  CommandLine::Result parsed = CommandLine::Parse(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "kestrum-rectifier: " << parsed.error << "\n\n" << CommandLine::Usage();
    return 2;
  }
  const ProgramOptions& options = parsed.options;
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (options.say)
    return Program::Say(*options.control, *options.say);
  return Program::Serve(options);
}
