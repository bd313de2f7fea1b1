#pragma once

#include <Qt>

#include "recipe/std_link.h"

// The mouse buttons the logic tells apart, from Qt's: any button other than the right and the
// middle one counts as the left.
namespace MouseButtons {

inline TMouseButton FromQt(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return TMouseButton::Right;
    case Qt::MiddleButton:
      return TMouseButton::Middle;
    default:
      return TMouseButton::Left;
  }
}

}  // namespace MouseButtons
