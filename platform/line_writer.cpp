#include "platform/line_writer.h"

#include "platform/atomic_save.h"

void LineWriter::Line(std::string_view line) {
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
