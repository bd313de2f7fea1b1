#pragma once

#include <cstdint>

class QWidget;

// Per-control help pop-ups through Qt's what's-this: when the user asks what a control is
// (Shift+F1, or the "?" of a dialog's title bar, then a click on the control), the help system
// is asked for the control's help context as a pop-up at the pointer, with the application's
// help file. Main thread only.
namespace HelpPopups {

// Gives control a help context (0 removes it).
void SetHelpContext(QWidget* control, std::uint32_t context);

// The control's help context; 0 for none.
std::uint32_t HelpContext(const QWidget* control);

}  // namespace HelpPopups
