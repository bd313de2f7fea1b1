#pragma once

#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>
#include <string>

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

// The sanitizers' runtimes this test program runs with, each followed by a blank: a library
// preloaded into a program the test starts must come after them.
inline std::string Runtimes() {
  std::string runtimes;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const std::string file = std::filesystem::path(name).filename().string();
        if (file.starts_with("libasan.") || file.starts_with("libubsan.") ||
            file.starts_with("libtsan."))
          *static_cast<std::string*>(data) += name + " ";
        return 0;
      },
      &runtimes);
  return runtimes;
}

}  // namespace Sanitizers

// Skips the test under ThreadSanitizer when it starts a child with QProcess: clang 14's runtime
// fails one of its own checks there (Qt calls clone() directly), so such a test runs in the
// ASan build only.
#define KESTRUM_SKIP_QPROCESS_UNDER_TSAN()                                    \
  do {                                                                        \
    if (Sanitizers::Thread)                                                   \
      GTEST_SKIP() << "QProcess children cannot start under ThreadSanitizer"; \
  } while (false)
