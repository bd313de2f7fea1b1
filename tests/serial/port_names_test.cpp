// The ports/ name map: resolving names, the installed list and linking new devices.
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/pseudo_terminal.h"
#include "tests/support/emulator_process.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Roots point the name map at ports/, dev/ and sys/ inside the test's own folder, so no test
// touches the system's /dev or sysfs; dev/serial/by-id exists from the start.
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
  // Writes the UART type file sysfs keeps for a serial device: sys/<device>/type holding the
  // number and a newline.
  void UartType(const std::string& device, const std::string& type) {
    fs::create_directories(roots.sysfs / device);
    std::ofstream(roots.sysfs / device / "type") << type << "\n";
  }

  TempProgramFolder folder;
  PortNames::Roots roots;
};

}  // namespace

// COM1 and Com1 both exist, and each exact spelling finds its own entry; cOm2 has no exact match
// and finds com2 without case. COM3 resolves although its link dangles, so Resolve checks only the
// name, not the device behind it.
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
  // Missing, empty, dot and path-like names, and a name with a NUL after COM1, all give ENOENT.
  const std::string bad[] = {
      "COM4", "", ".", "..", "../ports/COM1", "ports/COM1", std::string("COM1\0x", 6)};
  for (const std::string& name : bad) {
    fs::path path;
    EXPECT_EQ(PortNames::Resolve(name, path, roots), ENOENT) << name;
  }
}

// Only COM2 and COM10 lead to character devices; the dangling COM3 and COM4, which leads to a
// plain file, are left out, and COM10 sorts before COM2 as text. With ports/ gone the list is
// empty rather than an error.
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

// The names taken are COM1, by a dangling link, and com2, whose case does not matter, so the free
// names handed out are COM3 to COM5. ttyUSB0 already has com2, ttyS1 has type 0, and ttyS2 and
// ttyX0 get no name either.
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
  // ttyUSB1 ends up linked through this by-id path rather than its own /dev name, as the expected
  // result shows.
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
  // A second run links nothing.
  EXPECT_TRUE(PortNames::AutoLink(roots).linked.empty());  // all linked now
}

// With no ports/ folder yet, AutoLink makes it and gives ttyACM3 COM1. A plain file where the
// folder should be yields no link and one entry in failed, returned rather than thrown.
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

// Six child programs link the same 24 pseudo-terminals into one ports/ folder at the same moment;
// together they must print exactly 24 linked lines and leave COM1 to COM24, each leading to a
// different terminal.
TEST_F(PortNamesTest, ProgramsAutoLinkingAtOnceGiveEachDeviceOneNameAndEachNameOneDevice) {
  // Real character devices, one each: pseudo-terminals standing in for USB adapters.
  constexpr int Devices = 24;
  std::vector<PseudoTerminal> adapters;
  std::map<fs::path, std::string> deviceNames;  // device -> its /dev name
  for (int i = 0; i < Devices; ++i) {
    adapters.push_back(PseudoTerminal::Open());
    const std::string name = "ttyUSB" + std::to_string(i);
    Link(adapters.back().slavePath(), roots.dev / name);
    deviceNames[adapters.back().slavePath()] = name;
  }

  // Every program waits at the start line, then all link at once.
  constexpr int Programs = 6;
  const fs::path start = folder / "start";
  std::vector<std::unique_ptr<EmulatorProcess>> programs;
  for (int i = 0; i < Programs; ++i)
    programs.push_back(std::make_unique<EmulatorProcess>(
        KESTRUM_AUTO_LINK_CHILD_PATH,
        std::vector<std::string>{roots.ports.string(), roots.dev.string(), roots.sysfs.string(),
                                 start.string()},
        folder.path()));
  // A child shows it is ready by a file whose name starts with start.; once all six are there,
  // writing start releases them together.
  ASSERT_TRUE(Eventually([&] {
    int ready = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      ready += entry.path().filename().string().starts_with("start.");
    return ready == Programs;
  }));
  std::ofstream(start.string()) << "go";

  std::vector<std::string> linked;
  for (auto& program : programs) {
    std::string line;
    // A child's output ends at its first empty line; every line before it must begin with linked.
    while (!(line = program->ReadLine()).empty()) {
      EXPECT_EQ(line.rfind("linked ", 0), 0u) << line;
      linked.push_back(line);
    }
    EXPECT_EQ(program->Wait(), 0);
  }
  EXPECT_EQ(linked.size(), static_cast<std::size_t>(Devices));

  // One name per device, COM1 to COM24, and nothing else in the folder.
  std::set<std::string> devicesSeen;
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(roots.ports)) {
    const std::string name = entry.path().filename().string();
    names.insert(name);
    // canonical follows ports/COMn through dev/ttyUSBn to the terminal itself, which must be one
    // of the 24 and be seen only once.
    fs::path device = fs::canonical(entry.path());
    EXPECT_TRUE(deviceNames.count(device)) << name << " -> " << device;
    EXPECT_TRUE(devicesSeen.insert(device.string()).second) << device << " has two names";
  }
  std::set<std::string> expected;
  for (int i = 1; i <= Devices; ++i)
    expected.insert("COM" + std::to_string(i));
  EXPECT_EQ(names, expected);
}
