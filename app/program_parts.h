#pragma once

class IConnectActions;
class TRectifier;

// What the main window calls on parts of the program that are still to come: the sibling QPT
// tool and sampler, plug-in libraries, the firmware flash and its
// data dialog, the parameters dialog's read and write of the reported block, and the actions
// that follow a rectifier's handshake. The main window is handed one at construction; each
// default does nothing (a plug-in library is given back to the system). Main thread only.
class IProgramParts {
 public:
  virtual ~IProgramParts() = default;

  // Find or start the QPT tool.
  virtual void StartQPT() {}
  // Find or start the sampler program.
  virtual void StartSampler() {}
  // Give the plug-in library back to the system.
  virtual void ReleasePlugin(void* handle);
  // Whether the firmware flash is there (the Rectifier menu offers it), and the procedure.
  virtual bool FlashOffered() const { return false; }
  virtual void Flash(TRectifier& rectifier) { (void)rectifier; }
  // Whether the flash-data dialog is there (the service view offers it), and the dialog.
  virtual bool FlashDataOffered() const { return false; }
  virtual void FlashDataDialog(TRectifier& rectifier) { (void)rectifier; }
  // The parameters dialog's read and write of the reported block, for the rectifier it shows.
  virtual void GetRectifierInfo() {}
  virtual void SetRectifierInfo() {}
  // What connecting a rectifier does after its handshake beyond the main window's own recipe
  // check (reading the reported block); nullptr: nothing.
  virtual IConnectActions* ConnectActions() { return nullptr; }
};
