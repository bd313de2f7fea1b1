#pragma once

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
