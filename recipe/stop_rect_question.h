#pragma once

#include <functional>
#include <string>

// The "Rectifier action" question asked when the window of a running recipe closes: Stop (6),
// Keep active (7) or Cancel (2). The rectifier utility dialog installs itself; until then the
// prompter asks the same question with those three buttons. Main thread only.
namespace StopRectQuestion {

inline constexpr int StopAnswer = 6;
inline constexpr int KeepActiveAnswer = 7;
inline constexpr int CancelAnswer = 2;

using TExecute = std::function<int(const std::string& text)>;

// Installs the dialog; an empty one goes back to the prompter's question.
void SetDialog(TExecute dialog);

// Asks text; the answer is one of the three above.
int Execute(const std::string& text);

}  // namespace StopRectQuestion
