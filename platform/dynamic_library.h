#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Loaded libraries by their handle: the element-type plug-in, the printing part and the system
// libraries only some runs need (the workbook and JPEG libraries). Any thread; the loader's
// error text is each thread's own.
namespace DynamicLibrary {

// Loads the library at an absolute path with every symbol bound now and kept to itself; nullptr
// when it cannot be loaded. A relative path or a bare name is refused: the loader would search the
// system's folders for it.
void* Open(const std::filesystem::path& file);

// Loads the library at an absolute path as Open does, only when no other user can have put code
// into it: the file it resolves to (through any symbolic links) must be a regular file owned by
// this user or by root and writable by no one else, and so must the folder it lies in. The file
// loaded is the one examined. nullptr when it is not loaded; `refusal` then says why when the
// file is there but was refused (empty when it is missing or cannot be loaded: see LastError).
void* OpenOwn(const std::filesystem::path& file, std::string& refusal);

// Loads a library of the system by the name the program would be linked with ("libjpeg.so.62"),
// found where the loader finds the libraries a program is linked with, every symbol bound now and
// kept to itself: for a library only some runs need, loaded when first needed rather than with
// the program. nullptr when it cannot be loaded.
void* OpenSystem(const std::string& name);

// The address of an exported symbol; nullptr when the library has none of that name.
void* Symbol(void* handle, const char* name);

// An exported function as a pointer of its type (decltype(&name)); false when the library has
// none of that name.
template <class Call>
bool Function(void* handle, const char* name, Call& call) {
  call = reinterpret_cast<Call>(Symbol(handle, name));
  return call != nullptr;
}

// Why the last Open, Symbol or Release of this thread failed; empty when it did not.
std::string LastError();

// Gives a loaded library back to the system; true when it was released. nullptr does nothing
// and answers false.
bool Release(void* handle);

// The calls a program makes of a system library (a struct of function pointers), the library
// loaded by name (OpenSystem) and each call found by findAll(library, calls); nothing when the
// library cannot be loaded or lacks one of them (the library is then given back).
template <class Calls, class FindAll>
std::optional<Calls> SystemCalls(const std::string& name, FindAll findAll) {
  void* library = OpenSystem(name);
  if (library == nullptr)
    return std::nullopt;
  Calls calls{};
  if (findAll(library, calls))
    return calls;
  Release(library);
  return std::nullopt;
}

}  // namespace DynamicLibrary
