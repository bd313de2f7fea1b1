#pragma once

class TRectifier;

// What the main window calls on parts of the program that are still to come: the sibling QPT
// tool and sampler, plug-in libraries and the firmware flash. The main window is handed one at
// construction; each default does nothing (a plug-in library is given back to the system). Main
// thread only.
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
};
