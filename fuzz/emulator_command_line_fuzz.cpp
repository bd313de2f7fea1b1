// The emulator's command line: any arguments (split at NUL bytes) parse to options or an error.
#include "emulator/command_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back() += static_cast<char>(data[i]);
  }
  const CommandLine::Result result = CommandLine::Parse(arguments);
  if (result.error.empty() && result.options.units.empty())
    FuzzSupport::Fail("options without a unit");
  return 0;
}
