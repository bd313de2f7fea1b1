/*
 * Checks how InstanceGuard picks its folder and lock. With $XDG_RUNTIME_DIR set it uses that
 * folder; otherwise it makes a per-user folder with mode 0700 in the shared folder. It refuses a
 * folder that is a symbolic link, open to others or another user's, and Acquire then reports
 * First, Second or Failed. LockProgramFolder separately takes ".instance.lock" in the program
 * folder, giving Taken, Held, ReadOnly or Failed. The fixture gives each test fresh folders and
 * clears $XDG_RUNTIME_DIR.
 */
#include "platform/instance_guard.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char Base[] = "guard";

// A guard whose shared folder (the stand-in for /tmp) is a fresh folder of the test, with no
// $XDG_RUNTIME_DIR.
class GuardFolder : public testing::Test {
 protected:
  // The expected per-user folder: the base name, a dash and the real uid, inside the shared
  // folder.
  fs::path Private() const { return shared / (std::string(Base) + "-" + std::to_string(getuid())); }
  InstanceGuard Guard() const { return InstanceGuard(Base, program.path(), shared); }

  TempProgramFolder program;
  TempProgramFolder sharedHolder;
  // Declared after sharedHolder so that member exists before this path is built from it; SetUp
  // makes the folder itself.
  fs::path shared = sharedHolder / "tmp";
  // Unset for the fixture's life, so the guard uses the shared folder unless a test sets the
  // variable again.
  ScopedEnv noRuntime{"XDG_RUNTIME_DIR", nullptr};

  void SetUp() override { fs::create_directory(shared); }
};

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

}  // namespace

TEST_F(GuardFolder, WithoutRuntimeFolderMakesAPrivateFolderForTheLockAndSocket) {
  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_EQ(guard.FolderError(), "");
  EXPECT_EQ(guard.Folder(), Private());
  // 0700: only the owner may list or enter the folder.
  EXPECT_EQ(ModeOf(Private()), 0700u);
  EXPECT_EQ(guard.LockFile().parent_path(), Private());
  EXPECT_EQ(guard.SocketFile().parent_path(), Private());
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::First);

  // The second guard of the same folder finds the first.
  InstanceGuard second(Base, program.path(), shared);
  // While the first guard holds the lock, a second guard on the same folder reports Second rather
  // than taking it.
  EXPECT_EQ(second.Acquire(), InstanceGuard::Acquired::Second);
}

TEST_F(GuardFolder, RuntimeFolderComesFirst) {
  TempProgramFolder runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_EQ(guard.Folder(), runtime.path());
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::First);
  // With the runtime folder in use, no per-user folder is made in the shared one.
  EXPECT_FALSE(fs::exists(Private()));
}

