/*
 * Puts the configured units on one shared line. Every received byte goes to every unit, and the
 * units' replies collect in one outbox that TakeOutput drains as lines come due, writing each line
 * to the transcript. The units share a context holding the clock, the scaled time, the transcript,
 * the outbox, a test for whether any unit takes a line, and a hangup request. Control handles
 * line-wide commands itself and passes the rest to one unit: the first, unless "@address" picks
 * another.
 */
#include "emulator/emulated_line.h"

#include <algorithm>
#include <tuple>

#include "emulator/control_words.h"
#include "emulator/instrument_unit.h"
#include "emulator/rectifier_unit.h"
#include "emulator/wire_text.h"

namespace {

constexpr std::int64_t LongestAdvanceMs = 1'000'000'000'000;

}  // namespace

EmulatedLine::EmulatedLine(const std::vector<UnitOptions>& units, double scale, IClock& clock)
    : clock_(clock),
      transcript_(clock),
      time_(clock, scale),
      context_{clock,
               time_,
               transcript_,
               outbox_,
               [this](std::string_view line) {
                 // The lambdas read units_ only when called, so filling units_ after the context
                 // is built is in order.
                 return std::any_of(units_.begin(), units_.end(), [&](const auto& unit) {
                   return Unit::Takes(unit->address(), line);
                 });
               },
               [this] { request_ = Request::Hangup; }} {
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Only the first unit is told it is first; "--instrument" picks the unit class.
    bool first = i == 0;
    if (units[i].instrument)
      units_.push_back(std::make_unique<InstrumentUnit>(context_, units[i], first));
    else
      units_.push_back(std::make_unique<RectifierUnit>(context_, units[i], first));
  }
}

EmulatedLine::~EmulatedLine() = default;

void EmulatedLine::Receive(std::string_view bytes) {
  for (auto& unit : units_)
    unit->Receive(bytes);
}

void EmulatedLine::Poll() {
  for (auto& unit : units_)
    unit->Poll();
}

std::string EmulatedLine::TakeOutput() {
  std::string bytes;
  // Only lines due by now are taken; their bytes are joined in the order the outbox returns them.
  for (Outbox::Line& line : outbox_.TakeDue(clock_.MonotonicMs())) {
    transcript_.Sent(line.address, line.text);
    bytes += line.bytes;
  }
  return bytes;
}

std::optional<std::int64_t> EmulatedLine::NextDueMs() const {
  // The earliest deadline among the outbox and all units, or nullopt when nothing is pending.
  std::optional<std::int64_t> next = outbox_.NextDueMs();
  for (const auto& unit : units_)
    if (std::optional<std::int64_t> due = unit->NextDueMs(); due && (!next || *due < *next))
      next = due;
  return next;
}

Unit* EmulatedLine::FindUnit(std::string_view address) {
  // "00" matches a unit without an address, as "--address 00" means none.
  if (address == "00")
    address = "";
  for (auto& unit : units_)
    if (unit->address() == address)
      return unit.get();
  return nullptr;
}

std::string EmulatedLine::Control(std::string_view command) {
  auto [verb, arguments] = ControlWords::Split(command);
  Unit* unit = units_.front().get();
  if (!verb.empty() && verb.front() == '@') {
    unit = FindUnit(verb.substr(1));
    if (!unit)
      return "error: no unit " + std::string(verb.substr(1));
    // After "@AA" the rest is split again, so "@05 show" runs "show" on unit 05.
    std::tie(verb, arguments) = ControlWords::Split(arguments);
  }
  if (verb == "quit") {
    request_ = Request::Quit;
    return "ok quit";
  }
  if (verb == "hangup") {
    request_ = Request::Hangup;
    return "ok hangup";
  }
  if (verb == "advance") {
    std::optional<std::int64_t> ms = WireText::ParseInteger(arguments);
    // Refuses negative values and anything above LongestAdvanceMs.
    if (!ms || *ms < 0 || *ms > LongestAdvanceMs)
      return "error: advance takes milliseconds";
    time_.AdvanceMs(*ms);
    return "ok advance " + std::to_string(*ms);
  }
  if (verb == "transcript") {
    if (arguments != "clear")
      return "error: transcript takes clear";
    transcript_.Clear();
    return "ok transcript clear";
  }
  if (verb == "inject") {
    std::optional<std::string> bytes = WireText::Unescape(arguments);
    if (!bytes || bytes->empty())
      return "error: inject needs text (escapes \\r \\n \\xHH)";
    // The bytes go out raw under the chosen unit's address and are due at once.
    outbox_.QueueRaw(unit->address(), *bytes, clock_.MonotonicMs());
    return "ok inject " + std::to_string(bytes->size()) + " bytes";
  }
  if (verb == "set") {
    auto [name, value] = ControlWords::Split(arguments);
    if (name == "time-scale") {
      std::optional<double> scale = WireText::ParseDecimal(value);
      if (!scale || *scale <= 0)
        return "error: time-scale takes a number above 0";
      time_.SetScale(*scale);
      return "ok time-scale";
    }
    if (name == "manual-clock") {
      // Accepts "on" or nothing; a scale of 0 stops time until "advance" or a new time-scale.
      if (value != "on" && !value.empty())
        return "error: manual-clock takes on (set time-scale to run again)";
      time_.SetScale(0);
      return "ok manual-clock";
    }
  }
  // Any other verb, and "set" with any other name, goes to the chosen unit.
  return unit->Control(verb, arguments);
}
