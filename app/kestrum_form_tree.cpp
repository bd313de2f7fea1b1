// The objects tree's popup menus: the root popup's New and the object popup's commands on the
// selected object.
#include <memory>

#include "app/frame_scopes.h"
#include "app/kestrum_form.h"
#include "app/menu_rules.h"
#include "link/rectifier.h"
#include "link/rectifiers.h"
#include "link/tree_child.h"
#include "recipe/devices.h"
#include "recipe/electrolytes.h"

TTreeChild* TKestrumForm::SelectedItem() const {
  const TTreeNode* node = frame_.SelectedNode();
  return node != nullptr && node->Parent() != nullptr ? node->Data() : nullptr;
}

void TKestrumForm::TreeMouseUp(bool RightButton, int X, int Y) {
  const TTreeNode* node = frame_.SelectedNode();
  if (!RightButton || node == nullptr)
    return;
  frame_.PopupTreeMenu(node->Parent() == nullptr ? TTreePopupMenu::RootPopupMenu
                                                 : TTreePopupMenu::TreeChildPopupMenu,
                       X, Y);
}

void TKestrumForm::TreeChildPopupMenuPopup() {
  const TTreeChild* item = SelectedItem();
  if (item == nullptr)
    return;
  const MenuRules::TChildPopup popup = MenuRules::ChildPopup(*item);
  frame_.SetMenuItemChecked(TMainMenuItem::PopUpDefault, popup.DefaultChecked);
  frame_.SetActionVisible(TCriticalAction::ConnectCmd, popup.ConnectVisible);
  frame_.SetMenuItemVisible(TMainMenuItem::PopUpDisconnect, popup.DisconnectVisible);
  frame_.SetActionVisible(TCriticalAction::StopNowAction, popup.StopVisible);
  frame_.SetMenuItemVisible(TMainMenuItem::PopUpRenumber, popup.RenumberVisible);
  frame_.SetMenuItemVisible(TMainMenuItem::PopUpFiles, popup.FilesVisible);
}

void TKestrumForm::PopUpPropertiesClick() {
  const TTaskTimerPause pause(frame_);
  if (TTreeChild* item = SelectedItem())
    item->Properties(itemDialogs_);
}

void TKestrumForm::PopUpDefaultClick() {
  const TTaskTimerPause pause(frame_);
  TTreeChild* item = SelectedItem();
  if (item == nullptr)
    return;
  item->ToggleDefault();
  // One default per branch: the old default loses its mark too.
  item->RefreshSiblings();
}

void TKestrumForm::PopUpRenumberClick() {
  TTreeChild* item = SelectedItem();
  if (item == nullptr)
    return;
  // A dialog about the object: no poll while it is open.
  const TTaskTimerPause pause(frame_);
  Devices::AskDeviceNumber(itemDialogs_.NewNumber, item->Node()->Parent(), item->Number);
  item->RefreshSiblings();
  item->UpdateNode(1, nullptr);
  // Only the rectifiers are sorted again; the other branches keep their order until loaded.
  tree_.SortChildren(RectifiersNode, CompareTreeNodes);
}

void TKestrumForm::PopUpDisconnectClick() {
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    rectifier->Disconnect();
}

void TKestrumForm::PopUpDeleteClick() {
  // A rectifier's recipe windows unbind when they hear that it goes.
  if (TTreeChild* item = SelectedItem())
    item->Delete();
}

void TKestrumForm::PopUpFilesClick() {
  mainDialogs_.ExecuteRectFilesDlg();
}

void TKestrumForm::NewObjectClick() {
  TTreeNode* root = frame_.SelectedNode();
  if (root == nullptr)
    return;
  std::unique_ptr<TTreeChild> item;
  if (root == RectifiersNode)
    item = Rectifiers::NewRectifier(tree_);
  else if (root == DevicesNode)
    item = Devices::NewDevice(tree_);
  else if (root == ElectrolytesNode)
    item = Electrolytes::NewElectrolyte(tree_);
  // Another node, or every number taken.
  if (item == nullptr)
    return;

  TTreeChild& added = *item;
  TTreeNode* node = tree_.AddChild(root, "New", std::move(item));
  added.UpdateNode(3, node);
  frame_.SelectNode(node);
  PopUpPropertiesClick();
}
