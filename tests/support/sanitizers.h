#pragma once

#include <gtest/gtest.h>

// Which sanitizer the test program was built with, for the few tests a sanitizer's runtime cannot
// run.
namespace Sanitizers {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool Thread = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool Thread = true;
#else
inline constexpr bool Thread = false;
#endif
#else
inline constexpr bool Thread = false;
#endif

}  // namespace Sanitizers

// Skips the test under ThreadSanitizer when it starts a child with QProcess: clang 14's runtime
// fails one of its own checks there (Qt calls clone() directly), so such a test runs in the
// ASan build only.
#define KESTRUM_SKIP_QPROCESS_UNDER_TSAN()                                    \
  do {                                                                        \
    if (Sanitizers::Thread)                                                   \
      GTEST_SKIP() << "QProcess children cannot start under ThreadSanitizer"; \
  } while (false)
