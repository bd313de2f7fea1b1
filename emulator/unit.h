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
// holds one later on). A unit may ask for a counted run of bytes instead of the next line (a
// flash block sent as its bytes, CR and NUL among them): those bytes bypass the line cutter.
// Owned by the emulated line; one thread.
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

  // The bytes that come next are taken as they are, not cut into lines: the unit's prefix when it
  // has a net address, then `count` bytes, which go to TakeBytes as one transcript record. A run
  // that lies idle as long as a partial line may, or starts without the prefix, is thrown away.
  void ExpectBytes(std::size_t count);
  // A counted run of bytes, without the prefix.
  virtual void TakeBytes(const std::string& bytes) { (void)bytes; }

  LineContext& line_;

 private:
  // Bytes that are cut into lines.
  void Cut(std::string_view bytes, std::int64_t nowMs);
  // Takes bytes of the counted run; what is left of `bytes` after it.
  std::string_view Count(std::string_view bytes, std::int64_t nowMs);
  std::string Prefix() const { return address_.empty() ? std::string() : ":" + address_; }

  std::string address_;
  LineCutter cutter_;
  bool reportsStrays_;
  // The counted run under way: the bytes still wanted (prefix included), those in, the last
  // arrival.
  std::size_t countedWanted_ = 0;
  std::string counted_;
  std::int64_t countedLastMs_ = 0;
};
