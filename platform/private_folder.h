#pragma once

#include <filesystem>
#include <string>

// A folder that only this user can reach, in a place every user can write to (/tmp): made with
// mode 0700 when missing, and taken only when it is a real folder (no symbolic link), owned by
// this user and closed to everyone else. Another local user who planted a link or a folder of
// their own under the name can then neither redirect what the program puts there nor read it.
// Any thread.
namespace PrivateFolder {

struct TResult {
  bool ok = false;
  std::string error;  // why the folder was refused; empty when ok
};

// Makes `folder` (its parent must exist) or checks the one that is there.
TResult Ensure(const std::filesystem::path& folder);

}  // namespace PrivateFolder
