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

// The sampling workbooks of the samples folder ("Kestrum" + number + ".xlsx").
bool IsSampleWorkbook(std::string_view name) {
  constexpr std::string_view Prefix = "Kestrum";
  constexpr std::string_view Extension = ".xlsx";
  return name.size() > Prefix.size() + Extension.size() &&
         name.substr(0, Prefix.size()) == Prefix && EndsWith(name, Extension) &&
         AllDigits(name.substr(Prefix.size(), name.size() - Prefix.size() - Extension.size()));
}

// What a workbook save of an earlier version of the program left: "." + workbook + "." + its
// process number + ".tmp".
bool IsEarlierWorkbookLeftover(std::string_view name) {
  constexpr std::string_view Tmp = ".tmp";
  if (name.empty() || name.front() != '.' || !EndsWith(name, Tmp))
    return false;
  name = name.substr(1, name.size() - 1 - Tmp.size());
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && AllDigits(name.substr(dot + 1)) &&
         IsSampleWorkbook(name.substr(0, dot));
}

}  // namespace

int RemoveAtStart(const std::filesystem::path& programFolder,
                  const std::filesystem::path& logFolder) {
  const std::filesystem::path samples = programFolder / "Samples";
  return AtomicSave::RemoveLeftovers(programFolder, IsProgramFolderFile) +
         AtomicSave::RemoveLeftovers(logFolder, IsLogFolderFile) +
         AtomicSave::RemoveLeftovers(samples, IsSampleWorkbook) +
         AtomicSave::RemoveFilesNamed(samples, IsEarlierWorkbookLeftover);
}

}  // namespace LeftoverFiles
