#include "platform/ui/shown_text.h"

#include <QLabel>

#include "platform/ui/qt_text.h"
#include "platform/ui/steady_label.h"

bool ShownText::Shows(const std::string& text, const QString& shown) const {
  return text == bytes_ && shown == text_;
}

void ShownText::Show(QLabel& label, const std::string& text) {
  if (Shows(text, label.text()))
    return;
  SteadyLabel::SetTextOf(label, QtText::ToQString(text));
  bytes_ = text;
  text_ = label.text();
}

void ShownText::ShowToolTip(QWidget& widget, const std::string& text) {
  if (Shows(text, widget.toolTip()))
    return;
  text_ = QtText::ToQString(text);
  if (widget.toolTip() != text_)
    widget.setToolTip(text_);
  bytes_ = text;
}
