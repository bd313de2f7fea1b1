#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_status.h"
#include "platform/key_store.h"

// Reading and writing the values of one key of the key store, the way a program uses the
// registry: open a key (or none, when it cannot be opened), then read values, or write values
// that Commit saves together. Reads see the file, not the writes still waiting for Commit.
// Main thread only.
class Registry {
 public:
  using ReadResult = KeyStore::ReadResult;

  // The key store in registry.cfg of the program folder.
  Registry();
  explicit Registry(KeyStore store);

  // Opens the key at path under root, creating it when missing and create is set. False, with
  // no key open, when it cannot be opened; status (when given) then says why.
  bool OpenKey(KeyRoot root, std::string_view path, bool create, IoStatus* status = nullptr);
  bool HasKey() const { return key_.has_value(); }
  // "HKEY_LOCAL_MACHINE\Software\Kestrum\ComPort", empty without a key.
  std::string KeyName() const;

  // A value of the open key; without a key every value is absent.
  ReadResult ReadText(std::string_view name, std::string& value) const;
  ReadResult ReadNumber(std::string_view name, std::int32_t& value) const;

  // Queues a value for Commit. Fails (ENOENT) without an open key and (EINVAL) for a value the
  // store cannot hold, so a caller learns at the value that is wrong.
  IoStatus WriteText(std::string_view name, std::string_view value);
  IoStatus WriteNumber(std::string_view name, std::int32_t value);

  // Saves the queued values with one atomic save: all of them, or on failure none.
  IoStatus Commit();

 private:
  IoStatus Queue(KeyStore::Key::Value value);

  KeyStore store_;
  std::optional<KeyStore::Key> key_;
  std::vector<KeyStore::Key::Value> pending_;
};
