#pragma once

class TRectifier;

// The rectifier dialogs the main window's rectifier actions run: the parameters dialog's two
// exchanges of the reported block (on the rectifier the dialog shows) and the "Flash Data
// Dialog". (The IR-compensation window, the line test, the files dialog and the service view are
// the menus' IMainDialogs.) The main window's own dialogs (ItemDialogs) implement it;
// each default does nothing, so a main window without them reads no block and offers no flash
// data. Main thread only.
class IRectifierDialogs {
 public:
  virtual ~IRectifierDialogs() = default;

  // The rectifier the parameters dialog works on (nullptr: none), and pointing it at another.
  virtual TRectifier* ParamsRectifier() const { return nullptr; }
  virtual void SetParamsRectifier(TRectifier* rectifier) { (void)rectifier; }
  // Reads the reported block of the parameters dialog's rectifier; true when it came.
  virtual bool GetRectifierInfo() { return false; }
  // Writes the parameters dialog's values into its rectifier's flash.
  virtual void SetRectifierInfo() {}
  // Whether the flash-data dialog is there (the service view offers it), and the dialog.
  virtual bool FlashDataOffered() const { return false; }
  virtual void FlashDataDialog(TRectifier& rectifier) { (void)rectifier; }
};
