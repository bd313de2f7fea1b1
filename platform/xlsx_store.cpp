#include "platform/xlsx_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/temporary_file.h"
#include "platform/xlsx_library.h"

namespace {

// A cell as the store keeps it: 16 bytes, texts in the sheet's own list.
struct Cell {
  enum Kind : std::uint8_t { Text, Whole, Number };
  std::uint16_t column;  // 0 for A
  Kind kind;
  std::uint32_t text;  // index into the sheet's texts
  union {
    std::int64_t whole;
    double number;
  };
};

struct CellAddress {
  std::uint32_t row;     // 0 for row 1
  std::uint16_t column;  // 0 for A
};

// "C6" to its row and column; throws for anything else or beyond the format's grid.
CellAddress ParseCell(std::string_view text) {
  std::size_t i = 0;
  std::uint32_t column = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && i < 3)
    column = column * 26 + static_cast<std::uint32_t>(std::toupper(text[i++]) - 'A' + 1);
  std::uint64_t row = 0;
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 10)
    row = row * 10 + static_cast<std::uint64_t>(text[i++] - '0');
  if (column == 0 || i == digits || i != text.size() || row == 0)
    throw ESpreadsheet("Not a cell: " + std::string(text));
  if (row > XlsxStore::MaxRows || column > XlsxStore::MaxColumns)
    throw ESpreadsheet("Cell beyond the sheet: " + std::string(text));
  return {static_cast<std::uint32_t>(row - 1), static_cast<std::uint16_t>(column - 1)};
}

// Something is at that name: a file, a folder, or a symbolic link (also one to nothing), which
// is never written through.
bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// A CP1252 letter in lower case: the spreadsheet compares sheet names without letter case, the
// accented letters included.
unsigned char FoldedCase(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<unsigned char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E)  // Š Œ Ž
    return static_cast<unsigned char>(c + 0x10);
  return c == 0x9F ? 0xFF : c;  // Ÿ
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldedCase(static_cast<unsigned char>(x)) ==
                  FoldedCase(static_cast<unsigned char>(y));
         });
}

// The spreadsheet keeps this name for a sheet of its own.
constexpr std::string_view ReservedSheetName = "History";

// A sheet name the file format takes: at most 31 characters, none a control character (which
// XML cannot hold) or one of []:*?/\, not starting or ending with an apostrophe, not empty.
std::string ValidSheetName(const std::string& requested) {
  std::string name = requested.substr(0, 31);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control =
        byte < 0x20 || byte == 0x7F || (byte >= 0x80 && Cp1252::ToUnicode(byte) < 0xA0);
    if (control || std::strchr("[]:*?/\\", c) != nullptr)
      c = '_';
  }
  if (!name.empty() && name.front() == '\'')
    name.front() = '_';
  if (!name.empty() && name.back() == '\'')
    name.back() = '_';
  return name.empty() ? "Sheet" : name;
}

// One worksheet: its rows in order, each row's cells by column.
class Sheet final : public IWorksheet {
 public:
  Sheet(XlsxStore::Book& book, std::string requested, std::string stored)
      : book_(book), requested_(std::move(requested)), stored_(std::move(stored)) {}

  void SetName(const std::string& name) override;
  void SetCell(const std::string& cell, const std::string& text) override;
  void SetCell(const std::string& cell, std::int64_t value) override;
  void SetCell(const std::string& cell, double value) override;

  const std::string& Requested() const { return requested_; }
  const std::string& Stored() const { return stored_; }
  void Rename(std::string requested, std::string stored) {
    requested_ = std::move(requested);
    stored_ = std::move(stored);
  }
  void Write(const XlsxLibrary::TCalls& library, lxw_worksheet* sheet) const;

 private:
  // The cell at that address, made when missing.
  Cell& Place(const std::string& cell);

  XlsxStore::Book& book_;
  std::string requested_;
  std::string stored_;
  std::vector<std::vector<Cell>> rows_;
  std::vector<std::string> texts_;  // CP1252
};

}  // namespace

class XlsxStore::Book final : public ISpreadsheetWorkbook {
 public:
  Book(XlsxStore& store, int number, std::filesystem::path file)
      : store_(store), number_(number), file_(std::move(file)) {}

