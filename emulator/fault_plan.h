#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Faults a unit plays on purpose, so that callers can test how they cope with a bad line.
enum class FaultKind {
  Silent,   // no reply at all
  Garbage,  // one line that is no protocol reply, in place of the reply
  Drop,     // the reply without its last line
  Extra,    // the reply and one more "Ok"
  Error,    // "Error" in place of the reply
  Hangup,   // the adapter is pulled: the line goes away and the emulator ends
};

std::optional<FaultKind> FaultKindFromWord(std::string_view word);
std::string_view FaultWord(FaultKind kind);

// The armed faults of one unit. A fault named for a command fires on that command, whether or not
// it is answered; one without a command fires on every command that is answered. A fault with a
// count fires that many times and is then gone. Owned by its unit; one thread.
class FaultPlan {
 public:
  struct Fault {
    FaultKind kind;
    std::string command;  // empty: any answered command
    int remaining = -1;   // -1: no limit
  };

  static constexpr std::string_view GarbageLine = "~\xA7#garbage#\xFE~";

  void Add(Fault fault) { faults_.push_back(std::move(fault)); }
  void Clear() { faults_.clear(); }

  // The fault that fires on this command, if one does; its count goes down by one.
  std::optional<FaultKind> Fire(std::string_view command, bool answered);

  // The reply lines as the fault leaves them.
  static std::vector<std::string> Apply(FaultKind kind, std::vector<std::string> lines);

  // "silent RunStatus x2, extra", or "none".
  std::string Describe() const;

  // The control channel's "fault" command for this unit: "clear", or KIND [CMD] [COUNT].
  // Returns the answer line ("ok faults ..." or "error: ...").
  std::string Control(std::string_view arguments);

 private:
  std::vector<Fault> faults_;
};
