// configs.cfg: any file reads without harm, and what the reader took is what a save writes and
// a second read takes back (the save of the re-read settings is the same text). A file not read
// whole (damaged) is kept as it was in "configs.cfg.bak" by the save that replaces it.
#include "app/config_file.h"
#include "fuzz/fuzz_support.h"
#include "link/options.h"

namespace {

TOptions Read(const std::vector<std::string>& lines) {
  std::size_t next = 0;
  TOptions options;
  ConfigFile::ReadOptions(
      [&](std::string& line) {
        if (next == lines.size())
          return false;
        line = lines[next++];
        return true;
      },
      options);
  ConfigFile::ResetAlarmSettings(options);
  return options;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> saved =
      ConfigFile::GeneralSectionLines(Read(FuzzSupport::Lines(bytes)));
  const std::vector<std::string> again = ConfigFile::GeneralSectionLines(Read(saved));
  if (saved != again)
    FuzzSupport::Fail("a saved configs.cfg reads back differently",
                      Joined(saved) + "---\n" + Joined(again));

  const std::filesystem::path file = FuzzSupport::WriteFile(ConfigFile::FileName, bytes);
  const std::filesystem::path backup = file.string() + ".bak";
  std::filesystem::remove(backup);
  TOptions options;
  const bool whole = ConfigFile::Load(file, options);
  if (ConfigFile::Save(file, ConfigFile::GeneralSectionLines(options)) && !whole &&
      FuzzSupport::ReadFile(backup) != bytes)
    FuzzSupport::Fail("a configs.cfg not read whole is not kept as it was");
  return 0;
}
