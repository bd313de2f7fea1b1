/*
 * Collects descriptors in entries_; each Wait builds a fresh pollfd array in the same order, so an
 * entry's index is its pollfd's index, and copies each revents back into found.
 */
#include "platform/poll_set.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

std::size_t PollSet::Add(int fd, bool writable) {
  entries_.push_back({fd, writable});
  return entries_.size() - 1;
}

bool PollSet::Wait(int timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(entries_.size());
  for (const Entry& entry : entries_)
    fds.push_back({entry.fd, static_cast<short>(POLLIN | (entry.writable ? POLLOUT : 0)), 0});
  const int result = ::poll(fds.data(), fds.size(), timeoutMs);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    entries_[i].found = result > 0 ? fds[i].revents : 0;
  return result >= 0 || errno == EINTR;
}

bool PollSet::Readable(std::size_t index) const {
  return (entries_.at(index).found & POLLIN) != 0;
}

bool PollSet::Ready(std::size_t index) const {
  return entries_.at(index).found != 0;
}

bool PollSet::ReadyDescriptor(int fd) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [fd](const Entry& entry) { return entry.fd == fd && entry.found != 0; });
}
