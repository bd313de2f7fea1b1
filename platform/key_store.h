#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/io_status.h"

// The two roots a key lives under.
enum class KeyRoot { LocalMachine, CurrentUser };

// The key store: the settings Windows keeps in its registry, kept in the file registry.cfg in the
// program folder. One section per key, named by root and path, then one line per value:
//
//   [HKEY_LOCAL_MACHINE\Software\Kestrum\ComPort]
//   Port=sz:COM1
//   CustomBaudRate=dword:9600
//
// A text is written "Name=sz:<text>", a signed 32-bit number "Name=dword:<decimal>"; a value
// without either tag (edited by hand) is a text. Paths and value names match whatever their ASCII
// case; blanks around a header's path, around a name and before a value are ignored. Every read
// reads the file afresh and every write rewrites it atomically, keeping every other line as it was
// (other keys and values, comments, lines it cannot parse). A missing file reads as empty. The file
// is CP1252 with CR LF line ends; LF files read the same. Main thread only.
class KeyStore {
 public:
  enum class ReadResult {
    Ok,
    Absent,     // no such value (or no key, or no readable file)
    WrongKind,  // a text where a number was asked for, or the other way round
  };

  class Key;

  // The store in registry.cfg of the program folder (ProgramFolder::Get).
  KeyStore();
  // A store in another file.
  explicit KeyStore(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Opens the key at path (its parts joined by "\", e.g. "Software\Kestrum\ComPort") under root.
  // A missing key is created (and saved) when create is set. Nothing when the key is missing and
  // not to be created, when it cannot be created, or when the path is empty or cannot be stored;
  // status (when given) then says why.
  std::optional<Key> OpenKey(KeyRoot root, std::string_view path, bool create,
                             IoStatus* status = nullptr) const;

  // "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
  static const char* RootName(KeyRoot root);

 private:
  std::filesystem::path file_;
};

// An open key of a store: reads and writes its values. Cheap to copy; it holds no file open.
class KeyStore::Key {
 public:
  // The key's section name, "HKEY_LOCAL_MACHINE\Software\Kestrum\ComPort".
  const std::string& section() const { return section_; }

  // A text value into value (untouched unless Ok).
  ReadResult ReadText(std::string_view name, std::string& value) const;
  // A number value into value (untouched unless Ok). A text, or a number that is not a signed
  // 32-bit decimal, is the wrong kind.
  ReadResult ReadNumber(std::string_view name, std::int32_t& value) const;

  // Writes a value, replacing one of the same name of either kind. A name holding "=" or a line
  // break or starting with "[", or a text holding a line break, cannot be stored (EINVAL).
  IoStatus WriteText(std::string_view name, std::string_view value) const;
  IoStatus WriteNumber(std::string_view name, std::int32_t value) const;

  // One value of a batch: a text or a number.
  struct Value {
    std::string name;
    std::variant<std::string, std::int32_t> value;
  };
  // Writes the values in order with one save of the file: all of them or, when one cannot be
  // stored or the save fails, none.
  IoStatus WriteValues(const std::vector<Value>& values) const;
  // Whether the store can hold the value (see WriteText).
  static bool CanStore(const Value& value);

 private:
  friend class KeyStore;
  Key(std::filesystem::path file, std::string section)
      : file_(std::move(file)), section_(std::move(section)) {}

  std::filesystem::path file_;
  std::string section_;
};
