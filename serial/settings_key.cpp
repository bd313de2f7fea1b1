/*
 * Splits a settings target at its first backslash into a root and a path, then appends the port's
 * name to the path. The outcome field tells whether a key could be named.
 */
#include "serial/settings_key.h"

#include "platform/ascii_text.h"
#include "serial/setting_texts.h"

namespace SerialPort {

SettingsKey SettingsKeyOf(std::string_view target, std::string_view portName) {
  SettingsKey key;
  std::size_t separator = target.find('\\');
  if (separator == std::string_view::npos)
    return key;
  // Only the local-machine root name is compared, so any other prefix, even a misspelt one, keeps
  // the current-user default.
  if (AsciiText::SameText(target.substr(0, separator), KeyStore::RootName(KeyRoot::LocalMachine)))
    key.root = KeyRoot::LocalMachine;
  std::string_view path = target.substr(separator + 1);
  if (path.empty()) {
    key.outcome = SettingsKey::EmptyPath;
    return key;
  }
  key.outcome = SettingsKey::Named;
  key.path = std::string(path);
  if (key.path.back() != '\\')
    key.path += '\\';
  key.path += portName;
  return key;
}

}  // namespace SerialPort
