#include "recipe/ui/form_look.h"

namespace FormLook {

QFont SmallFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

QFont BoldSmallFont() {
  QFont font = SmallFont();
  font.setBold(true);
  return font;
}

QColor TitleColour(TTitleColour colour) {
  switch (colour) {
    case TTitleColour::Blue:
      return QColor(0x00, 0x00, 0xFF);
    case TTitleColour::Red:
      return QColor(0xFF, 0x00, 0x00);
    case TTitleColour::InactiveCaption:
      break;
  }
  return QColor(0x7A, 0x96, 0xDF);  // the inactive caption of the classic desktop look
}

QColor CaptionTextColour() {
  return QColor(0xFF, 0xFF, 0xFF);
}

}  // namespace FormLook
