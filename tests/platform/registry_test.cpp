/*
 * Tests Registry against the registry.cfg file in a temporary program folder. Opening a key with
 * creation writes its header at once, while value writes are only staged until Commit writes them
 * in order as name=kind:value lines. Reads report Ok, WrongKind or Absent, and without an open key
 * nothing is read or written. A Commit that fails leaves the file exactly as it was.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;
using Read = Registry::ReadResult;

TEST(Registry, WritesWaitForOneCommitAndKeepTheirKind) {
  TempProgramFolder folder;
  Registry registry;
  ASSERT_TRUE(registry.OpenKey(KeyRoot::LocalMachine, "Software\\Kestrum\\ComPort", true));
  EXPECT_EQ(registry.KeyName(), "HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort");
  const std::string created = ReadFileBytes(folder / "registry.cfg");
  // The key's section header is written when it is created, with a CRLF ending like every line.
  EXPECT_EQ(created, "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n");

  ASSERT_TRUE(registry.WriteText("Port", "COM1"));
  ASSERT_TRUE(registry.WriteNumber("CustomBaudRate", -1));
  ASSERT_TRUE(registry.WriteText("Digits", "123"));
  // A value holding a line break is refused with EINVAL and never staged, so it is missing from
  // the committed file.
  EXPECT_EQ(registry.WriteText("Bad", "two\r\nlines").code, EINVAL);
  // Staged writes leave the file untouched until Commit.
  EXPECT_EQ(ReadFileBytes(folder / "registry.cfg"), created);
  ASSERT_TRUE(registry.Commit());
  EXPECT_EQ(ReadFileBytes(folder / "registry.cfg"),
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
            "Port=sz:COM1\r\n"
            "CustomBaudRate=dword:-1\r\n"
            "Digits=sz:123\r\n");

  std::int32_t number = 0;
  std::string text;
  EXPECT_EQ(registry.ReadNumber("CustomBaudRate", number), Read::Ok);
  EXPECT_EQ(number, -1);
  // The stored kind decides: "123" was written as text, so it does not read as a number.
  EXPECT_EQ(registry.ReadNumber("Digits", number), Read::WrongKind);
  EXPECT_EQ(registry.ReadText("CustomBaudRate", text), Read::WrongKind);
  EXPECT_EQ(registry.ReadNumber("Missing", number), Read::Absent);
  EXPECT_EQ(registry.ReadText("Missing", text), Read::Absent);
}

TEST(Registry, WithoutAKeyNothingReadsAndNothingWrites) {
  TempProgramFolder folder;
  Registry registry;
  IoStatus status;
  EXPECT_FALSE(registry.OpenKey(KeyRoot::CurrentUser, "", true, &status));
  EXPECT_EQ(status.code, EINVAL);
  EXPECT_FALSE(registry.HasKey());
  std::string text;
  EXPECT_EQ(registry.ReadText("Port", text), Read::Absent);
  // With no key open, a write fails with ENOENT, and no file is created.
  EXPECT_EQ(registry.WriteText("Port", "COM1").code, ENOENT);
  EXPECT_FALSE(fs::exists(folder / "registry.cfg"));
}

TEST(Registry, AFailedCommitWritesNothing) {
  TempProgramFolder folder;
  Registry registry;
  ASSERT_TRUE(registry.OpenKey(KeyRoot::CurrentUser, "Software\\Kestrum\\ComPort", true));
  ASSERT_TRUE(registry.WriteText("Port", "COM1"));
  ASSERT_TRUE(registry.Commit());
  const std::string before = ReadFileBytes(folder / "registry.cfg");

  ASSERT_TRUE(registry.WriteText("Port", "COM2"));
  ASSERT_TRUE(registry.WriteText("Padding", std::string(200, 'x')));
  {
    // Caps file size at the old file's length; the 200-byte padding makes the new content longer,
    // so Commit fails with EFBIG.
    FileSizeLimit limit(static_cast<rlim_t>(before.size()));
    EXPECT_EQ(registry.Commit().code, EFBIG);
  }
  // The file is byte for byte as before, with no partial write.
  EXPECT_EQ(ReadFileBytes(folder / "registry.cfg"), before);
}
