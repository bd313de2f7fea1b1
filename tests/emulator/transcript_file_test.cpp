// The transcript file as the emulator writes it and as the tests that run the emulator read it
// back: every record whole, its bytes as they crossed the line.
#include "tests/support/transcript_file.h"

#include <gtest/gtest.h>

#include "emulator/transcript.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Record = TranscriptFile::Record;
using Lines = TranscriptFile::Lines;

// Each test gets its own program folder, a fake clock, a Transcript that writes to the folder's
// transcript.txt, and a TranscriptFile that reads that same file back.
class TranscriptFileTest : public testing::Test {
 protected:
  // The writer is opened on the reader's path, so every record written in a test shows up in
  // file.Records(). If the open fails, its error text is printed, but the test goes on.
  TranscriptFileTest() {
    std::string error;
    EXPECT_TRUE(written.OpenFile(file.path(), error)) << error;
  }

  // Members are built in declaration order. The clock must therefore exist before written takes
  // it, and home before file forms its path from it.
  TempProgramFolder home;
  FakeClock clock;
  Transcript written{clock};
  TranscriptFile file{home / "transcript.txt"};
};

TEST_F(TranscriptFileTest, ReadsBackEveryRecordWithItsBytes) {
  // The arguments are the address, the raw line and its decoded text. Both texts are kept, and the
  // time is 0 because the clock has not moved yet.
  written.Received("05", ":05*27", "RunStatus");
  // Every record after this one carries time 12. A sent record has no decoded text, so its fifth
  // field reads back empty.
  clock.Advance(12);
  written.Sent("05", "Passive");
  written.Received("", "", "");  // an empty line
  // An empty address reads back as "-". The line holds a backslash, a tab (the file's field
  // separator) and high bytes, and all of them must come back unchanged.
  written.Received("", "C:\\a\t\xB5s\x7F", "C:\\a\t\xB5s\x7F");
  written.Note("", "\x1A", "unknown command");
  // A literal backslash-x must survive as these four characters and must not be turned into a
  // byte.
  written.Sent("", "\\x41");

  EXPECT_EQ(file.Records(),
            (std::vector<Record>{{'R', 0, "05", ":05*27", "RunStatus"},
                                 {'S', 12, "05", "Passive", ""},
                                 {'R', 12, "-", "", ""},
                                 {'R', 12, "-", "C:\\a\t\xB5s\x7F", "C:\\a\t\xB5s\x7F"},
                                 {'E', 12, "-", "\x1A", "unknown command"},
                                 {'S', 12, "-", "\\x41", ""}}));
  // Received lists the decoded text of R records, ReceivedRaw lists their raw lines, and the E
  // record appears in neither.
  EXPECT_EQ(file.Received(), (Lines{"RunStatus", "", "C:\\a\t\xB5s\x7F"}));
  EXPECT_EQ(file.ReceivedRaw(), (Lines{":05*27", "", "C:\\a\t\xB5s\x7F"}));
  EXPECT_EQ(file.Sent(), (Lines{"Passive", "\\x41"}));
  // Exchanged joins kind, address and raw line with spaces for R and S records only. An empty raw
  // line leaves a trailing space, as in "R - ".
  EXPECT_EQ(file.Exchanged(),
            (Lines{"R 05 :05*27", "S 05 Passive", "R - ", "R - C:\\a\t\xB5s\x7F", "S - \\x41"}));

  // Clearing the writer empties the file as the reader sees it.
  written.Clear();
  EXPECT_TRUE(file.Records().empty());
}

TEST_F(TranscriptFileTest, ALineStillBeingWrittenWaitsAndALineThatIsNoRecordThrows) {
  // The second line has no newline yet, so the reader returns only the complete first record and
  // does not treat the partial one as an error.
  WriteFileBytes(file.path(), "R\t0\t-\t*27\tRunStatus\nS\t3\t-\tPass");
  EXPECT_EQ(file.Records(), (std::vector<Record>{{'R', 0, "-", "*27", "RunStatus"}}));

  // Each complete line breaks the format in one way: a field too many for S or too few for R, an
  // unknown or two-letter kind, a time with a letter or no time at all, or an empty line. Any one
  // of these alone must make Records throw.
  for (const char* line : {"S\t3\t-\tPassive\t\n", "R\t3\t-\t*27\n", "X\t3\t-\ta\tb\n",
                           "RS\t3\t-\ta\tb\n", "R\t3x\t-\ta\tb\n", "R\t\t-\ta\tb\n", "\n"}) {
    WriteFileBytes(file.path(), line);
    EXPECT_THROW(file.Records(), std::runtime_error) << line;
  }

  // A file that does not exist reads as no records, not as an error.
  std::filesystem::remove(file.path());
  EXPECT_TRUE(file.Records().empty());
}

}  // namespace
