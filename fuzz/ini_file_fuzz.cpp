// The INI reader: any file is read without harm, every section and key it seems to name is
// looked up, and a value set and saved reads back as set (without blanks around it) after the
// file is read again.
#include "fuzz/fuzz_support.h"
#include "platform/ascii_text.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = FuzzSupport::WriteFile("settings.ini", bytes);
  const std::vector<std::string> lines = FuzzSupport::Lines(bytes);

  IniFile ini(file);
  std::string section;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const std::string key = line.substr(0, line.find('='));
    ini.ReadString(section, key, "default");
    ini.ReadInteger(section, key, -1);
  }

  const std::string name = lines.front().substr(0, 40);
  const std::string value = lines.back();
  if (!ini.WriteString(section, name, value).ok || !ini.UpdateFile().ok)
    return 0;
  // Blanks around a value are not part of it.
  const IniFile again(file);
  const std::string back = again.ReadString(section, name, "\x01missing");
  if (back != AsciiText::TrimBlanks(value))
    FuzzSupport::Fail("a saved value reads back differently",
                      "[" + section + "] " + name + "=" + value + " / " + back);
  return 0;
}
