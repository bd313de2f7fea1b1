/*
 * Makes the folder with mode 0700, or takes an existing entry only after lstat shows a real
 * folder, not a link, owned by the real user id and with no group or other bits; the first check
 * that fails becomes the message.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PrivateFolder {

TResult Ensure(const std::filesystem::path& folder) {
  const std::string name = folder.string();
  if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
    return {false, "cannot make " + name + ": " + std::strerror(errno)};
  // lstat: a symbolic link is judged as itself, never as what it points to.
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0)
    return {false, "cannot check " + name + ": " + std::strerror(errno)};
  if (S_ISLNK(status.st_mode))
    return {false, name + " is a symbolic link"};
  if (!S_ISDIR(status.st_mode))
    return {false, name + " is not a folder"};
  if (status.st_uid != ::getuid())
    return {false, name + " belongs to another user (uid " + std::to_string(status.st_uid) + ")"};
  // Mode 0750, for instance, leaves 050 under 077 and is refused.
  if ((status.st_mode & 077) != 0)
    return {false, name + " is open to other users"};
  return {true, {}};
}

}  // namespace PrivateFolder
