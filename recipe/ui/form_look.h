#pragma once

#include <QColor>
#include <QFont>

#include "recipe/std_link.h"

// The look the element frames and the recipe windows and dialogs share: the small dialog font,
// the frames' own font and the colours of the title strip.
namespace FormLook {

// The font of the recipe windows and their dialogs: the desktop's, a point smaller (8 points on
// a desktop of 9), so that it grows with the desktop's font.
QFont SmallFont();
// The font of the element frames, whose size is fixed: 8 points, whatever the desktop's.
QFont FrameFont();
QFont BoldFrameFont();

// The title strip's background.
QColor TitleColour(TTitleColour colour);
// The text on a title strip of the given background: black or white, whichever stands out more.
QColor CaptionTextColour(const QColor& strip);

}  // namespace FormLook
