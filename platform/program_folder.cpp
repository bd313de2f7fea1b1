/*
 * Resolves the program folder in this order: a non-empty override, then KESTRUM_HOME made
 * absolute, created and normalized, then the executable's folder read from /proc/self/exe.
 * ShippedFile always uses the executable's folder. Failures throw std::runtime_error instead of
 * falling back to another folder.
 */
#include "platform/program_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace ProgramFolder {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path FromEnvironment(const char* home) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(home, error);
  if (error)
    throw std::runtime_error("KESTRUM_HOME: " + error.message());
  // is_directory is checked as well, so a path that does not end up a folder is refused even when
  // no error was reported.
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    throw std::runtime_error("KESTRUM_HOME " + folder.string() + " is not a usable folder" +
                             (error ? ": " + error.message() : std::string()));
  return folder.lexically_normal();
}

}  // namespace

std::filesystem::path Get() {
  if (!Override().empty())
    return Override();
  const char* home = std::getenv("KESTRUM_HOME");
  if (home != nullptr && *home != '\0')
    return FromEnvironment(home);
  return ExecutableFolder();
}

void SetOverride(const std::filesystem::path& folder) {
  Override() = folder;
}

std::string WhyNotWritable(const std::filesystem::path& folder) {
  // As this process's user and groups, the file system's being read-only included.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
    return {};
  // Reached only when faccessat fails, so errno still holds its reason; with AT_EACCESS the
  // effective ids are checked, and W_OK with X_OK is what making or deleting entries in a folder
  // needs.
  return std::generic_category().message(errno);
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw std::runtime_error("cannot find the program's folder: " + error.message());
  return executable.parent_path();
}

std::filesystem::path ShippedFile(const std::string& name) {
  return ExecutableFolder() / name;
}

}  // namespace ProgramFolder
