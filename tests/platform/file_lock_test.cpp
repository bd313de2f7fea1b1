#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_program_folder.h"

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
  TempProgramFolder folder;
  std::filesystem::path path = folder / ".COM1.lock";
  EXPECT_FALSE(FileLock::IsHeld(path));

  std::optional<FileLock> first = FileLock::TryTake(path);
  ASSERT_TRUE(first);
  EXPECT_TRUE(FileLock::IsHeld(path));
  EXPECT_FALSE(FileLock::TryTake(path));

  first->RemoveAndRelease();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(FileLock::IsHeld(path));
  std::optional<FileLock> second = FileLock::TryTake(path);
  EXPECT_TRUE(second);
}

TEST(FileLock, LeftoverFileOfAHolderThatIsGoneCanBeTaken) {
  TempProgramFolder folder;
  std::filesystem::path path = folder / ".COM2.lock";
  {
    std::optional<FileLock> gone = FileLock::TryTake(path);
    ASSERT_TRUE(gone);
  }  // dropped without removing the file, as a killed holder leaves it
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(FileLock::IsHeld(path));
  EXPECT_TRUE(FileLock::TryTake(path));
}
