#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/io_status.h"

// Saving a whole file so that it is either the old file or the new one, never a mix: the bytes
// go to a temporary file in the target's folder (TemporaryFile), reach the disk (fsync), and the
// temporary file is renamed over the target. The new file keeps the old one's permission bits (and
// owner where the system allows); a new target gets the usual permissions (0666 less the umask). A
// target that is a symbolic link is replaced where the link points, so the link stays.
namespace AtomicSave {

// Writes contents (bytes as they are) to target. On failure the previous file is left whole, the
// temporary file is removed, and the status carries the system's text.
IoStatus Save(const std::filesystem::path& target, std::string_view contents);

// Removes the temporary files that saves in `folder` left behind when their process was killed:
// regular files named "." + target + "." + six letters or digits whose target `isOurs` accepts.
// Nothing else is touched (no folder, link or other name). Returns how many were removed. Only
// for a folder no other process is saving into.
int RemoveLeftovers(const std::filesystem::path& folder,
                    const std::function<bool(std::string_view target)>& isOurs);

// Removes the regular files of `folder` whose name `isLeftover` accepts (never a folder or a
// link). Returns how many were removed. Only for a folder no other process is saving into.
int RemoveFilesNamed(const std::filesystem::path& folder,
                     const std::function<bool(std::string_view name)>& isLeftover);

}  // namespace AtomicSave
