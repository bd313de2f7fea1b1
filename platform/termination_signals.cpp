/*
 * Turns SIGTERM and SIGINT into bytes on a non-blocking pipe. Install creates the pipe once,
 * installs the handlers and returns the read end; the event loop polls that end and calls Drain,
 * which reads it empty and reports whether any signal came.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace TerminationSignals {
namespace {

int pipeEnds[2] = {-1, -1};

void OnSignal(int) {
  // write may change errno under the interrupted code, so it is saved and put back.
  const int saved = errno;
  const char byte = 1;
  // On a full pipe the non-blocking write fails, but the bytes already waiting still wake the
  // loop.
  [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

int Install() {
  if (pipeEnds[0] >= 0)
    return pipeEnds[0];
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeEnds[0] = pipeEnds[1] = -1;
    return -1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  return pipeEnds[0];
}

bool Drain(int fd) {
  bool any = false;
  char buffer[32];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    any = any || got > 0;
  return any;
}

}  // namespace TerminationSignals
