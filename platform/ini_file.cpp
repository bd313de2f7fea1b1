/*
 * Keeps the file as its list of lines and finds sections and keys by scanning them again on every
 * call, so reads see every earlier write. HeaderOf and EntryOf classify a single line. FindSection
 * gives a section's span of lines, and FindKey searches only inside that span. Writes change
 * lines_ alone, and nothing reaches the disk until UpdateFile, which refuses when the constructor
 * could not read the whole file.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <charconv>

#include "platform/ascii_text.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"

namespace {

// The name a header line opens, or nothing for any other line.
bool HeaderOf(std::string_view line, std::string_view& name) {
  // Blanks around the brackets are allowed: "  [ Main ]  " opens the section "Main", and "[]"
  // opens one with an empty name.
  line = AsciiText::TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']')
    return false;
  name = AsciiText::TrimBlanks(line.substr(1, line.size() - 2));
  return true;
}

// The key and value of a "Key=Value" line, or false for comments, headers and other lines.
bool EntryOf(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view name;
  std::size_t equals = line.find('=');
  // The header test comes first, so "[a=b]" is a header and not a key; a trimmed line starting
  // with ";" is a comment even when it holds an equals sign.
  if (equals == std::string_view::npos || HeaderOf(line, name) ||
      AsciiText::TrimBlanks(line).starts_with(';'))
    return false;
  // Split at the first '=', so in "Path=a=b" the key is "Path" and the value is "a=b".
  key = AsciiText::TrimBlanks(line.substr(0, equals));
  value = AsciiText::TrimBlanks(line.substr(equals + 1));
  return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {
  LineReader::Lines read = LineReader::ReadAll(file_);
  // A missing file leaves status_ a success and lines_ empty; any other failure is kept together
  // with whatever lines were read.
  if (!read.status && read.status.code == ENOENT)
    return;
  status_ = std::move(read.status);
  lines_ = std::move(read.lines);
}

bool IniFile::FindSection(std::string_view section, Span& span) const {
  section = AsciiText::TrimBlanks(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    // Only the first header with this name counts; later sections of the same name are never
    // searched.
    if (!HeaderOf(lines_[i], name) || !AsciiText::SameText(name, section))
      continue;
    // The span ends at the next header line of any name, or at the end of the file.
    span = {i, lines_.size()};
    for (std::size_t j = i + 1; j < lines_.size(); ++j)
      if (HeaderOf(lines_[j], name)) {
        span.end = j;
        break;
      }
    return true;
  }
  return false;
}

std::size_t IniFile::FindKey(const Span& span, std::string_view key) const {
  key = AsciiText::TrimBlanks(key);
  // The first matching key wins; lines_.size() stands for not found, since no index inside a span
  // can equal it.
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    std::string_view name, value;
    if (EntryOf(lines_[i], name, value) && AsciiText::SameText(name, key))
      return i;
  }
  return lines_.size();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  Span span;
  if (!FindSection(section, span))
    return std::string(defaultValue);
  std::size_t at = FindKey(span, key);
  std::string_view name, value;
  if (at == lines_.size() || !EntryOf(lines_[at], name, value))
    return std::string(defaultValue);
  return std::string(value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  std::string text = ReadString(section, key, "");
  std::string_view digits = text;
  // A leading '+' is dropped because from_chars does not accept it: "+42" gives 42, while "42x",
  // "" and "2147483648" (past int32) give the default.
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  std::int32_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return defaultValue;
  return number;
}

IoStatus IniFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  section = AsciiText::TrimBlanks(section);
  key = AsciiText::TrimBlanks(key);
  // Each rule keeps the written line readable back as the same entry: a line break would split it,
  // an '=' in the key would move the split, and a key starting with '[' or ';' could read back as
  // a header or a comment.
  if (section.empty() || AsciiText::HasLineBreak(section) ||
      section.find(']') != std::string_view::npos || key.empty() || AsciiText::HasLineBreak(key) ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
      AsciiText::HasLineBreak(value))
    return IoStatus::Failure(EINVAL);

  std::string line = std::string(key) + "=" + std::string(value);
  Span span;
  if (!FindSection(section, span)) {
    // A blank line separates the new section from the one before, unless the file is empty or
    // already ends with a blank line.
    if (!lines_.empty() && !AsciiText::TrimBlanks(lines_.back()).empty())
      lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return IoStatus::Success();
  }
  std::size_t at = FindKey(span, key);
  if (at != lines_.size()) {
    // Replaced in place; the line takes the key's spelling given now, not the one that was in the
    // file.
    lines_[at] = std::move(line);
    return IoStatus::Success();
  }
  // After the section's last line that is not blank, so the blank line before the next section
  // stays where it is.
  std::size_t insert = span.end;
  // With "[S]" at 0, "a=1" at 1, "" at 2 and the next header at 3, insert steps back from 3 to 2,
  // so the key lands after "a=1".
  while (insert > span.header + 1 && AsciiText::TrimBlanks(lines_[insert - 1]).empty())
    --insert;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
  return IoStatus::Success();
}

IoStatus IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // std::to_string writes plain decimal digits with at most a '-', which ReadInteger reads back.
  return WriteString(section, key, std::to_string(value));
}

IoStatus IniFile::UpdateFile() const {
  if (!status_)
    return status_;  // never overwrite a file that could not be read whole
  return LineWriter::WriteAll(file_, lines_);
}
