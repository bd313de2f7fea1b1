#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/element_reader.h"
#include "emulator/fault_plan.h"
#include "emulator/flash_loader.h"
#include "emulator/rectifier_state.h"
#include "emulator/unit.h"

// An emulated rectifier on the line: takes its commands (by name or "*" and quick-command number)
// with their value lines, downloads elements and files, plays the chain on its own time and
// answers exactly the lines the system waits for, each when it is due. "RunOnChip" hands the line
// to its flash loader until "RunFlash"; the loader keeps the unit's net address. Owned by the
// emulated line; one thread.
class RectifierUnit final : public Unit {
 public:
  RectifierUnit(LineContext& line, UnitOptions options, bool reportsStrays);

  void Poll() override;
  std::optional<std::int64_t> NextDueMs() const override;
  std::string Control(std::string_view verb, std::string_view arguments) override;

  RectifierState& state() { return state_; }
  const FlashLoader& loader() const { return loader_; }

 protected:
  void Take(const std::string& payload) override;
  void TakeBytes(const std::string& bytes) override;
  std::string Decoded(const std::string& payload) const override;

 private:
  enum class Intake { Command, Values, ElementStart, Element, File };

  void TakeCommand(const std::string& command);
  void TakeElementLine(const std::string& line);
  void TakeFileLine(const std::string& line);
  void FinishElement(ElementReader::Status status);
  // What the flash loader did with a line or block: its note, its reply, a raw block to come.
  void LoaderStep(const FlashLoader::Step& step);
  void Run(const std::string& command, const std::vector<std::string>& values);
  // Sends the reply of a command (none: an empty list), as the armed faults leave it.
  void Reply(const std::string& command, std::vector<std::string> lines);
  std::int64_t NowUs() const { return line_.time.NowUs(); }

  std::string SetOption(std::string_view arguments);
  std::string Show();

  RectifierState state_;
  FlashLoader loader_;
  FaultPlan faults_;
  Intake intake_ = Intake::Command;
  std::string command_;
  std::vector<std::string> values_;
  int valuesNeeded_ = 0;
  std::optional<ElementReader> element_;
  std::int64_t lastLineMs_ = 0;
};
