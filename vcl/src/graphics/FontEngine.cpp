#include "graphics/FontEngine.h"

#include "graphics/FontRenderer.h"
#include "platform/Platform.h"
#include "system/Utf8.h"

#include <algorithm>

namespace vcl {
namespace {

// Calls Step(Byte, Advance) for each character of Text in turn.
template <class StepFunction>
void ForEachAdvance(FontRenderer& Renderer, FontSize& Size, std::string_view Text, StepFunction Step)
{
    for (std::size_t Byte = 0; Byte < Text.size();) {
        const unsigned char Lead = static_cast<unsigned char>(Text[Byte]);
        if (Lead < FontSize::AsciiEnd && Size.AsciiAdvances[Lead] != FontSize::UnknownAdvance) {
            Step(Byte, Size.AsciiAdvances[Lead]);
            ++Byte;
            continue;
        }
        Step(Byte, Renderer.Advance(Size, DecodeAt(Text, Byte)));
        Byte = NextBoundary(Text, Byte);
    }
}

} // namespace

FontEngine::FontEngine() : FRenderer(MakeFontRenderer()) {}
FontEngine::~FontEngine() = default;

FontEngine& FontEngine::Instance()
{
    static FontEngine Engine;
    return Engine;
}

int FontEngine::Ascent(const TFont& Font)
{
    return FRenderer->Resolve(Font).Ascent;
}
int FontEngine::Descent(const TFont& Font)
{
    return FRenderer->Resolve(Font).Descent;
}
int FontEngine::TextHeight(const TFont& Font)
{
    const FontSize& Sized = FRenderer->Resolve(Font);
    return Sized.Ascent + Sized.Descent;
}
int FontEngine::UnderlinePosition(const TFont& Font)
{
    return FRenderer->Resolve(Font).Underline;
}

void FontEngine::ForEachGlyph(const TFont& Font, std::string_view Text, const GlyphVisitor& Visit,
                              PenWindow Window)
{
    FontSize& Sized = FRenderer->Resolve(Font);
    const long long Overhang = Sized.Ascent + Sized.Descent;
    const long long Left = static_cast<long long>(Window.Left) - Overhang;
    const long long Right = static_cast<long long>(Window.Right) + Overhang;
    long long Pen = 0;
    for (std::size_t Byte = 0; Byte < Text.size() && Pen < Right; Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        const int Advance = FRenderer->Advance(Sized, Code);
        if (Pen + Advance > Left) Visit(FRenderer->Glyph(Sized, Code), static_cast<int>(Pen), Byte);
        Pen += Advance;
    }
}

int FontEngine::TextWidth(const TFont& Font, std::string_view Text)
{
    int Width = 0;
    ForEachAdvance(*FRenderer, FRenderer->Resolve(Font), Text,
                   [&](std::size_t, int Advance) { Width += Advance; });
    return Width;
}

std::vector<int> FontEngine::CaretOffsets(const TFont& Font, std::string_view Text)
{
    std::vector<int> Offsets{0};
    int Pen = 0;
    ForEachAdvance(*FRenderer, FRenderer->Resolve(Font), Text,
                   [&](std::size_t, int Advance) { Offsets.push_back(Pen += Advance); });
    return Offsets;
}

std::size_t FontEngine::HitTest(const TFont& Font, std::string_view Text, int X)
{
    std::vector<int> Offsets{0};
    std::vector<std::size_t> Boundaries{0};
    int Pen = 0;
    ForEachAdvance(*FRenderer, FRenderer->Resolve(Font), Text, [&](std::size_t Byte, int Advance) {
        Offsets.push_back(Pen += Advance);
        Boundaries.push_back(NextBoundary(Text, Byte));
    });
    auto Nearest = std::lower_bound(Offsets.begin(), Offsets.end(), X);
    if (Nearest == Offsets.end() || (Nearest != Offsets.begin() && X - *std::prev(Nearest) <= *Nearest - X))
        Nearest = std::prev(Nearest);
    return Boundaries[static_cast<std::size_t>(Nearest - Offsets.begin())];
}

void FontEngine::RenderCommonGlyphs()
{
    FRenderer->RenderCommonGlyphs();
}

std::size_t FontEngine::CachedGlyphCount() const
{
    return FRenderer->Glyphs().Count();
}
std::size_t FontEngine::CachedGlyphBytes() const
{
    return FRenderer->Glyphs().Bytes();
}

} // namespace vcl
