#include "platform/signal_watch.h"

#include <sys/signalfd.h>

#include <cerrno>
#include <system_error>

SignalWatch::SignalWatch(std::initializer_list<int> watched) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : watched)
    sigaddset(&set, signal);
  if (int error = pthread_sigmask(SIG_BLOCK, &set, &previous_); error != 0)
    throw std::system_error(error, std::generic_category(), "sigprocmask");
  fd_ = OwnedFd(signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!fd_)
    throw std::system_error(errno, std::generic_category(), "signalfd");
}

SignalWatch::~SignalWatch() {
  fd_.Reset();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

std::optional<int> SignalWatch::Take() {
  signalfd_siginfo info{};
  if (::read(fd_.get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info))
    return std::nullopt;
  return static_cast<int>(info.ssi_signo);
}

void SignalWatch::IgnoreBrokenPipes() {
  ::signal(SIGPIPE, SIG_IGN);
}
