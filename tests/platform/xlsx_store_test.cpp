// The xlsx store read back with openpyxl, as the spreadsheet application would show it.
#include "platform/xlsx_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fake_clock.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xlsx_read_back.h"

namespace {

namespace fs = std::filesystem;

// A new sheet before the first, named.
template <typename Book>
IWorksheet& AddSheet(Book& book, const std::string& name) {
  // Each new sheet goes in front of the others, so sheets read back in reverse of the order they
  // were added. The first test relies on this: A.rcp, added last, comes out first.
  IWorksheet& sheet = book.AddWorksheetBeforeFirst();
  sheet.SetName(name);
  return sheet;
}

// Each test gets its own program folder, a fake clock and a store writing into the folder's
// Samples directory. folder is declared before store, so it is built before store takes its path.
class XlsxStoreTest : public testing::Test {
 protected:
  fs::path Samples() const { return folder / "Samples"; }
  // The names in the samples folder, sorted, without the read-back's script.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, hence the sort below, which keeps comparisons with
    // an expected list stable. If the folder does not exist the iterator throws.
    for (const auto& entry : fs::directory_iterator(Samples()))
      if (entry.path().filename() != "read.py")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened yields an empty string, because the stream's buffer then gives
    // no characters.
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The descriptors this process has open.
  static std::size_t OpenDescriptors() {
    // Counts the entries of /proc/self/fd, so it works on Linux only. The descriptor the iterator
    // holds while listing is counted the same way in every call, so two counts can still be
    // compared.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
  }
  TempProgramFolder folder;
  FakeClock clock;
  XlsxStore store{folder / "Samples"};
};

TEST_F(XlsxStoreTest, CellsTypesTitleAndSheetsReadBack) {
  store.Connect(ISpreadsheetApplication::TConnectKind::RunningOrNew);
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0x409);
  book.SetTitle("Kestrum", 0x409);
  IWorksheet& first = AddSheet(book, "B.rcp");
  IWorksheet& sheet = AddSheet(book, "A.rcp");
  sheet.SetCell("A1", std::string("Samples from Kestrum"));
  sheet.SetCell("C4", std::string("I\xB5s"));  // "µ" as Windows-1252
  sheet.SetCell("A6", std::string("10:00:01"));
  // 4294967296 is 2^32, one past the largest unsigned 32-bit value. The read-back must show it as
  // a whole integer.
  sheet.SetCell("B6", std::int64_t{4294967296});
  sheet.SetCell("C6", 1.25);
  sheet.SetCell("A6", std::string("10:00:02"));  // overwritten
  first.SetCell("J7", -2.5);
  // Moving the clock by the minimum pace makes the changes due. SaveDue returns the names of
  // workbooks whose save failed, so an empty result means every due save succeeded.
  clock.Advance(XlsxStore::MinimumPaceMs);
  EXPECT_TRUE(store.SaveDue().empty());

  // The workbook name is Kestrum plus a number whatever title is set. The folder is empty here, so
  // the number is 1.
  EXPECT_EQ(book.Name(), "Kestrum1");
  // The Windows-1252 byte in C4 reads back as its two-byte UTF-8 form, and A6 keeps only the later
  // value.
  EXPECT_EQ(ReadXlsxBack(Samples() / "Kestrum1.xlsx"),
            "title=Kestrum\n"
            "sheet=A.rcp\n"
            "A1=str:Samples from Kestrum\n"
            "C4=str:I\xC2\xB5s\n"
            "A6=str:10:00:02\n"
            "B6=int:4294967296\n"
            "C6=float:1.25\n"
            "sheet=B.rcp\n"
            "J7=float:-2.5\n");
}

