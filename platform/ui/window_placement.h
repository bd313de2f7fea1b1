#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where the program's windows open on the desktop. A window that the program gives no place of
// its own and that belongs to another window (a tool window of the main window) opens centred
// over that window, as a dialog does; and every window whose place would put a part of it off
// the screen's available area (the screen without the desktop's panels) is moved onto it, and
// made smaller when it is larger than the area, down to its minimum size. A window manager
// frames a window only once it is shown: until then the frame of a window already framed stands
// for it. Installed once on the application by the main block; main thread only.
namespace WindowPlacement {

// Places every top-level window as it shows (menus, tool tips and pop-ups aside).
void Install();

// The place a window of the given frame margins and size takes inside area, nearest to its
// wanted frame: moved as little as it takes, and no larger than the area (nor smaller than
// minimum). The result is the window's frame.
QRect FrameOnArea(const QRect& wantedFrame, const QMargins& margins, const QSize& minimum,
                  const QRect& area);

// The place of a new window among windows that cascade inside an area (the recipe windows in the
// main window's workspace): a step down and right from the window opened before it (previous, its
// top left corner), or the area's top left for the first; and the top left again when the window
// would not lie wholly inside the area there. A window larger than the area starts at its top
// left. The result is the window's rectangle in the area's coordinates.
QRect CascadePlace(const QRect& area, const QSize& size, const std::optional<QPoint>& previous,
                   int step);

// Centres window over the window of another widget, then keeps it on the screen.
void CentreOver(QWidget& window, const QWidget& over);
// Moves (and shrinks) window so that its frame lies on its screen's available area.
void KeepOnScreen(QWidget& window);

// The largest size window may take (its frame aside) on the available area of the screen it
// opens on.
QSize RoomOnScreen(const QWidget& window);

}  // namespace WindowPlacement
