#include "platform/port_names.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "platform/port_registration.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;

namespace PortNames {
namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EntryExists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::vector<std::string> EntryNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A serial device the auto-link considers, in the order COM numbers are handed out: built-in
// UARTs first, then USB adapters, each by number.
struct Candidate {
  int kind;
  long number;
  std::string name;
  bool operator<(const Candidate& other) const {
    return std::tie(kind, number, name) < std::tie(other.kind, other.number, other.name);
  }
};

bool ParseCandidate(const std::string& name, Candidate& candidate) {
  static const std::pair<const char*, int> Prefixes[] = {{"ttyS", 0}, {"ttyUSB", 1}, {"ttyACM", 2}};
  for (const auto& [prefix, kind] : Prefixes) {
    std::string p = prefix;
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0)
      continue;
    std::string digits = name.substr(p.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 6)
      return false;
    candidate = {kind, std::stol(digits), name};
    return true;
  }
  return false;
}

// A ttyS device is a real UART only when the kernel reports a port type other than 0. Reading
// the type opens nothing: opening the device would raise its DTR and RTS lines.
bool IsRealUart(const Roots& roots, const std::string& name) {
  std::ifstream file(roots.sysfs / name / "type");
  std::string type;
  if (!(file >> type))
    return false;
  return type != "0";
}

fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::canonical(path, error);
  return error ? fs::path() : result;
}

bool IsCharacterDevice(const fs::path& path) {
  std::error_code error;
  return fs::status(path, error).type() == fs::file_type::character && !error;
}

// The port map as auto-link finds it: the names taken (dangling links too, and whatever case
// they are written in) and the serial devices no entry points to, each with the target its link
// would get, in the order COM numbers are handed out.
struct Unlinked {
  std::set<std::string> taken;
  std::vector<std::pair<fs::path, fs::path>> devices;  // device, target
};

Unlinked FindUnlinked(const Roots& roots) {
  Unlinked found;
  std::set<fs::path> linkedDevices;
  for (const std::string& name : EntryNames(roots.ports)) {
    found.taken.insert(Lower(name));
    fs::path device = Canonical(roots.ports / name);
    if (!device.empty())
      linkedDevices.insert(device);
  }

  std::map<fs::path, fs::path> byId;
  for (const std::string& name : EntryNames(roots.dev / "serial" / "by-id")) {
    fs::path link = roots.dev / "serial" / "by-id" / name;
    fs::path device = Canonical(link);
    if (!device.empty() && !byId.count(device))
      byId[device] = link;
  }

  std::vector<Candidate> candidates;
  for (const std::string& name : EntryNames(roots.dev)) {
    Candidate candidate;
    if (!ParseCandidate(name, candidate) || !IsCharacterDevice(roots.dev / name))
      continue;
    if (candidate.kind == 0 && !IsRealUart(roots, name))
      continue;
    candidates.push_back(candidate);
  }
  std::sort(candidates.begin(), candidates.end());

  for (const Candidate& candidate : candidates) {
    fs::path devicePath = roots.dev / candidate.name;
    fs::path device = Canonical(devicePath);
    if (device.empty() || !linkedDevices.insert(device).second)
      continue;
    found.devices.emplace_back(devicePath, byId.count(device) ? byId[device] : devicePath);
  }
  return found;
}

void LinkDevices(const Roots& roots, AutoLinkResult& result) {
  std::error_code error;
  fs::create_directories(roots.ports, error);
  if (error || !fs::is_directory(roots.ports, error)) {
    result.failed.emplace_back(roots.ports, error ? error.message() : "not a folder");
    return;
  }
  // Usually every device has its link: then the folder is only read.
  if (FindUnlinked(roots).devices.empty())
    return;

  // Looked at again under the folder's lock, so that no other process hands out a name or links
  // a device between the look and the links.
  PortRegistration::FolderLock lock(roots.ports);
  Unlinked unlinked = FindUnlinked(roots);
  int number = 1;
  for (const auto& [devicePath, target] : unlinked.devices) {
    while (unlinked.taken.count("com" + std::to_string(number)))
      ++number;
    std::string name = "COM" + std::to_string(number);
    if (std::error_code failure = lock.Link(name, target, false)) {
      result.failed.emplace_back(devicePath, failure.message());
      continue;
    }
    unlinked.taken.insert(Lower(name));
    result.linked.emplace_back(name, target);
  }
}

}  // namespace

Roots SystemRoots() {
  Roots roots;
  roots.ports = ProgramFolder::Get() / "ports";
  return roots;
}

bool IsValidName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

int Resolve(const std::string& name, fs::path& entry, const Roots& roots) {
  if (!IsValidName(name))
    return ENOENT;
  if (EntryExists(roots.ports / name)) {
    entry = roots.ports / name;
    return 0;
  }
  std::string wanted = Lower(name);
  for (const std::string& candidate : EntryNames(roots.ports)) {
    if (Lower(candidate) == wanted) {
      entry = roots.ports / candidate;
      return 0;
    }
  }
  return ENOENT;
}

Listing ListInstalled(const Roots& roots) {
  Listing listing;
  std::error_code error;
  fs::directory_iterator it(roots.ports, error);
  if (error) {
    if (error == std::errc::no_such_file_or_directory)
      return listing;
    listing.opened = false;
    listing.status = IoStatus::Failure(error.value());
    return listing;
  }
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!name.starts_with(".") && IsCharacterDevice(roots.ports / name))
      listing.names.push_back(name);
  }
  if (error)
    listing.status = IoStatus::Failure(error.value());
  return listing;
}

std::vector<std::string> Installed(const Roots& roots) {
  std::vector<std::string> names = ListInstalled(roots).names;
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Installed() {
  try {
    return Installed(SystemRoots());
  } catch (const std::exception&) {
    return {};
  }
}

AutoLinkResult AutoLink(const Roots& roots) {
  AutoLinkResult result;
  try {
    LinkDevices(roots, result);
  } catch (const std::exception& e) {
    result.failed.emplace_back(roots.ports, e.what());
  }
  return result;
}

AutoLinkResult AutoLink() {
  try {
    return AutoLink(SystemRoots());
  } catch (const std::exception& e) {
    AutoLinkResult result;
    result.failed.emplace_back(fs::path(), e.what());
    return result;
  }
}

}  // namespace PortNames
