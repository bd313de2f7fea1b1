#pragma once

#include <string>

#include "platform/owned_fd.h"

// The master side of a new pseudo-terminal, for a program that plays a serial device (the
// emulator, the test peer PtyPair); the one place pseudo-terminals are made. The line is
// raw (no echo, no CR/LF translation, 8-bit) before anyone sees its slave path, and the master
// keeps its own descriptor of the slave open: another program may open, close and reopen the
// slave without the master ever seeing a hang-up. The master is non-blocking.
// Owned by its creator; one thread.
class PseudoTerminal {
 public:
  // Opens and prepares a pseudo-terminal. Throws std::system_error naming the failing step.
  static PseudoTerminal Open();

  int master() const { return master_.get(); }
  // The descriptor of the slave that the master keeps open.
  int slave() const { return slave_.get(); }
  // The slave device, "/dev/pts/N".
  const std::string& slavePath() const { return slavePath_; }
  bool isOpen() const { return master_.valid(); }

  // Closes both sides: the slave's users see a hang-up.
  void Close();

 private:
  PseudoTerminal() = default;

  OwnedFd master_;
  OwnedFd slave_;
  std::string slavePath_;
};
