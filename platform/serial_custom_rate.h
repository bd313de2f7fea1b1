#pragma once

// Line speeds through the kernel's arbitrary-rate interface (termios2). Kept in its own file
// because its header cannot be included beside <termios.h>.
namespace SerialCustomRate {

// Sets `rate` bits per second on the terminal `fd` and reads back the rate the driver took.
// Returns 0 or an errno value.
int Set(int fd, int rate, int& actual);

// Reads the rate the terminal runs at.
int Get(int fd, int& actual);

}  // namespace SerialCustomRate
