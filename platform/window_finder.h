#pragma once

#include <string>

// Looks for a top-level window of another program by its window class and title, as the sibling
// programs are found. Main thread only.
class IWindowFinder {
 public:
  virtual ~IWindowFinder() = default;
  // True when a top-level window has exactly this class and this title (UTF-8).
  virtual bool Find(const std::string& windowClass, const std::string& title) = 0;
};

// The X11 window manager's client list (_NET_CLIENT_LIST), each window's WM_CLASS class and its
// title (_NET_WM_NAME, else WM_NAME). Without an X11 display nothing is found.
class X11WindowFinder final : public IWindowFinder {
 public:
  bool Find(const std::string& windowClass, const std::string& title) override;
};
