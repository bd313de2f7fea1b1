#include "app/leftover_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/atomic_save.h"

namespace LeftoverFiles {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The files saved in the program folder: the four configuration files, their backups, the key
// store, and the ".run" copy of each rectifier's last download.
bool IsProgramFolderFile(std::string_view name) {
  static constexpr std::array<std::string_view, 5> Files = {
      "configs.cfg", "rectifiers.cfg", "devices.cfg", "electrolytes.cfg", "registry.cfg"};
  if (EndsWith(name, ".bak"))
    name.remove_suffix(4);
  if (std::find(Files.begin(), Files.end(), name) != Files.end())
    return true;
  return EndsWith(name, ".run") && AllDigits(name.substr(0, name.size() - 4));
}

// The start log and the communication logs ("Log" + date and time + ".rtf").
bool IsLogFolderFile(std::string_view name) {
  return name == "LogStart.txt" || (name.substr(0, 3) == "Log" && EndsWith(name, ".rtf"));
}

}  // namespace

int RemoveAtStart(const std::filesystem::path& programFolder,
                  const std::filesystem::path& logFolder) {
  return AtomicSave::RemoveLeftovers(programFolder, IsProgramFolderFile) +
         AtomicSave::RemoveLeftovers(logFolder, IsLogFolderFile);
}

}  // namespace LeftoverFiles
