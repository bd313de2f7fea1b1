#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Cuts the bytes a unit receives into lines. A rectifier ends a line at CR and ignores LF; an
// instrument ends one at CR or LF, a CR LF or LF CR pair counting as one end. Every other byte is
// kept as it came. A partial line that lies idle over 300 ms, or grows past 2048 bytes (a line
// test's endless "UUU..."), is thrown away; after an over-long one the bytes up to the next end or
// the next idle pause are thrown away too. Owned by its unit; one thread.
class LineCutter {
 public:
  enum class Ends { CarriageReturn, CarriageReturnOrLineFeed };

  struct Event {
    enum class Kind { Line, DiscardedIdle, DiscardedLong };
    Kind kind;
    std::string text;  // the line, or the bytes thrown away
  };

  static constexpr std::int64_t IdleLimitMs = 300;
  static constexpr std::size_t LengthLimit = 2048;

  explicit LineCutter(Ends ends) : ends_(ends) {}

  // The lines completed and the partial lines thrown away by these bytes, arriving at nowMs.
  std::vector<Event> Feed(std::string_view bytes, std::int64_t nowMs);

 private:
  bool IsEnd(char c) const;

  Ends ends_;
  std::string partial_;
  bool skipping_ = false;
  char pairedEnd_ = 0;  // the end byte that would complete a CR LF / LF CR pair just begun
  std::int64_t lastByteMs_ = 0;
};
