#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/emulated_time.h"
#include "emulator/line_cutter.h"
#include "emulator/outbox.h"
#include "emulator/transcript.h"
#include "platform/clock.h"

// What a unit may use of the line it hangs on. Owned by the emulated line.
struct LineContext {
  IClock& clock;
  EmulatedTime& time;
  Transcript& transcript;
  Outbox& outbox;
  // Whether some unit on the line takes a line that starts so.
  std::function<bool(std::string_view line)> anyUnitTakes;
  // A fault pulled the adapter: the line goes away.
  std::function<void()> hangUp;
};

// One device on the line: it sees every byte, cuts its own lines, takes those addressed to it and
// answers through the outbox. With a net address AA it takes only lines that start ":AA"; without
// one (empty or "00") only lines that do not start with ":" (a value such as a time "hh:mm:ss"
// holds one later on). Owned by the emulated line; one thread.
class Unit {
 public:
  Unit(LineContext& line, std::string address, LineCutter::Ends ends, bool reportsStrays);
  virtual ~Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  const std::string& address() const { return address_; }
  // Whether a unit with this address takes the line.
  static bool Takes(std::string_view address, std::string_view line);

  // Bytes from the line.
  void Receive(std::string_view bytes);
  // Does what has come due.
  virtual void Poll() = 0;
  virtual std::optional<std::int64_t> NextDueMs() const = 0;
  // A control command for this unit: the answer, "ok ..." or "error: ...".
  virtual std::string Control(std::string_view verb, std::string_view arguments) = 0;

 protected:
  // A line addressed to this unit, without its prefix.
  virtual void Take(const std::string& payload) = 0;
  // The form the transcript shows for a line this unit took.
  virtual std::string Decoded(const std::string& payload) const { return payload; }
  void Note(std::string_view raw, std::string_view note);

  LineContext& line_;

 private:
  std::string address_;
  LineCutter cutter_;
  bool reportsStrays_;
};
