/*
 * Splits the bytes a unit sees into lines or counted raw runs. It filters lines by net address,
 * records its own in the transcript and hands them to the derived unit's Take or TakeBytes.
 * Receive alternates: while a counted run is wanted, bytes go to Count; otherwise they are cut
 * after each CR. A line that calls ExpectBytes thus makes the bytes right after it counted.
 */
#include "emulator/unit.h"

#include <algorithm>

Unit::Unit(LineContext& line, std::string address, LineCutter::Ends ends, bool reportsStrays)
    : line_(line), address_(std::move(address)), cutter_(ends), reportsStrays_(reportsStrays) {}

bool Unit::Takes(std::string_view address, std::string_view line) {
  // Without an address, every line not starting with ":" matches, including an empty one. With
  // address 4A, only lines starting ":4A" match.
  if (address.empty())
    return line.empty() || line[0] != ':';
  return line.size() >= 3 && line[0] == ':' && line.substr(1, 2) == address;
}

void Unit::Receive(std::string_view bytes) {
  const std::int64_t now = line_.clock.MonotonicMs();
  while (!bytes.empty()) {
    if (countedWanted_ > 0) {
      bytes = Count(bytes, now);
      continue;
    }
    // Up to the first CR: the line it ends may ask for a counted run of the bytes after it.
    const std::size_t end = bytes.find('\r');
    const std::size_t cut = end == std::string_view::npos ? bytes.size() : end + 1;
    Cut(bytes.substr(0, cut), now);
    bytes.remove_prefix(cut);
  }
}

void Unit::ExpectBytes(std::size_t count) {
  // The wanted count includes the prefix: address 4A and 256 bytes want 259.
  countedWanted_ = Prefix().size() + count;
  counted_.clear();
  countedLastMs_ = line_.clock.MonotonicMs();
}

std::string_view Unit::Count(std::string_view bytes, std::int64_t nowMs) {
  // An idle run is dropped whole, and the bytes at hand go back to line cutting.
  if (nowMs - countedLastMs_ > LineCutter::IdleLimitMs) {
    Note(counted_, "raw block idle, discarded");
    countedWanted_ = 0;
    return bytes;
  }
  countedLastMs_ = nowMs;
  // Only what the run still lacks is taken; bytes beyond it return to Receive.
  const std::size_t take = std::min(bytes.size(), countedWanted_ - counted_.size());
  counted_.append(bytes.substr(0, take));
  bytes.remove_prefix(take);
  if (counted_.size() < countedWanted_)
    return bytes;

  countedWanted_ = 0;
  const std::string prefix = Prefix();
  if (counted_.compare(0, prefix.size(), prefix) != 0) {
    Note(counted_, "raw block without the unit's prefix, discarded");
    return bytes;
  }
  std::string payload = counted_.substr(prefix.size());
  line_.transcript.Received(address_, counted_, payload);
  TakeBytes(payload);
  return bytes;
}

void Unit::Cut(std::string_view bytes, std::int64_t nowMs) {
  for (LineCutter::Event& event : cutter_.Feed(bytes, nowMs)) {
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
