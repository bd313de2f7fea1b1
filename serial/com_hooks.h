#pragma once

#include <exception>
#include <functional>

class TCustomComPort;

// What the serial port needs from the application around it, installed at start-up: a way to run
// a call on the main thread (for ports that deliver their events there), the standard error
// display, and the port setup dialog. Without them, main-thread calls wait until the port serves
// them itself while closing, errors go to the prompter, and there is no setup dialog.
namespace ComPortHooks {

using Task = std::function<void()>;

// Queues `task` to run on the main thread later (the application's event loop). Thread-safe.
void SetMainThreadPoster(std::function<void(Task)> poster);
// True when a poster took the task.
bool PostToMainThread(Task task);

// Shows an error the way the application shows uncaught errors. Main thread.
void SetErrorDisplay(std::function<void(const std::exception&)> display);
void ShowError(const std::exception& error);

// Shows the port setup dialog for a port. Main thread.
void SetSetupDialog(std::function<void(TCustomComPort&)> dialog);
void ShowSetupDialog(TCustomComPort& port);

}  // namespace ComPortHooks
