/*
 * Opens a pseudo-terminal and registers its slave under the port name, then runs a reader thread
 * on the master that either collects bytes for Take and WaitFor or hands them to the callback. The
 * buffer and the callback are shared under mutex_. The stop event ends the reader, which is joined
 * before the terminal it reads is closed, as the destructor and HangUp do.
 */
#include "platform/pty_pair.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/program_folder.h"

namespace fs = std::filesystem;

PtyPair::PtyPair(std::string name, fs::path portsFolder)
    : name_(std::move(name)),
      portsFolder_(portsFolder.empty() ? ProgramFolder::Get() / "ports" : std::move(portsFolder)) {
  OpenPair();
  StartReader();
}

PtyPair::~PtyPair() {
  StopReader();
  registration_.reset();
  terminal_.reset();
}

void PtyPair::OpenPair() {
  terminal_ = PseudoTerminal::Open();
  try {
    registration_.emplace(PortRegistration::Register(portsFolder_, name_, terminal_->slavePath()));
  } catch (...) {
    // Without a registration the terminal is closed again, so a refused name leaves no
    // pseudo-terminal open.
    terminal_.reset();
    throw;
  }
}

void PtyPair::StartReader() {
  stop_.Reset();
  reader_ = std::thread([this] { ReadLoop(); });
}

void PtyPair::StopReader() {
  stop_.Set();
  if (reader_.joinable())
    reader_.join();
}

void PtyPair::ReadLoop() {
  char chunk[4096];
  for (;;) {
    // The stop event is looked at first, so a stop is seen even while data keeps arriving.
    pollfd entries[2] = {{stop_.Descriptor(), POLLIN, 0}, {terminal_->master(), POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (entries[0].revents)
      return;
    ssize_t n = read(terminal_->master(), chunk, sizeof chunk);
    if (n <= 0) {
      // EAGAIN: the non-blocking master had nothing to read after all, so the loop polls again.
      if (n < 0 && (errno == EAGAIN || errno == EINTR))
        continue;
      // The terminal side is gone for now; keep the thread until stopped without spinning.
      poll(entries, 1, -1);
      return;
    }
    std::unique_lock lock(mutex_);
    if (onReceive_) {
      // A copy is called with the mutex released, so the callback may write or call SetOnReceive
      // without a deadlock.
      auto onReceive = onReceive_;
      lock.unlock();
      onReceive(std::string_view(chunk, static_cast<std::size_t>(n)));
      continue;
    }
    received_.append(chunk, static_cast<std::size_t>(n));
    arrived_.notify_all();
  }
}

bool PtyPair::Write(std::string_view bytes) {
  if (!terminal_)
    return false;
  while (!bytes.empty()) {
    ssize_t n = write(terminal_->master(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd entry{terminal_->master(), POLLOUT, 0};
      // A full master gets one second to drain on each try; when nothing frees it, the write gives
      // up and part of the bytes may already be sent.
      if (poll(&entry, 1, 1000) <= 0)
        return false;
      continue;
    }
    return false;
  }
  return true;
}

std::string PtyPair::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(received_, std::string());
}

bool PtyPair::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void PtyPair::SetOnReceive(std::function<void(std::string_view)> onReceive) {
  std::lock_guard lock(mutex_);
  onReceive_ = std::move(onReceive);
}

void PtyPair::HangUp() {
  StopReader();
  // The line goes first, as when an adapter is pulled out: the port's descriptor now reads a
  // hang-up. Then its name.
  terminal_.reset();
  registration_.reset();
  OpenPair();
  StartReader();
}