// Rows are kept in blocks sized by the row before: rows of other shapes, rows filled from the
// right, rows that grow after later ones were written and gaps all read back whole.
TEST_F(XlsxStoreTest, RowsOfEveryShapeAndOrderReadBack) {
  store.Connect(ISpreadsheetApplication::TConnectKind::RunningOrNew);
  IWorksheet& sheet = AddSheet(store.AddWorkbook(std::nullopt, 0x409), "Run.rcp");
  for (const char* cell : {"A1", "B1", "C1", "D1"})  // a wide row
    sheet.SetCell(cell, std::int64_t{1});
  sheet.SetCell("B2", std::int64_t{2});        // a narrow one after it
  for (const char* cell : {"D3", "C3", "A3"})  // from the right
    sheet.SetCell(cell, std::int64_t{3});
  for (const char* cell : {"A4", "B4", "C4", "D4", "E4"})  // wider than the one before
    sheet.SetCell(cell, std::int64_t{4});
  sheet.SetCell("E2", std::int64_t{2});  // an earlier row grows
  sheet.SetCell("A2", std::int64_t{2});
  // Rows 5 to 8 stay empty and must neither appear in the read-back nor shift rows 9 and 10.
  sheet.SetCell("B9", std::string("after a gap"));
  sheet.SetCell("A10", 10.5);
  clock.Advance(XlsxStore::MinimumPaceMs);
  EXPECT_TRUE(store.SaveDue().empty());

  // Within a row the read-back lists cells from column A onward, whatever order they were set in.
  // For example, row 3 was set D, C, A and comes back A, C, D. title=None is what openpyxl shows
  // when no title was set.
  EXPECT_EQ(ReadXlsxBack(Samples() / "Kestrum1.xlsx"),
            "title=None\n"
            "sheet=Run.rcp\n"
            "A1=int:1\nB1=int:1\nC1=int:1\nD1=int:1\n"
            "A2=int:2\nB2=int:2\nE2=int:2\n"
            "A3=int:3\nC3=int:3\nD3=int:3\n"
            "A4=int:4\nB4=int:4\nC4=int:4\nD4=int:4\nE4=int:4\n"
            "B9=str:after a gap\n"
            "A10=float:10.5\n");
}

TEST_F(XlsxStoreTest, FilesOfEarlierRunsAreNeverOverwritten) {
  fs::create_directories(Samples());
  std::ofstream(Samples() / "Kestrum1.xlsx") << "earlier";
  std::ofstream(Samples() / "Kestrum3.xlsx") << "earlier";
  // Kestrum1 and Kestrum3 are already on disk, so numbering skips each taken name and the three
  // new workbooks get 2, 4 and 5.
  ISpreadsheetWorkbook& a = store.AddWorkbook(std::nullopt, 0);
  ISpreadsheetWorkbook& b = store.AddWorkbook(std::nullopt, 0);
  ISpreadsheetWorkbook& c = store.AddWorkbook(std::nullopt, 0);
  EXPECT_EQ(a.Name() + " " + b.Name() + " " + c.Name(), "Kestrum2 Kestrum4 Kestrum5");
  // With true the workbooks are saved without waiting for the pace; the two earlier files must
  // still hold their one line afterwards.
  store.SaveDue(true);
  for (const char* name : {"Kestrum1.xlsx", "Kestrum3.xlsx"}) {
    std::ifstream in(Samples() / name);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier") << name;
  }
  EXPECT_TRUE(fs::exists(Samples() / "Kestrum5.xlsx"));
}

TEST_F(XlsxStoreTest, ChangesWaitForThePaceThenTheTimerSavesThem) {
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);  // saved at once
  const auto file = Samples() / "Kestrum1.xlsx";
  const auto firstWrite = fs::last_write_time(file);
  IWorksheet& sheet = AddSheet(book, "Rows");
  sheet.SetCell("A1", 1.5);
  EXPECT_EQ(ReadXlsxBack(file).find("sheet=Rows"), std::string::npos);  // within the pace: not yet
  EXPECT_TRUE(store.SaveDue().empty());
  // The write time is unchanged, so no save happened at all, not even one with the same content.
  EXPECT_EQ(fs::last_write_time(file), firstWrite);

  // Advancing by the workbook's current pace, as the store reports it, makes its changes due.
  clock.Advance(store.PaceMs("Kestrum1"));
  EXPECT_TRUE(store.SaveDue().empty());
  EXPECT_NE(ReadXlsxBack(file).find("A1=float:1.5"), std::string::npos);
  // The pace of a workbook may differ after saves, but it must never drop below the minimum.
  EXPECT_GE(store.PaceMs("Kestrum1"), XlsxStore::MinimumPaceMs);
}

TEST_F(XlsxStoreTest, RowsPastTheFormatAndBadCellsRaise) {
  IWorksheet& sheet = AddSheet(store.AddWorkbook(std::nullopt, 0), "S");
  // Row 1048576 is the last the xlsx format holds and is accepted. The cases below are one row
  // past it, one column past XFD, row 0, digits before letters, an empty reference, letters after
  // the row and a four-letter column. Each must throw ESpreadsheet.
  sheet.SetCell("A1048576", 1.0);
  for (const char* cell : {"A1048577", "XFE1", "A0", "1A", "", "A1B", "AAAA1"})
    EXPECT_THROW(sheet.SetCell(cell, 1.0), ESpreadsheet) << cell;
}

