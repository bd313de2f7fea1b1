#include "platform/xlsx_library.h"

#include <dlfcn.h>

#include <optional>

namespace XlsxLibrary {
namespace {

template <class Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(::dlsym(library, name));
  return call != nullptr;
}

std::optional<TCalls> Load() {
  // The name the library is linked by (its major version), as the program would have named it.
  void* library = ::dlopen("libxlsxwriter.so." LXW_SOVERSION, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    return std::nullopt;
  TCalls calls{};
  if (Find(library, "workbook_new_opt", calls.NewWorkbook) &&
      Find(library, "workbook_set_properties", calls.SetProperties) &&
      Find(library, "workbook_add_worksheet", calls.AddWorksheet) &&
      Find(library, "worksheet_write_string", calls.WriteString) &&
      Find(library, "worksheet_write_number", calls.WriteNumber) &&
      Find(library, "workbook_close", calls.CloseWorkbook))
    return calls;
  ::dlclose(library);
  return std::nullopt;
}

}  // namespace

const TCalls* Calls() {
  // Loaded once for the program's run and kept.
  static const std::optional<TCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace XlsxLibrary
