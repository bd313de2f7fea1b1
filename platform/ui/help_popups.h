#pragma once

#include <cstdint>

class QPoint;
class QWidget;

// Per-control help pop-ups: the help system is asked for a control's help context as a pop-up at
// the pointer, with the application's help file. A control with a help context answers Qt's
// what's-this (Shift+F1, or the "?" of a dialog's title bar, then a click on the control); a
// window given pop-up menus (GiveWhatsThisMenus) answers a right click on any of its controls
// with a menu holding "What's This". Main thread only.
namespace HelpPopups {

// Gives control a help context (0 removes it).
void SetHelpContext(QWidget* control, std::uint32_t context);

// The control's help context; 0 for none.
std::uint32_t HelpContext(const QWidget* control);

// The help context that stands for control: its own, else the nearest of the groups that hold
// it within its window; 0 for none.
std::uint32_t NearestHelpContext(const QWidget* control);

// Asks the help system for the pop-up of context at the screen position at.
void ShowPopup(std::uint32_t context, const QPoint& at);

// Gives window and every control in it a pop-up menu on the right button (or the menu key) with
// "What's This", which shows the pop-up of the control's nearest help context and is greyed
// where there is none. An enabled edit keeps its editing items above it; the scroll bars keep
// their own menu. Called once the window's controls are made; controls added later get none.
void GiveWhatsThisMenus(QWidget* window);

}  // namespace HelpPopups
