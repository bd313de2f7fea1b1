#include "platform/ui/fitting_scroll_area.h"

#include <QFontMetrics>
#include <QLayout>

FittingScrollArea::FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
}

QSize FittingScrollArea::sizeHint() const {
  return widget() != nullptr ? widget()->sizeHint() : QScrollArea::sizeHint();
}

QSize FittingScrollArea::minimumSizeHint() const {
  // A few lines of the contents stay in view, however small the window.
  const int line = fontMetrics().height();
  return {10 * line, 5 * line};
}

namespace {

// A layout and every layout and item under it forget the sizes they worked out.
void Forget(QLayout& layout) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    item->invalidate();
    if (QLayout* inner = item->layout())
      Forget(*inner);
    else if (QWidget* widget = item->widget(); widget != nullptr && widget->layout() != nullptr)
      Forget(*widget->layout());
  }
  layout.invalidate();
}

}  // namespace

void FittingScrollArea::ContentsChanged() {
  if (widget() != nullptr && widget()->layout() != nullptr)
    Forget(*widget()->layout());
  updateGeometry();
}
