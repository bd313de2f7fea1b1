/*
 * Keeps outgoing lines in queue order, each with a due time; Push lifts a due time to the one
 * queued before it, so times never fall along the deque and TakeDue can stop at the first line not
 * yet due.
 */
#include "emulator/outbox.h"

#include <algorithm>

void Outbox::Queue(const std::string& address, const std::vector<std::string>& lines,
                   std::int64_t firstDueMs, std::int64_t gapMs, bool crlf) {
  std::int64_t due = firstDueMs;
  for (const std::string& text : lines) {
    Push({due, address, text, text + (crlf ? "\r\n" : "\r")});
    due += gapMs;
  }
}

void Outbox::QueueRaw(const std::string& address, std::string bytes, std::int64_t dueMs) {
  Push({dueMs, address, bytes, bytes});
}

std::optional<std::int64_t> Outbox::NextDueMs() const {
  if (lines_.empty())
    return std::nullopt;
  return lines_.front().dueMs;
}

std::vector<Outbox::Line> Outbox::TakeDue(std::int64_t nowMs) {
  std::vector<Line> due;
  while (!lines_.empty() && lines_.front().dueMs <= nowMs) {
    due.push_back(std::move(lines_.front()));
    lines_.pop_front();
  }
  return due;
}

void Outbox::Push(Line line) {
  // Only while a line waits: once the queue drains, a new line keeps its own due time, even an
  // earlier one.
  if (!lines_.empty())
    line.dueMs = std::max(line.dueMs, lastDueMs_);
  lastDueMs_ = line.dueMs;
  lines_.push_back(std::move(line));
}
