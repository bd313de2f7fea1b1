/*
 * Runs the loader's line protocol as a three-state intake: a command line, then for a block an
 * address line, then a data line. For the raw-byte form, the bytes are handed over separately
 * through TakeRawBlock. Each call returns a Step telling the unit what to answer and whether the
 * exchange is complete. Written blocks land in a 64 KB image whose every byte starts at 0xFF.
 */
#include "emulator/flash_loader.h"

#include <algorithm>

#include "emulator/wire_text.h"
#include "link/firmware_gates.h"
#include "platform/ascii_text.h"
#include "platform/atomic_save.h"

namespace {

constexpr std::string_view BlockCommand = "LoadSectorHex";

FirmwareGates::LoaderBlockFormat FormatOf(const UnitOptions& options) {
  // A version that does not parse as a decimal counts as 0.
  return FirmwareGates::BlockFormat(WireText::ParseDecimal(options.loaderVersion).value_or(0));
}

}  // namespace

FlashLoader::FlashLoader(std::uint32_t flashCount)
    : image_(ImageSize, 0xFF), flashCount_(flashCount) {}

void FlashLoader::Enter() {
  active_ = true;
  intake_ = Intake::Command;
}

FlashLoader::Step FlashLoader::TakeLine(const std::string& line, const UnitOptions& options) {
  switch (intake_) {
    case Intake::Address:
      return TakeAddress(line, options);
    case Intake::Data:
      return TakeData(line);
    case Intake::Command:
      break;
  }
  return TakeCommand(line, options);
}

FlashLoader::Step FlashLoader::TakeCommand(const std::string& command, const UnitOptions& options) {
  Step step;
  step.command = command;
  step.done = true;
  if (command == "SysInfo") {
    // The loader answers the first three of the firmware's four lines.
    step.reply = {"SysName:" + options.loaderName, "SysVersion:" + options.loaderVersion,
                  "SysDate:" + options.loaderDate};
  } else if (command == "GetFlashCount") {
    step.reply = {std::to_string(flashCount_)};
  } else if (command == "IncFlashCount") {
    ++flashCount_;
  } else if (command == BlockCommand) {
    // Nothing is answered yet; the block is answered only after its data line or raw bytes.
    intake_ = Intake::Address;
    step.done = false;
  } else if (command == "RunFlash") {
    active_ = false;
  } else {
    // The step is not done, so nothing goes out for this line.
    step.note = "not a loader command";
    step.done = false;
  }
  return step;
}

FlashLoader::Step FlashLoader::TakeAddress(const std::string& line, const UnitOptions& options) {
  Step step;
  step.command = BlockCommand;
  addressText_ = line;
  block_.reset();
  std::optional<std::int64_t> address = WireText::ParseInteger(line);
  // The address must lie inside the image on a 128-byte boundary: "256" takes block 256, while
  // "100" and "65536" take none. A bad address still moves on to the data step, so its data line
  // is consumed and answered with "Error".
  if (address && *address >= 0 && *address < static_cast<std::int64_t>(ImageSize) &&
      *address % static_cast<std::int64_t>(BlockSize) == 0)
    block_ = static_cast<std::size_t>(*address);
  switch (FormatOf(options)) {
    case FirmwareGates::LoaderBlockFormat::CheckedHexLine:
      checksummed_ = true;
      intake_ = Intake::Data;
      break;
    case FirmwareGates::LoaderBlockFormat::HexDigits:
      checksummed_ = false;
      intake_ = Intake::Data;
      break;
    case FirmwareGates::LoaderBlockFormat::RawBytes:
      // The raw bytes arrive outside the line intake, so the intake goes back to commands at once.
      intake_ = Intake::Command;
      step.rawBlockFollows = true;
      break;
  }
  return step;
}

FlashLoader::Step FlashLoader::TakeData(const std::string& line) {
  intake_ = Intake::Command;
  Step step;
  step.command = BlockCommand;
  step.done = true;
  step.reply = {"Error"};
  // 128 bytes make 256 digits, or 258 with the checksum byte.
  const std::size_t digits = 2 * BlockSize + (checksummed_ ? 2 : 0);
  if (!block_) {
    step.note = "block address " + addressText_ + " not taken";
    return step;
  }
  if (line.size() != digits) {
    step.note = "block of " + std::to_string(line.size()) + " digits, " + std::to_string(digits) +
                " expected";
    return step;
  }
  std::optional<std::vector<std::uint8_t>> bytes = AsciiText::HexBytes(line);
  if (!bytes) {
    step.note = "block holds a character that is no hexadecimal digit";
    return step;
  }
  if (checksummed_) {
    // The checksum byte must make the sum of all 129 bytes a multiple of 256. It is dropped before
    // the copy.
    unsigned sum = 0;
    for (std::uint8_t byte : *bytes)
      sum += byte;
    if (sum % 256 != 0) {
      step.note = "block checksum wrong";
      return step;
    }
    bytes->pop_back();
  }
  // block_ is a multiple of 128 below 65536, so 128 bytes always fit in the image.
  std::copy(bytes->begin(), bytes->end(), image_.begin() + static_cast<std::ptrdiff_t>(*block_));
  step.reply = {"Ok"};
  return step;
}

FlashLoader::Step FlashLoader::TakeRawBlock(std::string_view bytes) {
  Step step;
  step.command = BlockCommand;
  step.done = true;
  // A raw block never gets a reply. A block of the wrong size is noted the same way as a bad
  // address.
  if (!block_ || bytes.size() != BlockSize) {
    step.note = "block address " + addressText_ + " not taken";
    return step;
  }
  std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(*block_));
  return step;
}

std::optional<std::string> FlashLoader::SaveImage(const std::filesystem::path& file) const {
  const IoStatus status = AtomicSave::Save(
      file, std::string_view(reinterpret_cast<const char*>(image_.data()), image_.size()));
  if (status)
    return std::nullopt;
  return status.error;
}
