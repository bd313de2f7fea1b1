/*
 * Implements the queue shared by the two threads: the event thread stages lines without the lock
 * and moves them into the locked deque only at Publish, then notifies. Every main-thread read or
 * removal takes the lock once. WaitUntil and WaitLineLost sleep on the same condition variable,
 * which Publish and MarkLineLost wake.
 */
#include "link/reply_queue.h"

#include <algorithm>

#include "platform/program_end.h"

namespace {

// The longest WaitUntil sleeps before looking at ProgramEnd::CutShort again, since nothing
// notifies the condition variable when the program is to end.
constexpr std::chrono::milliseconds EndLookInterval{ProgramEnd::LookEveryMs};

}  // namespace

void TReplyQueue::Stage(std::string line) {
  // No lock: staged_ belongs to the event thread alone.
  staged_.push_back(std::move(line));
}

void TReplyQueue::Publish() {
  if (staged_.empty())
    return;
  {
    // The whole batch enters under one lock, so a waiter never judges half a chunk.
    std::lock_guard lock(mutex_);
    for (std::string& line : staged_)
      lines_.push_back(std::move(line));
  }
  staged_.clear();
  // Notified after the lock is released, so a woken waiter does not block at once on the mutex.
  published_.notify_all();
}

std::size_t TReplyQueue::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool TReplyQueue::PopFront(std::string& line) {
  std::lock_guard lock(mutex_);
  if (lines_.empty())
    return false;
  line = std::move(lines_.front());
  lines_.pop_front();
  return true;
}

std::vector<std::string> TReplyQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  // Moves the strings out rather than copying them; the moved-from entries are then dropped by the
  // clear.
  std::vector<std::string> all(std::make_move_iterator(lines_.begin()),
                               std::make_move_iterator(lines_.end()));
  lines_.clear();
  return all;
}

void TReplyQueue::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

std::vector<std::string> TReplyQueue::Copy() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

bool TReplyQueue::RemoveFirst(const std::string& text) {
  std::lock_guard lock(mutex_);
  // std::find scans from the front, so the oldest equal line is the one removed.
  auto found = std::find(lines_.begin(), lines_.end(), text);
  if (found == lines_.end())
    return false;
  lines_.erase(found);
  return true;
}

bool TReplyQueue::Contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

void TReplyQueue::MarkLineLost() {
  {
    std::lock_guard lock(mutex_);
    lineLost_ = true;
  }
  published_.notify_all();
}

bool TReplyQueue::LineLost() const {
  std::lock_guard lock(mutex_);
  return lineLost_;
}

void TReplyQueue::ClearLineLost() {
  std::lock_guard lock(mutex_);
  lineLost_ = false;
}

bool TReplyQueue::WaitLineLost(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The predicate is tried before sleeping, so a line already lost returns true at once; false
  // only when the deadline passes with lineLost_ still false.
  return published_.wait_until(lock, deadline, [&] { return lineLost_; });
}

bool TReplyQueue::WaitUntil(const std::function<bool(const Lines&)>& done,
                            Clock::time_point deadline, std::vector<std::string>& copy) {
  std::unique_lock lock(mutex_);
  // Only a publication changes the queue while the main thread waits here, so each wake-up
  // after one is the moment to judge it again. The program's end gives up the wait: it is looked
  // at every so often, since nothing wakes the waiting thread for it.
  const auto settled = [&] { return done(lines_) || lineLost_; };
  // Each slice ends at the deadline or one EndLookInterval from now, whichever is sooner.
  // wait_until tries settled before sleeping, so a queue already done returns at once. When a
  // slice times out unsettled, the loop gives up if the deadline was reached or the program is
  // ending, and otherwise waits another slice.
  for (auto slice = std::min(deadline, Clock::now() + EndLookInterval);
       !published_.wait_until(lock, slice, settled);
       slice = std::min(deadline, Clock::now() + EndLookInterval))
    if (slice >= deadline || ProgramEnd::CutShort())
      return false;
  // Reached once settled held; a lost line alone still ends in false.
  if (!done(lines_))
    return false;
  // Copied under the same lock in which done held, so copy is exactly the lines it judged.
  copy.assign(lines_.begin(), lines_.end());
  return true;
}
