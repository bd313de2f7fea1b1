/*
 * Answers each cut line at once with an acknowledgement and starts a quiet timer. Poll sends
 * "EndOfInfo" once that timer runs out, and NextDueMs tells the line when that will be. Both
 * replies pass through Reply, where armed faults can reshape them before they are queued with the
 * configured delay and line gap.
 */
#include "emulator/instrument_unit.h"

#include "emulator/control_words.h"
#include "emulator/wire_text.h"

InstrumentUnit::InstrumentUnit(LineContext& line, UnitOptions options, bool reportsStrays)
    : Unit(line, options.address, LineCutter::Ends::CarriageReturnOrLineFeed, reportsStrays),
      options_(std::move(options)) {
  for (const FaultPlan::Fault& fault : options_.faults)
    faults_.Add(fault);
}

void InstrumentUnit::Take(const std::string& payload) {
  // Each new line restarts the 50 ms wait, so "EndOfInfo" follows only the last line of a burst.
  quietFromMs_ = line_.clock.MonotonicMs();
  Reply(payload, {"Ack:" + payload});
}

void InstrumentUnit::Poll() {
  if (quietFromMs_ && line_.clock.MonotonicMs() >= *quietFromMs_ + QuietMs) {
    quietFromMs_.reset();
    Reply("EndOfInfo", {"EndOfInfo"});
  }
}

std::optional<std::int64_t> InstrumentUnit::NextDueMs() const {
  if (quietFromMs_)
    return *quietFromMs_ + QuietMs;
  return std::nullopt;
}

void InstrumentUnit::Reply(const std::string& line, std::vector<std::string> lines) {
  // The reply's command text is what faults match, so a fault named "EndOfInfo" fires on the
  // closing line.
  if (std::optional<FaultKind> fault = faults_.Fire(line, true)) {
    Note(line, "fault " + std::string(FaultWord(*fault)));
    lines = FaultPlan::Apply(*fault, std::move(lines));
    // A hangup queues nothing and asks the line to end.
    if (*fault == FaultKind::Hangup) {
      line_.hangUp();
      return;
    }
  }
  line_.outbox.Queue(address(), lines, line_.clock.MonotonicMs() + options_.DelayFor(line),
                     options_.lineGapMs, options_.crlf);
}

std::string InstrumentUnit::Control(std::string_view verb, std::string_view arguments) {
  if (verb == "fault")
    return faults_.Control(arguments);
  if (verb == "set") {
    auto [name, value] = ControlWords::Split(arguments);
    if (name == "address" || name == "instrument")
      return "error: " + std::string(name) + " cannot change while the emulator runs";
    std::optional<std::string_view> given;
    if (!value.empty())
      given = value;
    std::size_t faultsBefore = options_.faults.size();
    std::string error = UnitOptionNames::Apply(options_, name, given);
    // When a setting adds a fault to the options, the fault is armed in the running plan too. Only
    // the newest one is taken.
    if (options_.faults.size() > faultsBefore)
      faults_.Add(options_.faults.back());
    return error.empty() ? "ok " + std::string(name) : "error: " + std::string(name) + " " + error;
  }
  if (verb == "show")
    return "ok instrument faults=" + faults_.Describe();
  if (verb == "state" || verb == "alarm" || verb == "panel")
    return "error: the unit is an instrument";
  return "error: unknown command";
}
