/*
 * Lays out the channel table so that each row fits both its text and the controls put into it.
 * FitToFont sizes the rows and the control columns from the font and the controls' size hints; it
 * runs after construction, after each SetControls and on each font or style change. The size hints
 * are computed from those sizes, so the layout gives the grid exactly its rows' height and enough
 * width for the readings and units.
 */
#include "recipe/ui/channel_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

namespace {

// Room above and below a row's text, and beside a control.
constexpr int RowPadding = 4;
constexpr int ControlPadding = 4;

}  // namespace

ChannelGrid::ChannelGrid(QWidget* parent) : QTableWidget(Channels, ColumnCount, parent) {
  setObjectName("VinStringGrid");
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(false);
  setFrameShape(QFrame::NoFrame);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideRight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QHeaderView* columns = horizontalHeader();
  columns->setMinimumSectionSize(0);
  columns->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
  columns->setSectionResizeMode(ValueColumn, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(UnitColumn, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(XLColumn, QHeaderView::Fixed);
  columns->setSectionResizeMode(ScopeColumn, QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Items go only into the three text columns; the control columns hold widgets.
  for (int row = 0; row < Channels; ++row)
    for (int column = NameColumn; column <= UnitColumn; ++column)
      setItem(row, column, new QTableWidgetItem);
  FitToFont();
}

void ChannelGrid::SetControls(int channel, QWidget* xlBox, QWidget* scopeButton) {
  setCellWidget(channel, XLColumn, xlBox);
  setCellWidget(channel, ScopeColumn, scopeButton);
  FitToFont();
}

void ChannelGrid::FitToFont() {
  // A row starts at one font line plus padding (a 15-pixel line gives 19), and a control with a
  // 24-pixel hint raises every row to 24.
  int rowHeight = fontMetrics().height() + RowPadding;
  int controlWidth = 0;
  for (int row = 0; row < Channels; ++row)
    for (const int column : {XLColumn, ScopeColumn})
      if (const QWidget* control = cellWidget(row, column)) {
        const QSize size = control->sizeHint();
        rowHeight = std::max(rowHeight, size.height());
        // Both control columns take the widest control plus padding; with no controls set they are
        // 0 wide.
        controlWidth = std::max(controlWidth, size.width() + ControlPadding);
      }
  verticalHeader()->setDefaultSectionSize(rowHeight);
  for (int row = 0; row < Channels; ++row)
    setRowHeight(row, rowHeight);
  setColumnWidth(XLColumn, controlWidth);
  setColumnWidth(ScopeColumn, controlWidth);
  updateGeometry();
}

QSize ChannelGrid::sizeHint() const {
  // The preferred size is the minimum; the Expanding horizontal policy still lets the layout widen
  // the grid.
  return minimumSizeHint();
}

QSize ChannelGrid::minimumSizeHint() const {
  // Room for the controls, a few characters of the name and the widest reading and unit.
  int width =
      columnWidth(XLColumn) + columnWidth(ScopeColumn) + fontMetrics().averageCharWidth() * 4;
  // The widest text in each of these columns.
  for (const int column : {ValueColumn, UnitColumn})
    width += sizeHintForColumn(column);
  int height = 0;
  for (int row = 0; row < Channels; ++row)
    height += rowHeight(row);
  return {width, height};
}

void ChannelGrid::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  // A new font or style changes line and control heights, so the rows are fitted again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    FitToFont();
}
