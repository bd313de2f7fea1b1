// Storing and loading a port's settings: in the key store (the registry) or an INI file.
#include <filesystem>
#include <stdexcept>

#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "serial/com_port.h"
#include "serial/settings_key.h"
#include "serial/settings_table.h"

namespace {

void Check(const IoStatus& status) {
  if (!status)
    throw std::runtime_error(status.error);
}

// Opens the key a settings path names for the port, creating it when missing. A path without
// "\" or a key that cannot be opened leaves the registry without a key.
void OpenKey(Registry& registry, const std::string& target, const std::string& portName) {
  SerialPort::SettingsKey key = SerialPort::SettingsKeyOf(target, portName);
  if (key.outcome == SerialPort::SettingsKey::EmptyPath)
    throw std::invalid_argument("no key path");
  if (key.outcome == SerialPort::SettingsKey::Named)
    registry.OpenKey(key.root, key.path, true);
}

// An INI file name; a relative one is in the program folder.
std::filesystem::path IniPath(const std::string& target) {
  if (target.empty())
    throw std::invalid_argument("no INI file name");
  std::filesystem::path path = Cp1252::ToUtf8(target);
  return path.is_relative() ? ProgramFolder::Get() / path : path;
}

class RegistryWriter final : public SettingsTable::Writer {
 public:
  explicit RegistryWriter(Registry& registry) : registry_(registry) {}
  void Text(const char* name, const std::string& text) override {
    Check(registry_.WriteText(name, text));
  }
  void Number(const char* name, std::int32_t number) override {
    Check(registry_.WriteNumber(name, number));
  }

 private:
  Registry& registry_;
};

// A missing text reads as empty (the conversions then give their defaults); a missing number or
// a value of the other kind is a failure.
class RegistryReader final : public SettingsTable::Reader {
 public:
  explicit RegistryReader(const Registry& registry) : registry_(registry) {}
  std::string Text(const char* name, const std::string&) override {
    std::string text;
    Registry::ReadResult result = registry_.ReadText(name, text);
    if (result == Registry::ReadResult::WrongKind)
      throw std::runtime_error(std::string(name) + " is not a text");
    return result == Registry::ReadResult::Ok ? text : std::string();
  }
  std::int32_t Number(const char* name, std::int32_t) override {
    std::int32_t number = 0;
    if (registry_.ReadNumber(name, number) != Registry::ReadResult::Ok)
      throw std::runtime_error(std::string(name) + " is no number");
    return number;
  }

 private:
  const Registry& registry_;
};

class IniWriter final : public SettingsTable::Writer {
 public:
  IniWriter(IniFile& file, const std::string& section) : file_(file), section_(section) {}
  void Text(const char* name, const std::string& text) override {
    Check(file_.WriteString(section_, name, text));
  }
  void Number(const char* name, std::int32_t number) override {
    Check(file_.WriteInteger(section_, name, number));
  }

 private:
  IniFile& file_;
  const std::string& section_;
};

// A missing key leaves its setting as it is.
class IniReader final : public SettingsTable::Reader {
 public:
  IniReader(const IniFile& file, const std::string& section) : file_(file), section_(section) {}
  std::string Text(const char* name, const std::string& fallback) override {
    return file_.ReadString(section_, name, fallback);
  }
  std::int32_t Number(const char* name, std::int32_t fallback) override {
    return file_.ReadInteger(section_, name, fallback);
  }

 private:
  const IniFile& file_;
  const std::string& section_;
};

}  // namespace

void TCustomComPort::StoreSettingsSteps(TSettingsStore storeType, const std::string& storeTo) {
  try {
    if (storeType == ssRegistry) {
      Registry registry;
      OpenKey(registry, storeTo, Name());
      StoreRegistry(registry);
      Check(registry.Commit());
    } else {
      IniFile file(IniPath(storeTo));
      StoreIniFile(file);
      Check(file.UpdateFile());
    }
  } catch (...) {
    CallException(CE_StoreFailed + 1);
  }
}

void TCustomComPort::LoadSettingsSteps(TSettingsStore storeType, const std::string& loadFrom) {
  bool failed = false;
  BeginUpdate();
  try {
    if (storeType == ssRegistry) {
      Registry registry;
      OpenKey(registry, loadFrom, Name());
      LoadRegistry(registry);
    } else {
      IniFile file(IniPath(loadFrom));
      Check(file.status());
      LoadIniFile(file);
    }
  } catch (...) {
    failed = true;
  }
  // An open port takes everything read at once, also after a failure.
  try {
    EndUpdate();
  } catch (...) {
    failed = true;
  }
  if (failed)
    CallException(CE_LoadFailed + 1);
}

void TCustomComPort::StoreRegistry(Registry& registry) {
  RegistryWriter writer(registry);
  SettingsTable::Write(*this, writer);
}

void TCustomComPort::StoreIniFile(IniFile& iniFile) {
  IniWriter writer(iniFile, Name());
  SettingsTable::Write(*this, writer);
}

void TCustomComPort::LoadRegistry(Registry& registry) {
  RegistryReader reader(registry);
  SettingsTable::Read(*this, reader);
}

void TCustomComPort::LoadIniFile(IniFile& iniFile) {
  IniReader reader(iniFile, Name());
  SettingsTable::Read(*this, reader);
}
