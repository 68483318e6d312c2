// A text as glyphs: what a font renderer makes of a string, and what everything that measures
// or draws text walks. The seam between the font engine and the renderers: the FreeType
// renderer fills it from HarfBuzz and FriBidi, the GDI renderer from Uniscribe (each, for text
// that needs no shaping, one glyph a character).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl {

// One glyph, placed: the pen moves on by Advance after drawing it at the pen moved by OffsetX
// to the right and OffsetY up. Cluster is the byte of the text where the characters it draws
// begin: the glyphs of one cluster (a base and its marks, a ligature, an emoji sequence) lie
// side by side and share it, and nothing measures or places a caret inside a cluster.
struct ShapedGlyph
{
    std::uint32_t Face = 0;  // the renderer's face at this size: the font's own or a fallback
    std::uint32_t Index = 0; // the glyph in that face
    std::size_t Cluster = 0;
    int Advance = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    bool RightToLeft = false; // in a run read right to left
};

// The glyphs in visual order: left to right on the screen, whatever the direction of each run.
using ShapedText = std::vector<ShapedGlyph>;

} // namespace vcl
