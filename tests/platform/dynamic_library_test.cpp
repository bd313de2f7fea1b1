/*
 * Loads the C library by its versioned file name, looks up a symbol into a typed function pointer
 * and calls it. A failed lookup must leave the pointer null and set LastError, and a missing
 * library's error must name that library.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

TEST(DynamicLibrary, ASystemLibraryLoadsByItsLinkedNameAndGivesItsFunctions) {
  void* library = DynamicLibrary::OpenSystem("libc.so.6");
  ASSERT_NE(library, nullptr) << DynamicLibrary::LastError();
  std::size_t (*length)(const char*) = nullptr;
  ASSERT_TRUE(DynamicLibrary::Function(library, "strlen", length));
  EXPECT_EQ(length("Kestrum"), 7u);
  void (*none)() = nullptr;
  EXPECT_FALSE(DynamicLibrary::Function(library, "no_such_function_here", none));
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(DynamicLibrary::LastError().empty());
  EXPECT_TRUE(DynamicLibrary::Release(library));

  EXPECT_EQ(DynamicLibrary::OpenSystem("libno-such-library.so.1"), nullptr);
  EXPECT_NE(DynamicLibrary::LastError().find("libno-such-library.so.1"), std::string::npos);
}

}  // namespace
