/*
 * Makes the two limited folders and undoes them. ReadOnlyFolder either drops its write rights or,
 * for root, mounts a read-only tmpfs on it. SmallFileSystem mounts a tmpfs of the given size on
 * it. Each destructor unmounts before its TempFolder member is destroyed and removes the folder.
 */
#include "tests/support/limited_folder.h"

#include <sys/mount.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder() {
  // A process other than root is stopped by rights alone, so taking away the owner's write bit is
  // enough and no mount is needed.
  if (::geteuid() != 0) {
    std::filesystem::permissions(
        folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    usable_ = true;
    reason_ = "Permission denied";
    return;
  }
  mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
  usable_ = mounted_;
  reason_ = "Read-only file system";
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (mounted_)
    ::umount2(folder_.path().c_str(), MNT_DETACH);
  std::error_code ignored;
  // Write rights come back so the TempFolder can remove the folder; errors are ignored.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all, ignored);
}

SmallFileSystem::SmallFileSystem(std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::geteuid() == 0 &&
             ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  if (mounted_)
    ::umount2(folder_.path().c_str(), MNT_DETACH);
}
