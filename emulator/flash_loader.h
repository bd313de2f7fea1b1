#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/unit_options.h"

// The rectifier's on-chip flash loader: what the unit runs between "RunOnChip" and "RunFlash".
// It tells who it is ("SysInfo": name, version and date, three lines), counts its flash cycles
// ("GetFlashCount", "IncFlashCount") and writes 128-byte blocks into the 64 KB program image
// ("LoadSectorHex", the block address in decimal, then the block in the form its version takes:
// a checked hexadecimal line from 3.0, hexadecimal digits from 2.0, the bytes themselves
// otherwise). Every other line is not a loader command. The image and the count stay when the
// firmware runs again. Owned by its rectifier unit; one thread.
class FlashLoader {
 public:
  static constexpr std::size_t ImageSize = 0x10000;
  static constexpr std::size_t BlockSize = 128;

  // What the loader does with a line or a raw block.
  struct Step {
    std::string command;             // what the reply answers, for faults and delays
    std::vector<std::string> reply;  // none: nothing is answered
    std::string note;                // for the transcript; empty: nothing to note
    bool done = false;               // a command or block is complete: its reply goes now
    bool rawBlockFollows = false;    // the next BlockSize bytes are a block as they are
  };

  explicit FlashLoader(std::uint32_t flashCount);

  bool active() const { return active_; }
  // "RunOnChip": the loader starts with a fresh intake.
  void Enter();

  // A line addressed to the unit while the loader runs (prefix removed). The options give the
  // loader's name, version and date as they are now.
  Step TakeLine(const std::string& line, const UnitOptions& options);
  // The bytes of a raw block, as many as rawBlockFollows asked for.
  Step TakeRawBlock(std::string_view bytes);

  std::uint32_t flashCount() const { return flashCount_; }
  void SetFlashCount(std::uint32_t count) { flashCount_ = count; }
  const std::vector<std::uint8_t>& image() const { return image_; }
  // Writes the image, 65,536 bytes as they are, to a file; the system's reason when it cannot.
  std::optional<std::string> SaveImage(const std::filesystem::path& file) const;

 private:
  enum class Intake { Command, Address, Data };

  Step TakeCommand(const std::string& command, const UnitOptions& options);
  Step TakeAddress(const std::string& line, const UnitOptions& options);
  Step TakeData(const std::string& line);

  std::vector<std::uint8_t> image_;
  std::uint32_t flashCount_;
  bool active_ = false;
  Intake intake_ = Intake::Command;
  bool checksummed_ = false;          // the data line of this block ends with a checksum
  std::optional<std::size_t> block_;  // the address line's block; none when it was not one
  std::string addressText_;
};
