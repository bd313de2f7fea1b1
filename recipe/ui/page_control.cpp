#include "recipe/ui/page_control.h"

#include <QEvent>
#include <QTabBar>

bool PageControl::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    const THints now{sizeHint(), minimumSizeHint(), tabBar()->sizeHint()};
    // Nothing the layout reads has changed: the same geometry would come out.
    if (laidOutFor_ == now)
      return true;
    laidOutFor_ = now;
  }
  return QTabWidget::event(event);
}
