/*
 * Blocks the watched signals on the calling thread, keeping the old mask, and reads them from a
 * signalfd. Threads created afterwards inherit the block.
 */
#include "platform/signal_watch.h"

#include <sys/signalfd.h>

#include <cerrno>
#include <system_error>

SignalWatch::SignalWatch(std::initializer_list<int> watched) {
  sigemptyset(&watched_);
  for (int signal : watched)
    sigaddset(&watched_, signal);
  if (int error = pthread_sigmask(SIG_BLOCK, &watched_, &previous_); error != 0)
    throw std::system_error(error, std::generic_category(), "sigprocmask");
  fd_ = OwnedFd(signalfd(-1, &watched_, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!fd_)
    throw std::system_error(errno, std::generic_category(), "signalfd");
}

SignalWatch::~SignalWatch() {
  fd_.Reset();
  // Restoring the mask lets any watched signal still pending reach its normal handling.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

std::optional<int> SignalWatch::Take() {
  signalfd_siginfo info{};
  // The descriptor is non-blocking, so with nothing pending the read fails and Take returns
  // nothing.
  if (::read(fd_.get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info))
    return std::nullopt;
  return static_cast<int>(info.ssi_signo);
}

bool SignalWatch::Pending() const {
  // Blocked everywhere, a watched signal waits at the process until the descriptor is read.
  sigset_t pending;
  if (sigpending(&pending) != 0)
    return false;
  for (int signal = 1; signal < NSIG; ++signal)
    if (sigismember(&watched_, signal) == 1 && sigismember(&pending, signal) == 1)
      return true;
  return false;
}

void SignalWatch::IgnoreBrokenPipes() {
  ::signal(SIGPIPE, SIG_IGN);
}