  std::string Name() override { return "Kestrum" + std::to_string(number_); }
  void SetTitle(const std::string& title, TLocaleId locale) override {
    (void)locale;
    title_ = title;
    Changed();
  }
  // The sheet named so: recipe files whose names differ in letter case or only in characters the
  // format cannot hold are other recipes, with sheets of their own.
  IWorksheet& Worksheet(const std::string& name) override {
    for (const auto& sheet : sheets_)
      if (sheet->Requested() == name)
        return *sheet;
    throw ESpreadsheet("No worksheet " + name);
  }
  IWorksheet& AddWorksheetBeforeFirst() override {
    // The spreadsheet's own name until the caller names it.
    int n = 1;
    while (Taken("Sheet" + std::to_string(n), nullptr))
      ++n;
    const std::string name = "Sheet" + std::to_string(n);
    sheets_.insert(sheets_.begin(), std::make_unique<Sheet>(*this, name, name));
    Changed();
    return *sheets_.front();
  }
  // Names the sheet: the requested name finds it, and the file gets a form of it the format
  // takes.
  void Rename(Sheet& sheet, const std::string& name) {
    std::string stored = ValidSheetName(name);
    for (int n = 2; Taken(stored, &sheet); ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      stored = ValidSheetName(name).substr(0, 31 - suffix.size()) + suffix;
    }
    sheet.Rename(name, stored);
    Changed();
  }

  // A cell or a property changed: saved now when the pace allows, else by SaveDue.
  void Changed() {
    dirty_ = true;
    if (Clock::Current().MonotonicMs() - lastSaveEndMs_ >= Pace())
      Save();
  }
  std::int64_t Pace() const {
    return std::max(XlsxStore::MinimumPaceMs, XlsxStore::PaceFactor * lastSaveLengthMs_);
  }
  bool Dirty() const { return dirty_; }
  bool Due() const { return dirty_ && Clock::Current().MonotonicMs() - lastSaveEndMs_ >= Pace(); }
  // True when the file now holds everything.
  bool Save();
  const std::filesystem::path& File() const { return file_; }
  // The outcome of the last save: ok, or why it failed.
  const IoStatus& LastSave() const { return lastSave_; }
  // Whether the failure of the last save was told (TakeSaveNotices).
  bool failureTold = false;

 private:
  bool Taken(const std::string& stored, const Sheet* except) const {
    if (SameNameIgnoringCase(stored, ReservedSheetName))
      return true;
    return std::any_of(sheets_.begin(), sheets_.end(), [&](const auto& sheet) {
      return sheet.get() != except && SameNameIgnoringCase(sheet->Stored(), stored);
    });
  }
  IoStatus WriteTo(const std::filesystem::path& temporary) const;

  XlsxStore& store_;
  int number_;
  std::filesystem::path file_;
  std::string title_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  bool dirty_ = false;
  bool saved_ = false;  // the file is ours: later saves replace it
  std::int64_t lastSaveEndMs_ = std::numeric_limits<std::int64_t>::min() / 2;
  std::int64_t lastSaveLengthMs_ = 0;
  IoStatus lastSave_;
};

void Sheet::SetName(const std::string& name) {
  book_.Rename(*this, name);
}

Cell& Sheet::Place(const std::string& cell) {
  const CellAddress at = ParseCell(cell);
  if (rows_.size() <= at.row)
    rows_.resize(at.row + 1);
  std::vector<Cell>& row = rows_[at.row];
  // Rows come one after the other, mostly of one shape (the sample rows of a recipe window): a
  // new row gets room for as many cells as the row before it, which gives back the room it does
  // not use. So each row of a long sampling run keeps its cells in one block of just their size
  // (a row grown cell by cell would keep up to twice the room it needs, for the whole run).
  if (row.empty() && row.capacity() == 0 && at.row > 0) {
    std::vector<Cell>& before = rows_[at.row - 1];
    if (before.capacity() > before.size())
      before.shrink_to_fit();
    row.reserve(before.size());
  }
  auto place =
      std::lower_bound(row.begin(), row.end(), at.column,
                       [](const Cell& c, std::uint16_t column) { return c.column < column; });
  if (place == row.end() || place->column != at.column)
    place = row.insert(place, Cell{at.column, Cell::Number, 0, {0}});
  return *place;
}

