#include "tests/support/emulator_rig.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// The bytes of a transcript field: "\xHH" stands for one byte.
std::string Unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace

EmulatorRig::EmulatorRig(const std::filesystem::path& program, const std::filesystem::path& home,
                         const std::string& port, const std::vector<std::string>& options)
    : program_(program),
      home_(home),
      transcript_(home / (port + "-transcript.txt")),
      control_(home / (port + ".control")) {
  std::vector<std::string> arguments = {
      "--port", port, "--transcript", transcript_.string(), "--control", control_.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  process_ = std::make_unique<EmulatorProcess>(program_, arguments, home_);
  const std::string ready = process_->ReadLine();
  if (ready.rfind("ready " + port, 0) != 0)
    throw std::runtime_error("the emulator did not start: " + ready + process_->ReadErrors());
}

EmulatorRig::~EmulatorRig() = default;

std::string EmulatorRig::Say(const std::string& command) {
  const EmulatorProcess::Outcome outcome =
      EmulatorProcess::Run(program_, {"--control", control_.string(), "--say", command}, home_);
  if (outcome.code != 0)
    throw std::runtime_error("control command failed: " + command + ": " + outcome.output +
                             outcome.errors);
  return outcome.output;
}

std::vector<EmulatorRig::Lines> EmulatorRig::Records() const {
  std::ifstream file(transcript_);
  std::vector<Lines> records;
  for (std::string record; std::getline(file, record);) {
    // Empty fields count, also a last one (an empty line received).
    Lines fields(1);
    for (char c : record)
      if (c == '\t')
        fields.emplace_back();
      else
        fields.back() += c;
    records.push_back(std::move(fields));
  }
  return records;
}

EmulatorRig::Lines EmulatorRig::Read(std::size_t field, char kind) const {
  Lines lines;
  for (const Lines& fields : Records())
    if (fields.size() > field && fields[0].size() == 1 && fields[0][0] == kind)
      lines.push_back(Unescaped(fields[field]));
  return lines;
}

EmulatorRig::Lines EmulatorRig::Exchanged() const {
  Lines lines;
  for (const Lines& fields : Records())
    if (fields.size() > 3 && (fields[0] == "R" || fields[0] == "S"))
      lines.push_back(fields[0] + " " + fields[2] + " " + Unescaped(fields[3]));
  return lines;
}

EmulatorRig::Lines EmulatorRig::ReceivedAtLeast(std::size_t count) const {
  Lines lines;
  for (int i = 0; i < 10000; ++i) {
    if ((lines = Received()).size() >= count)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return lines;
}

EmulatorRig::Lines EmulatorRig::Sent() const {
  return Read(3, 'S');
}
