/*
 * Serves the guard's Unix socket from the main event loop. Listen opens and watches the socket,
 * Accept takes each waiting connection into callers_ with its own notifier, and Serve reads the
 * caller's bytes and answers each whole request line after calling comeForward_. A caller that
 * hangs up, fails a send or piles up too long a line is dropped by Hang, which defers the erase to
 * a zero-time timer.
 */
#include "app/ui/instance_listener.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <system_error>

#include "app/mult_inst.h"
#include "platform/file_io.h"
#include "platform/unix_socket.h"

namespace {

// No line of the guard's is that long.
constexpr std::size_t LongestLine = 1024;

// The line without the white space around it.
std::string Trimmed(const std::string& line) {
  const char* const space = " \t\r\n\v\f";
  const std::size_t first = line.find_first_not_of(space);
  if (first == std::string::npos)
    return {};
  // For "  ab\r", first is 2 and the last non-space is 3, so the substring has length 3-2+1 = 2
  // and is "ab".
  return line.substr(first, line.find_last_not_of(space) - first + 1);
}

}  // namespace

InstanceListener::InstanceListener(std::function<void()> comeForward, QObject* parent)
    : QObject(parent), comeForward_(std::move(comeForward)) {}

InstanceListener::~InstanceListener() {
  // Callers and their notifiers go before the listening socket, and the socket file is removed
  // only when a socket was actually opened.
  callers_.clear();
  listening_.reset();
  if (listener_) {
    listener_.Reset();
    std::error_code error;
    std::filesystem::remove(socketFile_, error);
  }
}

bool InstanceListener::Listen(const std::filesystem::path& socketFile) {
  std::error_code error;
  std::filesystem::remove(socketFile, error);
  try {
    listener_ = UnixSocket::Listen(socketFile);
  } catch (const std::system_error&) {
    return false;
  }
  socketFile_ = socketFile;
  std::filesystem::permissions(socketFile, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  listening_ = std::make_unique<QSocketNotifier>(listener_.get(), QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, &InstanceListener::Accept);
  return true;
}

void InstanceListener::Accept() {
  // The loop takes every connection that is waiting at this notification and stops when Accept
  // returns an empty descriptor.
  while (OwnedFd fd = UnixSocket::Accept(listener_.get())) {
    Caller& caller = callers_.emplace_back();
    caller.fd = std::move(fd);
    caller.notifier = std::make_unique<QSocketNotifier>(caller.fd.get(), QSocketNotifier::Read);
    // A std::list iterator stays valid while other callers are added or erased, so each lambda can
    // hold its own caller.
    const auto at = std::prev(callers_.end());
    connect(caller.notifier.get(), &QSocketNotifier::activated, this, [this, at] {
      if (!Serve(*at))
        Hang(at);
    });
  }
}

bool InstanceListener::Serve(Caller& caller) {
  char buffer[256];
  const long n = FileIo::Read(caller.fd.get(), buffer, sizeof buffer);
  // An interrupted or would-block read keeps the caller; any other read error drops it.
  if (n < 0)
    return errno == EAGAIN || errno == EINTR;
  if (n == 0)
    return false;
  caller.input.append(buffer, static_cast<std::size_t>(n));
  std::size_t end;
  while ((end = caller.input.find('\n')) != std::string::npos) {
    const std::string line = Trimmed(caller.input.substr(0, end));
    caller.input.erase(0, end + 1);
    if (line != MultInst::NewInstanceAsks)
      continue;
    if (comeForward_)
      comeForward_();
    if (UnixSocket::Send(caller.fd.get(), std::string(MultInst::RunningInstanceAnswers) + "\n") < 0)
      return false;
  }
  // Bytes after the last newline are kept for the next read, and more than LongestLine of them
  // ends the caller.
  return caller.input.size() <= LongestLine;
}

void InstanceListener::Hang(std::list<Caller>::iterator caller) {
  // Not from inside its own notifier's signal: it goes once the signal has returned.
  caller->notifier->setEnabled(false);
  QTimer::singleShot(0, this, [this, caller] { callers_.erase(caller); });
}
