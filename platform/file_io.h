#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/io_status.h"

// The plain file and descriptor calls that code outside platform/ needs: reading and writing a
// descriptor, telling a terminal, and reading a whole file as its bytes. Failures keep the
// system's errno. Any thread, on descriptors it may use.
namespace FileIo {

// The descriptor of the process's standard input.
inline constexpr int StandardInput = 0;

// Reads up to `size` bytes: the count read, 0 at the end of the input, -1 on a failure (errno
// says which; EAGAIN when a non-blocking descriptor has nothing now).
long Read(int fd, char* buffer, std::size_t size);

// Writes up to `size` bytes: the count written, or -1 on a failure (errno says which; EAGAIN
// when a non-blocking descriptor takes nothing now).
long Write(int fd, const char* bytes, std::size_t size);

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

// The whole file as its bytes, unchanged (no line ends or byte order mark touched). On a failure
// `bytes` holds what was read before it.
IoStatus ReadAll(const std::filesystem::path& file, std::string& bytes);

}  // namespace FileIo
