#pragma once

#include <QCoreApplication>

// Runs what waits in the event loop (a window's fields shown again once for all the changes
// since, queued calls), as the program's loop does before the user sees the window again.
inline void LetEventsRun() {
  QCoreApplication::processEvents();
}
