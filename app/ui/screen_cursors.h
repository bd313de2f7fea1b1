#pragma once

#include <QCursor>

class QObject;

// The program's own cursors, by number, installed when the main window is created and kept while
// it lives.
namespace ScreenCursors {

// The waveform designer's zoom cursor: a magnifying glass.
inline constexpr int crZoom = 1;

// Installs the cursors for as long as owner lives.
void Install(QObject* owner);

// An installed cursor; the arrow for a number without one.
QCursor Get(int index);

}  // namespace ScreenCursors
