#pragma once

#include <memory>

#include "recipe/recipe_dialogs.h"

class DesignFormWindow;

// The program's waveform designer: its window is made the first time a waveform element is
// edited and kept until this goes, so that every opening after the first finds it as the last
// one left it. The recipe dialogs that open it must go first. Main thread only.
class DesignerWhenNeeded final : public IWaveformDesigner {
 public:
  DesignerWhenNeeded();
  ~DesignerWhenNeeded() override;
  DesignerWhenNeeded(const DesignerWhenNeeded&) = delete;
  DesignerWhenNeeded& operator=(const DesignerWhenNeeded&) = delete;

  void EditWaveform(ILinkOwner& window, TWaveformLink& element) override;
  // The window, made now when it was not yet.
  DesignFormWindow& Window();

 private:
  std::unique_ptr<DesignFormWindow> window_;
};
