// Descriptor calls and whole-file reads for code outside platform/.
#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pseudo_terminal.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

TEST(FileIo, ReadAllGivesEveryByteAsItIs) {
  TempProgramFolder folder;
  // Longer than one read, with the bytes a text reader would touch.
  std::string bytes = "\xEF\xBB\xBFName=Bath\r\nA\rB\nC";
  // An embedded NUL shows the result is not cut at the first zero byte.
  bytes.push_back('\0');
  while (bytes.size() < 200'000)
    bytes += static_cast<char>(bytes.size() % 256);
  WriteFileBytes(folder / "rectifiers.cfg", bytes);
  // Starting from non-empty text shows ReadAll replaces the output rather than appending to it.
  std::string read = "left over";
  EXPECT_TRUE(FileIo::ReadAll(folder / "rectifiers.cfg", read).ok);
  EXPECT_EQ(read, bytes);

  WriteFileBytes(folder / "empty.cfg", "");
  // Reusing the string that held 200,000 bytes shows an empty file clears it to "".
  EXPECT_TRUE(FileIo::ReadAll(folder / "empty.cfg", read).ok);
  EXPECT_EQ(read, "");
}

TEST(FileIo, ReadAllReportsWhatStoppedIt) {
  TempProgramFolder folder;
  std::string read;
  IoStatus missing = FileIo::ReadAll(folder / "missing.cfg", read);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.code, ENOENT);
  // Reading a folder fails with EISDIR rather than giving empty text.
  IoStatus folderRead = FileIo::ReadAll(folder.path(), read);
  EXPECT_FALSE(folderRead.ok);
  EXPECT_EQ(folderRead.code, EISDIR);
}

TEST(FileIo, DescriptorCallsKeepTheSystemsAnswers) {
  int ends[2];
  // A nonblocking pipe makes a read with nothing written return -1 with EAGAIN instead of
  // blocking, and FileIo::Read must pass that errno through.
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  char buffer[8];
  EXPECT_EQ(FileIo::Read(ends[0], buffer, sizeof buffer), -1);
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(FileIo::Write(ends[1], "Ok\r", 3), 3);
  EXPECT_EQ(FileIo::Read(ends[0], buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "Ok\r");
  EXPECT_FALSE(FileIo::IsTerminal(ends[0]));
  ::close(ends[1]);
  EXPECT_EQ(FileIo::Read(ends[0], buffer, sizeof buffer), 0);  // the end of the input
  ::close(ends[0]);

  // A pseudo terminal's slave end gives the positive case for IsTerminal that a pipe cannot.
  PseudoTerminal terminal = PseudoTerminal::Open();
  EXPECT_TRUE(FileIo::IsTerminal(terminal.slave()));
}
