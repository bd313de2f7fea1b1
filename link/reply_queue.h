#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The reply lines received and not yet taken, oldest first: the one structure the port's event
// thread and the main thread share, owned by the command engine. Every operation is atomic under
// one lock. The event thread stages the lines it cuts from one received chunk and publishes them
// together at the chunk's end, so a waiting main thread wakes once per chunk and judges a burst
// whole.
class TReplyQueue {
 public:
  using Lines = std::deque<std::string>;
  using Clock = std::chrono::steady_clock;

  // --- Event thread
  // Keeps a line cut from the chunk being received; unseen until Publish.
  void Stage(std::string line);
  // Queues the staged lines and wakes a waiting thread.
  void Publish();
  // The line is dead (hung up, device gone): nothing more will arrive. Wakes a waiting thread,
  // whose wait then ends at once, as every later one does until ClearLineLost.
  void MarkLineLost();

  // --- Main thread
  std::size_t Count() const;
  // Removes the oldest line into `line`; false with `line` untouched when there is none.
  bool PopFront(std::string& line);
  // Every line, in order, leaving the queue empty.
  std::vector<std::string> TakeAll();
  void Clear();
  // The line was marked lost since the last ClearLineLost.
  bool LineLost() const;
  void ClearLineLost();
  // Sleeps until the line is marked lost or `deadline` passes; true when it was marked.
  bool WaitLineLost(Clock::time_point deadline);
  // A copy of every line, in order.
  std::vector<std::string> Copy() const;
  // Removes the oldest line equal to `text`; false when there is none.
  bool RemoveFirst(const std::string& text);
  // True when some queued line equals `text`.
  bool Contains(const std::string& text) const;

  // Sleeps until `done` holds for the queue, `deadline` passes, the line is lost or the program is
  // to end (ProgramEnd::CutShort); `done` is tried at once and after every published chunk. True
  // when it held; `copy` then has the lines it held for.
  bool WaitUntil(const std::function<bool(const Lines&)>& done, Clock::time_point deadline,
                 std::vector<std::string>& copy);

 private:
  mutable std::mutex mutex_;
  std::condition_variable published_;
  Lines lines_;
  std::vector<std::string> staged_;  // event thread only
  bool lineLost_ = false;
};
