#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"

// A program folder of its own for the length of a benchmark, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    char folder[] = "/tmp/kestrum-bench-XXXXXX";
    folder_ = mkdtemp(folder);
    ProgramFolder::SetOverride(folder_);
  }
  ~BenchFolder() {
    ProgramFolder::SetOverride({});
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};
