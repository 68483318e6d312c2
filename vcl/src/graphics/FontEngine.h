// Text measurement and glyph rendering, shared by everything that draws or measures text.
#pragma once

#include "graphics/GlyphCache.h"
#include "graphics/ShapedText.h"
#include "vcl/Graphics.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class FontRenderer;
struct FontSize;

// The pen positions a drawing can show: characters whose advance lies wholly left of Left
// or at or right of Right, each side widened by the font's cell height for glyphs that
// overhang their advance, are not visited, and the walk ends past Right. Their advances
// still count, without any glyph being rendered for them.
struct PenWindow
{
    int Left = INT_MIN;
    int Right = INT_MAX;
};

// A stretch of a line, [Left, Right) from the start of the text.
struct TextSpan
{
    int Left = 0;
    int Right = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Layout, caret placement, mouse hit-testing and drawing all measure through this one engine,
// so a caret always lands exactly between the characters as they are drawn.
//
// Fonts are chosen by TFont::Name and the bold and italic styles (see MatchFont). Sizes are
// taken in pixels of the buffer drawn on: a negative TFont::Height is the character height
// without internal leading (the em size), so -11 draws 11-pixel characters; a positive Height
// is the cell height, ascent plus descent; 0 means the default -11. TFont::PixelsPerInch is not
// applied here: a form drawn at another density scales Font.Height itself, as it scales the
// rest of its layout, so the -11 font of a form shown at 192 pixels per inch arrives as -22.
//
// Text is UTF-8, shaped by the renderer into glyphs in visual order (ShapedText.h), without
// kerning or optional ligatures; each invalid byte is a character of its own and shows as
// U+FFFD. Offsets and hit tests go by clusters: a caret never lands inside one.
// A character the font lacks is drawn and measured from the first font of fontconfig's sorted
// list for the same request that has it (see FallbackFonts), at the same em size; that list is
// made when the first such character is met. Emoji come from a colour font where there is one,
// scaled down from its bitmaps.
// The form's font is drawn crisp: black and white below 20 pixels, grey-scale with stems on
// whole pixels from 20 up; a font standing in for a missing family is set at 8/11 of its width
// (docs/text.md; on Windows GDI renders them). The engine serves the thread that paints; it is
// not for concurrent use.
class FontEngine
{
public:
    static constexpr std::size_t MaxCachedGlyphs = 2048;
    static constexpr std::size_t MaxCachedGlyphBytes = std::size_t{8} << 20;
    static constexpr int MaxPixelSize = 512;

    // The engine of the process, made on first use.
    static FontEngine& Instance();

    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;
    ~FontEngine();

    int Ascent(const TFont& Font);
    int Descent(const TFont& Font);
    // The cell height that layout uses: ascent plus descent.
    int TextHeight(const TFont& Font);
    // How many rows below the baseline a 1-pixel underline goes; always inside the cell.
    int UnderlinePosition(const TFont& Font);

    int TextWidth(const TFont& Font, std::string_view Text);
    // The x offset of the caret at every character boundary from the start of the text to its
    // end (see FontEngine.cpp for the rule in text read right to left): in text read left to
    // right the first is 0, the last is TextWidth, and a caret after the n-th character sits
    // at [n]; a boundary inside a cluster has the cluster's caret.
    std::vector<int> CaretOffsets(const TFont& Font, std::string_view Text);
    // The width of the text's start up to every character boundary, in the order of the
    // text: what the glyphs of the clusters that start before it advance, wherever their
    // direction puts them. The last is TextWidth; a boundary inside a cluster has the
    // width up to the cluster's end. For cutting text into lines and fitting it.
    std::vector<int> LogicalWidths(const TFont& Font, std::string_view Text);
    // Where the glyphs of the clusters that hold any byte of [From, To) lie, from left to
    // right, glyphs side by side in one span: a part of mixed text that crosses from one
    // direction to the other shows as several.
    std::vector<TextSpan> Spans(const TFont& Font, std::string_view Text, std::size_t From, std::size_t To);
    // The byte index of the cluster boundary nearest to X; of two equally near, the first.
    std::size_t HitTest(const TFont& Font, std::string_view Text, int X);
    // The byte where the cluster starts whose glyphs cover the column X; none where no glyph
    // advances over it.
    std::optional<std::size_t> ClusterAt(const TFont& Font, std::string_view Text, int X);

    // Calls Visit for each glyph from left to right (within Window) with its image, where it
    // goes (PenX from the start of the text, Rise above the baseline) and the byte index where
    // its cluster starts. The image is valid during the call only.
    using GlyphVisitor = std::function<void(const GlyphImage& Glyph, int PenX, int Rise, std::size_t Byte)>;
    void ForEachGlyph(const TFont& Font, std::string_view Text, const GlyphVisitor& Visit,
                      PenWindow Window = {});

    // Renders the printable ASCII characters of every font asked for so far, so that text
    // shown or typed later in those fonts is drawn without rendering; for idle moments.
    void RenderCommonGlyphs();

    std::size_t CachedGlyphCount() const;
    std::size_t CachedGlyphBytes() const;

private:
    FontEngine();
    // Text shaped in Size; the last text shaped is kept, and is valid while held.
    std::shared_ptr<const ShapedText> ShapedOf(FontSize& Size, std::string_view Text);

    std::unique_ptr<FontRenderer> FRenderer;
    const FontSize* FLastSize = nullptr;
    std::string FLastText;
    std::shared_ptr<const ShapedText> FLastShaped;
};

} // namespace vcl
