#include "platform/xlsx_library.h"

#include <optional>

#include "platform/dynamic_library.h"

namespace XlsxLibrary {
namespace {

std::optional<TCalls> Load() {
  // The name the library is linked by (its major version), as the program would have named it.
  return DynamicLibrary::SystemCalls<TCalls>(
      "libxlsxwriter.so." LXW_SOVERSION, [](void* library, TCalls& calls) {
        using DynamicLibrary::Function;
        return Function(library, "workbook_new_opt", calls.NewWorkbook) &&
               Function(library, "workbook_set_properties", calls.SetProperties) &&
               Function(library, "workbook_add_worksheet", calls.AddWorksheet) &&
               Function(library, "worksheet_write_string", calls.WriteString) &&
               Function(library, "worksheet_write_number", calls.WriteNumber) &&
               Function(library, "workbook_close", calls.CloseWorkbook) &&
               Function(library, "lxw_strerror", calls.ErrorText);
      });
}

}  // namespace

const TCalls* Calls() {
  // Loaded once for the program's run and kept.
  static const std::optional<TCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace XlsxLibrary
