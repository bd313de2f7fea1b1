/*
 * Records each line that crosses the line with its kind and the milliseconds since construction.
 * It keeps at most MemoryLimit of the newest records in a deque. After OpenFile succeeds, each
 * record's formatted line is also appended to the file and flushed.
 */
#include "emulator/transcript.h"

#include <cerrno>
#include <cstring>

#include "emulator/wire_text.h"

Transcript::Transcript(IClock& clock) : clock_(clock), startMs_(clock.MonotonicMs()) {}

Transcript::~Transcript() {
  if (file_)
    std::fclose(file_);
}

// The new file is opened before the old one is closed, so a failed open keeps writing to the
// earlier file.
bool Transcript::OpenFile(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  if (file_)
    std::fclose(file_);
  file_ = file;
  path_ = path;
  return true;
}

void Transcript::Received(std::string_view address, std::string_view raw,
                          std::string_view decoded) {
  Add('R', address, raw, decoded);
}

void Transcript::Sent(std::string_view address, std::string_view raw) {
  Add('S', address, raw, {});
}

void Transcript::Note(std::string_view address, std::string_view raw, std::string_view note) {
  Add('E', address, raw, note);
}

void Transcript::Clear() {
  records_.clear();
  if (file_) {
    // freopen in "wb" mode truncates the same path and reuses the stream.
    std::FILE* emptied = std::freopen(path_.c_str(), "wb", file_);
    file_ = emptied;
  }
}

std::string Transcript::Format(const Record& record) {
  std::string line(1, record.kind);
  line += '\t';
  line += std::to_string(record.ms);
  line += '\t';
  line += record.address.empty() ? "-" : WireText::Escape(record.address);
  line += '\t';
  line += WireText::Escape(record.raw);
  // Sent records end after the raw line, with no fourth field.
  if (record.kind != 'S') {
    line += '\t';
    line += WireText::Escape(record.extra);
  }
  return line;
}

void Transcript::Add(char kind, std::string_view address, std::string_view raw,
                     std::string_view extra) {
  Record record{kind, clock_.MonotonicMs() - startMs_, std::string(address), std::string(raw),
                std::string(extra)};
  if (file_) {
    std::string line = Format(record) + '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
  }
  records_.push_back(std::move(record));
  // The oldest record in memory is dropped once the deque passes the limit; the file keeps every
  // line.
  if (records_.size() > MemoryLimit)
    records_.pop_front();
}
