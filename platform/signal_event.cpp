/*
 * Wraps an eventfd whose counter is above zero while the event is set, so poll on it sees POLLIN.
 */
#include "platform/signal_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

SignalEvent::SignalEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0)
    throw std::runtime_error("cannot create an event descriptor");
}

SignalEvent::~SignalEvent() {
  close(fd_);
}

void SignalEvent::Set() {
  std::uint64_t one = 1;
  // The counter only needs to be above 0; a full counter is set already.
  [[maybe_unused]] ssize_t written = write(fd_, &one, sizeof one);
}

void SignalEvent::Reset() {
  std::uint64_t count;
  // Reading returns and zeroes the whole counter; on an unset event the non-blocking read just
  // fails.
  [[maybe_unused]] ssize_t read = ::read(fd_, &count, sizeof count);
}

bool SignalEvent::IsSet() const {
  pollfd entry{fd_, POLLIN, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}
