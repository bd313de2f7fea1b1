#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/emulator_process.h"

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

  // Received lines, decoded or raw, unescaped.
  Lines Received() const { return Read(4); }
  Lines ReceivedRaw() const { return Read(3); }
  // Received() once at least count lines are in: a line that needs no reply may reach the
  // transcript a moment after the send returned.
  Lines ReceivedAtLeast(std::size_t count) const;
  // Lines the emulator sent.
  Lines Sent() const;
  // Every line received and sent, in order, each as its kind ("R" or "S"), the unit's address
  // ("-" for none) and the raw line (with its prefix and quick number), separated by blanks.
  Lines Exchanged() const;

  EmulatorProcess& Process() { return *process_; }

 private:
  Lines Read(std::size_t field, char kind = 'R') const;
  // The transcript's records, each cut into its tab-separated fields.
  std::vector<Lines> Records() const;

  std::filesystem::path program_;
  std::filesystem::path home_;
  std::filesystem::path transcript_;
  std::filesystem::path control_;
  std::unique_ptr<EmulatorProcess> process_;
};
