#pragma once

#include <QTreeWidget>
#include <unordered_map>

#include "app/ui/tree_images.h"
#include "link/objects_tree.h"

// The objects tree view ("TreeView"): shows the main window's objects tree (TObjectsTree) and
// follows its changes, one widget item per node. The tree stays the model; this view holds nothing
// but the items. A node's change sets its item at once and Qt paints it with the next paint; only a
// repaint asked for now (before the handshake blocks the main thread) paints at once. A node can be
// dragged onto recipe windows and elements: the drag carries its TreeDrag payload. A right click
// selects the node under it, as a left click does; the selection stays visible while the tree has
// no focus. A child of the main window; main thread only.
class ObjectsTreeView final : public QTreeWidget, public IObjectsTreeView {
  Q_OBJECT

 public:
  ObjectsTreeView(const TreeImageList& images, QWidget* parent);
  ~ObjectsTreeView() override;

  // Shows tree (its nodes so far) and follows it from now on.
  void Attach(TObjectsTree& tree);
  void Detach();

  // The item showing node; nullptr when none does.
  QTreeWidgetItem* ItemOf(const TTreeNode* node) const;
  // The node an item shows; nullptr for none.
  TTreeNode* NodeOf(const QTreeWidgetItem* item) const;
  // The node of the selected item; nullptr when none is selected.
  TTreeNode* SelectedNode() const;

  void NodeAdded(TTreeNode& node) override;
  void NodeRemoving(TTreeNode& node) override;
  void NodeChanged(TTreeNode& node) override;
  void ChildrenReordered(TTreeNode& parent) override;
  void Repaint() override;
  void RepaintNow() override;

 signals:
  // A mouse button was released over a node at pos (the viewport's coordinates); the node is the
  // selected one.
  void NodeMouseUp(Qt::MouseButton button, QPoint pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

 private:
  QTreeWidgetItem* AddItem(TTreeNode& node);
  void Show(const TTreeNode& node, QTreeWidgetItem& item) const;
  void Forget(const TTreeNode& node);

  const TreeImageList& images_;
  TObjectsTree* tree_ = nullptr;
  std::unordered_map<const TTreeNode*, QTreeWidgetItem*> items_;
};
