// Shaping with HarfBuzz and ordering with FriBidi, in a module of their own (vcl-shaping.so,
// in the layer's private folder): libharfbuzz brings glib and graphite2 with it, so it is loaded on
// the first text that needs it, and text of the Latin letters alone never loads it.
#pragma once

#include "graphics/ShapedText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>
#include <vector>

namespace vcl {

// A face at one size, as the renderer loads its glyphs; a face of fixed sizes only is scaled
// by Scale.
struct ShapingFace
{
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;
    FT_Int32 LoadFlags = 0;
    double Scale = 1.0;
    std::uint32_t Id = 0;
};

// A character of the text: the byte where it starts, its code, and the face chosen for it.
struct ShapingCharacter
{
    std::size_t Byte = 0;
    char32_t Code = 0;
    const ShapingFace* Face = nullptr;
};

class Shaper
{
public:
    virtual ~Shaper() = default;
    // Text, whose characters are Characters in order, as glyphs in visual order. The line reads
    // left to right, as the forms' layouts do; a run of a right-to-left script inside it
    // reads right to left (the Unicode bidirectional algorithm). Marks and the joiners of
    // an emoji sequence are shaped in the face of the character they follow. Kerning and the
    // optional ligatures are left out, as the classic interface font has none; the forms a
    // script requires (joining, conjuncts, marks' places) are all made.
    virtual ShapedText Shape(std::string_view Text, const std::vector<ShapingCharacter>& Characters) = 0;
};

// The module's shaper, loaded on the first call; null if the module is missing.
Shaper* LoadedShaper();

} // namespace vcl
