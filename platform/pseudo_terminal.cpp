#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <cerrno>
#include <system_error>

#include "platform/serial_termios.h"

namespace {

[[noreturn]] void Fail(const char* step) {
  throw std::system_error(errno, std::generic_category(), step);
}

// Raw from the start, as a port would set it: a cooked terminal would echo the device's replies
// back to it and turn its CRs into line ends.
void MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0)
    Fail("tcgetattr");
  SerialTermios::MakeRaw(settings);
  if (tcsetattr(fd, TCSANOW, &settings) != 0)
    Fail("tcsetattr");
}

}  // namespace

PseudoTerminal PseudoTerminal::Open() {
  PseudoTerminal terminal;
  terminal.master_ = OwnedFd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal.master_)
    Fail("posix_openpt");
  int master = terminal.master_.get();
  if (grantpt(master) != 0)
    Fail("grantpt");
  if (unlockpt(master) != 0)
    Fail("unlockpt");
  char name[128];
  if (int error = ptsname_r(master, name, sizeof name); error != 0) {
    errno = error;
    Fail("ptsname");
  }
  terminal.slavePath_ = name;
  terminal.slave_ = OwnedFd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal.slave_)
    Fail("open pseudo-terminal slave");
  MakeRaw(terminal.slave_.get());
  int flags = fcntl(master, F_GETFL);
  if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0)
    Fail("fcntl");
  return terminal;
}

void PseudoTerminal::Close() {
  slave_.Reset();
  master_.Reset();
}
