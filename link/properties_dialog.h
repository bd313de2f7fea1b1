#pragma once

// The properties dialog of one kind of objects-tree item (TRectifier, TDevice, TElectrolyte),
// which the item's Properties operation runs. Each dialog is created once with the main window
// and installed here for its kind; without one, Properties does nothing. Main thread only.
template <class Item>
class IPropertiesDialog {
 public:
  virtual ~IPropertiesDialog() = default;

  // Shows the item's settings modally; true when the user pressed OK and the item was changed.
  virtual bool Execute(Item& item) = 0;

  // The installed dialog of this kind, or nullptr.
  static IPropertiesDialog* Current() { return current_; }
  // Installs a dialog (not owned; it must outlive its use); nullptr removes it.
  static void SetCurrent(IPropertiesDialog* dialog) { current_ = dialog; }

 private:
  static inline IPropertiesDialog* current_ = nullptr;
};
