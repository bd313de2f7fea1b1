#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

// A text a widget shows as it was last set here from the system's bytes: the same bytes again are
// neither converted nor set (a poll sets most of a window's texts to what they show already).
// A text set from elsewhere in between is set again. One per text shown; main thread only.
class ShownText {
 public:
  // Shows text on label (a steady label through SteadyLabel::SetText) unless it shows it already.
  void Show(QLabel& label, const std::string& text);
  // The same for widget's tool tip.
  void ShowToolTip(QWidget& widget, const std::string& text);

 private:
  bool Shows(const std::string& text, const QString& shown) const;
  std::string bytes_;
  QString text_;
};