void Sheet::SetCell(const std::string& cell, const std::string& text) {
  Cell& place = Place(cell);
  // A text overwritten by a text keeps its slot.
  if (place.kind == Cell::Text) {
    texts_[place.text] = text;
  } else {
    place.kind = Cell::Text;
    place.text = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
  }
  book_.Changed();
}

void Sheet::SetCell(const std::string& cell, std::int64_t value) {
  Cell& place = Place(cell);
  place.kind = Cell::Whole;
  place.whole = value;
  book_.Changed();
}

void Sheet::SetCell(const std::string& cell, double value) {
  Cell& place = Place(cell);
  place.kind = Cell::Number;
  place.number = value;
  book_.Changed();
}

void Sheet::Write(const XlsxLibrary::TCalls& library, lxw_worksheet* sheet) const {
  for (std::size_t r = 0; r < rows_.size(); ++r)
    for (const Cell& cell : rows_[r]) {
      const auto row = static_cast<lxw_row_t>(r);
      switch (cell.kind) {
        case Cell::Text:
          library.WriteString(sheet, row, cell.column, Cp1252::ToUtf8(texts_[cell.text]).c_str(),
                              nullptr);
          break;
        case Cell::Whole:
          library.WriteNumber(sheet, row, cell.column, static_cast<double>(cell.whole), nullptr);
          break;
        case Cell::Number:
          library.WriteNumber(sheet, row, cell.column, cell.number, nullptr);
          break;
      }
    }
}

IoStatus XlsxStore::Book::WriteTo(const std::filesystem::path& temporary) const {
  // Without the library no workbook can be written: the save fails, the samples stay.
  const XlsxLibrary::TCalls* library = XlsxLibrary::Calls();
  if (library == nullptr)
    return IoStatus::Failure(ELIBACC, "the workbook library libxlsxwriter cannot be loaded");
  const std::string tmpdir = file_.parent_path().string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmpdir.c_str());
  errno = 0;
  lxw_workbook* workbook = library->NewWorkbook(temporary.c_str(), &options);
  if (workbook == nullptr)
    return IoStatus::Failure(errno != 0 ? errno : ENOMEM);
  const std::string title = Cp1252::ToUtf8(title_);
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.c_str());
  library->SetProperties(workbook, &properties);
  bool written = true;
  std::vector<lxw_worksheet*> worksheets;
  for (const auto& sheet : sheets_) {
    lxw_worksheet* worksheet =
        library->AddWorksheet(workbook, Cp1252::ToUtf8(sheet->Stored()).c_str());
    if (worksheet == nullptr) {
      written = false;
      continue;
    }
    sheet->Write(*library, worksheet);
    worksheets.push_back(worksheet);
  }
  if (sheets_.empty())
    worksheets.push_back(library->AddWorksheet(workbook, nullptr));  // at least one sheet
  // A sheet without a cell keeps its scratch file of the row-by-row writing open through the
  // close (the library closes it only once it copied rows out of it): it is closed here, or every
  // save would leave a descriptor behind.
  for (lxw_worksheet* worksheet : worksheets)
    if (worksheet != nullptr && worksheet->optimize_tmpfile != nullptr &&
        worksheet->dim_rowmin == LXW_ROW_MAX) {
      std::fclose(worksheet->optimize_tmpfile);
      worksheet->optimize_tmpfile = nullptr;
    }
  // The library writes the file at its close: a write the file system refuses (a full disk)
  // leaves its reason in errno, as the library's own report says.
  errno = 0;
  const lxw_error closed = library->CloseWorkbook(workbook);
  const int reason = errno;
  if (closed != LXW_NO_ERROR)
    return reason != 0 ? IoStatus::Failure(reason)
                       : IoStatus::Failure(EIO, library->ErrorText(closed));
  return written ? IoStatus::Success() : IoStatus::Failure(EINVAL, "a sheet cannot be added");
}

