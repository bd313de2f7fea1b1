#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/io_status.h"

// The ports/ folder of the program folder maps port names ("COM3") to devices: each entry is a
// symbolic link named after the port, pointing at a device (/dev/ttyUSB0, better a stable
// /dev/serial/by-id/... path, or a pseudo-terminal). Main thread; never opens a device.
namespace PortNames {

// Where names and devices are looked up; tests point these elsewhere.
struct Roots {
  std::filesystem::path ports;                     // the ports/ folder
  std::filesystem::path dev = "/dev";              // device nodes, with serial/by-id below
  std::filesystem::path sysfs = "/sys/class/tty";  // <device>/type tells a real UART
};

// The program folder's ports/ with the system's /dev and sysfs.
Roots SystemRoots();

// A usable port name: not empty, no "/" or NUL, not "." or "..".
bool IsValidName(const std::string& name);

// The entry for a port name: the exact name, else the one entry that matches without regard to
// the case of a to z (files written elsewhere may say "com1"). Returns 0 and the entry's path,
// or ENOENT for a bad name or no entry. The entry may still dangle; opening it then fails.
int Resolve(const std::string& name, std::filesystem::path& entry, const Roots& roots);

// The installed ports: the names of entries that resolve to a character device, leaving out
// names that start with "." (lock files and other helpers), in the order the folder lists them.
// A missing folder has no ports. `opened` is false when the folder exists but cannot be read;
// `status` is a failure when reading stopped part-way, with the names found before it kept.
struct Listing {
  bool opened = true;
  std::vector<std::string> names;
  IoStatus status;
};
Listing ListInstalled(const Roots& roots);

// The installed ports (ListInstalled) in byte order of their names; what could be read.
std::vector<std::string> Installed(const Roots& roots);
std::vector<std::string> Installed();

struct AutoLinkResult {
  std::vector<std::pair<std::string, std::filesystem::path>> linked;  // name, target
  std::vector<std::pair<std::filesystem::path, std::string>> failed;  // device, reason
};

// Links each serial device that no entry points to (USB adapters ttyUSB* and ttyACM*, and
// ttyS* where the kernel reports a real UART) under the lowest COM number that has no entry at
// all, preferring a /dev/serial/by-id/ target. Creates ports/ when missing. Links are made under
// the folder's lock (PortRegistration::FolderLock), so programs starting at once never give one
// device two names or one name two devices; they stay when the program ends. Never throws.
AutoLinkResult AutoLink(const Roots& roots);
AutoLinkResult AutoLink();

}  // namespace PortNames
