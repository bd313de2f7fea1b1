/*
 * Maps fault words to kinds and keeps a unit's armed faults in the order they were added. Fire
 * finds the first fault that matches a command and counts it down. Apply then reshapes the reply
 * lines for that kind. Describe and Control serve the control channel.
 */
#include "emulator/fault_plan.h"

#include <algorithm>

#include "emulator/control_words.h"
#include "emulator/wire_text.h"

namespace {

constexpr std::pair<FaultKind, std::string_view> Words[] = {
    {FaultKind::Silent, "silent"}, {FaultKind::Garbage, "garbage"}, {FaultKind::Drop, "drop"},
    {FaultKind::Extra, "extra"},   {FaultKind::Error, "error"},     {FaultKind::Hangup, "hangup"},
};

}  // namespace

std::optional<FaultKind> FaultKindFromWord(std::string_view word) {
  // Words match exactly, case included.
  for (const auto& [kind, name] : Words)
    if (word == name)
      return kind;
  return std::nullopt;
}

std::string_view FaultWord(FaultKind kind) {
  for (const auto& [k, name] : Words)
    if (k == kind)
      return name;
  return {};
}

std::optional<FaultKind> FaultPlan::Fire(std::string_view command, bool answered) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    // A fault without a command matches any answered command. A named fault matches its command
    // with case ignored, whether answered or not.
    bool matches =
        it->command.empty() ? answered : WireText::EqualIgnoringCase(it->command, command);
    if (!matches)
      continue;
    FaultKind kind = it->kind;
    // With a count of 2, the first fire leaves 1 and the second erases the fault. A count of -1
    // never counts down. The kind is copied before the erase because erase invalidates the
    // iterator.
    if (it->remaining > 0 && --it->remaining == 0)
      faults_.erase(it);
    return kind;
  }
  return std::nullopt;
}

std::vector<std::string> FaultPlan::Apply(FaultKind kind, std::vector<std::string> lines) {
  switch (kind) {
    case FaultKind::Silent:
    case FaultKind::Hangup:
      return {};
    case FaultKind::Garbage:
      return {std::string(GarbageLine)};
    case FaultKind::Drop:
      if (!lines.empty())
        lines.pop_back();
      return lines;
    case FaultKind::Extra:
      lines.push_back("Ok");
      return lines;
    case FaultKind::Error:
      return {"Error"};
  }
  return lines;
}

std::string FaultPlan::Describe() const {
  if (faults_.empty())
    return "none";
  std::string text;
  for (const Fault& fault : faults_) {
    if (!text.empty())
      text += ", ";
    text += FaultWord(fault.kind);
    if (!fault.command.empty())
      text += " " + fault.command;
    if (fault.remaining > 0)
      text += " x" + std::to_string(fault.remaining);
  }
  return text;
}

std::string FaultPlan::Control(std::string_view arguments) {
  if (arguments == "clear") {
    Clear();
    return "ok faults none";
  }
  std::optional<Fault> fault = ControlWords::ParseFault(arguments);
  if (!fault)
    return "error: fault takes KIND [CMD] [COUNT] or clear";
  Add(*fault);
  return "ok faults " + Describe();
}
