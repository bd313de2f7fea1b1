#include "tests/support/transcript_file.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "tests/support/eventually.h"
#include "tests/support/file_bytes.h"

namespace {

// The bytes of a transcript field: "\xHH" stands for one byte.
std::string Unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The tab-separated fields of one line; empty fields count, also a last one (an empty line
// received).
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (char c : line)
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  return fields;
}

// One line of the file as its record: four fields for a sent line, five for the others.
TranscriptFile::Record ParseRecord(std::string_view line) {
  const std::vector<std::string> fields = Fields(line);
  const char kind = fields[0].size() == 1 ? fields[0][0] : 0;
  const bool sent = kind == 'S';
  TranscriptFile::Record record;
  if ((!sent && kind != 'R' && kind != 'E') || fields.size() != (sent ? 4u : 5u))
    throw std::runtime_error("not a transcript record: " + std::string(line));
  const std::string& ms = fields[1];
  const auto [end, error] = std::from_chars(ms.data(), ms.data() + ms.size(), record.ms);
  if (error != std::errc{} || end != ms.data() + ms.size())
    throw std::runtime_error("not a transcript record: " + std::string(line));
  record.kind = kind;
  record.address = Unescaped(fields[2]);
  record.raw = Unescaped(fields[3]);
  if (!sent)
    record.decoded = Unescaped(fields[4]);
  return record;
}

}  // namespace

void PrintTo(const TranscriptFile::Record& record, std::ostream* out) {
  *out << record.kind << ' ' << record.ms << ' ' << record.address << " \"" << record.raw << "\" \""
       << record.decoded << '"';
}

std::vector<TranscriptFile::Record> TranscriptFile::Records() const {
  // The file at once: a record the emulator writes meanwhile is at most a last line without its
  // end.
  const std::string text = ReadFileBytes(path_);
  std::vector<Record> records;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    records.push_back(ParseRecord(std::string_view(text).substr(start, end - start)));
  return records;
}

TranscriptFile::Lines TranscriptFile::Received() const {
  return Field('R', &Record::decoded);
}

TranscriptFile::Lines TranscriptFile::ReceivedRaw() const {
  return Field('R', &Record::raw);
}

TranscriptFile::Lines TranscriptFile::ReceivedAtLeast(std::size_t count) const {
  Lines lines;
  Eventually([&] { return (lines = Received()).size() >= count; });
  return lines;
}

TranscriptFile::Lines TranscriptFile::Sent() const {
  return Field('S', &Record::raw);
}

TranscriptFile::Lines TranscriptFile::Exchanged() const {
  Lines lines;
  for (const Record& record : Records())
    if (record.kind == 'R' || record.kind == 'S')
      lines.push_back(std::string(1, record.kind) + " " + record.address + " " + record.raw);
  return lines;
}

TranscriptFile::Lines TranscriptFile::Field(char kind, std::string Record::*field) const {
  Lines lines;
  for (const Record& record : Records())
    if (record.kind == kind)
      lines.push_back(record.*field);
  return lines;
}
