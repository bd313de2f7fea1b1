#include "platform/line_writer.h"

#include "platform/atomic_save.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void LineWriter::Line(std::string_view line) {
  // Every reader skips a byte order mark at the start of a file: a first line that begins with
  // those three bytes (three CP1252 letters) gets one before it, so it reads back whole.
  if (contents_.empty() && line.starts_with(ByteOrderMark))
    contents_ += ByteOrderMark;
  contents_ += line;
  contents_ += "\r\n";
}

IoStatus LineWriter::Commit(const std::filesystem::path& path) const {
  return AtomicSave::Save(path, contents_);
}

IoStatus LineWriter::WriteAll(const std::filesystem::path& path,
                              const std::vector<std::string>& lines) {
  LineWriter writer;
  for (const std::string& line : lines)
    writer.Line(line);
  return writer.Commit(path);
}
