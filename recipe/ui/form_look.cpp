#include "recipe/ui/form_look.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

constexpr double FramePoints = 8;
constexpr double SmallFontPoints = 8;

// The relative luminance of a colour, 0 (black) to 1 (white), as contrast is measured.
double Luminance(const QColor& colour) {
  auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// The contrast of two luminances: 1 (none) to 21 (black on white).
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

namespace FormLook {

QFont SmallFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  const double desktop = QApplication::font().pointSizeF();
  font.setPointSizeF(desktop > 0 ? std::max(SmallFontPoints - 2, desktop - 1) : SmallFontPoints);
  return font;
}

QFont FrameFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(FramePoints);
  return font;
}

QFont BoldFrameFont() {
  QFont font = FrameFont();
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

QColor CaptionTextColour(const QColor& strip) {
  const double luminance = Luminance(strip);
  return Contrast(luminance, 0) >= Contrast(luminance, 1) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace FormLook
