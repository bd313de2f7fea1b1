// The main window's Rectifier, Options and Debug menus, the objects tree's popup menus, and the
// frame calls that enable, hide and hint their items.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/objects_tree_view.h"
#include "platform/ui/qt_text.h"

// Makes an action parented to the menu, so the menu deletes it, and inserts it before `before`, or
// at the end when that is nullptr. The object name lets findChild locate it, as the File menu's
// Exit is found. With a null command nothing is connected; otherwise the member pointer is
// captured by value and called on form_ at each trigger.
QAction* KestrumFormWindow::AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                                        void (TKestrumForm::*command)(), QAction* before) {
  auto* item = new QAction(caption, menu);
  menu->insertAction(before, item);
  item->setObjectName(name);
  if (command != nullptr)
    connect(item, &QAction::triggered, this, [this, command] { (form_.*command)(); });
  return item;
}

// Needs actions_ filled first, since the shared critical actions are looked up with at(). Each is
// the same QAction wherever it is added, so its enabled and visible state shows alike in every
// place.
void KestrumFormWindow::BuildRectifierMenu() {
  QMenu* rectifier = Menu("RectifierMenu");
  connect(rectifier, &QMenu::aboutToShow, this, [this] { form_.UpdateRectifierMenu(); });
  for (TCriticalAction action :
       {TCriticalAction::LocalOperationAction, TCriticalAction::SetIdleAction,
        TCriticalAction::ZeroOutputAction, TCriticalAction::SoftResetAction})
    rectifier->addAction(actions_.at(action));
  rectifier->addSeparator();
  AddMenuItem(rectifier, "RectifierNew", tr("&New"), &TKestrumForm::NewObjectClick);
  rectifier->addAction(actions_.at(TCriticalAction::ConnectAllAction));
  rectifier->addAction(actions_.at(TCriticalAction::SetImmediateOutputAction));
  rectifier->addAction(actions_.at(TCriticalAction::IRCompAction));
  // Dual anode is filed in items_ so that SetMenuItemVisible and MenuItemVisible can reach it.
  items_[TMainMenuItem::DualAnode] =
      AddMenuItem(rectifier, "DualAnode", tr("Dual anode..."), &TKestrumForm::DualAnodeClick);
  // The service commands come with the procedures they start.
  if (form_.Parts().FlashOffered()) {
    rectifier->addSeparator();
    rectifier->addAction(actions_.at(TCriticalAction::FlashAction));
  }
  // FlashData is checked apart from Flash, so it can be added when Flash is not, and then without
  // the separator before it.
  if (form_.RectifierDialogs().FlashDataOffered()) {
    rectifier->addAction(actions_.at(TCriticalAction::FlashDataAction));
    actions_.at(TCriticalAction::FlashDataAction)->setVisible(false);  // the service view's
  }
}

// Settings and Communication are always there. The Extensions item's visibility is fixed here from
// PluginPresent, and with no items_ entry, SetMenuItemVisible cannot change it later.
void KestrumFormWindow::BuildOptionsMenu() {
  QMenu* options = Menu("OptionsMenu");
  AddMenuItem(options, "Settings", tr("&Settings..."), &TKestrumForm::SettingsClick);
  AddMenuItem(options, "Communication", tr("&Communication..."), &TKestrumForm::CommunicationClick);
  // Shown only where a plug-in library is there to load.
  AddMenuItem(options, "Extensions", tr("Extensions"), &TKestrumForm::ExtensionsClick)
      ->setVisible(form_.PluginPresent());
  QAction* excelLink =
      AddMenuItem(options, "ExcelLink", tr("Open Excel link"), &TKestrumForm::ExcelLinkClick);
  // The link item starts disabled and is filed so the form can show or hide it.
  excelLink->setEnabled(false);
  items_[TMainMenuItem::ExcelLink] = excelLink;
}

void KestrumFormWindow::BuildDebugMenu() {
  QMenu* debug = Menu("DebugMenu");
  // Filing the menu's own action lets SetMenuItemVisible show or hide the whole Debug menu at
  // once.
  items_[TMainMenuItem::DebugMenu] = debug->menuAction();
  AddMenuItem(debug, "ShowNetForm", tr("Show NetForm"), &TKestrumForm::ShowNetFormClick);
  AddMenuItem(debug, "Wizard", tr("Wizard"), &TKestrumForm::WizardClick);
  AddMenuItem(debug, "RS485Fox", tr("RS485 Fox"), &TKestrumForm::RS485FoxClick);
  AddMenuItem(debug, "CreateFileFromRectifier", tr("Create file from rectifier"),
              &TKestrumForm::CreateFileFromRectifierClick);
  QAction* showDebug =
      AddMenuItem(debug, "ShowDebug", tr("ShowDebug"), &TKestrumForm::ShowDebugClick);
  showDebug->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  // On the window too: the shortcut works while the menu is hidden.
  addAction(showDebug);
  AddMenuItem(debug, "Toggle", tr("Toggle"), &TKestrumForm::ToggleClick);
}

