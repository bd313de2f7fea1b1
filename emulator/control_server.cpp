/*
 * Serves the control socket. Watch adds the listener and each client to the poll set; Serve, given
 * that same set after the wait, reads ready clients, answers each complete line through the
 * handler, then accepts new clients. Each client keeps its partial line across calls. A client is
 * dropped on end of file, a read or send error, or more than LongestCommand bytes without a
 * newline.
 */
#include "emulator/control_server.h"

#include <cerrno>

#include "platform/file_io.h"
#include "platform/unix_socket.h"

namespace {

constexpr std::size_t LongestCommand = 65536;

}  // namespace

ControlServer::ControlServer(std::filesystem::path path)
    : path_(std::move(path)), listener_(UnixSocket::Listen(path_)) {}

// Clients close before the listener, and the error_code overload keeps a failed remove from
// throwing in the destructor.
ControlServer::~ControlServer() {
  clients_.clear();
  listener_.Reset();
  std::error_code error;
  std::filesystem::remove(path_, error);
}

void ControlServer::Watch(PollSet& waits) const {
  waits.Add(listener_.get());
  for (const Client& client : clients_)
    waits.Add(client.fd.get());
}

void ControlServer::Serve(const PollSet& waits, const Handler& handler) {
  for (Client& client : clients_) {
    if (!waits.ReadyDescriptor(client.fd.get()))
      continue;
    char buffer[4096];
    long n = FileIo::Read(client.fd.get(), buffer, sizeof buffer);
    if (n <= 0) {
      // EAGAIN and EINTR leave the client for the next round; end of file or any other error
      // closes it.
      if (n < 0 && (errno == EAGAIN || errno == EINTR))
        continue;
      client.fd.Reset();
      continue;
    }
    client.input.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    // A failed send resets fd, which ends this loop and leaves later lines unanswered.
    while (client.fd && (end = client.input.find('\n')) != std::string::npos) {
      std::string command = client.input.substr(0, end);
      client.input.erase(0, end + 1);
      if (!command.empty() && command.back() == '\r')
        command.pop_back();
      if (UnixSocket::Send(client.fd.get(), handler(command) + "\n") < 0)
        client.fd.Reset();
    }
    // Checked after complete lines are consumed, so only an unfinished line over the limit drops
    // the client.
    if (client.input.size() > LongestCommand)
      client.fd.Reset();
  }
  // Closed clients are removed after the loop so the range-for is never invalidated.
  std::erase_if(clients_, [](const Client& client) { return !client.fd; });
  if (waits.ReadyDescriptor(listener_.get()))
    while (OwnedFd fd = UnixSocket::Accept(listener_.get()))
      clients_.push_back({std::move(fd), {}});
}
