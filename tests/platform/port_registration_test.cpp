// Entries of ports/: a served name's link and lock, which existing entries give way, and the
// folder's lock under which every entry is made.
#include "platform/port_registration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <set>

#include "platform/pseudo_terminal.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own program folder and an open pseudo-terminal. HasEntry uses symlink_status,
// so a dangling link still counts as an entry.
class PortRegistrationTest : public ::testing::Test {
 protected:
  fs::path Ports() const { return folder / "ports"; }
  bool HasEntry(const std::string& name) const {
    return fs::symlink_status(Ports() / name).type() != fs::file_type::not_found;
  }

  TempProgramFolder folder;
  PseudoTerminal terminal = PseudoTerminal::Open();
};

}  // namespace

// Registering makes ports/COM3 a link to the slave path and holds .COM3.lock. A second claim on
// the name throws and leaves the link as it was. A moved-from registration's Remove touches
// nothing. When the moved registration ends, it removes the link, the name's lock and the folder's
// .lock.
TEST_F(PortRegistrationTest, ANameIsServedByOneHolderUntilItsEnd) {
  {
    PortRegistration first = PortRegistration::Register(Ports(), "COM3", terminal.slavePath());
    EXPECT_EQ(fs::read_symlink(Ports() / "COM3"), terminal.slavePath());
    EXPECT_TRUE(FileLock::IsHeld(Ports() / ".COM3.lock"));

    PseudoTerminal other = PseudoTerminal::Open();
    try {
      PortRegistration::Register(Ports(), "COM3", other.slavePath());
      ADD_FAILURE() << "a served name was taken";
    } catch (const PortRegistration::Error& refusal) {
      EXPECT_NE(std::string(refusal.what()).find("COM3 is served by another emulator"),
                std::string::npos);
    }
    EXPECT_EQ(fs::read_symlink(Ports() / "COM3"), terminal.slavePath());

    PortRegistration moved = std::move(first);
    first.Remove();  // moved from: holds nothing
    EXPECT_TRUE(HasEntry("COM3"));
  }
  EXPECT_FALSE(HasEntry("COM3"));
  EXPECT_FALSE(HasEntry(".COM3.lock"));
  EXPECT_FALSE(HasEntry(".lock"));
}

TEST_F(PortRegistrationTest, StaleEntriesGiveWayForeignOnesAreLeftAlone) {
  PseudoTerminal unserved = PseudoTerminal::Open();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    // An empty refusal means the case expects Register to succeed.
    const char* refusal;  // empty: registered
  };
  // A missing entry, a dangling link, or a link to an open pseudo-terminal that no registration
  // serves is replaced. A link to another device, or a regular file, is refused and its type kept.
  const Case cases[] = {
      {"no entry", [](const fs::path&) {}, ""},
      {"dangling", [](const fs::path& link) { fs::create_symlink("/dev/pts/99999", link); }, ""},
      {"unserved pseudo-terminal",
       [&](const fs::path& link) { fs::create_symlink(unserved.slavePath(), link); }, ""},
      {"another device", [](const fs::path& link) { fs::create_symlink("/dev/null", link); },
       "points at /dev/null, which is not an emulator's"},
      {"a file", [](const fs::path& link) { std::ofstream(link) << "x"; },
       "is not a link; it is left alone"},
  };
  fs::create_directories(Ports());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path link = Ports() / "COM1";
    c.make(link);
    const fs::file_status before = fs::symlink_status(link);
    if (std::string(c.refusal).empty()) {
      // Destroyed at the end of this block, so the next case finds COM1 gone again.
      PortRegistration registration =
          PortRegistration::Register(Ports(), "COM1", terminal.slavePath());
      EXPECT_EQ(fs::read_symlink(link), terminal.slavePath());
    } else {
      try {
        PortRegistration::Register(Ports(), "COM1", terminal.slavePath());
        ADD_FAILURE() << "registered";
      } catch (const PortRegistration::Error& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.refusal), std::string::npos) << refusal.what();
      }
      EXPECT_EQ(fs::symlink_status(link).type(), before.type());
      fs::remove(link);
    }
    // Nothing of the registration stays: no link, no lock, no half-made link.
    EXPECT_EQ(std::distance(fs::directory_iterator(Ports()), fs::directory_iterator()), 0);
  }
}

// Another process's link replaces COM2 while the registration lives. On destruction the
// registration leaves that link, which points elsewhere, but still removes its own lock.
TEST_F(PortRegistrationTest, AnotherProcessesLinkMadeMeanwhileIsNotRemoved) {
  PseudoTerminal other = PseudoTerminal::Open();
  {
    PortRegistration registration =
        PortRegistration::Register(Ports(), "COM2", terminal.slavePath());
    fs::remove(Ports() / "COM2");
    fs::create_symlink(other.slavePath(), Ports() / "COM2");
  }
  EXPECT_EQ(fs::read_symlink(Ports() / "COM2"), other.slavePath());
  EXPECT_FALSE(HasEntry(".COM2.lock"));
}

// Without a timeout, FolderLock waits for the holder; with 30 ms it throws while the lock is held.
// The async registration stays blocked until held is reset, then completes and ends inside the
// lambda, and .lock is removed.
TEST_F(PortRegistrationTest, TheFolderLockIsOneHoldersAtATime) {
  std::optional<PortRegistration::FolderLock> held;
  held.emplace(Ports());
  EXPECT_TRUE(FileLock::IsHeld(Ports() / ".lock"));
  EXPECT_THROW(PortRegistration::FolderLock(Ports(), std::chrono::milliseconds(30)),
               PortRegistration::Error);

  // A registration waits for the holder.
  std::future<void> waiting = std::async(std::launch::async, [&] {
    PortRegistration registration =
        PortRegistration::Register(Ports(), "COM4", terminal.slavePath());
  });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  EXPECT_FALSE(HasEntry("COM4"));
  held.reset();
  waiting.get();
  EXPECT_FALSE(HasEntry(".lock"));
}

// Link answers an empty error on success. Without replace, an existing name gives file_exists and
// keeps its target; with replace, the target is swapped. A directory in the way makes the
// replacing rename fail, and the temporary link is removed.
TEST_F(PortRegistrationTest, LinksAreNewOrReplaceInOneStep) {
  PortRegistration::FolderLock lock(Ports());
  EXPECT_FALSE(lock.Link("COM1", "/dev/null", false));
  EXPECT_EQ(lock.Link("COM1", "/dev/zero", false), std::errc::file_exists);
  EXPECT_EQ(fs::read_symlink(Ports() / "COM1"), "/dev/null");
  EXPECT_FALSE(lock.Link("COM1", "/dev/zero", true));
  EXPECT_EQ(fs::read_symlink(Ports() / "COM1"), "/dev/zero");

  fs::create_directory(Ports() / "COM2");  // in the way of a rename
  EXPECT_TRUE(lock.Link("COM2", "/dev/zero", true));
  // Only the entries made and the held lock: no temporary link left behind.
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(Ports()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{".lock", "COM1", "COM2"}));
}

TEST_F(PortRegistrationTest, AFolderThatCannotBeMadeIsAnError) {
  std::ofstream(folder / "file") << "x";
  try {
    // ports cannot be created under a regular file, so Register throws an error whose message
    // begins with "cannot create ".
    PortRegistration::Register(folder / "file" / "ports", "COM1", terminal.slavePath());
    ADD_FAILURE() << "registered";
  } catch (const PortRegistration::Error& failure) {
    EXPECT_EQ(std::string(failure.what()).rfind("cannot create ", 0), 0u) << failure.what();
  }
}
