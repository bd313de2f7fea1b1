// kestrum_pty_echo: the floor of a round trip through a pseudo-terminal to another process. It
// makes a raw pseudo-terminal, says "ready /dev/pts/N" on standard output and sends back every
// byte that arrives, in the plainest way the system offers (poll, read, write), until SIGTERM.
// The exchange benchmark runs it as the anchor beside the rectifier emulator, which is served the
// same way, so what the program adds to a round trip shows apart from what the kernel costs.
// Plain POSIX calls only, as a C program would make them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

int main() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    return 1;
  const char* name = ptsname(master);
  if (name == nullptr)
    return 1;
  // The line is raw before anyone opens it (no echo, no CR/LF translation, 8-bit), and this end
  // keeps the slave open so the other side may open and close it freely.
  const int slave = open(name, O_RDWR | O_NOCTTY);
  termios settings{};
  if (slave < 0 || tcgetattr(slave, &settings) != 0)
    return 1;
  cfmakeraw(&settings);
  if (tcsetattr(slave, TCSANOW, &settings) != 0)
    return 1;
  printf("ready %s\n", name);
  fflush(stdout);

  char buffer[4096];
  for (;;) {
    pollfd entry{master, POLLIN, 0};
    if (poll(&entry, 1, -1) < 0)
      continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0)
      continue;
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = write(master, buffer + done, static_cast<size_t>(n - done));
      if (written <= 0)
        break;
      done += written;
    }
  }
}
