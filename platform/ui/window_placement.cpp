#include "platform/ui/window_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The frame a window manager usually puts around a window (a title bar and thin borders), for a
// window that is not framed yet when no other window is.
constexpr QMargins UsualFrame(4, 30, 4, 4);

bool Framed(const QWidget& window) {
  return window.frameGeometry() != window.geometry();
}

QMargins MarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// The frame the window has, or will have once the window manager has framed it like the
// program's other windows.
QMargins FrameMargins(const QWidget& window) {
  if (Framed(window))
    return MarginsOf(window);
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &window && other->isVisible() && Framed(*other))
      return MarginsOf(*other);
  return UsualFrame;
}

// Puts the window's frame's top left corner at a point. A window not framed yet is placed by
// where its inside goes, which the frame it will get then surrounds.
void MoveFrameTo(QWidget& window, QPoint frameTopLeft, const QMargins& margins) {
  if (!Framed(window))
    frameTopLeft += QPoint(margins.left(), margins.top());
  window.move(frameTopLeft);
}

// The windows placed here: windows and dialogs, not menus, tool tips or pop-ups.
bool IsPlaced(const QWidget& window) {
  if (!window.isWindow() || qobject_cast<const QMenu*>(&window))
    return false;
  switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

void Place(QWidget& window) {
  // A dialog takes its place over its parent itself; another window of another one is put there.
  if (!window.testAttribute(Qt::WA_Moved) && qobject_cast<QDialog*>(&window) == nullptr)
    if (const QWidget* parent = window.parentWidget()) {
      WindowPlacement::CentreOver(window, *parent);
      return;
    }
  WindowPlacement::KeepOnScreen(window);
}

class Placer final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (IsPlaced(*window))
        Place(*window);
    }
    return false;
  }
};

}  // namespace

namespace WindowPlacement {

void Install() {
  static Placer* placer = nullptr;
  if (placer != nullptr)
    return;
  placer = new Placer(qApp);
  qApp->installEventFilter(placer);
}

QRect FrameOnArea(const QRect& wantedFrame, const QMargins& margins, const QSize& minimum,
                  const QRect& area) {
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QSize inside =
      (wantedFrame.size() - frame).boundedTo(area.size() - frame).expandedTo(minimum);
  const QSize size = inside + frame;
  // Right and bottom first: a window larger than the area keeps its title bar on it.
  const int x =
      std::max(std::min(wantedFrame.x(), area.x() + area.width() - size.width()), area.x());
  const int y =
      std::max(std::min(wantedFrame.y(), area.y() + area.height() - size.height()), area.y());
  return {QPoint(x, y), size};
}

QRect CascadePlace(const QRect& area, const QSize& size, const std::optional<QPoint>& previous,
                   int step) {
  if (previous) {
    const QRect next(*previous + QPoint(step, step), size);
    if (area.contains(next))
      return next;
  }
  return {area.topLeft(), size};
}

void CentreOver(QWidget& window, const QWidget& over) {
  const QWidget& target = *over.window();
  const QMargins margins = FrameMargins(window);
  const QRect frame = window.geometry().marginsAdded(margins);
  QRect centred(QPoint(), frame.size());
  centred.moveCenter(target.frameGeometry().center());
  MoveFrameTo(window, centred.topLeft(), margins);
  KeepOnScreen(window);
}

void KeepOnScreen(QWidget& window) {
  const QMargins margins = FrameMargins(window);
  const QRect frame = window.geometry().marginsAdded(margins);
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr)
    screen = window.screen();
  if (screen == nullptr)
    return;
  const QRect placed =
      FrameOnArea(frame, margins, window.minimumSize(), screen->availableGeometry());
  if (placed.size() != frame.size())
    window.resize(placed.size().shrunkBy(margins));
  // A window that has no place yet is left for the window manager to place.
  if (placed.topLeft() != frame.topLeft() && window.testAttribute(Qt::WA_Moved))
    MoveFrameTo(window, placed.topLeft(), margins);
}

QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QMargins margins = FrameMargins(window);
  return screen->availableGeometry().size().shrunkBy(margins);
}

}  // namespace WindowPlacement
