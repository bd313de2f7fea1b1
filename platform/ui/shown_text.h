#pragma once

#include <string>

class QLabel;
class QWidget;

// A text a widget shows, as it was last set here from the system's bytes: the same bytes again are
// neither converted nor set, and the widget is not touched (a poll sets most of a window's texts to
// what they show already, in windows that mostly are not on the screen). For a text that only its
// ShownText sets. One per text shown; main thread only.
class ShownText {
 public:
  // Shows text on label (a steady label through SteadyLabel::SetText) unless it shows it already.
  void Show(QLabel& label, const std::string& text);
  // The same for widget's tool tip.
  void ShowToolTip(QWidget& widget, const std::string& text);

 private:
  // Whether text is set already; false before the first.
  bool Shows(const std::string& text) const { return set_ && text == bytes_; }
  std::string bytes_;
  bool set_ = false;
};
