/*
 * Keeps the three application hooks in function-local statics, so they exist before their first
 * use from any thread. Only the poster is guarded by a mutex; the error display and the setup
 * dialog are set and read on the main thread.
 */
#include "serial/com_hooks.h"

#include <mutex>

#include "platform/prompter.h"

namespace ComPortHooks {
namespace {

std::mutex& PosterMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(Task)>& Poster() {
  static std::function<void(Task)> poster;
  return poster;
}

std::function<void(const std::exception&)>& Display() {
  static std::function<void(const std::exception&)> display;
  return display;
}

std::function<void(TCustomComPort&)>& Dialog() {
  static std::function<void(TCustomComPort&)> dialog;
  return dialog;
}

}  // namespace

void SetMainThreadPoster(std::function<void(Task)> poster) {
  std::lock_guard lock(PosterMutex());
  Poster() = std::move(poster);
}

// The poster is copied out under the lock and called after the lock is released, so a slow or
// re-entrant poster does not hold up SetMainThreadPoster.
bool PostToMainThread(Task task) {
  std::function<void(Task)> poster;
  {
    std::lock_guard lock(PosterMutex());
    poster = Poster();
  }
  if (!poster)
    return false;
  poster(std::move(task));
  return true;
}

void SetErrorDisplay(std::function<void(const std::exception&)> display) {
  Display() = std::move(display);
}

void ShowError(const std::exception& error) {
  if (Display()) {
    Display()(error);
    return;
  }
  // With no display installed, the error goes to the current prompter as an error message carrying
  // the exception's text.
  MessageRequest request;
  request.caption = "Kestrum";
  request.text = error.what();
  request.icon = MessageIcon::Error;
  Prompter::Current().Message(request);
}

void SetSetupDialog(std::function<void(TCustomComPort&)> dialog) {
  Dialog() = std::move(dialog);
}

void ShowSetupDialog(TCustomComPort& port) {
  if (Dialog())
    Dialog()(port);
}

}  // namespace ComPortHooks
