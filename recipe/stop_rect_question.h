#pragma once

#include <string>

// The "Rectifier action" question asked when the window of a running recipe closes: Stop (6),
// Keep active (7) or Cancel (2). The program's recipe dialogs show it as the "Rectifier action"
// box; without them (headless) the prompter asks it with those three buttons. Main thread only.
namespace StopRectQuestion {

inline constexpr int StopAnswer = 6;
inline constexpr int KeepActiveAnswer = 7;
inline constexpr int CancelAnswer = 2;

// Asks text through the prompter; the answer is one of the three above.
int Execute(const std::string& text);

}  // namespace StopRectQuestion
