#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The lines waiting to go out on the line, each with the time it is due. Lines leave in the order
// they were queued: a reply never overtakes an earlier one, as on a real line where one device
// talks at a time. Owned by the emulated line; one thread.
class Outbox {
 public:
  struct Line {
    std::int64_t dueMs;
    std::string address;  // of the unit that sends it
    std::string text;     // without its end
    std::string bytes;    // as it goes on the line
  };

  // Reply lines of a unit: the first due at firstDueMs, each further one gapMs later, each ended
  // by CR (or CR LF).
  void Queue(const std::string& address, const std::vector<std::string>& lines,
             std::int64_t firstDueMs, std::int64_t gapMs, bool crlf);
  // Bytes exactly as given.
  void QueueRaw(const std::string& address, std::string bytes, std::int64_t dueMs);

  std::optional<std::int64_t> NextDueMs() const;
  // The lines due by nowMs, in order.
  std::vector<Line> TakeDue(std::int64_t nowMs);

 private:
  void Push(Line line);

  std::deque<Line> lines_;
  std::int64_t lastDueMs_ = 0;
};
