/*
 * Keeps registry-style keys and values as sections and lines of one text file. Each operation
 * loads the whole file into a vector of lines, finds a key's sections by their header lines and
 * its value lines below them, edits that vector in memory, and saves it back whole with
 * LineWriter::WriteAll. OpenKey checks the path, builds the section name from root and path, and
 * may append and save a new section. The returned Key holds only the file and that name, so every
 * read and write loads the file afresh. Several headers of the same name are all searched, and a
 * new value goes into the first of them.
 */
#include "platform/key_store.h"

#include <cerrno>
#include <charconv>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "platform/program_folder.h"

namespace {

constexpr std::string_view TextTag = "sz:";
constexpr std::string_view NumberTag = "dword:";

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiText::SameText(text.substr(0, prefix.size()), prefix);
}

// The section a header line opens, or nothing when the line is no header.
std::optional<std::string_view> HeaderOf(std::string_view line) {
  line = AsciiText::TrimBlanks(line);
  // Needs at least the two brackets; "[]" passes and names an empty section.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']')
    return std::nullopt;
  return AsciiText::TrimBlanks(line.substr(1, line.size() - 2));
}

// The lines of the store's file; a missing file is an empty store.
struct StoreLines {
  std::vector<std::string> lines;
  IoStatus status;
};

StoreLines Load(const std::filesystem::path& file) {
  LineReader::Lines read = LineReader::ReadAll(file);
  // Only a missing file becomes an empty store with a success status; any other failure keeps the
  // lines read before it together with that failure.
  if (!read.status && read.status.code == ENOENT)
    return {};
  return {std::move(read.lines), std::move(read.status)};
}

// Where a section's lines are: header index and one past its last line.
struct SectionSpan {
  size_t header;
  size_t end;
};

std::vector<SectionSpan> SectionsNamed(const std::vector<std::string>& lines,
                                       std::string_view section) {
  std::vector<SectionSpan> spans;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string_view> header = HeaderOf(lines[i]);
    if (!header)
      continue;
    // A span stays open (end == lines.size()) until the next header of any name closes it.
    // Example: with lines [A], x=1, [B], [A], y=2 and section A, the spans are {0,2} and {3,5}.
    if (!spans.empty() && spans.back().end == lines.size())
      spans.back().end = i;
    if (AsciiText::SameText(*header, section))
      spans.push_back({i, lines.size()});
  }
  return spans;
}

// A key exists when it has a section of its own or a key below it has one.
bool KeyExists(const std::vector<std::string>& lines, std::string_view section) {
  for (const std::string& line : lines) {
    std::optional<std::string_view> header = HeaderOf(line);
    // The backslash check keeps a sibling such as ...\ComPort2 from counting as a subkey of
    // ...\ComPort.
    if (header && (AsciiText::SameText(*header, section) ||
                   (header->size() > section.size() && StartsIgnoringCase(*header, section) &&
                    (*header)[section.size()] == '\\')))
      return true;
  }
  return false;
}

// The raw value of a value line named name, or nothing: the text after "=" without the blanks
// a hand edit may put before it.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view name) {
  size_t equals = line.find('=');
  // A header line is never a value line, even when it holds "=". Only the first "=" splits, so a
  // value may contain more of them; blanks after the value are kept.
  if (equals == line.npos || HeaderOf(line))
    return std::nullopt;
  if (!AsciiText::SameText(AsciiText::TrimBlanks(line.substr(0, equals)),
                           AsciiText::TrimBlanks(name)))
    return std::nullopt;
  std::string_view value = line.substr(equals + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    value.remove_prefix(1);
  return value;
}

// The index of the line holding the value, or lines.size().
size_t FindValue(const std::vector<std::string>& lines, const std::vector<SectionSpan>& spans,
                 std::string_view name) {
  // Spans are tried in file order and the first matching line wins, so the same name in a later
  // section of the key is shadowed.
  for (const SectionSpan& span : spans)
    for (size_t i = span.header + 1; i < span.end; ++i)
      if (ValueOf(lines[i], name))
        return i;
  return lines.size();
}

void AppendSection(std::vector<std::string>& lines, std::string_view section) {
  // Separates the new header from earlier lines by one blank line, unless the file is empty or
  // already ends in a blank line.
  if (!lines.empty() && !AsciiText::TrimBlanks(lines.back()).empty())
    lines.emplace_back();
  lines.push_back("[" + std::string(section) + "]");
}

// Replaces the value line of name in section, or adds it to the section (created when missing).
void Put(std::vector<std::string>& lines, std::string_view section, std::string_view name,
         const std::string& taggedValue) {
  // The name is stored trimmed, as ValueOf compares trimmed names.
  std::string line = std::string(AsciiText::TrimBlanks(name)) + "=" + taggedValue;
  std::vector<SectionSpan> spans = SectionsNamed(lines, section);
  size_t at = FindValue(lines, spans, name);
  if (at != lines.size()) {
    lines[at] = line;
  } else if (!spans.empty()) {
    // After the section's last line that is not blank, so a blank line between sections stays.
    size_t insert = spans.front().end;
    // Example: header at 0, a=1 at 1, a blank line at 2 and the next header at 3 give end 3; the
    // loop steps back to 2, so the new line lands right after a=1. The header + 1 bound stops it
    // at the header.
    while (insert > spans.front().header + 1 && AsciiText::TrimBlanks(lines[insert - 1]).empty())
      --insert;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), line);
  } else {
    AppendSection(lines, section);
    lines.push_back(line);
  }
}

}  // namespace

