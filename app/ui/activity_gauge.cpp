#include "app/ui/activity_gauge.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

void ActivityGauge::SetPosition(int value) {
  value = std::clamp(value, minimum(), maximum());
  if (value == this->value())
    return;
  // A second position before the first was drawn (the start again at 0 once full, then the
  // step): the first is drawn now, as the bar would have drawn it, so that the bar decides on the
  // second from what it shows.
  if (drawPending_)
    repaint();
  // A bar that decides to show its new value has its window drawn at once, by an update request
  // sent to the window. That request is held back and posted instead: what the bar marked to be
  // drawn is drawn when the event loop comes to it.
  QWidget* top = window();
  drawAsked_ = false;
  top->installEventFilter(this);
  setValue(value);
  top->removeEventFilter(this);
  if (drawAsked_) {
    drawPending_ = true;
    QCoreApplication::postEvent(top, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
}

void ActivityGauge::paintEvent(QPaintEvent* event) {
  drawPending_ = false;
  QProgressBar::paintEvent(event);
}

bool ActivityGauge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::UpdateRequest) {
    drawAsked_ = true;
    return true;
  }
  return QProgressBar::eventFilter(watched, event);
}
