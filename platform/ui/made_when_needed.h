#pragma once

#include <QPointer>
#include <QWidget>
#include <type_traits>
#include <utility>

// The program's windows that are not shown at start are made the first time they are needed and
// then kept: every later need gets the same window, with whatever it kept from its last showing
// (its place, its size, the state of its controls).

// The window held, made now by make() (which returns a new window) when there is none yet or its
// parent freed it. Main thread only.
template <class Window, class Make>
requires std::is_invocable_r_v<Window*, Make> Window& MadeWhenNeeded(QPointer<Window>& held,
                                                                     Make&& make) {
  if (!held)
    held = std::forward<Make>(make)();
  return *held;
}

// The window held, made now as a child of parent when there is none yet.
template <class Window>
Window& MadeWhenNeeded(QPointer<Window>& held, QWidget* parent) {
  return MadeWhenNeeded(held, [parent] { return new Window(parent); });
}

// Frees the window held, when there is one (a parent may have freed it first).
template <class Window>
void FreeMade(QPointer<Window>& held) {
  delete held.data();
  held.clear();
}
