#pragma once

#include <optional>
#include <string_view>

// The quick-command table: with quick commands on, a command or value line whose text is a name
// of this table goes on the line as "*" and its index. Shared by the command engine, which
// encodes, and the rectifier emulator, which decodes. Plain data; any thread.
namespace QuickCommands {

inline constexpr int Count = 70;

// The index of the first entry whose name equals the text without regard to ASCII case; none for
// names outside the table ("Dummy", "RunVorn", "NoLink", ...).
std::optional<int> IndexOf(std::string_view name);

// The name at an index 0..Count-1; empty for any other index.
std::string_view NameAt(int index);

}  // namespace QuickCommands
