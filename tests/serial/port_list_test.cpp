// The installed-port list: names from ports/, sorted as texts, and the list left alone when the
// names cannot be read.
#include "serial/port_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

// Each test gets its own program folder; Link puts a symbolic link called name into its ports/
// subfolder, making the folder first if needed.
class PortListTest : public ::testing::Test {
 protected:
  void Link(const fs::path& target, const std::string& name) {
    fs::create_directories(folder / "ports");
    fs::create_symlink(target, folder / "ports" / name);
  }

  TempProgramFolder folder;
};

}  // namespace

// Names compare without regard to case, so com3 falls between COM2 and COM8, and character by
// character, so COM10 precedes COM2; COM8 and Com8 tie that way and come out in byte order, upper
// case first.
TEST_F(PortListTest, ListsTheDevicesOfPortsSortedAsTexts) {
  for (const char* name : {"COM2", "COM10", "COM1", "com3", "Com8", "COM8"})
    Link("/dev/null", name);
  // Left out of the result below: the dangling COM4, COM5 and COM6 that lead to a plain file and a
  // folder, the hidden .COM7 and the plain .COM1.lock file.
  Link("/dev/kestrum-gone", "COM4");  // an adapter that is unplugged
  std::ofstream(folder / "file") << "x";
  Link(folder / "file", "COM5");
  Link(folder.path(), "COM6");
  Link("/dev/null", ".COM7");
  std::ofstream(folder / "ports" / ".COM1.lock") << "";

  // The stale entry shows that the list is replaced, not added to.
  Names list = {"stale"};
  SerialPort::EnumComPorts(list);
  EXPECT_EQ(list, (Names{"COM1", "COM10", "COM2", "com3", "COM8", "Com8"}));
}

TEST_F(PortListTest, NoPortsFolderMeansNoPorts) {
  Names list = {"stale"};
  SerialPort::EnumComPorts(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(PortListTest, NamesThatCannotBeReadLeaveTheListAlone) {
  // ports/ is there but is no folder.
  std::ofstream(folder / "ports") << "x";
  Names list = {"COM1"};
  SerialPort::EnumComPorts(list);
  EXPECT_EQ(list, Names{"COM1"});

  // A lister that reports it could not open the folder, or one that throws, leaves the list as it
  // was.
  auto unreadable = [] {
    PortNames::Listing listing;
    listing.opened = false;
    listing.status = IoStatus::Failure(EACCES);
    return listing;
  };
  SerialPort::EnumComPorts(list, unreadable);
  EXPECT_EQ(list, Names{"COM1"});

  SerialPort::EnumComPorts(
      list, []() -> PortNames::Listing { throw std::runtime_error("no program folder"); });
  EXPECT_EQ(list, Names{"COM1"});
}

// Names read before the failure still replace the list, sorted as texts: COM12 before COM3.
TEST_F(PortListTest, AReadErrorPartWayKeepsTheNamesFoundBeforeIt) {
  Names list = {"stale"};
  SerialPort::EnumComPorts(list, [] {
    PortNames::Listing listing;
    listing.names = {"COM3", "COM12"};
    listing.status = IoStatus::Failure(EIO);
    return listing;
  });
  EXPECT_EQ(list, (Names{"COM12", "COM3"}));
}
