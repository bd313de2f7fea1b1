#pragma once

class TRectifier;

// The rectifier dialogs the main window's commands open or run: the parameters dialog's two
// exchanges of the reported block (on the rectifier the dialog shows), the "Flash Data Dialog",
// the IR-compensation window, the RS-485 line test, the rectifier files dialog and the service
// view's part of the parameters dialog. The main window's own dialogs (ItemDialogs) implement it;
// each default does nothing, so a main window without them reads no block and offers no flash
// data. Main thread only.
class IRectifierDialogs {
 public:
  virtual ~IRectifierDialogs() = default;

  // Points the parameters dialog at the rectifier.
  virtual void SetParamsRectifier(TRectifier& rectifier) { (void)rectifier; }
  // Reads the reported block of the parameters dialog's rectifier; true when it came.
  virtual bool GetRectifierInfo() { return false; }
  // Writes the parameters dialog's values into its rectifier's flash.
  virtual void SetRectifierInfo() {}
  // Whether the flash-data dialog is there (the service view offers it), and the dialog.
  virtual bool FlashDataOffered() const { return false; }
  virtual void FlashDataDialog(TRectifier& rectifier) { (void)rectifier; }
  // The IR-compensation window for the rectifier, shown without blocking.
  virtual void ShowIRComp(TRectifier& rectifier) { (void)rectifier; }
  // The RS-485 line test and the rectifier files dialog, modal.
  virtual void ExecuteTermResist() {}
  virtual void ExecuteRectFiles() {}
  // The service view shows the parameters dialog's flash-data group and its "Speed" group.
  virtual void SetServiceView(bool on) { (void)on; }
};
