// The workbook store's sheet names: each line of the input is the file name of a recipe (any
// bytes but "/" and NUL, at most 255). Each recipe's window finds its sheet by that name or adds
// one under it, as a run does. The workbook saves; read back, its sheets carry valid, distinct
// names, one per recipe; and a second run finds every recipe's own sheet again.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/xlsx_store.h"

namespace {

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}

// One file of a zip archive, inflated; empty when it is not there.
std::string ZipEntry(const std::string& zip, const std::string& name) {
  std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos)
    FuzzSupport::Fail("no zip archive");
  const std::uint32_t count = Little(zip, end + 10, 2);
  std::size_t at = Little(zip, end + 16, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t method = Little(zip, at + 10, 2);
    const std::uint32_t packed = Little(zip, at + 20, 4);
    const std::uint32_t size = Little(zip, at + 24, 4);
    const std::uint32_t nameLength = Little(zip, at + 28, 2);
    const std::uint32_t extra = Little(zip, at + 30, 2);
    const std::uint32_t comment = Little(zip, at + 32, 2);
    const std::uint32_t local = Little(zip, at + 42, 4);
    if (zip.substr(at + 46, nameLength) == name) {
      const std::size_t data = local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2);
      if (method == 0)
        return zip.substr(data, size);
      std::string out(size, '\0');
      z_stream stream{};
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
      stream.avail_in = packed;
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = size;
      const int result = inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
      if (result != Z_STREAM_END)
        FuzzSupport::Fail("a zip entry does not inflate", name);
      return out;
    }
    at += 46 + nameLength + extra + comment;
  }
  return {};
}

// The text of an XML attribute value, its five entities and character references resolved.
std::string Unescape(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '&') {
      text += value[i];
      continue;
    }
    const std::size_t semicolon = value.find(';', i);
    const std::string entity = value.substr(i + 1, semicolon - i - 1);
    static const std::map<std::string, std::string> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    if (named.count(entity) != 0)
      text += named.at(entity);
    else
      FuzzSupport::Fail("an entity the sheet name should not need", entity);
    i = semicolon;
  }
  return text;
}

// The sheet names of the workbook's file, in UTF-8.
std::vector<std::string> SheetNames(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string zip((std::istreambuf_iterator<char>(in)), {});
  const std::string workbook = ZipEntry(zip, "xl/workbook.xml");
  std::vector<std::string> names;
  for (std::size_t at = workbook.find("<sheet "); at != std::string::npos;
       at = workbook.find("<sheet ", at + 1)) {
    const std::size_t start = workbook.find("name=\"", at) + 6;
    names.push_back(Unescape(workbook.substr(start, workbook.find('"', start) - start)));
  }
  return names;
}

// A CP1252 letter in lower case, as the spreadsheet compares sheet names.
unsigned char Folded(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<unsigned char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E)
    return static_cast<unsigned char>(c + 0x10);
  return c == 0x9F ? 0xFF : c;
}

// A name the spreadsheet takes: 1 to 31 characters, none a control character or one of
// []:*?/\, no apostrophe at either end, not the reserved "History".
void CheckValid(const std::string& utf8) {
  const std::string name = Cp1252::FromUtf8(utf8);
  if (Cp1252::ToUtf8(name) != utf8)
    FuzzSupport::Fail("a sheet name outside the code page", utf8);
  if (name.empty() || name.size() > 31)
    FuzzSupport::Fail("a sheet name of a length the format refuses", utf8);
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::strchr("[]:*?/\\", c) != nullptr ||
        (c >= 0x80 && Cp1252::ToUnicode(c) < 0xA0))
      FuzzSupport::Fail("a sheet name with a character the format refuses", utf8);
  if (name.front() == '\'' || name.back() == '\'')
    FuzzSupport::Fail("a sheet name with an apostrophe at an end", utf8);
  std::string folded;
  for (unsigned char c : name)
    folded += static_cast<char>(Folded(c));
  if (folded == "history")
    FuzzSupport::Fail("the reserved sheet name", utf8);
}

std::string Folded(const std::string& utf8) {
  std::string folded;
  for (unsigned char c : Cp1252::FromUtf8(utf8))
    folded += static_cast<char>(Folded(c));
  return folded;
}

class FixedClock final : public IClock {
 public:
  std::int64_t MonotonicMs() override { return 0; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  void SleepMs(std::int64_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSupport::InstallQuietPrompter();
  static FixedClock clock;
  Clock::SetCurrent(&clock);
  const std::filesystem::path samples = FuzzSupport::ProgramFolder() / "Samples";
  std::filesystem::remove_all(samples);

  // The recipes' file names: no "/" or NUL, at most 255 bytes, each once.
  std::vector<std::string> names;
  for (std::string line :
       FuzzSupport::Lines(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (line.empty() || line.size() > 255 ||
        line.find_first_of(std::string("/\0", 2)) != std::string::npos)
      continue;
    if (std::find(names.begin(), names.end(), line) == names.end())
      names.push_back(line);
  }

  XlsxStore store(samples);
  store.Connect(ISpreadsheetApplication::TConnectKind::RunningOrNew);
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  std::map<std::string, IWorksheet*> sheets;
  for (int run = 0; run < 2; ++run) {
    for (const std::string& name : names) {
      IWorksheet* sheet = nullptr;
      try {
        sheet = &book.Worksheet(name);
      } catch (const ESpreadsheet&) {
        if (run == 1)
          FuzzSupport::Fail("a recipe's sheet is not found on the next run", name);
        sheet = &book.AddWorksheetBeforeFirst();
        sheet->SetName(name);
        sheet->SetCell("A1", name);
      }
      if (run == 0 && sheets.count(name) == 0 &&
          std::any_of(sheets.begin(), sheets.end(),
                      [&](const auto& entry) { return entry.second == sheet; }))
        FuzzSupport::Fail("two recipes share a sheet", name);
      if (run == 1 && sheets.at(name) != sheet)
        FuzzSupport::Fail("a recipe finds another recipe's sheet on the next run", name);
      sheets[name] = sheet;
    }
  }
  if (!store.SaveDue(true).empty())
    FuzzSupport::Fail("the workbook does not save");

  const std::vector<std::string> read = SheetNames(store.FileOf(book.Name()));
  if (read.size() != (names.empty() ? 1 : names.size()))
    FuzzSupport::Fail("the workbook reads back with another number of sheets");
  std::set<std::string> seen;
  for (const std::string& name : read) {
    if (names.empty())
      break;
    CheckValid(name);
    if (!seen.insert(Folded(name)).second)
      FuzzSupport::Fail("two sheets of the same name", name);
  }
  Clock::SetCurrent(nullptr);
  return 0;
}
