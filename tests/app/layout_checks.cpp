#include "tests/app/layout_checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/event_loop.h"

namespace {

// Controls of a grid's row (and a table's cell controls) are taken as sharing their row when
// their vertical centres lie this close.
constexpr int RowCentreTolerance = 2;

// Children whose place Qt or the user decides, where overlapping or running past the edge is
// how they work: Qt's own parts (named "qt_..."), what a scroll area or a recipe area scrolls,
// the recipe windows in their area, a tool bar's overflow.
bool LaidOutByQt(const QWidget* child) {
  const QWidget* parent = child->parentWidget();
  return child->objectName().startsWith("qt_") || qobject_cast<const QMdiSubWindow*>(child) ||
         (parent && parent->objectName() == "qt_scrollarea_viewport") ||
         (parent && qobject_cast<const QToolBar*>(parent));
}

// Siblings that a grid puts in one cell are stacked on purpose (a label over a picture).
bool StackedInOneCell(const QWidget* parent, const QWidget* a, const QWidget* b) {
  const auto* grid = qobject_cast<const QGridLayout*>(parent->layout());
  if (!grid)
    return false;
  const int ia = grid->indexOf(a), ib = grid->indexOf(b);
  if (ia < 0 || ib < 0)
    return false;
  int ra, ca, rsa, csa, rb, cb, rsb, csb;
  grid->getItemPosition(ia, &ra, &ca, &rsa, &csa);
  grid->getItemPosition(ib, &rb, &cb, &rsb, &csb);
  return ra == rb && ca == cb;
}

// A label that shows plain text (no picture, no rich text).
bool ShowsPlainText(const QLabel* label) {
  if (label == nullptr || label->text().isEmpty() || !label->pixmap().isNull())
    return false;
  return label->textFormat() == Qt::PlainText ||
         (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Plain text shown on one line, whose width is what the control needs: a label's, a button's, a
// tool button's that shows its caption (not only its picture or arrow).
bool ShowsOneLineOfText(const QWidget* child) {
  if (const auto* label = qobject_cast<const QLabel*>(child))
    return !label->wordWrap() && ShowsPlainText(label);
  if (const auto* tool = qobject_cast<const QToolButton*>(child))
    return !tool->text().isEmpty() && tool->arrowType() == Qt::NoArrow &&
           (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull());
  if (const auto* button = qobject_cast<const QAbstractButton*>(child))
    return !button->text().isEmpty();
  return false;
}

// A label whose text wraps onto lines: some of its text is cut when a line (a word that does not
// break) is wider than the label, or the lines are higher than it. Empty when nothing is cut.
QString WrappedTextCut(const QWidget* child) {
  const auto* label = qobject_cast<const QLabel*>(child);
  if (label == nullptr || !label->wordWrap() || !ShowsPlainText(label))
    return {};
  const QRect room = label->contentsRect().marginsRemoved(
      QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  qreal widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  if (widest > room.width() + 0.5)
    return QString("a line %1 wide in %2").arg(qCeil(widest)).arg(room.width());
  if (height > room.height() + 0.5)
    return QString("lines %1 high in %2").arg(qCeil(height)).arg(room.height());
  return {};
}

// A control with a text (a label, a box, a button) lower than its text needs: the text is cut.
bool TooLowForItsText(const QWidget* child) {
  if (!ShowsOneLineOfText(child))
    return false;
  return child->height() < child->minimumSizeHint().height();
}

// The width a control's text needs: a push button's text with the button's margins and frame
// (not the width the style gives every button at least), any other control's size hint.
int TextWidthNeeded(const QWidget* child) {
  const auto* button = qobject_cast<const QPushButton*>(child);
  if (!button)
    return child->minimumSizeHint().width();
  const QStyle* style = button->style();
  return button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) +
         style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// A control narrower than its text: the text is cut (also where the layout gives the control
// only what is left: a status line's piece cut at the window's edge is cut all the same).
bool TooNarrowForItsText(const QWidget* child) {
  return ShowsOneLineOfText(child) && child->width() < TextWidthNeeded(child);
}

// The vertical centre, doubled to stay in whole pixels.
int DoubledCentre(const QRect& rect) {
  return 2 * rect.top() + rect.height();
}

bool SharesCentre(const QRect& a, const QRect& b) {
  return std::abs(DoubledCentre(a) - DoubledCentre(b)) <= 2 * RowCentreTolerance;
}

// The rows of a grid or form layout: widgets in one row (spanning no further row, with no
// vertical alignment of their own) share their vertical centre.
void CheckRows(const QWidget* parent, QStringList& faults) {
  struct RowItem {
    int row;
    const QWidget* widget;
  };
  std::vector<RowItem> items;
  QLayout* layout = parent->layout();
  if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
    for (int i = 0; i < grid->count(); ++i) {
      QLayoutItem* item = grid->itemAt(i);
      const QWidget* widget = item->widget();
      int row, column, rowSpan, columnSpan;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      if (widget && widget->isVisible() && rowSpan == 1 &&
          !(item->alignment() & Qt::AlignVertical_Mask))
        items.push_back({row, widget});
    }
  } else if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
    for (int i = 0; i < form->count(); ++i) {
      QLayoutItem* item = form->itemAt(i);
      int row;
      QFormLayout::ItemRole role;
      form->getItemPosition(i, &row, &role);
      if (item->widget() && item->widget()->isVisible() && role != QFormLayout::SpanningRole)
        items.push_back({row, item->widget()});
    }
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (items[i].row == items[j].row &&
          !SharesCentre(items[i].widget->geometry(), items[j].widget->geometry()))
        faults << LayoutChecks::Name(items[i].widget) + " and " +
                      LayoutChecks::Name(items[j].widget) + " are not centred on their row";
}

// The width an item's text and picture need in a view.
int NeededWidth(const QAbstractItemView& view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
  option.features = QStyleOptionViewItem::HasDisplay;
  return view.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

// Items of a view whose text is elided although the view has room for it: the columns could
// share the view's width so that it fits (the others are wider than what they show, or the view
// is wider than its columns). Cell controls of a table are centred on their cell's row.
void CheckItemView(const QAbstractItemView* view, QStringList& faults) {
  const QAbstractItemModel* model = view->model();
  if (!model)
    return;
  const auto* tree = qobject_cast<const QTreeView*>(view);
  // Every shown row: a tree's top-level rows and those under expanded ones.
  std::vector<QModelIndex> rows;
  std::vector<QModelIndex> pending = {QModelIndex()};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      rows.push_back(index);
      if (tree && tree->isExpanded(index))
        pending.push_back(index);
    }
  }
  const int columns = model->columnCount();
  std::vector<int> need(columns, 0), have(columns, 0);
  for (int column = 0; column < columns; ++column)
    for (const QModelIndex& row : rows) {
      const QModelIndex index = row.siblingAtColumn(column);
      const QRect rect = view->visualRect(index);
      if (rect.isEmpty())
        continue;
      have[column] = std::max(have[column], rect.width());
      if (!index.data(Qt::DisplayRole).toString().isEmpty())
        need[column] = std::max(need[column], NeededWidth(*view, index));
    }
  int spare = view->viewport()->width();
  for (int column = 0; column < columns; ++column)
    spare -= have[column];
  spare = std::max(spare, 0);
  for (int column = 0; column < columns; ++column)
    spare += std::max(0, have[column] - need[column]);
  for (const QModelIndex& row : rows)
    for (int column = 0; column < columns; ++column) {
      const QModelIndex index = row.siblingAtColumn(column);
      const QRect rect = view->visualRect(index);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (rect.isEmpty() || text.isEmpty())
        continue;
      const int deficit = NeededWidth(*view, index) - rect.width();
      if (deficit > 0 && deficit <= spare)
        faults << LayoutChecks::Name(view) + QString(
                                                 ": \"%1\" is elided, %2 pixels short, with %3 "
                                                 "to spare")
                                                 .arg(text)
                                                 .arg(deficit)
                                                 .arg(spare);
    }
  // A view that does not scroll shows all its rows.
  const QScrollBar* bar = view->verticalScrollBar();
  if (!(bar->isVisible() && bar->maximum() > 0))
    for (const QModelIndex& row : rows)
      if (const QRect rect = view->visualRect(row);
          !rect.isEmpty() && !view->viewport()->rect().contains(rect))
        faults << LayoutChecks::Name(view) + QString(": row %1 is cut").arg(row.row());
  if (const auto* table = qobject_cast<const QTableWidget*>(view))
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        if (const QWidget* cell = table->cellWidget(row, column);
            cell && cell->isVisible() &&
            !SharesCentre(cell->geometry(), table->visualRect(table->model()->index(row, column))))
          faults << LayoutChecks::Name(cell) + QString(" is not centred on row %1").arg(row);
}

// What is wrong with the visible controls under widget, one line each.
void Check(const QWidget* widget, QStringList& faults) {
  std::vector<const QWidget*> shown;
  for (const QObject* object : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisible())
      continue;
    Check(child, faults);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(child))
      CheckItemView(view, faults);
    if (LaidOutByQt(child))
      continue;
    if (!widget->rect().contains(child->geometry()))
      faults << LayoutChecks::Name(child) + " is cut by its parent";
    if (TooLowForItsText(child))
      faults << LayoutChecks::Name(child) + QString(" is %1 high, its text needs %2")
                                                .arg(child->height())
                                                .arg(child->minimumSizeHint().height());
    if (TooNarrowForItsText(child))
      faults << LayoutChecks::Name(child) + QString(" is %1 wide, its text needs %2")
                                                .arg(child->width())
                                                .arg(TextWidthNeeded(child));
    if (const QString cut = WrappedTextCut(child); !cut.isEmpty())
      faults << LayoutChecks::Name(child) + " cuts its text: " + cut;
    shown.push_back(child);
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()) &&
          !StackedInOneCell(widget, shown[i], shown[j]))
        faults << LayoutChecks::Name(shown[i]) + " overlaps " + LayoutChecks::Name(shown[j]);
  CheckRows(widget, faults);
}

}  // namespace

