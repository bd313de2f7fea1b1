#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace DynamicLibrary {

namespace {

thread_local std::string lastError;

void Remember(const char* error) {
  lastError = error != nullptr ? error : "";
}

}  // namespace

void* Open(const std::filesystem::path& file) {
  if (!file.is_absolute()) {
    lastError = file.string() + ": not an absolute path";
    return nullptr;
  }
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  Remember(handle == nullptr ? dlerror() : nullptr);
  return handle;
}

void* Symbol(void* handle, const char* name) {
  if (handle == nullptr) {
    lastError = "no library";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    const char* error = dlerror();
    Remember(error != nullptr ? error : "symbol is null");
  } else {
    Remember(nullptr);
  }
  return address;
}

std::string LastError() {
  return lastError;
}

bool Release(void* handle) {
  if (handle == nullptr)
    return false;
  const bool released = dlclose(handle) == 0;
  Remember(released ? nullptr : dlerror());
  return released;
}

}  // namespace DynamicLibrary
