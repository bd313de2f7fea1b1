/*
 * Hands closures from the event thread to the main thread through one mutex-guarded queue of
 * shared Call records. Each record's taken and finished flags, signalled on one condition
 * variable, let the waiting thread return at the stage it asked for. Serve runs from the posted
 * wake-up and ServeUntil from the closing port; both take calls through TakeLocked and run them
 * outside the lock.
 */
#include "serial/main_thread_calls.h"

#include "serial/com_hooks.h"

void MainThreadCalls::Queue(const std::shared_ptr<Call>& call) {
  {
    std::lock_guard lock(mutex_);
    // After Detach a call is marked taken and finished without running, so its caller's wait ends
    // at once.
    if (detached_) {
      call->taken = call->finished = true;
      return;
    }
    queue_.push_back(call);
    changed_.notify_all();
  }
  // The wake-up holds only a weak pointer; once the object is gone it does nothing.
  std::weak_ptr<MainThreadCalls> self = weak_from_this();
  ComPortHooks::PostToMainThread([self] {
    if (auto calls = self.lock())
      calls->Serve();
  });
}

void MainThreadCalls::RunAndWait(std::function<void()> call) {
  auto entry = std::make_shared<Call>();
  entry->body = std::move(call);
  Queue(entry);
  std::unique_lock lock(mutex_);
  // detached_ also ends the wait, because a call dropped by Detach never finishes; its failure
  // then stays null.
  changed_.wait(lock, [&] { return entry->finished || detached_; });
  if (entry->failure)
    std::rethrow_exception(entry->failure);
}

void MainThreadCalls::PostAndWaitTaken(std::function<void()> call) {
  auto entry = std::make_shared<Call>();
  entry->body = std::move(call);
  Queue(entry);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return entry->taken || detached_; });
}

// The body runs without the mutex, so other threads can queue and wait meanwhile. Its exception is
// stored for RunAndWait instead of leaving the serving loop.
void MainThreadCalls::RunTaken(const std::shared_ptr<Call>& call) {
  std::exception_ptr failure;
  try {
    call->body();
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  call->failure = failure;
  call->finished = true;
  changed_.notify_all();
}

std::shared_ptr<MainThreadCalls::Call> MainThreadCalls::TakeLocked() {
  std::shared_ptr<Call> call = queue_.front();
  queue_.pop_front();
  call->taken = true;
  changed_.notify_all();
  return call;
}

void MainThreadCalls::Serve() {
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty() || detached_)
        return;
      call = TakeLocked();
    }
    RunTaken(call);
  }
}

void MainThreadCalls::ServeUntil(const std::function<bool()>& done) {
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::unique_lock lock(mutex_);
      // Waking on either condition keeps calls flowing while the event thread ends. A call that is
      // queued as done turns true is still served before the return.
      changed_.wait(lock, [&] { return !queue_.empty() || done(); });
      if (queue_.empty())
        return;
      call = TakeLocked();
    }
    RunTaken(call);
  }
}

void MainThreadCalls::Wake() {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

void MainThreadCalls::Detach() {
  std::lock_guard lock(mutex_);
  detached_ = true;
  queue_.clear();
  changed_.notify_all();
}
