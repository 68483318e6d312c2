// Text shaped and put in its reading order by Uniscribe (usp10), which is part of the system
// and of Wine: the text cut into items of one script and one direction (ScriptItemize), each
// item shaped in a font that has its characters (ScriptShape, ScriptPlace), the items in
// visual order (ScriptLayout). The GDI renderer serves the fonts and draws the glyphs.
#pragma once

#include "graphics/ShapedText.h"

// After the layer's headers: the system's define names that they declare.
#include "platform/windows/Win32Api.h"

#include <usp10.h>

#include <string_view>
#include <vector>

namespace vcl {

// An outline font an item may be shaped in: the face its glyphs name, and Uniscribe's cache of
// it.
struct ScriptFont
{
    HFONT Font = nullptr;
    std::uint32_t Face = 0;
    SCRIPT_CACHE* Cache = nullptr;
};

// What the shaper asks of the renderer, for one font at one size.
class ScriptFonts
{
public:
    virtual ~ScriptFonts() = default;
    // The fonts to shape Units in, in the order to try them: the same for the same units,
    // so a text's glyphs do not depend on what was shaped before it.
    virtual std::vector<ScriptFont> FontsFor(std::wstring_view Units) = 0;
    // The glyphs of Text's bytes [From, To) one a character, left to right: for characters
    // that need no shaping and read left to right, and for what no font shapes.
    virtual void AppendUnshaped(ShapedText& Into, std::string_view Text, std::size_t From,
                                std::size_t To) = 0;
};

// Text as glyphs in visual order, in a line read left to right as the forms' layouts are.
// Each glyph's cluster is the start of the grapheme cluster its characters begin in, so a
// base and its marks are one cluster whatever the font's shaping says.
ShapedText ShapeWithUniscribe(HDC Context, std::string_view Text, ScriptFonts& Fonts);

} // namespace vcl
