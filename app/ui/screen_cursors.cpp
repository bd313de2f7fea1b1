#include "app/ui/screen_cursors.h"

#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <map>

namespace ScreenCursors {
namespace {

std::map<int, QCursor>& Cursors() {
  static std::map<int, QCursor> cursors;
  return cursors;
}

// A lens with a handle to the lower right; the hot spot is the lens's centre.
QCursor ZoomCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.drawLine(QPointF(18, 18), QPointF(27, 27));
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(18, 18), QPointF(27, 27));
  p.end();
  return QCursor(pixmap, 12, 12);
}

}  // namespace

void Install(QObject* owner) {
  Cursors()[crZoom] = ZoomCursor();
  // The pixmaps must go while the application still exists.
  QObject::connect(owner, &QObject::destroyed, [] { Cursors().clear(); });
}

QCursor Get(int index) {
  const auto found = Cursors().find(index);
  return found == Cursors().end() ? QCursor(Qt::ArrowCursor) : found->second;
}

}  // namespace ScreenCursors
