/*
 * Checks lock files that allow one holder per path. TryTake gives an optional lock that shuts out
 * a second taker until RemoveAndRelease deletes the file. A file left by a dropped holder is free
 * to take again. TryTakeForWriters also sets who may open the file: its mode follows whether the
 * folder's group may write, its group follows the folder, an older readable file is reset or
 * replaced, and a symbolic link throws ELOOP.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "tests/support/temp_program_folder.h"

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
  TempProgramFolder folder;
  std::filesystem::path path = folder / ".COM1.lock";
  EXPECT_FALSE(FileLock::IsHeld(path));

  std::optional<FileLock> first = FileLock::TryTake(path);
  ASSERT_TRUE(first);
  EXPECT_TRUE(FileLock::IsHeld(path));
  // A second TryTake on a held path gives an empty optional rather than waiting.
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
  // The file still exists but nobody holds its lock, so IsHeld goes by the lock and not by the
  // file being there.
  EXPECT_FALSE(FileLock::IsHeld(path));
  EXPECT_TRUE(FileLock::TryTake(path));
}

namespace {

struct FileState {
  ino_t inode = 0;
  mode_t mode = 0;
  gid_t group = 0;
  uid_t owner = 0;
};

FileState StateOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  // Keeps only the permission bits (07777) so file type bits stay out of mode comparisons; lstat
  // describes a link itself, not its target.
  return {status.st_ino, status.st_mode & 07777, status.st_gid, status.st_uid};
}

// A lock a reader takes: the file opened for reading only, as anyone who may read it can.
class ReadersLock {
 public:
  explicit ReadersLock(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  // Tries a nonblocking shared flock on a read-only descriptor; true only if the open worked and
  // no exclusive lock stands in the way.
  bool Held() const { return fd_ && ::flock(fd_.get(), LOCK_SH | LOCK_NB) == 0; }

 private:
  OwnedFd fd_;
};

// A program folder's permissions and the mode its lock file takes there: a folder its owner alone
// writes, and one a group of writers shares, whose lock file the group may write too.
struct FolderCase {
  std::filesystem::perms folder;
  mode_t file;
};
using std::filesystem::perms;
// First row: folder 0755, whose group may not write, so the file gets 0600. Second row: folder
// 0775, so the file gets 0660.
const FolderCase FolderCases[] = {
    {perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
         perms::others_exec,
     0600},
    {perms::owner_all | perms::group_all | perms::others_read | perms::others_exec, 0660},
};

}  // namespace

TEST(FileLockForWriters, OnlyThoseWhoMayWriteTheFolderMayOpenTheFile) {
  for (const FolderCase& c : FolderCases) {
    TempProgramFolder folder;
    std::filesystem::permissions(folder.path(), c.folder);
    const std::filesystem::path path = folder / ".instance.lock";

    std::optional<FileLock> lock = FileLock::TryTakeForWriters(path);

    ASSERT_TRUE(lock);
    EXPECT_EQ(StateOf(path).mode, c.file);
    // The lock file takes the folder's group, so the 0660 group write goes to the folder's own
    // group.
    EXPECT_EQ(StateOf(path).group, StateOf(folder.path()).group);
    EXPECT_FALSE(FileLock::TryTakeForWriters(path)) << "held by a writer";
    EXPECT_FALSE(FileLock::TryTake(path));
    // Exactly one entry in the folder shows that taking the lock leaves no temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing left beside it";
    lock->RemoveAndRelease();
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(FileLockForWriters, AFileEarlierVersionsLeftOpenToReadersIsMadeTheWritersOwn) {
  for (const bool readerHoldsIt : {false, true}) {
    SCOPED_TRACE(readerHoldsIt);
    TempProgramFolder folder;
    const std::filesystem::path path = folder / ".instance.lock";
    std::ofstream(path).close();
    // 0644 lets any user open the file for reading and so hold a shared lock on it.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    const FileState left = StateOf(path);
    std::optional<ReadersLock> reader;
    if (readerHoldsIt) {
      reader.emplace(path);
      ASSERT_TRUE(reader->Held());
    }

    std::optional<FileLock> lock = FileLock::TryTakeForWriters(path);

    ASSERT_TRUE(lock) << "a reader's lock keeps no writer out";
    EXPECT_EQ(StateOf(path).mode, 0600u);
    // Free, it is put right in place; held, a new file takes its place.
    EXPECT_EQ(StateOf(path).inode == left.inode, !readerHoldsIt);
    EXPECT_FALSE(FileLock::TryTakeForWriters(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(FileLockForWriters, AFileOnlyWritersMayOpenIsNotReplacedWhileHeld) {
  TempProgramFolder folder;
  const std::filesystem::path path = folder / ".instance.lock";
  std::optional<FileLock> writer = FileLock::TryTakeForWriters(path);
  ASSERT_TRUE(writer);
  const FileState held = StateOf(path);

  EXPECT_FALSE(FileLock::TryTakeForWriters(path));
  // The inode is unchanged, so a file held by a writer is left alone rather than replaced.
  EXPECT_EQ(StateOf(path).inode, held.inode);
}

TEST(FileLockForWriters, NeverThroughASymbolicLink) {
  TempProgramFolder folder;
  const std::filesystem::path path = folder / ".instance.lock";
  std::filesystem::create_symlink(folder / "elsewhere", path);
  try {
    // The call must throw std::system_error with ELOOP rather than return an empty optional;
    // reaching the next line fails the test.
    FileLock::TryTakeForWriters(path);
    ADD_FAILURE() << "taken through a link";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ELOOP);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

// Root's program runs on another user's folder and is killed: the lock file it leaves is the
// folder owner's, who takes the lock at the next start.
TEST(FileLockForWriters, AFileRootMakesInAnotherUsersFolderIsTheOwnersToTake) {
  if (::getuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs root";
  constexpr uid_t Nobody = 65534;
  constexpr gid_t NoGroup = 65534;
  for (const FolderCase& c : FolderCases) {
    TempProgramFolder folder;
    ASSERT_EQ(::chown(folder.path().c_str(), Nobody, NoGroup), 0);
    std::filesystem::permissions(folder.path(), c.folder);
    const std::filesystem::path path = folder / ".instance.lock";
    {
      std::optional<FileLock> roots = FileLock::TryTakeForWriters(path);
      ASSERT_TRUE(roots);
      EXPECT_FALSE(FileLock::TryTakeForWriters(path)) << "held by a writer";
    }  // dropped without removing the file, as a killed holder leaves it
    // Though root made the file, it belongs to the folder's owner and group.
    EXPECT_EQ(StateOf(path).owner, Nobody);
    EXPECT_EQ(StateOf(path).group, NoGroup);
    EXPECT_EQ(StateOf(path).mode, c.file);

    // The child takes the folder owner's ids and reports through its exit code: 0 taken, 100 ids
    // not switched, 101 not taken, 102 threw.
    const pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
      // Groups are set before the uid, since a process that is no longer root cannot change its
      // groups afterwards.
      if (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)
        ::_exit(100);
      try {
        ::_exit(FileLock::TryTakeForWriters(path) ? 0 : 101);
      } catch (const std::system_error&) {
        ::_exit(102);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(owner, &status, 0), owner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}
