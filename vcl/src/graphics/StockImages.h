// The images the layer itself draws: standard button glyphs and message box icons.
#pragma once

#include "vcl/Graphics.h"

namespace vcl {

// The glyph of a bkCancel button: the enabled and the disabled image side by side.
const TBitmap& CancelGlyph();
// The icon of the box that reports an unhandled exception.
const TIcon& ErrorIcon();

} // namespace vcl
