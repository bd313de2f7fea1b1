/*
 * Makes a fresh temporary folder and points ProgramFolder at it for the object's lifetime. The
 * destructor clears the override and deletes the folder with everything in it.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/program_folder.h"

// A program folder of its own for the length of a benchmark, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrum-bench-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so pattern must be a writable string; its result
    // becomes the folder's path.
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot create a temporary program folder");
    folder_ = pattern;
    ProgramFolder::SetOverride(folder_);
  }
  ~BenchFolder() {
    ProgramFolder::SetOverride({});
    std::error_code error;
    // Failures go into the error code rather than an exception, so removal cannot throw from the
    // destructor.
    std::filesystem::remove_all(folder_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};
