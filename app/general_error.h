#pragma once

#include <exception>
#include <functional>

// The program's last word on a failure that no operation handled: an exception that escaped an
// event handler is shown in a box captioned with the product name, and the program goes on with
// the next event.
namespace GeneralError {

void Show(const std::exception& error);
// An exception that is not a std::exception.
void ShowUnknown();

// Runs handler; an exception it throws is shown and the answer is false.
bool Guard(const std::function<bool()>& handler);

}  // namespace GeneralError
