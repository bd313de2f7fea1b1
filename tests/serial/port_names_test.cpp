// The ports/ name map: resolving names, the installed list and linking new devices.
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

class PortNamesTest : public ::testing::Test {
 protected:
  PortNamesTest() {
    roots.ports = folder / "ports";
    roots.dev = folder / "dev";
    roots.sysfs = folder / "sys";
    fs::create_directories(roots.dev / "serial" / "by-id");
  }
  void Link(const fs::path& target, const fs::path& link) {
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
  }
  void UartType(const std::string& device, const std::string& type) {
    fs::create_directories(roots.sysfs / device);
    std::ofstream(roots.sysfs / device / "type") << type << "\n";
  }

  TempProgramFolder folder;
  PortNames::Roots roots;
};

}  // namespace

TEST_F(PortNamesTest, ResolvesExactlyThenWithoutCaseAndRefusesBadNames) {
  Link("/dev/null", roots.ports / "COM1");
  Link("/dev/zero", roots.ports / "com2");
  Link("/dev/kestrum-gone", roots.ports / "COM3");
  Link("/dev/full", roots.ports / "Com1");
  const std::pair<std::string, std::string> found[] = {
      {"COM1", "COM1"}, {"Com1", "Com1"}, {"COM2", "com2"}, {"cOm2", "com2"}, {"COM3", "COM3"}};
  for (const auto& [name, entry] : found) {
    fs::path path;
    EXPECT_EQ(PortNames::Resolve(name, path, roots), 0) << name;
    EXPECT_EQ(path, roots.ports / entry) << name;
  }
  const std::string bad[] = {
      "COM4", "", ".", "..", "../ports/COM1", "ports/COM1", std::string("COM1\0x", 6)};
  for (const std::string& name : bad) {
    fs::path path;
    EXPECT_EQ(PortNames::Resolve(name, path, roots), ENOENT) << name;
  }
}

TEST_F(PortNamesTest, InstalledAreTheNamesOfCharacterDevices) {
  Link("/dev/null", roots.ports / "COM2");
  Link("/dev/zero", roots.ports / "COM10");
  Link("/dev/kestrum-gone", roots.ports / "COM3");
  std::ofstream(folder / "file") << "x";
  Link(folder / "file", roots.ports / "COM4");
  EXPECT_EQ(PortNames::Installed(roots), (std::vector<std::string>{"COM10", "COM2"}));
  fs::remove_all(roots.ports);
  EXPECT_TRUE(PortNames::Installed(roots).empty());
}

TEST_F(PortNamesTest, AutoLinkGivesUnlinkedDevicesTheLowestFreeNames) {
  // The "devices" are links to real character devices, one each.
  Link("/dev/null", roots.dev / "ttyUSB0");
  Link("/dev/zero", roots.dev / "ttyUSB1");
  Link("/dev/full", roots.dev / "ttyACM0");
  Link("/dev/random", roots.dev / "ttyS0");
  Link("/dev/urandom", roots.dev / "ttyS1");
  Link("/dev/tty", roots.dev / "ttyS2");
  Link("/dev/null", roots.dev / "ttyX0");
  UartType("ttyS0", "4");
  UartType("ttyS1", "0");  // a placeholder, no UART behind it
  Link("../../ttyUSB1", roots.dev / "serial" / "by-id" / "usb-FTDI_FT232R-if00-port0");
  Link("/dev/kestrum-gone", roots.ports / "COM1");    // a dangling link keeps its name
  Link(roots.dev / "ttyUSB0", roots.ports / "com2");  // already linked

  PortNames::AutoLinkResult result = PortNames::AutoLink(roots);
  using Linked = std::vector<std::pair<std::string, fs::path>>;
  EXPECT_EQ(result.linked,
            (Linked{{"COM3", roots.dev / "ttyS0"},
                    {"COM4", roots.dev / "serial" / "by-id" / "usb-FTDI_FT232R-if00-port0"},
                    {"COM5", roots.dev / "ttyACM0"}}));
  EXPECT_TRUE(result.failed.empty());
  EXPECT_EQ(fs::read_symlink(roots.ports / "COM5"), roots.dev / "ttyACM0");
  EXPECT_TRUE(PortNames::AutoLink(roots).linked.empty());  // all linked now
}

TEST_F(PortNamesTest, AutoLinkCreatesTheFolderAndNeverThrows) {
  Link("/dev/null", roots.dev / "ttyACM3");
  PortNames::AutoLinkResult result = PortNames::AutoLink(roots);
  ASSERT_EQ(result.linked.size(), 1u);
  EXPECT_EQ(result.linked[0].first, "COM1");

  PortNames::Roots blocked = roots;
  blocked.ports = folder / "file-in-the-way";
  std::ofstream(blocked.ports) << "x";
  result = PortNames::AutoLink(blocked);
  EXPECT_TRUE(result.linked.empty());
  EXPECT_EQ(result.failed.size(), 1u);
}