TEST_F(GuardFolder, PlantedSymbolicLinkIsRefusedAndNothingIsMadeWhereItPoints) {
  const fs::path target = sharedHolder / "target";
  fs::create_directory(target);
  fs::permissions(target, fs::perms::owner_all);
  // The link points at a folder this user owns with owner-only mode, so the link alone is what
  // must be refused.
  fs::create_directory_symlink(target, Private());

  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_NE(guard.FolderError().find("symbolic link"), std::string::npos) << guard.FolderError();
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::Failed);
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(GuardFolder, FolderOpenToOthersIsRefused) {
  fs::create_directory(Private());
  fs::permissions(Private(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_NE(guard.FolderError().find("open to other users"), std::string::npos);
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::Failed);
  EXPECT_TRUE(fs::is_empty(Private()));
}

TEST_F(GuardFolder, FolderOfAnotherUserIsRefused) {
  if (getuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  fs::create_directory(Private());
  fs::permissions(Private(), fs::perms::owner_all);
  ASSERT_EQ(::chown(Private().c_str(), 65534, 65534), 0);
  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_NE(guard.FolderError().find("another user"), std::string::npos) << guard.FolderError();
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::Failed);
}

TEST_F(GuardFolder, LockFileIsNeverOpenedThroughASymbolicLink) {
  const fs::path elsewhere = sharedHolder / "elsewhere.lock";
  {
    InstanceGuard probe(Base, program.path(), shared);
    // The probe guard only supplies the lock file's path; the link points at a path that does not
    // exist.
    fs::create_symlink(elsewhere, probe.LockFile());
  }
  InstanceGuard guard(Base, program.path(), shared);
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::Failed);
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(GuardFolder, TheProgramFolderIsLockedForWhoeverComesNext) {
  auto first = std::make_unique<InstanceGuard>(Base, program.path(), shared);
  EXPECT_EQ(first->ProgramFolderLockFile(), program / ".instance.lock");
  EXPECT_EQ(first->LockProgramFolder(), InstanceGuard::FolderLocked::Taken);
  // Asking again from the guard that holds the lock still reports Taken.
  EXPECT_EQ(first->LockProgramFolder(), InstanceGuard::FolderLocked::Taken) << "held already";

  // Another guard of the folder finds it held, whatever its own guard's folder says.
  const fs::path elsewhere = sharedHolder / "other-tmp";
  fs::create_directory(elsewhere);
  // A guard with a different shared folder still finds the lock, since it lives in the program
  // folder.
  InstanceGuard second(Base, program.path(), elsewhere);
  EXPECT_EQ(second.LockProgramFolder(), InstanceGuard::FolderLocked::Held);

  // Giving the guard up keeps the folder's lock; the guard going gives it up.
  first->Release();
  EXPECT_EQ(second.LockProgramFolder(), InstanceGuard::FolderLocked::Held);
  first.reset();
  EXPECT_EQ(second.LockProgramFolder(), InstanceGuard::FolderLocked::Taken);
}

TEST_F(GuardFolder, TheProgramFoldersLockFileIsNeverOpenedThroughASymbolicLink) {
  const fs::path elsewhere = sharedHolder / "elsewhere.lock";
  fs::create_symlink(elsewhere, program / ".instance.lock");
  InstanceGuard guard = Guard();
  EXPECT_EQ(guard.LockProgramFolder(), InstanceGuard::FolderLocked::Failed);
  EXPECT_EQ(guard.ProgramFolderError(),
            (program / ".instance.lock").string() + " is a symbolic link");
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(GuardFolder, ALinkAtTheGuardsLockFileIsToldNotSilent) {
  {
    InstanceGuard probe = Guard();
    fs::create_symlink(sharedHolder / "elsewhere.lock", probe.LockFile());
  }
  InstanceGuard guard = Guard();
  EXPECT_EQ(guard.Acquire(), InstanceGuard::Acquired::Failed);
  EXPECT_EQ(guard.FolderError(), guard.LockFile().string() + " is a symbolic link");
}

// What another user's program finds on the folder while this user's holds it: one who may write
// the folder (through its group) finds it held; one who may only read it cannot take it, nor hold
// the file by reading it.
TEST_F(GuardFolder, AnotherUsersProgramOnTheSameFolderFindsItLockedOrCannotTakeIt) {
  if (getuid() != 0)
    GTEST_SKIP() << "running as another user needs root";
  constexpr gid_t NoGroup = 65534;
  struct Case {
    bool groupMayWrite;
    int expected;  // the other user's FolderLocked
  };
  for (const Case c : {Case{true, static_cast<int>(InstanceGuard::FolderLocked::Held)},
                       Case{false, static_cast<int>(InstanceGuard::FolderLocked::ReadOnly)}}) {
    SCOPED_TRACE(c.groupMayWrite);
    // A program folder both users may enter, as a lab's shared one, of the other user's group.
    ASSERT_EQ(::chown(program.path().c_str(), 0, NoGroup), 0);
    fs::permissions(program.path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec |
                        (c.groupMayWrite ? fs::perms::group_write : fs::perms::none));
    auto mine = std::make_unique<InstanceGuard>(Base, program.path(), shared);
    ASSERT_EQ(mine->LockProgramFolder(), InstanceGuard::FolderLocked::Taken);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The other user, with a guard folder of their own.
      if (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(65534) != 0)
        _exit(100);
      // Without group write the lock file must not even open for reading, since a reader's
      // descriptor could hold a shared lock.
      if (!c.groupMayWrite && open((program / ".instance.lock").c_str(), O_RDONLY) >= 0)
        _exit(101);  // a reader could hold it
      // Its own shared folder does not exist; the program folder's FolderLocked value becomes the
      // exit code compared below.
      InstanceGuard theirs(Base, program.path(), "/nonexistent");
      _exit(static_cast<int>(theirs.LockProgramFolder()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.expected);
    // Dropping the guard frees the program folder's lock before the next case.
    mine.reset();
  }
}

TEST_F(GuardFolder, AFolderThisUserMayNotWriteIsReadOnlyNotFailed) {
  if (getuid() == 0)
    GTEST_SKIP() << "root may write any folder";
  // With read and enter only, the lock file cannot be made, which reports ReadOnly with the
  // system's message rather than Failed.
  fs::permissions(program.path(), fs::perms::owner_read | fs::perms::owner_exec);
  InstanceGuard guard = Guard();
  EXPECT_EQ(guard.LockProgramFolder(), InstanceGuard::FolderLocked::ReadOnly);
  EXPECT_EQ(guard.ProgramFolderError(),
            "cannot use " + (program / ".instance.lock").string() + ": Permission denied");
  // Gives write back so the fixture can remove the folder.
  fs::permissions(program.path(), fs::perms::owner_all);
}
