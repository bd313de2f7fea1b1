#pragma once

// Ends the program's modal dialogs when the program is to end: every dialog open now closes as if
// cancelled (its own refusals, such as a value still to be corrected, are passed by), every dialog
// shown later closes so as soon as its loop runs, and an open pop-up menu closes. What a dialog's
// caller does with a cancel is its own affair: the "Rectifier action" box's caller answers Keep
// active. Called by the main block once the end is requested. Main thread only.
namespace ModalEnd {

void EndAll();

}  // namespace ModalEnd
