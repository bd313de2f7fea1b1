/*
 * Mirrors a TObjectsTree in a QTreeWidget. Attach builds one item per node in the tree's
 * GetFirstNode/GetNext order and then registers as a view, after which the tree's NodeAdded,
 * NodeRemoving, NodeChanged and ChildrenReordered calls keep the items in step. items_ maps each
 * node to its item and is the only link between the two; NodeOf searches it linearly. A drag
 * carries the first dragged item's node encoded by TreeDrag, and a mouse release over a selected
 * item is passed on as NodeMouseUp.
 */
#include "app/ui/objects_tree_view.h"

#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

#include "link/tree_drag.h"
#include "platform/ui/qt_text.h"

ObjectsTreeView::ObjectsTreeView(const TreeImageList& images, QWidget* parent)
    : QTreeWidget(parent), images_(images) {
  setObjectName("TreeView");
  setHeaderHidden(true);
  setColumnCount(1);
  setIconSize(QSize(TreeImageList::ImageSize, TreeImageList::ImageSize));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  // The selection is drawn alike with and without the focus, so that it stays visible while a
  // popup menu or a recipe window has the focus.
  QPalette shown = palette();
  // Copies the active highlight colours onto the inactive colour group.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    shown.setColor(QPalette::Inactive, role, shown.color(QPalette::Active, role));
  setPalette(shown);
}

ObjectsTreeView::~ObjectsTreeView() {
  Detach();
}

void ObjectsTreeView::Attach(TObjectsTree& tree) {
  // Detaching first means a second Attach leaves no registration with the old tree and no stale
  // items.
  Detach();
  tree_ = &tree;
  // AddItem finds a parent's item through items_, so a parent must come before its children in
  // this order; a child whose parent has no item yet lands at the top level.
  for (const TTreeNode* node = tree.GetFirstNode(); node != nullptr; node = tree.GetNext(node))
    AddItem(const_cast<TTreeNode&>(*node));
  tree.AddView(*this);
}

void ObjectsTreeView::Detach() {
  if (tree_ != nullptr)
    tree_->RemoveView(*this);
  tree_ = nullptr;
  // items_ is emptied along with clear(), which deletes every item, so the map never keeps
  // pointers to deleted items.
  items_.clear();
  clear();
}

QTreeWidgetItem* ObjectsTreeView::ItemOf(const TTreeNode* node) const {
  const auto found = items_.find(node);
  return found == items_.end() ? nullptr : found->second;
}

TTreeNode* ObjectsTreeView::NodeOf(const QTreeWidgetItem* item) const {
  if (item == nullptr)
    return nullptr;
  // A linear search over every node, so its cost grows with the tree.
  for (const auto& [node, shown] : items_)
    if (shown == item)
      return const_cast<TTreeNode*>(node);
  return nullptr;
}

TTreeNode* ObjectsTreeView::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : NodeOf(selected.front());
}

void ObjectsTreeView::mousePressEvent(QMouseEvent* event) {
  // The right button selects before its popup menu opens.
  if (event->button() == Qt::RightButton)
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
      setCurrentItem(item);
  // Base handling runs after the right-button selection, so the popup's owner sees the clicked
  // node as selected.
  QTreeWidget::mousePressEvent(event);
}

void ObjectsTreeView::mouseReleaseEvent(QMouseEvent* event) {
  // Base handling runs first, so a left click's selection is already made when the item is checked
  // below.
  QTreeWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(at);
  // A release over empty space or over an unselected item emits nothing.
  if (item != nullptr && item->isSelected())
    emit NodeMouseUp(event->button(), at);
}

QStringList ObjectsTreeView::mimeTypes() const {
  return {TreeDrag::MimeType};
}

QMimeData* ObjectsTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  // Only the first dragged item is encoded; single selection normally leaves just one.
  const TTreeNode* node = items.isEmpty() ? nullptr : NodeOf(items.front());
  if (node == nullptr)
    return nullptr;
  auto* data = new QMimeData;
  data->setData(TreeDrag::MimeType, QByteArray::fromStdString(TreeDrag::Encode(*node)));
  return data;
}

QTreeWidgetItem* ObjectsTreeView::AddItem(TTreeNode& node) {
  auto* item = new QTreeWidgetItem;
  Show(node, *item);
  // A negative Index() is clamped to 0, and an index past the end to the current count, so the
  // item goes first or last; for example, Index 7 under a parent with 3 children inserts at 3.
  const int index = std::max(0, node.Index());
  if (QTreeWidgetItem* parent = ItemOf(node.Parent()))
    parent->insertChild(std::min(index, parent->childCount()), item);
  else
    insertTopLevelItem(std::min(index, topLevelItemCount()), item);
  items_[&node] = item;
  return item;
}

void ObjectsTreeView::Show(const TTreeNode& node, QTreeWidgetItem& item) const {
  item.setText(0, QtText::ToQString(node.Text()));
  item.setIcon(0, images_.Icon(node.ImageIndex(), node.SelectedIndex(), node.OverlayIndex()));
}

// Removes the node and, recursively, every descendant from items_; deleting the Qt item also
// deletes its child items, so without this the map would keep their pointers.
void ObjectsTreeView::Forget(const TTreeNode& node) {
  for (int i = 0; i < node.Count(); ++i)
    Forget(*node.Item(i));
  items_.erase(&node);
}

void ObjectsTreeView::NodeAdded(TTreeNode& node) {
  // A node reported again while it already has an item is not shown twice.
  if (ItemOf(&node) == nullptr)
    AddItem(node);
}

void ObjectsTreeView::NodeRemoving(TTreeNode& node) {
  QTreeWidgetItem* item = ItemOf(&node);
  Forget(node);
  delete item;  // takes its children with it
}

void ObjectsTreeView::NodeChanged(TTreeNode& node) {
  if (QTreeWidgetItem* item = ItemOf(&node))
    Show(node, *item);
}

void ObjectsTreeView::ChildrenReordered(TTreeNode& parent) {
  QTreeWidgetItem* parentItem = ItemOf(&parent);
  if (parentItem == nullptr)
    return;
  const bool expanded = parentItem->isExpanded();
  // Every child item is taken out, the ones whose nodes the parent still lists are put back in its
  // current order, and the expanded state saved above is set again afterwards.
  QList<QTreeWidgetItem*> taken = parentItem->takeChildren();
  for (int i = 0; i < parent.Count(); ++i)
    if (QTreeWidgetItem* child = ItemOf(parent.Item(i))) {
      parentItem->addChild(child);
      taken.removeOne(child);
    }
  qDeleteAll(taken);  // items of no node (none expected)
  parentItem->setExpanded(expanded);
}

void ObjectsTreeView::Repaint() {
  // update() only schedules a paint; repaint() below paints before returning.
  viewport()->update();
}

void ObjectsTreeView::RepaintNow() {
  viewport()->repaint();
}
