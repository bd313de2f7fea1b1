#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "link/list_file.h"
#include "platform/ascii_text.h"
#include "platform/line_reader.h"

// Makes every list file fail to read after a number of lines, as a disk error would, while it
// is installed; the lines before it are the file's own.
class FailingListFiles {
 public:
  explicit FailingListFiles(int linesBeforeFailure) {
    ListFile::SetOpener([linesBeforeFailure](const std::filesystem::path& file) {
      return std::make_unique<Lines>(file, linesBeforeFailure);
    });
  }
  ~FailingListFiles() { ListFile::SetOpener({}); }
  FailingListFiles(const FailingListFiles&) = delete;
  FailingListFiles& operator=(const FailingListFiles&) = delete;

 private:
  class Lines final : public IListLines {
   public:
    Lines(const std::filesystem::path& file, int left) : reader_(file), left_(left) {}
    bool Next(std::string& line) override {
      if (left_ <= 0) {
        failed_ = true;
        return false;
      }
      --left_;
      if (!reader_.Next(line))
        return false;
      damaged_ = damaged_ || AsciiText::HasControlByte(line);
      return true;
    }
    bool Ok() const override { return !failed_ && reader_.status().ok; }
    bool Damaged() const override { return damaged_; }

   private:
    LineReader reader_;
    int left_;
    bool failed_ = false;
    bool damaged_ = false;
  };
};