TEST_F(XlsxStoreTest, SheetNamesTheFormatCannotHoldAreMendedAndStillFound) {
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  const std::string longName = "A very long recipe file name that goes on.rcp";
  // Brackets, colon, star, question mark, slash and backslash may not stand in a sheet name. Each
  // becomes an underscore in the saved file, yet the sheet is still found by the name it was
  // given.
  AddSheet(book, "a[1]:b*?/c\\.rcp").SetCell("A1", 1.0);
  AddSheet(book, longName).SetCell("A1", 2.0);
  // longName's first 31 characters plus x. Cut to 31 characters it equals longName cut to 31, so
  // one of the two gets " (2)" and is shortened to 27 characters, keeping the whole at 31.
  AddSheet(book, longName.substr(0, 31) + "x").SetCell("A1", 3.0);
  EXPECT_NO_THROW(book.Worksheet("a[1]:b*?/c\\.rcp"));
  EXPECT_NO_THROW(book.Worksheet(longName));
  // An unknown name throws rather than making a new sheet.
  EXPECT_THROW(book.Worksheet("missing"), ESpreadsheet);
  store.SaveDue(true);
  const std::string read = ReadXlsxBack(Samples() / "Kestrum1.xlsx");
  EXPECT_NE(read.find("sheet=A very long recipe file nam (2)\n"), std::string::npos) << read;
  EXPECT_NE(read.find("sheet=A very long recipe file name th\n"), std::string::npos) << read;
  EXPECT_NE(read.find("sheet=a_1__b___c_.rcp\n"), std::string::npos) << read;
}

TEST_F(XlsxStoreTest, EveryRecipeFileNameGivesADistinctValidSheetFoundAgain) {
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  // Names that differ only in letter case (accented letters too), a control character, the name
  // the spreadsheet keeps for itself.
  const std::string names[] = {"Bath.vorn", "bath.vorn",     "\xC9tain.vorn", "\xE9tain.vorn",
                               "tab\there", "Bell\x07.vorn", "History"};
  std::vector<IWorksheet*> sheets;
  for (const std::string& name : names) {
    sheets.push_back(&AddSheet(book, name));
    sheets.back()->SetCell("A1", name);
  }
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(&book.Worksheet(names[i]), sheets[i]) << names[i];
  EXPECT_TRUE(store.SaveDue(true).empty());
  const std::string read = ReadXlsxBack(Samples() / "Kestrum1.xlsx");
  // Sheet names clash regardless of letter case, so the second of each case pair gets " (2)". The
  // tab and the bell become underscores, and History, which the spreadsheet keeps for itself,
  // becomes History (2).
  for (const char* sheet : {"sheet=Bath.vorn\n", "sheet=bath.vorn (2)\n",
                            "sheet=\xC3\x89tain.vorn\n", "sheet=\xC3\xA9tain.vorn (2)\n",
                            "sheet=tab_here\n", "sheet=Bell_.vorn\n", "sheet=History (2)\n"})
    EXPECT_NE(read.find(sheet), std::string::npos) << sheet << read;
}

TEST_F(XlsxStoreTest, AttachingToARunningOneNeedsAStartInThisRun) {
  using Kind = ISpreadsheetApplication::TConnectKind;
  // RunningInstance is refused until this store has connected once with RunningOrNew. The second
  // store shows that StartedByUser alone is also enough.
  EXPECT_THROW(store.Connect(Kind::RunningInstance), ESpreadsheet);
  store.Connect(Kind::RunningOrNew);
  EXPECT_NO_THROW(store.Connect(Kind::RunningInstance));
  XlsxStore other(folder / "Samples");
  other.StartedByUser();
  EXPECT_NO_THROW(other.Connect(Kind::RunningInstance));
}

TEST_F(XlsxStoreTest, AFailedSaveKeepsTheSamplesAndIsTriedAgain) {
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  {
    // A full disk: the file cannot grow past a few bytes.
    FileSizeLimit limit(16);
    AddSheet(book, "S").SetCell("A1", 7.5);
    clock.Advance(store.PaceMs("Kestrum1"));
    // The save fails, and SaveDue names the workbook whose save failed.
    EXPECT_EQ(store.SaveDue(), std::vector<std::string>{"Kestrum1"});
  }
  // LastSaveOf keeps the failure's message after the size limit is lifted.
  EXPECT_EQ(store.LastSaveOf("Kestrum1").error, "File too large");
  // The earlier file stays as it was, and no partial temporary file is left beside it.
  EXPECT_EQ(ReadXlsxBack(Samples() / "Kestrum1.xlsx").find("A1="), std::string::npos);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Kestrum1.xlsx"})) << "nothing left beside it";
  // With the limit gone and the pace passed again, the same changes are saved, since they stayed
  // pending after the failure.
  clock.Advance(store.PaceMs("Kestrum1"));
  EXPECT_TRUE(store.SaveDue().empty());
  EXPECT_NE(ReadXlsxBack(Samples() / "Kestrum1.xlsx").find("A1=float:7.5"), std::string::npos);
}

