#pragma once

#include <QColor>
#include <QFont>

#include "recipe/std_link.h"

// The look the element frames and their dialogs share: the small dialog font and the colours of
// the title strip.
namespace FormLook {

// The 8-point sans-serif font of frames and dialogs.
QFont SmallFont();
QFont BoldSmallFont();

// The title strip's background.
QColor TitleColour(TTitleColour colour);
// The text on the title strip.
QColor CaptionTextColour();

}  // namespace FormLook
