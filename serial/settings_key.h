#pragma once

#include <string>
#include <string_view>

#include "platform/key_store.h"

namespace SerialPort {

// The registry key a settings path names for a port, e.g. "HKEY_LOCAL_MACHINE\Software\Kestrum"
// and the port "ComPort": Software\Kestrum\ComPort under HKEY_LOCAL_MACHINE. The part before the
// first "\" chooses the root (a to z in any case); anything but HKEY_LOCAL_MACHINE means
// HKEY_CURRENT_USER. The rest gets a "\" unless it ends in one, then the port's name.
struct SettingsKey {
  enum Outcome {
    Named,        // root and path name the key
    NoSeparator,  // no "\": no key (storing fails, loading reads every text as empty)
    EmptyPath,    // nothing after the first "\": a failure
  };
  Outcome outcome = NoSeparator;
  KeyRoot root = KeyRoot::CurrentUser;
  std::string path;
};

SettingsKey SettingsKeyOf(std::string_view target, std::string_view portName);

}  // namespace SerialPort
