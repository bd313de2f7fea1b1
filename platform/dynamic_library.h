#pragma once

#include <filesystem>
#include <string>

// Loaded libraries (the element-type plug-in) by their handle. Main thread only (the loader's
// error text is per thread).
namespace DynamicLibrary {

// Loads the library at an absolute path with every symbol bound now and kept to itself; nullptr
// when it cannot be loaded. A relative path or a bare name is refused: the loader would search the
// system's folders for it.
void* Open(const std::filesystem::path& file);

// The address of an exported symbol; nullptr when the library has none of that name.
void* Symbol(void* handle, const char* name);

// Why the last Open, Symbol or Release of this thread failed; empty when it did not.
std::string LastError();

// Gives a loaded library back to the system; true when it was released. nullptr does nothing
// and answers false.
bool Release(void* handle);

}  // namespace DynamicLibrary
