#pragma once

// SIGTERM and SIGINT as ordinary events: the program closes its main window as the user would,
// instead of dying with unsaved settings. The handler only writes a byte to a pipe; the event
// loop watches the pipe's read end.
namespace TerminationSignals {

// Installs the handlers (once); the pipe's read end, non-blocking, or -1 when it cannot be set up
// (the signals then keep their default action).
int Install();

// Empties the pipe; true when a signal had arrived.
bool Drain(int fd);

}  // namespace TerminationSignals
