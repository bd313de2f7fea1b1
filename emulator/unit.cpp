#include "emulator/unit.h"

Unit::Unit(LineContext& line, std::string address, LineCutter::Ends ends, bool reportsStrays)
    : line_(line), address_(std::move(address)), cutter_(ends), reportsStrays_(reportsStrays) {}

bool Unit::Takes(std::string_view address, std::string_view line) {
  if (address.empty())
    return line.empty() || line[0] != ':';
  return line.size() >= 3 && line[0] == ':' && line.substr(1, 2) == address;
}

void Unit::Receive(std::string_view bytes) {
  for (LineCutter::Event& event : cutter_.Feed(bytes, line_.clock.MonotonicMs())) {
    switch (event.kind) {
      case LineCutter::Event::Kind::DiscardedIdle:
        Note(event.text, "partial line idle, discarded");
        break;
      case LineCutter::Event::Kind::DiscardedLong:
        Note(event.text, "line over 2048 bytes, discarded");
        break;
      case LineCutter::Event::Kind::Line:
        if (Takes(address_, event.text)) {
          std::string payload = address_.empty() ? event.text : event.text.substr(3);
          line_.transcript.Received(address_, event.text, Decoded(payload));
          Take(payload);
        } else if (reportsStrays_ && !line_.anyUnitTakes(event.text)) {
          line_.transcript.Note("", event.text, "no unit takes this line");
        }
        break;
    }
  }
}

void Unit::Note(std::string_view raw, std::string_view note) {
  line_.transcript.Note(address_, raw, note);
}
