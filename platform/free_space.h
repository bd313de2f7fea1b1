#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The free room of a file system, as an unprivileged user may use it. Any thread.
namespace FreeSpace {

// The bytes free for ordinary users on the file system that holds `folder`; nothing when the
// folder cannot be asked (missing, not a folder, no permission).
std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& folder);

}  // namespace FreeSpace
