#include "platform/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

class TemporaryFileTest : public testing::Test {
 protected:
  TemporaryFile Make() {
    int error = -1;
    std::optional<TemporaryFile> made = TemporaryFile::Beside(target, error);
    EXPECT_TRUE(made.has_value());
    EXPECT_EQ(error, 0);
    return std::move(*made);
  }
  // Writes through the name a library would be given.
  static void WriteByName(const TemporaryFile& file, const std::string& bytes) {
    std::ofstream(file.OpenName(), std::ios::binary | std::ios::trunc) << bytes;
  }

  TempProgramFolder folder;
  fs::path target = folder / "Kestrum1.xlsx";
  fs::path victim = folder / "victim.txt";
};

TEST_F(TemporaryFileTest, IsAHiddenNewFileBesideItsTargetUnderANameNoOneCanForesee) {
  TemporaryFile first = Make();
  TemporaryFile second = Make();
  for (const TemporaryFile* file : {&first, &second}) {
    const std::string name = file->Path().filename().string();
    EXPECT_EQ(file->Path().parent_path(), folder.path());
    ASSERT_EQ(name.size(), std::string(".Kestrum1.xlsx.").size() + 6) << name;
    EXPECT_EQ(name.rfind(".Kestrum1.xlsx.", 0), 0u) << name;
    for (char c : name.substr(name.size() - 6))
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    struct stat status {};
    ASSERT_EQ(::lstat(file->Path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
  EXPECT_NE(first.Path(), second.Path());

  // Gone with the object when it never took the target's place.
  const fs::path path = first.Path();
  { TemporaryFile gone = std::move(first); }
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(TemporaryFileTest, ItsOpenNameReachesItAndNothingPlantedAtItsName) {
  WriteFileBytes(victim, "precious");
  TemporaryFile file = Make();
  const fs::path path = file.Path();
  // Someone who may write the folder puts a link where the file was.
  fs::remove(path);
  fs::create_symlink(victim, path);
  WriteByName(file, "workbook");
  EXPECT_EQ(ReadFileBytes(victim), "precious");

  // The file lost its name: it can take the target's place neither way, and what is planted
  // never does.
  EXPECT_NE(file.LinkAs(target), 0);
  EXPECT_EQ(file.RenameOver(target), EEXIST);
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));

  // A file that kept its name gives the target this very file by a link.
  TemporaryFile kept = Make();
  WriteByName(kept, "workbook");
  EXPECT_EQ(kept.LinkAs(target), 0);
  EXPECT_EQ(ReadFileBytes(target), "workbook");
}

TEST_F(TemporaryFileTest, TakesTheTargetsPlaceWithoutWritingThroughALinkThere) {
  WriteFileBytes(victim, "precious");
  fs::create_symlink(victim, target);

  // A link is something there: it is not replaced by a link of the file.
  TemporaryFile file = Make();
  WriteByName(file, "first");
  EXPECT_EQ(file.LinkAs(target), EEXIST);

  // A rename replaces the link itself, never what it points to.
  EXPECT_EQ(file.RenameOver(target), 0);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadFileBytes(target), "first");
  EXPECT_EQ(ReadFileBytes(victim), "precious");
  EXPECT_TRUE(file.Path().empty());
}

TEST_F(TemporaryFileTest, AFolderThatCannotTakeItSaysWhy) {
  int error = 0;
  EXPECT_FALSE(TemporaryFile::Beside(folder / "missing" / "Kestrum1.xlsx", error).has_value());
  EXPECT_EQ(error, ENOENT);
}

TEST_F(TemporaryFileTest, TheUsualModeIsTheProcessMaskOff0666) {
  const mode_t mask = ::umask(027);
  EXPECT_EQ(TemporaryFile::UsualMode(), 0640u);
  ::umask(mask);
  EXPECT_EQ(TemporaryFile::UsualMode(), 0666u & ~mask);
}

}  // namespace