bool XlsxStore::Book::Save() {
  const std::int64_t start = Clock::Current().MonotonicMs();
  std::error_code folderError;
  std::filesystem::create_directories(file_.parent_path(), folderError);
  // A file that appeared since keeps its number: this workbook takes the next free one.
  if (!saved_ && NameTaken(file_)) {
    number_ = store_.FreeNumber();
    file_ = store_.FileOfNumber(number_);
  }
  // The library writes the file by name: it is given the temporary file made for it, never a
  // name something could be planted at.
  int made = 0;
  std::optional<TemporaryFile> temporary = TemporaryFile::ForNewFile(file_, made);
  IoStatus status = IoStatus::Success();
  if (!temporary) {
    // Without its folder, why the folder could not be made.
    status = made == ENOENT && folderError
                 ? IoStatus::Failure(folderError.value(), folderError.message())
                 : IoStatus::Failure(made);
  } else {
    status = WriteTo(temporary->OpenName());
  }
  if (status) {
    // The first save must not replace a file that appeared meanwhile; later ones replace ours.
    if (const int placed = saved_ ? temporary->RenameOver(file_) : temporary->LinkAs(file_))
      status = IoStatus::Failure(placed);
  }
  temporary.reset();
  const std::int64_t end = Clock::Current().MonotonicMs();
  lastSaveEndMs_ = end;
  lastSaveLengthMs_ = end - start;
  lastSave_ = status;
  if (status) {
    saved_ = true;
    dirty_ = false;
  }
  return status.ok;
}

XlsxStore::XlsxStore(std::filesystem::path samplesFolder) : folder_(std::move(samplesFolder)) {}

XlsxStore::~XlsxStore() = default;

void XlsxStore::Connect(TConnectKind kind) {
  if (kind == TConnectKind::RunningOrNew)
    running_ = true;
  else if (!running_)
    throw ESpreadsheet("No spreadsheet application is running");
}

void XlsxStore::SetDefaultFilePath(const std::filesystem::path& folder, TLocaleId locale) {
  (void)locale;
  folder_ = folder;
}

void XlsxStore::SetVisible(bool visible, TLocaleId locale) {
  // The files are what the user sees; there is no window to show.
  (void)visible;
  (void)locale;
}

int XlsxStore::WorkbookCount() {
  return static_cast<int>(books_.size());
}

ISpreadsheetWorkbook& XlsxStore::Workbook(int index) {
  if (index < 1 || index > WorkbookCount())
    throw ESpreadsheet("No workbook " + std::to_string(index));
  return *books_[static_cast<std::size_t>(index - 1)];
}

ISpreadsheetWorkbook& XlsxStore::AddWorkbook(const std::optional<std::filesystem::path>& templ,
                                             TLocaleId locale) {
  // A template's content is not applied: the workbook starts empty.
  (void)templ;
  (void)locale;
  const int number = FreeNumber();
  books_.push_back(std::make_unique<Book>(*this, number, FileOfNumber(number)));
  books_.back()->Changed();
  return *books_.back();
}

std::filesystem::path XlsxStore::FileOfNumber(int number) const {
  return folder_ / ("Kestrum" + std::to_string(number) + ".xlsx");
}

int XlsxStore::FreeNumber() const {
  auto taken = [&](int n) {
    const std::string name = "Kestrum" + std::to_string(n);
    return NameTaken(FileOfNumber(n)) ||
           std::any_of(books_.begin(), books_.end(),
                       [&](const auto& book) { return book->Name() == name; });
  };
  int number = 1;
  while (taken(number))
    ++number;
  return number;
}

std::vector<std::string> XlsxStore::SaveDue(bool force) {
  std::vector<std::string> failed;
  for (const auto& book : books_)
    if (force ? book->Dirty() : book->Due())
      if (!book->Save())
        failed.push_back(book->Name());
  return failed;
}

std::vector<XlsxStore::SaveNotice> XlsxStore::TakeSaveNotices() {
  std::vector<SaveNotice> notices;
  for (const auto& book : books_)
    if (book->LastSave().ok == book->failureTold) {
      book->failureTold = !book->LastSave().ok;
      notices.push_back({book->Name(), book->File(), book->LastSave()});
    }
  return notices;
}

IoStatus XlsxStore::LastSaveOf(const std::string& name) const {
  for (const auto& book : books_)
    if (book->Name() == name)
      return book->LastSave();
  return IoStatus::Success();
}

std::filesystem::path XlsxStore::FileOf(const std::string& name) const {
  for (const auto& book : books_)
    if (book->Name() == name)
      return book->File();
  return {};
}

std::int64_t XlsxStore::PaceMs(const std::string& name) const {
  for (const auto& book : books_)
    if (book->Name() == name)
      return book->Pace();
  return MinimumPaceMs;
}
