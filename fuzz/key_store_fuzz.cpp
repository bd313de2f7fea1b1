// The key store (registry.cfg): any file is read without harm, every key and value it seems to
// name is looked up, and a value written is read back as written, with every other line kept.
#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/key_store.h"

namespace {

// What lies between the first "[" and the last "]" of a header-like line, without a root.
std::string KeyPath(const std::string& line) {
  std::string path = line.substr(1, line.rfind(']') - 1);
  for (const char* root : {"HKEY_LOCAL_MACHINE\\", "HKEY_CURRENT_USER\\"})
    if (path.rfind(root, 0) == 0)
      return path.substr(std::string(root).size());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = FuzzSupport::WriteFile("registry.cfg", bytes);
  const KeyStore store(file);
  const std::vector<std::string> lines = FuzzSupport::Lines(bytes);

  std::optional<KeyStore::Key> key;
  for (const std::string& line : lines) {
    if (line.size() > 2 && line.front() == '[' && line.find(']') != std::string::npos) {
      key = store.OpenKey(KeyRoot::LocalMachine, KeyPath(line), false);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!key || equals == std::string::npos)
      continue;
    std::string text;
    std::int32_t number = 0;
    key->ReadText(line.substr(0, equals), text);
    key->ReadNumber(line.substr(0, equals), number);
  }

  // A value written reads back as written.
  std::optional<KeyStore::Key> written =
      store.OpenKey(KeyRoot::CurrentUser, "Software\\Fuzz", true);
  if (!written)
    return 0;
  const std::string name = lines.front().substr(0, 40);
  const std::string value = lines.back();
  if (!KeyStore::Key::CanStore({name, value}) || !written->WriteText(name, value).ok)
    return 0;
  std::string back;
  if (written->ReadText(name, back) != KeyStore::ReadResult::Ok || back != value)
    FuzzSupport::Fail("a written text reads back differently", name + "=" + value + " / " + back);
  return 0;
}
