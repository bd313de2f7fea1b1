/*
 * Starts the emulator on one port with a transcript file and a control path, both named after the
 * port inside home, plus the caller's options. Construction succeeds only if the first printed
 * line starts with "ready <port>". Say runs the same program once more as a separate process that
 * only passes a command through the control path.
 */
#include "tests/support/emulator_rig.h"

#include <stdexcept>

EmulatorRig::EmulatorRig(const std::filesystem::path& program, const std::filesystem::path& home,
                         const std::string& port, const std::vector<std::string>& options)
    : program_(program),
      home_(home),
      transcript_(home / (port + "-transcript.txt")),
      control_(home / (port + ".control")) {
  std::vector<std::string> arguments = {
      "--port", port, "--transcript", transcript_.path().string(), "--control", control_.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  process_ = std::make_unique<EmulatorProcess>(program_, arguments, home_);
  const std::string ready = process_->ReadLine();
  // When it fails, the message includes stderr, which ReadErrors reads to its end.
  if (ready.rfind("ready " + port, 0) != 0)
    throw std::runtime_error("the emulator did not start: " + ready + process_->ReadErrors());
}

EmulatorRig::~EmulatorRig() = default;

std::string EmulatorRig::Say(const std::string& command) {
  // Fails on any nonzero exit code, with the command's output and errors in the message.
  const EmulatorProcess::Outcome outcome =
      EmulatorProcess::Run(program_, {"--control", control_.string(), "--say", command}, home_);
  if (outcome.code != 0)
    throw std::runtime_error("control command failed: " + command + ": " + outcome.output +
                             outcome.errors);
  return outcome.output;
}
