// What the font engine asks of the system's fonts: one font at one size, its metrics, a text
// shaped into glyphs (ShapedText.h), and those glyphs rendered in grey-scale. Each platform serves it
// (platform/Platform.h: MakeFontRenderer).
#pragma once

#include "graphics/GlyphCache.h"
#include "graphics/ShapedText.h"
#include "vcl/Graphics.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace vcl {

// One font at one size: the metrics that layout uses, and the advance of every character
// measured so far (measuring asks for advances far more often than for images, and a glyph
// dropped from the cache keeps its advance here). Renderers derive their own from it.
struct FontSize
{
    static constexpr char32_t AsciiEnd = 0x80;
    static constexpr int UnknownAdvance = -1;

    int Ascent = 0;
    int Descent = 0;
    int Underline = 1;
    std::array<int, AsciiEnd> AsciiAdvances;
    std::unordered_map<char32_t, int> OtherAdvances;

    FontSize() { AsciiAdvances.fill(UnknownAdvance); }
    virtual ~FontSize() = default;
    FontSize(FontSize&&) = default;
    FontSize& operator=(FontSize&&) = default;

    int* KnownAdvance(char32_t Code)
    {
        if (Code < AsciiEnd) return AsciiAdvances[Code] == UnknownAdvance ? nullptr : &AsciiAdvances[Code];
        const auto Found = OtherAdvances.find(Code);
        return Found == OtherAdvances.end() ? nullptr : &Found->second;
    }
    void RememberAdvance(char32_t Code, int Advance)
    {
        if (Code < AsciiEnd)
            AsciiAdvances[Code] = Advance;
        else
            OtherAdvances.emplace(Code, Advance);
    }
};

// What a TFont asks of the engine; two fonts asking the same share a SizedFont.
struct FontRequest
{
    std::string Name;
    int Height = 0;
    bool Bold = false;
    bool Italic = false;

    static FontRequest Of(const TFont& Font)
    {
        return {Font.Name, Font.Height, Font.Style.Contains(fsBold), Font.Style.Contains(fsItalic)};
    }
    bool Matches(const TFont& Font) const
    {
        return Height == Font.Height && Bold == Font.Style.Contains(fsBold) &&
               Italic == Font.Style.Contains(fsItalic) && Name == Font.Name;
    }
    friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

// The renderer serves the thread that paints; it is not for concurrent use.
class FontRenderer
{
public:
    virtual ~FontRenderer() = default;

    // The size for Font, made on first use and kept for the renderer's life.
    virtual FontSize& Resolve(const TFont& Font) = 0;
    // Text as glyphs in visual order, measured and not rendered; Size is one that Resolve gave.
    virtual ShapedText Shape(FontSize& Size, std::string_view Text) = 0;
    // The image of a glyph that Shape gave for Size; valid until the next call to Glyph.
    virtual const GlyphImage& Glyph(FontSize& Size, const ShapedGlyph& Shaped) = 0;
    // Renders the printable ASCII characters of every size made so far.
    virtual void RenderCommonGlyphs() = 0;
    virtual const GlyphCache& Glyphs() const = 0;
};

} // namespace vcl
