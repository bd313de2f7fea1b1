#include "app/ui/printing_part.h"

#include <stdexcept>

#include "platform/dynamic_library.h"
#include "platform/program_folder.h"

// Defined only where the printing part is linked in; a weak reference otherwise, then nullptr.
extern "C" IPrinting* KestrumPrinting() __attribute__((weak));

namespace PrintingPart {
namespace {

constexpr char ModuleName[] = "kestrum-printing.so";

using TEntry = IPrinting* (*)();

// The loaded part's entry, the part loaded now when it was not yet; kept for the program's run.
TEntry LoadedEntry() {
  static TEntry entry = nullptr;
  if (entry != nullptr)
    return entry;
  const std::filesystem::path module = ProgramFolder::ShippedFile(ModuleName);
  void* library = DynamicLibrary::Open(module);
  if (library == nullptr)
    throw std::runtime_error("Printing is not available: " + DynamicLibrary::LastError());
  if (!DynamicLibrary::Function(library, "KestrumPrinting", entry)) {
    const std::string error = DynamicLibrary::LastError();
    DynamicLibrary::Release(library);
    throw std::runtime_error("Printing is not available: " + error);
  }
  return entry;
}

}  // namespace

std::unique_ptr<IPrinting> Make() {
  const TEntry entry = KestrumPrinting != nullptr ? &KestrumPrinting : LoadedEntry();
  return std::unique_ptr<IPrinting>(entry());
}

}  // namespace PrintingPart
