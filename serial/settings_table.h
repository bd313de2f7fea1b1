#pragma once

#include <cstdint>
#include <string>

class TCustomComPort;

// The values a port stores, by StoredProps group, in the order they are written and read:
// spBasic, spOthers, spParity, spBuffer, spTimeouts, spFlowControl. Texts use the setting texts,
// characters CharToStr, Booleans "Yes"/"No"; numbers are signed 32-bit. Only the groups in the
// port's StoredProps take part.
namespace SettingsTable {

// Where values go: one call per value.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Text(const char* name, const std::string& text) = 0;
  virtual void Number(const char* name, std::int32_t number) = 0;
};

// Where values come from. `fallback` is the setting's current value as stored (9600 for
// "CustomBaudRate"), for stores where a missing value leaves the setting as it is.
class Reader {
 public:
  virtual ~Reader() = default;
  virtual std::string Text(const char* name, const std::string& fallback) = 0;
  virtual std::int32_t Number(const char* name, std::int32_t fallback) = 0;
};

void Write(const TCustomComPort& port, Writer& writer);

// Sets each value through the port's setters as it is read: "Port" first (an open port reopens
// at once), "CustomBaudRate" only when the rate is then custom, "FlowControl" as the preset
// (custom changes no flag) before the spFlowControl flags. A failure stops the reading; what was
// set stays set.
void Read(TCustomComPort& port, Reader& reader);

}  // namespace SettingsTable
