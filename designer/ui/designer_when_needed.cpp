/*
 * Makes the designer's window on the first edit and passes every edit to the logic (TDesignForm)
 * of that window.
 */
#include "designer/ui/designer_when_needed.h"

#include "designer/ui/design_form_window.h"

DesignerWhenNeeded::DesignerWhenNeeded() = default;
DesignerWhenNeeded::~DesignerWhenNeeded() = default;

void DesignerWhenNeeded::EditWaveform(ILinkOwner& window, TWaveformLink& element) {
  Window().Form().EditWaveform(window, element);
}

DesignFormWindow& DesignerWhenNeeded::Window() {
  // Later calls reuse the same window, so it keeps its state between edits.
  if (!window_)
    window_ = std::make_unique<DesignFormWindow>();
  return *window_;
}