KeyStore::KeyStore() : file_(ProgramFolder::Get() / "registry.cfg") {}

KeyStore::KeyStore(std::filesystem::path file) : file_(std::move(file)) {}

const char* KeyStore::RootName(KeyRoot root) {
  return root == KeyRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::optional<KeyStore::Key> KeyStore::OpenKey(KeyRoot root, std::string_view path, bool create,
                                               IoStatus* status) const {
  // Writes the failure only when the caller passed a status, and always yields no key.
  auto fail = [&](IoStatus failure) -> std::optional<Key> {
    if (status)
      *status = std::move(failure);
    return std::nullopt;
  };
  // Leading and trailing backslashes are dropped, so "\Software\X\" opens the same key as
  // "Software\X".
  while (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\')
    path.remove_suffix(1);
  // Rejected with EINVAL, as the section name must sit on one header line that HeaderOf can read
  // back.
  if (path.empty() || AsciiText::HasLineBreak(path) || path.find_first_of("[]") != path.npos)
    return fail(IoStatus::Failure(EINVAL));

  std::string section = std::string(RootName(root)) + "\\" + std::string(path);
  StoreLines store = Load(file_);
  // A file that exists but cannot be read whole is not written.
  if (!store.status)
    return fail(store.status);
  // A key that has only subkey sections counts as present and gets no header of its own here.
  if (!KeyExists(store.lines, section)) {
    if (!create)
      return fail(IoStatus::Failure(ENOENT));
    AppendSection(store.lines, section);
    if (IoStatus saved = LineWriter::WriteAll(file_, store.lines); !saved)
      return fail(saved);
  }
  if (status)
    *status = IoStatus::Success();
  return Key(file_, std::move(section));
}

KeyStore::ReadResult KeyStore::Key::ReadText(std::string_view name, std::string& value) const {
  StoreLines store = Load(file_);
  size_t at = FindValue(store.lines, SectionsNamed(store.lines, section_), name);
  if (at == store.lines.size())
    return ReadResult::Absent;
  std::string_view raw = *ValueOf(store.lines[at], name);
  // A number tag makes it the wrong kind; text without any tag, as a hand edit may leave, is
  // returned whole. Load's status is not checked, so after a read failure only the lines read
  // before it are searched.
  if (StartsIgnoringCase(raw, NumberTag))
    return ReadResult::WrongKind;
  if (StartsIgnoringCase(raw, TextTag))
    raw.remove_prefix(TextTag.size());
  value = raw;
  return ReadResult::Ok;
}

KeyStore::ReadResult KeyStore::Key::ReadNumber(std::string_view name, std::int32_t& value) const {
  StoreLines store = Load(file_);
  size_t at = FindValue(store.lines, SectionsNamed(store.lines, section_), name);
  if (at == store.lines.size())
    return ReadResult::Absent;
  std::string_view raw = *ValueOf(store.lines[at], name);
  if (!StartsIgnoringCase(raw, NumberTag))
    return ReadResult::WrongKind;
  // Example: "dword: +42" gives the digits "42" and so 42; "dword:3000000000" overflows
  // std::int32_t and "dword:12x" leaves a character after the digits, so both are WrongKind.
  std::string_view digits = AsciiText::TrimBlanks(raw.substr(NumberTag.size()));
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  std::int32_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return ReadResult::WrongKind;
  value = number;
  return ReadResult::Ok;
}

IoStatus KeyStore::Key::WriteText(std::string_view name, std::string_view value) const {
  return WriteValues({{std::string(name), std::string(value)}});
}

IoStatus KeyStore::Key::WriteNumber(std::string_view name, std::int32_t value) const {
  return WriteValues({{std::string(name), value}});
}

bool KeyStore::Key::CanStore(const Value& value) {
  const std::string* text = std::get_if<std::string>(&value.value);
  // A name starting with "[" would make its line read back as a key's header.
  const std::string_view name = AsciiText::TrimBlanks(value.name);
  // "=" in the name would move the point where the line splits, and a line break in the name or
  // the text would spread the value over several lines.
  return !AsciiText::HasLineBreak(value.name) && value.name.find('=') == std::string::npos &&
         !(!name.empty() && name.front() == '[') && !(text && AsciiText::HasLineBreak(*text));
}

IoStatus KeyStore::Key::WriteValues(const std::vector<Value>& values) const {
  std::vector<std::pair<std::string_view, std::string>> tagged;
  for (const Value& value : values) {
    // Every value is checked and tagged before the file is loaded, so one bad value leaves the
    // file untouched.
    if (!CanStore(value))
      return IoStatus::Failure(EINVAL);
    if (const std::string* text = std::get_if<std::string>(&value.value))
      tagged.emplace_back(value.name, std::string(TextTag) + *text);
    else
      tagged.emplace_back(
          value.name, std::string(NumberTag) + std::to_string(std::get<std::int32_t>(value.value)));
  }

  StoreLines store = Load(file_);
  if (!store.status)
    return store.status;  // never overwrite a file that could not be read whole
  // Values are put in order; a name given twice ends with its later value, as the second Put finds
  // the line the first one wrote.
  for (const auto& [name, taggedValue] : tagged)
    Put(store.lines, section_, name, taggedValue);
  return LineWriter::WriteAll(file_, store.lines);
}