namespace LayoutChecks {

QString Name(const QWidget* widget) {
  QString name = widget->metaObject()->className();
  if (!widget->objectName().isEmpty())
    name += " '" + widget->objectName() + "'";
  if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
    name += " \"" + label->text() + "\"";
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
      button && !button->text().isEmpty())
    name += " \"" + button->text() + "\"";
  if (const QWidget* parent = widget->parentWidget())
    name += " in " + QString(parent->metaObject()->className()) + " '" + parent->objectName() + "'";
  return name;
}

QStringList Faults(const QWidget& window) {
  QStringList faults;
  const QScreen* screen = window.screen();
  if (screen && !screen->availableGeometry().contains(window.frameGeometry())) {
    const QRect frame = window.frameGeometry();
    const QRect area = screen->availableGeometry();
    faults << QString("the window at (%1, %2) %3 x %4 is not inside the screen's area %5 x %6")
                  .arg(frame.x())
                  .arg(frame.y())
                  .arg(frame.width())
                  .arg(frame.height())
                  .arg(area.width())
                  .arg(area.height());
  }
  Check(&window, faults);
  return faults;
}

QStringList FaultsOnEveryPage(QWidget& window, const QString& name) {
  QStringList faults = Faults(window);
  Snapshot(window, name.toUtf8().constData());
  for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
    // Not those of the window's dialogs.
    if (pages->window() != &window)
      continue;
    const int shown = pages->currentIndex();
    for (int page = 0; page < pages->count(); ++page) {
      if (page == shown)
        continue;
      pages->setCurrentIndex(page);
      for (int i = 0; i < 3; ++i)
        LetEventsRun();
      Snapshot(window, QString("%1-%2").arg(name).arg(page).toUtf8().constData());
      // What is wrong on every page is told once.
      for (const QString& fault : Faults(window))
        if (!faults.contains(fault))
          faults << QString("page \"%1\": %2").arg(pages->tabText(page), fault);
    }
    pages->setCurrentIndex(shown);
    LetEventsRun();
  }
  faults.removeDuplicates();
  return faults;
}

}  // namespace LayoutChecks
