/*
 * Asks statvfs about the folder's file system and multiplies the blocks free to unprivileged users
 * by the fragment size.
 */
#include "platform/free_space.h"

#include <sys/statvfs.h>

namespace FreeSpace {

std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace FreeSpace
