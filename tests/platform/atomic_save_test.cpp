/*
 * Checks AtomicSave::Save, which replaces a file's bytes through a temporary file and a rename, so
 * the old content survives when a step fails. The returned IoStatus is false on failure and
 * carries the errno value and the system's message for it. The checks show that permissions
 * survive, that a symbolic link is written through and kept, and that no temporary file is left in
 * the folder either way.
 */
#include "platform/atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// The names in a folder, so a test sees any temporary file left behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Sorted so the comparison does not depend on directory order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(AtomicSave, ReplacesTheFileAndKeepsItsPermissions) {
  TempProgramFolder folder;
  fs::path file = folder / "configs.cfg";
  ASSERT_TRUE(AtomicSave::Save(file, "first\r\n"));
  EXPECT_EQ(ReadFileBytes(file), "first\r\n");

  // Permissions set after the first save must carry over to the replacement file.
  chmod(file.c_str(), 0640);
  // A zero byte, high bytes and a CR LF check that the content is written byte for byte.
  std::string binary("a\0\xB5\xFF\r\n", 6);
  ASSERT_TRUE(AtomicSave::Save(file, binary));
  EXPECT_EQ(ReadFileBytes(file), binary);
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"configs.cfg"});
}

TEST(AtomicSave, SavesThroughASymbolicLinkAndKeepsTheLink) {
  TempProgramFolder folder;
  fs::create_directory(folder / "real");
  WriteFileBytes(folder / "real" / "devices.cfg", "old");
  fs::create_symlink("real/devices.cfg", folder / "devices.cfg");

  ASSERT_TRUE(AtomicSave::Save(folder / "devices.cfg", "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "devices.cfg"));
  EXPECT_EQ(ReadFileBytes(folder / "real" / "devices.cfg"), "new");
}

TEST(AtomicSave, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempProgramFolder folder;
  fs::path file = folder / "rectifiers.cfg";
  WriteFileBytes(file, "old content");

  IoStatus status;
  {
    // The limit of 4 makes writing 100 bytes fail with EFBIG. Closing the scope ends the limit
    // before the checks read files.
    FileSizeLimit limit(4);
    status = AtomicSave::Save(file, std::string(100, 'x'));
  }
  EXPECT_FALSE(status);
  EXPECT_EQ(status.code, EFBIG);
  EXPECT_EQ(status.error, "File too large");
  EXPECT_EQ(ReadFileBytes(file), "old content");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"rectifiers.cfg"});
}

TEST(AtomicSave, FailuresCarryTheSystemsText) {
  TempProgramFolder folder;
  fs::create_directory(folder / "taken");
  WriteFileBytes(folder / "taken" / "inside", "kept");

  // A target that is a folder: the rename fails, the temporary file goes.
  IoStatus status = AtomicSave::Save(folder / "taken", "bytes");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.error, "Is a directory");
  // Only the folder is left, since the temporary file was removed after the failed rename.
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(ReadFileBytes(folder / "taken" / "inside"), "kept");

  // A folder that does not exist: nothing can be created.
  status = AtomicSave::Save(folder / "missing" / "file.cfg", "bytes");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.code, ENOENT);
  EXPECT_EQ(status.error, "No such file or directory");
}
