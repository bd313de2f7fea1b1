#pragma once

// Loaded libraries (the element-type plug-in) by their handle.
namespace DynamicLibrary {

// Gives a loaded library back to the system; true when it was released. nullptr does nothing
// and answers false.
bool Release(void* handle);

}  // namespace DynamicLibrary