TEST_F(XlsxStoreTest, NothingPlantedAtANameTheSaveMayUseIsWrittenThrough) {
  // Another user's links: at the workbook's own name (one to a file of theirs, one to nothing)
  // and at the names earlier saves gave their temporary files.
  const fs::path victim = folder / "victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_directories(Samples());
  fs::create_symlink(victim, Samples() / "Kestrum1.xlsx");
  fs::create_symlink(folder / "nowhere", Samples() / "Kestrum2.xlsx");
  // Eight temporary-name links: one for each of workbooks 1 to 4 with this process's id, and one
  // with the next id.
  for (int n = 1; n <= 4; ++n)
    for (pid_t pid : {getpid(), getpid() + 1})
      fs::create_symlink(victim, Samples() / (".Kestrum" + std::to_string(n) + ".xlsx." +
                                              std::to_string(pid) + ".tmp"));

  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  // Kestrum2 counts as taken even though its link points nowhere, so the new workbook is Kestrum3.
  EXPECT_EQ(book.Name(), "Kestrum3");
  AddSheet(book, "S").SetCell("A1", 2.5);
  store.SaveDue(true);
  AddSheet(book, "T").SetCell("A1", 3.5);
  // A second save covers names that the first save's temporary file could leave behind.
  store.SaveDue(true);

  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(Samples() / "Kestrum1.xlsx"));
  EXPECT_TRUE(fs::is_symlink(Samples() / "Kestrum2.xlsx"));
  // The workbook's own file is a plain file, not a link.
  EXPECT_FALSE(fs::is_symlink(Samples() / "Kestrum3.xlsx"));
  // The entry count below is 2 planted workbook links, 8 planted temporary-name links and
  // Kestrum3.xlsx, 11 in all.
  EXPECT_NE(ReadXlsxBack(Samples() / "Kestrum3.xlsx").find("A1=float:3.5"), std::string::npos);
  // Each save's own temporary file is gone; what was planted stays as it was.
  EXPECT_EQ(Entries().size(), 2u + 8u + 1u);
}

TEST_F(XlsxStoreTest, ManySavesLeaveNoDescriptorOpen) {
  // A sheet with cells and one without (a new window's sheet before its first row), and a
  // workbook with no sheet at all.
  ISpreadsheetWorkbook& book = store.AddWorkbook(std::nullopt, 0);
  AddSheet(book, "Rows").SetCell("A1", 1.0);
  AddSheet(book, "Empty");
  // A second workbook, Kestrum2, that never gets a sheet.
  store.AddWorkbook(std::nullopt, 0);
  store.SaveDue(true);
  // The baseline is taken after all three workbooks were saved once.
  const std::size_t before = OpenDescriptors();
  for (int save = 0; save < 100; ++save) {
    // Save n writes cell A(n+2). The last one, n = 99, writes 99.0 to A101, which the read-back
    // shows as int:99.
    book.Worksheet("Rows").SetCell("A" + std::to_string(save + 2), static_cast<double>(save));
    clock.Advance(store.PaceMs("Kestrum1"));
    // ASSERT ends the test at the first failed save instead of repeating the failure up to 100
    // times.
    ASSERT_TRUE(store.SaveDue(true).empty());
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_NE(ReadXlsxBack(Samples() / "Kestrum1.xlsx").find("A101=int:99"), std::string::npos);
}

TEST_F(XlsxStoreTest, KillingTheProcessMidSaveLeavesTheEarlierFileWhole) {
  IWorksheet& sheet = AddSheet(store.AddWorkbook(std::nullopt, 0), "S");
  sheet.SetCell("A1", 1.5);
  store.SaveDue(true);
  const std::string before = ReadXlsxBack(Samples() / "Kestrum1.xlsx");
  // 200000 rows make the save long enough that the kill, 50 ms after the fork, can land in the
  // middle of it.
  for (std::uint32_t row = 1; row <= 200000; ++row)
    sheet.SetCell("B" + std::to_string(row), static_cast<double>(row));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child saves with its own copy of the store and leaves with _exit, so no exit handlers or
  // test-framework teardown run in it.
  if (child == 0) {
    store.SaveDue(true);
    _exit(0);
  }
  usleep(50000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string after = ReadXlsxBack(Samples() / "Kestrum1.xlsx");
  // Either the earlier file or, when the save won the race, the whole new one.
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(after, before);
  }
  EXPECT_NE(after.find("A1=float:1.5"), std::string::npos);
}

}  // namespace
