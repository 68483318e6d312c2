// Colour glyphs, as fonts of pictures (emoji) hold them: bitmaps at a few fixed sizes.
#pragma once

#include "graphics/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vcl {

// Copies FreeType's colour bitmap (BGRA, premultiplied by alpha) into Glyph, scaled by Scale
// (0 < Scale <= 1) with each pixel the mean of the pixels it covers: Coverage takes the alpha,
// Colour the colour. Left and Top are Glyph's placement at the bitmap's own size, scaled too.
void CopyScaledColour(const FT_Bitmap& Bitmap, int Left, int Top, double Scale, GlyphImage& Glyph);

} // namespace vcl
