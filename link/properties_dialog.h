#pragma once

#include <cstdint>

class TDevice;
class TElectrolyte;
class TRectifier;
class TTreeNode;

// The properties dialog of one kind of objects-tree item (TRectifier, TDevice, TElectrolyte),
// which the item's Properties operation runs. Main thread only.
template <class Item>
class IPropertiesDialog {
 public:
  virtual ~IPropertiesDialog() = default;

  // Shows the item's settings modally; true when the user pressed OK and the item was changed.
  virtual bool Execute(Item& item) = 0;
};

// The new-number dialog of the tree's renumber and new commands (TNewDeviceDialog). Main thread
// only.
class INewNumberDialog {
 public:
  virtual ~INewNumberDialog() = default;

  // Asks for a number for an item of branch, starting from number: true with the accepted
  // number; false with number unchanged on Cancel.
  virtual bool Execute(TTreeNode* branch, std::uint16_t& number) = 0;
};

// The dialogs of the objects tree's items, one per kind, and the new-number dialog of the tree's
// renumber and new commands. Made once with the main window, which holds them and hands them to
// an item's Properties; a kind without a dialog (nullptr) shows nothing. Not owned.
struct TItemDialogs {
  IPropertiesDialog<TRectifier>* Rectifier = nullptr;
  IPropertiesDialog<TDevice>* Device = nullptr;
  IPropertiesDialog<TElectrolyte>* Electrolyte = nullptr;
  INewNumberDialog* NewNumber = nullptr;
};
