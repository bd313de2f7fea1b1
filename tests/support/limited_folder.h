#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_program_folder.h"

// A fresh folder this process cannot write, for as long as it lives: read-only by its rights, or
// for root, whom rights do not stop, a read-only file system mounted on it. Where neither can be
// had (root without the right to mount) it is not Usable and stays an ordinary folder.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder();
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  bool Usable() const { return usable_; }
  // The system's text for why it cannot be written ("Permission denied").
  const std::string& Reason() const { return reason_; }

 private:
  TempFolder folder_;
  bool mounted_ = false;
  bool usable_ = false;
  std::string reason_;
};

// A fresh folder on a file system of its own of `bytes`, as a disk that fills up (root only, where
// it may mount); not Usable otherwise.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::size_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const {
    return folder_ / name;
  }
  bool Usable() const { return mounted_; }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};
