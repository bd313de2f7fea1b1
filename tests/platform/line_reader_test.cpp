/*
 * Checks how LineReader splits file bytes into lines, how it reports open and read failures, and
 * that LineWriter's files read back unchanged. Each test writes exact bytes into a temporary
 * program folder, reads them back with ReadAll or Next, and compares both the lines and the status
 * fields.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/line_writer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The cases fix the splitting rules. LF ends a line, and one CR just before it is dropped. A CR
// inside a line stays, and a CR at the file's very end is dropped. A byte order mark is skipped
// only at the file's start. The last line counts even with no ending. For "only one CR
// goes\r\r\n", only the second CR goes.
TEST(LineReader, SplitsFilesAsEveryLoaderExpects) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The byte case passes length 13 so the embedded NUL does not end the string. The expected line
  // is 11 bytes: the same bytes without the final CRLF, NUL and high bytes included.
  const Case cases[] = {
      {"[Rectifier]\r\nNumber=1\r\n", {"[Rectifier]", "Number=1"}},
      {"[Rectifier]\nNumber=1\n", {"[Rectifier]", "Number=1"}},
      {"\xEF\xBB\xBF[Header]\r\nA=1", {"[Header]", "A=1"}},
      {"first\r\nlast without end", {"first", "last without end"}},
      {"", {}},
      {"\xEF\xBB\xBF", {}},
      {"\r\n\n", {"", ""}},
      {"only one CR goes\r\r\n", {"only one CR goes\r"}},
      {"inner\rCR\n", {"inner\rCR"}},
      {"last CR\r", {"last CR"}},
      {"a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {std::string("\xB5s \x80\x81\xFF\0tail\r\n", 13),
       {std::string("\xB5s \x80\x81\xFF\0tail", 11)}},
  };
  // One folder serves every case; each case overwrites file.txt, so no case sees another's bytes.
  TempProgramFolder folder;
  for (const Case& c : cases) {
    WriteFileBytes(folder / "file.txt", c.bytes);
    LineReader::Lines read = LineReader::ReadAll(folder / "file.txt");
    EXPECT_TRUE(read.status) << c.bytes;
    EXPECT_EQ(read.lines, c.lines) << c.bytes;
  }
}

// Line lengths vary with i % 7 (i=9 adds two bytes), so line ends fall at shifting offsets. The
// final 200000-byte line has no ending.
TEST(LineReader, LongFilesReadWholeAcrossItsBuffer) {
  TempProgramFolder folder;
  Lines lines;
  std::string bytes;
  for (int i = 0; i < 30000; ++i) {
    lines.push_back("Value" + std::to_string(i) + "=" + std::string(i % 7, '\xE9'));
    bytes += lines.back() + "\r\n";
  }
  lines.push_back(std::string(200000, 'x'));  // one line longer than any buffer
  bytes += lines.back();
  WriteFileBytes(folder / "big.cfg", bytes);

  LineReader::Lines read = LineReader::ReadAll(folder / "big.cfg");
  EXPECT_TRUE(read.status);
  EXPECT_EQ(read.lines, lines);
}

// A missing file makes Next return false with the system's errno and text. A folder opens but
// fails on read with EISDIR and yields no lines.
TEST(LineReader, ReportsOpenAndReadErrors) {
  TempProgramFolder folder;
  LineReader missing(folder / "missing.cfg");
  std::string line;
  EXPECT_FALSE(missing.Next(line));
  EXPECT_EQ(missing.status().code, ENOENT);
  EXPECT_EQ(missing.status().error, "No such file or directory");

  // A folder opens but cannot be read.
  LineReader::Lines read = LineReader::ReadAll(folder.path());
  EXPECT_FALSE(read.status);
  EXPECT_EQ(read.status.code, EISDIR);
  EXPECT_TRUE(read.lines.empty());
}

// Each line, the last included, gets CRLF; the empty line becomes a bare CRLF, and reading back
// gives no extra empty line.
TEST(LineWriter, WritesCrLfLinesThatReadBack) {
  TempProgramFolder folder;
  Lines lines = {"[General]", "Name=\xB5s", "", "last"};
  ASSERT_TRUE(LineWriter::WriteAll(folder / "out.cfg", lines));
  EXPECT_EQ(ReadFileBytes(folder / "out.cfg"), "[General]\r\nName=\xB5s\r\n\r\nlast\r\n");
  EXPECT_EQ(LineReader::ReadAll(folder / "out.cfg").lines, lines);

  // A first line that begins with a byte order mark's bytes keeps them: the writer puts a mark
  // before it, which the reader skips.
  const Lines marked = {"\xEF\xBB\xBFSCE",
                        "\xEF\xBB\xBF"
                        "Ag"};
  ASSERT_TRUE(LineWriter::WriteAll(folder / "marked.ref", marked));
  // The file starts with two marks. The reader drops only the first, and the second line keeps its
  // mark because marks are skipped only at the start.
  EXPECT_EQ(ReadFileBytes(folder / "marked.ref"),
            "\xEF\xBB\xBF\xEF\xBB\xBFSCE\r\n\xEF\xBB\xBF"
            "Ag\r\n");
  EXPECT_EQ(LineReader::ReadAll(folder / "marked.ref").lines, marked);

  LineWriter writer;
  writer.Line("x");
  // The parent folder does not exist, so Commit fails with ENOENT and the IoStatus tests false.
  IoStatus failed = writer.Commit(folder / "no such folder" / "out.cfg");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.code, ENOENT);
}
