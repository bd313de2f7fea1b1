/*
 * Wraps dlopen, dlsym and dlclose, keeping each call's failure text in a thread_local string so
 * LastError reports only the calling thread's last failure. Open and OpenSystem load with RTLD_NOW
 * | RTLD_LOCAL; Open refuses relative paths before the loader sees them. OpenOwn resolves the
 * path, opens the real file and checks the owner and write bits of the file and its folder. It
 * then loads through /proc/self/fd, so the file loaded is the one examined.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/owned_fd.h"

namespace DynamicLibrary {

namespace {

thread_local std::string lastError;

void Remember(const char* error) {
  // A null text clears the string, so each success wipes an earlier failure.
  lastError = error != nullptr ? error : "";
}

// Why users other than this one (and root) could change the file or folder; empty when none can.
std::string OthersCanChange(const std::string& name, const struct stat& status) {
  // Compared with the real user id (getuid), not the effective one; any owner other than that user
  // or root is refused.
  if (status.st_uid != ::getuid() && status.st_uid != 0)
    return name + " belongs to another user (uid " + std::to_string(status.st_uid) + ")";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return name + " may be changed by other users";
  return {};
}

}  // namespace

void* Open(const std::filesystem::path& file) {
  if (!file.is_absolute()) {
    lastError = file.string() + ": not an absolute path";
    return nullptr;
  }
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  // dlerror is called only on failure; on success Remember(nullptr) clears the text.
  Remember(handle == nullptr ? dlerror() : nullptr);
  return handle;
}

void* OpenSystem(const std::string& name) {
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  Remember(handle == nullptr ? dlerror() : nullptr);
  return handle;
}

void* OpenOwn(const std::filesystem::path& file, std::string& refusal) {
  refusal.clear();
  // A relative path goes to Open, which refuses it and sets LastError, while refusal stays empty.
  if (!file.is_absolute())
    return Open(file);
  // What the name resolves to now; a missing file is no refusal.
  char resolved[PATH_MAX];
  // A missing file fails here and sets only lastError, so refusal stays empty as the header
  // promises.
  if (::realpath(file.c_str(), resolved) == nullptr) {
    lastError = file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO; the S_ISREG check below then refuses it. fd
  // must stay open until the dlopen through /proc/self/fd has run.
  const OwnedFd fd(::open(resolved, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    lastError = std::string(resolved) + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat library {};
  struct stat folder {};
  const std::filesystem::path folderPath = std::filesystem::path(resolved).parent_path();
  if (::fstat(fd.get(), &library) != 0 || ::lstat(folderPath.c_str(), &folder) != 0) {
    lastError = std::string(resolved) + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(library.st_mode)) {
    refusal = std::string(resolved) + " is not a regular file";
    return nullptr;
  }
  // The file is checked before its folder, so refusal names the file's problem when both have one.
  refusal = OthersCanChange(resolved, library);
  if (refusal.empty())
    refusal = OthersCanChange(folderPath.string(), folder);
  if (!refusal.empty())
    return nullptr;
  // The file examined, by its descriptor: nothing put at its name meanwhile is loaded.
  return Open("/proc/self/fd/" + std::to_string(fd.get()));
}

void* Symbol(void* handle, const char* name) {
  if (handle == nullptr) {
    lastError = "no library";
    return nullptr;
  }
  // Clears any pending error first, so the dlerror below belongs to this dlsym. A null address
  // with no error means the symbol exists with a null value.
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
