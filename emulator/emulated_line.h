#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/emulated_time.h"
#include "emulator/outbox.h"
#include "emulator/transcript.h"
#include "emulator/unit.h"
#include "emulator/unit_options.h"
#include "platform/clock.h"

// One serial line with the units that hang on it (one rectifier, or several on a multi-drop line,
// and auxiliary instruments): bytes go in, each unit cuts and answers its own lines, and the
// replies come out when they are due. The host feeds it what the port received, calls Poll at
// NextDueMs (or whenever it likes) and writes what TakeOutput gives. Everything is driven from
// outside, so tests run it on a fake clock with no port at all. One thread.
class EmulatedLine {
 public:
  enum class Request { None, Quit, Hangup };

  // scale: rectifier time per line time; 0 runs the rectifiers' time only on "advance".
  EmulatedLine(const std::vector<UnitOptions>& units, double scale, IClock& clock);
  ~EmulatedLine();

  void Receive(std::string_view bytes);
  // Does what has come due by now.
  void Poll();
  // The bytes to write now, after Poll.
  std::string TakeOutput();
  std::optional<std::int64_t> NextDueMs() const;

  // One control-channel command: "ok ..." or "error: ...". A leading "@AA" picks the unit (the
  // first one otherwise).
  std::string Control(std::string_view command);
  // What a control command or fault asked of the host.
  Request request() const { return request_; }

  Transcript& transcript() { return transcript_; }
  EmulatedTime& time() { return time_; }
  Unit& unit(std::size_t index) { return *units_.at(index); }
  std::size_t unitCount() const { return units_.size(); }

 private:
  Unit* FindUnit(std::string_view address);

  IClock& clock_;
  Transcript transcript_;
  EmulatedTime time_;
  Outbox outbox_;
  LineContext context_;
  std::vector<std::unique_ptr<Unit>> units_;
  Request request_ = Request::None;
};
