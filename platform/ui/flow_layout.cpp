/*
 * Lays out items in wrapping rows: Arrange walks the items in order, putting each on the current
 * row until the next would pass the right edge, then closes that row at its tallest item and
 * starts another below. setGeometry and heightForWidth share Arrange, one placing and one only
 * measuring, so the height reported for a width is what the rows take at it. Empty (hidden) items
 * take no room. Each change to the items or the spacing invalidates the layout so sizes are worked
 * out again.
 */
#include "platform/ui/flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// The room an item takes: its size hint, never less than its minimum.
QSize RoomOf(const QLayoutItem& item) {
  return item.sizeHint().expandedTo(item.minimumSize());
}

}  // namespace

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {}

FlowLayout::~FlowLayout() {
  // takeAt gives nullptr once no items are left, ending the loop; the layout owns its items, so
  // each is deleted.
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

int FlowLayout::count() const {
  return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  // value gives nullptr for an index out of range, which tells a caller walking the items that it
  // has reached the end.
  return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size())
    return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

void FlowLayout::setSpacing(int spacing) {
  spacing_ = spacing;
  invalidate();
}

int FlowLayout::heightForWidth(int width) const {
  return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const QSize size = RoomOf(*item);
    width += size.width();
    height = std::max(height, size.height());
    ++shown;
  }
  // Spacing goes only between shown items: widths 40, 50 and 60 with spacing 6 give 150 + 12 =
  // 162, plus the margins.
  width += std::max(0, shown - 1) * spacing_;
  const QMargins margins = contentsMargins();
  return QSize(width, height).grownBy(margins);
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty())
      size = size.expandedTo(RoomOf(*item));
  return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
  const QRect inside = rect.marginsRemoved(contentsMargins());
  struct Placed {
    QLayoutItem* item;
    QSize size;
  };
  std::vector<Placed> row;
  int top = inside.top();
  // Sets the row's widgets from the left, centred on the row's height; the row's height.
  auto finishRow = [&] {
    int height = 0;
    for (const Placed& placed : row)
      height = std::max(height, placed.size.height());
    int x = inside.left();
    for (const Placed& placed : row) {
      if (place)
        placed.item->setGeometry(
            QRect(QPoint(x, top + (height - placed.size.height()) / 2), placed.size));
      x += placed.size.width() + spacing_;
    }
    row.clear();
    return height;
  };
  int x = inside.left();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const QSize size = RoomOf(*item);
    // A row is never left empty, so an item wider than the whole width still gets a row of its
    // own. right() is left + width - 1, hence the + 1: at width 100 an item ending at x = 100
    // still fits.
    if (!row.empty() && x + size.width() > inside.right() + 1) {
      top += finishRow() + spacing_;
      x = inside.left();
    }
    row.push_back({item, size});
    x += size.width() + spacing_;
  }
  if (!row.empty())
    top += finishRow();
  const QMargins margins = contentsMargins();
  // With no shown items this is the margins alone.
  return top - inside.top() + margins.top() + margins.bottom();
}
