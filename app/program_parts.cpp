#include "app/program_parts.h"

#include "platform/dynamic_library.h"

void IProgramParts::ReleasePlugin(void* handle) {
  DynamicLibrary::Release(handle);
}
