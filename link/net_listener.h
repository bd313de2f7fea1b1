#pragma once

#include <string>
#include <vector>

// What the command engine announces about its sends to whoever listens (the main window keeps
// its task timer off while a line goes out, steps the progress gauge of a long operation, and
// shows stale replies in its message memo). The engine knows its listeners by this interface
// only; each overrides what it needs. Listeners are registered with TNetForm::AddListener and
// must be removed before they go. Called on the main thread from inside an exchange: a listener
// never starts an exchange of its own.
class INetListener {
 public:
  virtual ~INetListener() = default;

  // A request line is about to be framed and written; and that send is over (written, failed
  // or given up). Every start is followed by one finish, also when the send failed.
  virtual void SendStarting() {}
  virtual void SendFinished() {}
  // One request line went out on the port.
  virtual void RequestWritten() {}
  // Replies that no exchange took were found before a send and are reported: `lines` are shown
  // while the box asks ("Last write:" and the last request line, "Trying to send:" and the line
  // about to go, then each stale reply, request lines with their line end), and taken away once
  // the box is closed.
  virtual void StaleRepliesShown(const std::vector<std::string>& lines) { (void)lines; }
  virtual void StaleRepliesDismissed() {}
};