// Builds the root and child popups for the objects tree, then routes the tree's mouse-ups and
// double-clicks to the form.
void KestrumFormWindow::BuildTreePopups() {
  rootPopupMenu_ = new QMenu(this);
  rootPopupMenu_->setObjectName("RootPopupMenu");
  AddMenuItem(rootPopupMenu_, "RootNew", tr("&New"), &TKestrumForm::NewObjectClick);
  AddMenuItem(rootPopupMenu_, "RootProperties", tr("&Properties"), nullptr);
  AddMenuItem(rootPopupMenu_, "RootHelp", tr("&Help"), nullptr)->setEnabled(false);

  treeChildPopupMenu_ = new QMenu(this);
  treeChildPopupMenu_->setObjectName("TreeChildPopupMenu");
  // The form gets the chance to update the child popup's items just before each showing.
  connect(treeChildPopupMenu_, &QMenu::aboutToShow, this,
          [this] { form_.TreeChildPopupMenuPopup(); });
  QMenu* popup = treeChildPopupMenu_;
  AddMenuItem(popup, "PopUpProperties", tr("&Properties"), &TKestrumForm::PopUpPropertiesClick);
  // ConnectCmd and StopNowAction are shared critical actions, so SetActionEnabled and
  // SetActionVisible act on them here as well.
  popup->addAction(actions_.at(TCriticalAction::ConnectCmd));
  items_[TMainMenuItem::PopUpDisconnect] =
      AddMenuItem(popup, "PopUpDisconnect", tr("&Disconnect"), &TKestrumForm::PopUpDisconnectClick);
  popup->addAction(actions_.at(TCriticalAction::StopNowAction));
  QAction* isDefault =
      AddMenuItem(popup, "PopUpDefault", tr("De&fault"), &TKestrumForm::PopUpDefaultClick);
  // Because the item is checkable, Qt flips the check mark before emitting triggered, so
  // PopUpDefaultClick sees the state already toggled.
  isDefault->setCheckable(true);
  items_[TMainMenuItem::PopUpDefault] = isDefault;
  items_[TMainMenuItem::PopUpRenumber] =
      AddMenuItem(popup, "PopUpRenumber", tr("&Renumber"), &TKestrumForm::PopUpRenumberClick);
  QAction* files = AddMenuItem(popup, "PopUpFiles", tr("F&iles"), &TKestrumForm::PopUpFilesClick);
  // Files is hidden at first and filed in items_, so SetMenuItemVisible can bring it back.
  files->setVisible(false);
  items_[TMainMenuItem::PopUpFiles] = files;
  AddMenuItem(popup, "PopUpDelete", tr("D&elete"), &TKestrumForm::PopUpDeleteClick);

  connect(treeView_, &ObjectsTreeView::NodeMouseUp, this,
          [this](Qt::MouseButton button, QPoint at) {
            // Only the right button is told apart, and x and y are passed on as the signal gave
            // them.
            form_.TreeMouseUp(button == Qt::RightButton, at.x(), at.y());
          });
  // A double-click on any item acts as the child popup's Properties.
  connect(treeView_, &QTreeWidget::itemDoubleClicked, this,
          [this] { form_.PopUpPropertiesClick(); });
}

void KestrumFormWindow::PopupTreeMenu(TTreePopupMenu menu, int x, int y) {
  // x and y are taken as coordinates in the tree's viewport and mapped to the screen; popup()
  // returns at once, unlike exec().
  TreePopup(menu)->popup(treeView_->viewport()->mapToGlobal(QPoint(x, y)));
}

void KestrumFormWindow::SelectNode(TTreeNode* node) {
  if (QTreeWidgetItem* item = treeView_->ItemOf(node))
    treeView_->setCurrentItem(item);
}

// The item is looked up with at(), so it must have been filed in items_ when the menus were built.
bool KestrumFormWindow::MenuItemVisible(TMainMenuItem item) const {
  return items_.at(item)->isVisible();
}

void KestrumFormWindow::SetMenuItemVisible(TMainMenuItem item, bool visible) {
  items_.at(item)->setVisible(visible);
}

bool KestrumFormWindow::ActionEnabled(TCriticalAction action) const {
  return actions_.at(action)->isEnabled();
}

void KestrumFormWindow::SetActionEnabled(TCriticalAction action, bool enabled) {
  // A shared action changes in every menu it was added to.
  actions_.at(action)->setEnabled(enabled);
}

bool KestrumFormWindow::ActionVisible(TCriticalAction action) const {
  return actions_.at(action)->isVisible();
}

void KestrumFormWindow::SetActionVisible(TCriticalAction action, bool visible) {
  actions_.at(action)->setVisible(visible);
}

std::string KestrumFormWindow::ActionHint(TCriticalAction action) const {
  // With no hint set, QAction::toolTip() falls back to the action's text, so this then returns the
  // caption.
  return QtText::FromQString(actions_.at(action)->toolTip());
}

void KestrumFormWindow::SetActionHint(TCriticalAction action, const std::string& hint) {
  const QString text = QtText::ToQString(hint);
  QAction* item = actions_.at(action);
  if (item->toolTip() != text)
    item->setToolTip(text);
}
