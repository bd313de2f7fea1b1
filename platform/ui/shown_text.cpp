/*
 * Remembers the last bytes set, so a repeated text is neither converted again nor set on the
 * widget.
 */
#include "platform/ui/shown_text.h"

#include <QLabel>

#include "platform/ui/qt_text.h"
#include "platform/ui/steady_label.h"

void ShownText::Show(QLabel& label, const std::string& text) {
  if (Shows(text))
    return;
  SteadyLabel::SetTextOf(label, QtText::ToQString(text));
  bytes_ = text;
  set_ = true;
}

void ShownText::ShowToolTip(QWidget& widget, const std::string& text) {
  if (Shows(text))
    return;
  const QString tip = QtText::ToQString(text);
  // A tool tip that already matches is left untouched, but the bytes are still recorded.
  if (widget.toolTip() != tip)
    widget.setToolTip(tip);
  bytes_ = text;
  set_ = true;
}
