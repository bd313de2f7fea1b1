#pragma once

class TRectifier;

// What the main window calls on the program's other parts: the sibling QPT tool and sampler,
// plug-in libraries and the firmware flash. The main window is handed one at construction (the
// main block's gives it the flash window). The defaults: a plug-in library is given back to the
// system, the sibling programs are found among the desktop's windows or started through the
// shell, and no flash is offered. Main thread only.
class IProgramParts {
 public:
  virtual ~IProgramParts() = default;

  // Find or start the QPT tool, and the sampler program (the simulator asks for it).
  virtual void StartQPT();
  virtual void StartSampler();
  // Give the plug-in library back to the system.
  virtual void ReleasePlugin(void* handle);
  // Whether the firmware flash is there (the Rectifier menu offers it), and the procedure.
  virtual bool FlashOffered() const { return false; }
  virtual void Flash(TRectifier& rectifier) { (void)rectifier; }
};
