#pragma once

#include <filesystem>
#include <string>

#include "platform/owned_fd.h"

// Local stream sockets named by a path: a listening end for a control channel and the client
// end that talks to it. Descriptors are close-on-exec; listening and accepted ends are
// non-blocking. Failures throw std::system_error naming the path.
namespace UnixSocket {

// Listens at the path. A socket file left behind by a process that is gone is replaced; one that
// a live process still answers on is not (EADDRINUSE).
OwnedFd Listen(const std::filesystem::path& path);

// The next waiting connection, or none when nobody waits.
OwnedFd Accept(int listener);

// A blocking connection to the socket at the path.
OwnedFd Connect(const std::filesystem::path& path);

// Writes all bytes (blocking descriptors) or as many as fit (non-blocking ones) without raising
// SIGPIPE. Returns the count written, or -1 on an error (errno set).
long Send(int fd, const std::string& bytes);

}  // namespace UnixSocket
