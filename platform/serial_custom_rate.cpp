/*
 * Sets and reads line speeds as plain numbers through the termios2 ioctls, for rates that have no
 * speed constant.
 */
#include "platform/serial_custom_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace SerialCustomRate {

int Set(int fd, int rate, int& actual) {
  struct termios2 settings;
  if (ioctl(fd, TCGETS2, &settings) != 0)
    return errno;
  // Clearing the speed bits of both directions and setting BOTHER makes the driver take c_ispeed
  // and c_ospeed as bits per second.
  settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = static_cast<speed_t>(rate);
  settings.c_ospeed = static_cast<speed_t>(rate);
  if (ioctl(fd, TCSETS2, &settings) != 0)
    return errno;
  return Get(fd, actual);
}

int Get(int fd, int& actual) {
  struct termios2 settings;
  if (ioctl(fd, TCGETS2, &settings) != 0)
    return errno;
  actual = static_cast<int>(settings.c_ospeed);
  return 0;
}

}  // namespace SerialCustomRate
