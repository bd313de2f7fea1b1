#pragma once

#include <chrono>
#include <thread>

// Waits for `condition` on another thread's work, within a generous safety limit (10 s).
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 10000; ++i) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}
