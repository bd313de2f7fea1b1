/*
 * Answers Find by opening a connection to the default X display for each call and reading the
 * window manager's client list from the root window. For each listed window it compares the class
 * part of WM_CLASS, then the title: the UTF-8 _NET_WM_NAME first, else WM_NAME. The display is
 * closed by DisplayCloser on every return path.
 */
#include "platform/window_finder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// A window property as bytes; empty when the window has none.
std::string Property(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 16 KiB is read. Only 8-bit data is kept, and
  // any other format gives an empty value.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      data == nullptr)
    return {};
  std::string value(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
  XFree(data);
  return value;
}

std::vector<Window> ClientList(Display* display) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // With True no atom is created, so a display without this atom gives None and an empty list.
  const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
  if (clientList == None ||
      XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 65536, False,
                         XA_WINDOW, &actualType, &format, &count, &after, &data) != Success ||
      data == nullptr)
    return {};
  std::vector<Window> windows;
  if (format == 32) {
    // Xlib hands 32-bit property data back as an array of long, one window per entry.
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    windows.assign(ids, ids + count);
  }
  XFree(data);
  return windows;
}

}  // namespace

bool X11WindowFinder::Find(const std::string& windowClass, const std::string& title) {
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display)
    return false;
  const Atom netWmName = XInternAtom(display.get(), "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display.get(), "UTF8_STRING", False);
  for (Window window : ClientList(display.get())) {
    XClassHint hint{};
    if (XGetClassHint(display.get(), window, &hint) == 0)
      continue;
    const std::string found = hint.res_class != nullptr ? hint.res_class : "";
    // XGetClassHint allocates both strings, so the class is copied before they are freed.
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (found != windowClass)
      continue;
    std::string name = Property(display.get(), window, netWmName, utf8);
    // WM_NAME is compared as raw bytes against the UTF-8 title.
    if (name.empty())
      name = Property(display.get(), window, XA_WM_NAME, XA_STRING);
    if (name == title)
      return true;
  }
  return false;
}
