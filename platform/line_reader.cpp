#include "platform/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t ChunkSize = 64 * 1024;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0)
    status_ = IoStatus::Failure(errno);
}

LineReader::~LineReader() {
  if (fd_ >= 0)
    ::close(fd_);
}

// Appends the next chunk of the file to the buffer; false at the end of the file or on failure.
bool LineReader::Fill() {
  if (atEnd_ || !status_)
    return false;
  buffer_.erase(0, start_);
  start_ = 0;
  size_t old = buffer_.size();
  buffer_.resize(old + ChunkSize);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + old, ChunkSize);
  } while (got < 0 && errno == EINTR);
  buffer_.resize(old + (got > 0 ? static_cast<size_t>(got) : 0));
  if (got < 0)
    status_ = IoStatus::Failure(errno);
  else if (got == 0)
    atEnd_ = true;
  return got > 0;
}

bool LineReader::Next(std::string& line) {
  if (atStart_) {
    atStart_ = false;
    while (buffer_.size() < ByteOrderMark.size() && Fill()) {
    }
    if (std::string_view(buffer_).starts_with(ByteOrderMark))
      start_ = ByteOrderMark.size();
  }
  size_t end;
  while ((end = buffer_.find('\n', start_)) == std::string::npos)
    if (!Fill())
      break;
  if (!status_)
    return false;
  size_t next;
  if (end != std::string::npos) {
    next = end + 1;
  } else {
    // The end of the file: what is left is the last line, if anything is left.
    if (start_ >= buffer_.size())
      return false;
    end = next = buffer_.size();
  }
  if (end > start_ && buffer_[end - 1] == '\r')
    --end;
  line.assign(buffer_, start_, end - start_);
  start_ = next;
  return true;
}

LineReader::Lines LineReader::ReadAll(const std::filesystem::path& path) {
  Lines result;
  LineReader reader(path);
  std::string line;
  while (reader.Next(line))
    result.lines.push_back(line);
  result.status = reader.status();
  return result;
}
