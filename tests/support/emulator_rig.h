#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/emulator_process.h"
#include "tests/support/transcript_file.h"

// The rectifier emulator serving one COM name of a test's program folder, with its transcript
// and control socket, and what a test reads back from it: the lines it received (quick numbers
// named, prefix removed) or as they came (prefix and "*N" kept).
class EmulatorRig {
 public:
  using Lines = std::vector<std::string>;

  // Starts `program` (the emulator) on `port` in `home` with the given options and waits until it
  // is ready.
  EmulatorRig(const std::filesystem::path& program, const std::filesystem::path& home,
              const std::string& port, const std::vector<std::string>& options);
  ~EmulatorRig();

  // One control command; its answer ("ok ...").
  std::string Say(const std::string& command);
  void ClearTranscript() { Say("transcript clear"); }

  // What crossed the line, from the transcript file (see TranscriptFile).
  Lines Received() const { return transcript_.Received(); }
  Lines ReceivedRaw() const { return transcript_.ReceivedRaw(); }
  Lines ReceivedAtLeast(std::size_t count) const { return transcript_.ReceivedAtLeast(count); }
  Lines Sent() const { return transcript_.Sent(); }
  Lines Exchanged() const { return transcript_.Exchanged(); }

  EmulatorProcess& Process() { return *process_; }

 private:
  std::filesystem::path program_;
  std::filesystem::path home_;
  TranscriptFile transcript_;
  std::filesystem::path control_;
  std::unique_ptr<EmulatorProcess> process_;
};
