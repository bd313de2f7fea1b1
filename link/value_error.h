#pragma once

#include <string>

// The "Value error" box: a value typed into a dialog is refused with the dialog's own text, in
// one box (exclamation, OK) through the current prompter, while the dialog stays open. Every
// dialog that refuses a value this way shows it from here. Main thread only.
namespace ValueError {

void Show(const std::string& text);

}  // namespace ValueError
