#include "platform/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/program_folder.h"
#include "platform/serial_termios.h"

namespace fs = std::filesystem;

PtyPair::PtyPair(std::string name, fs::path portsFolder)
    : name_(std::move(name)),
      portsFolder_(portsFolder.empty() ? ProgramFolder::Get() / "ports" : std::move(portsFolder)) {
  OpenPair();
  StartReader();
}

PtyPair::~PtyPair() {
  StopReader();
  std::error_code error;
  // Only our own link goes: another pair may have taken the name since.
  if (fs::read_symlink(LinkPath(), error) == fs::path(terminalPath_))
    fs::remove(LinkPath(), error);
  ClosePair();
}

fs::path PtyPair::TerminalPath() const {
  return terminalPath_;
}

void PtyPair::OpenPair() {
  int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) {
    int error = errno;
    if (controller >= 0)
      close(controller);
    throw std::runtime_error(std::string("cannot open a pseudo-terminal: ") + strerror(error));
  }
  char path[128];
  if (ptsname_r(controller, path, sizeof path) != 0) {
    close(controller);
    throw std::runtime_error("cannot name the pseudo-terminal");
  }
  int terminal = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings;
  if (terminal < 0 || tcgetattr(terminal, &settings) != 0) {
    close(controller);
    if (terminal >= 0)
      close(terminal);
    throw std::runtime_error(std::string("cannot open ") + path);
  }
  // Raw from the start: a cooked terminal would echo the device's replies back to it.
  SerialTermios::MakeRaw(settings);
  tcsetattr(terminal, TCSANOW, &settings);
  fcntl(controller, F_SETFL, fcntl(controller, F_GETFL) | O_NONBLOCK);

  std::error_code error;
  fs::create_directories(portsFolder_, error);
  fs::remove(LinkPath(), error);
  fs::create_symlink(path, LinkPath(), error);
  if (error) {
    close(controller);
    close(terminal);
    throw std::runtime_error("cannot link " + LinkPath().string() + ": " + error.message());
  }
  controller_ = controller;
  terminal_ = terminal;
  terminalPath_ = path;
}

void PtyPair::ClosePair() {
  if (controller_ >= 0)
    close(controller_);
  if (terminal_ >= 0)
    close(terminal_);
  controller_ = terminal_ = -1;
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
    pollfd entries[2] = {{stop_.Descriptor(), POLLIN, 0}, {controller_, POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (entries[0].revents)
      return;
    ssize_t n = read(controller_, chunk, sizeof chunk);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR))
        continue;
      // The terminal side is gone for now; keep the thread until stopped without spinning.
      poll(entries, 1, -1);
      return;
    }
    std::unique_lock lock(mutex_);
    if (onReceive_) {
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
  while (!bytes.empty()) {
    ssize_t n = write(controller_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd entry{controller_, POLLOUT, 0};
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
  ClosePair();  // the port's descriptor now reads a hang-up
  OpenPair();
  StartReader();
}
