#pragma once

#include "emulator/fault_plan.h"
#include "emulator/unit.h"
#include "emulator/unit_options.h"

// An auxiliary instrument on the line, as a serial-device element talks to it: it ends its lines
// at CR or LF (a pair is one end), answers each line with one line, "Ack:" and the line, and says
// "EndOfInfo" once 50 ms pass without a further line. Owned by the emulated line; one thread.
class InstrumentUnit final : public Unit {
 public:
  static constexpr std::int64_t QuietMs = 50;

  InstrumentUnit(LineContext& line, UnitOptions options, bool reportsStrays);

  void Poll() override;
  std::optional<std::int64_t> NextDueMs() const override;
  std::string Control(std::string_view verb, std::string_view arguments) override;

 protected:
  void Take(const std::string& payload) override;

 private:
  void Reply(const std::string& line, std::vector<std::string> lines);

  UnitOptions options_;
  FaultPlan faults_;
  std::optional<std::int64_t> quietFromMs_;
};
