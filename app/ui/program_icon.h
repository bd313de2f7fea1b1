#pragma once

#include <QIcon>

// The program's own icon, shipped inside the program (the picture images/kestrum.png): a pulse
// on a blue square. Every window shows it, the recipe windows in the main window too, rather
// than the toolkit's logo. Main thread only.
namespace ProgramIcon {

QIcon Icon();

// Makes it the icon of every window of the application (once, at start-up).
void Install();

}  // namespace ProgramIcon
