#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace DynamicLibrary {

bool Release(void* handle) {
  return handle != nullptr && dlclose(handle) == 0;
}

}  // namespace DynamicLibrary
