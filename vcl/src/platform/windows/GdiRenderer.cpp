// Text through the system's own fonts on Windows: text that needs shaping shaped and ordered by
// Uniscribe (UniscribeShaper.h), other text one glyph a character; each glyph drawn by GDI
// (grey-scale anti-aliased where the font has outlines, as a bitmap font is where it has none)
// into a 32-bit DIB section, white on black, and read back as coverage.
#include "graphics/FontEngine.h"
#include "graphics/FontRenderer.h"
#include "platform/Platform.h"
#include "system/Utf8.h"

// After the layer's headers: the system's define names (DEFAULT_CHARSET) that they declare.
#include "platform/windows/UniscribeShaper.h"
#include "platform/windows/Win32Api.h"
#include "platform/windows/Win32Dib.h"
#include "platform/windows/Win32Text.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vcl {
namespace {

constexpr int DefaultHeight = -11;

// GDI takes heights as the layer does: negative the em size, positive the cell height.
int GdiHeight(int Height)
{
    if (Height == 0) return DefaultHeight;
    return std::clamp(Height, -FontEngine::MaxPixelSize, FontEngine::MaxPixelSize);
}

std::wstring Utf16OfCode(char32_t Code)
{
    std::string Utf8;
    AppendUtf8(Utf8, Code);
    return Utf16Of(Utf8);
}

// A font at a size, and the outline font that draws what it cannot: a bitmap font (the
// classic "MS Sans Serif") has a few sizes and only its code page's characters.
struct GdiSize : FontSize
{
    std::uint32_t Id = 0;
    HFONT Font = nullptr;
    HFONT Fallback = nullptr;
    std::uint32_t FirstAbsent = 0; // the first code the font has no glyph for, 0: any may be absent
    FontRequest Request;
    // Further fonts at this size, by family, made for characters that neither font above has
    // (nullptr: the family does not come near the size), and which of them draws each such
    // character (nullptr: none does).
    std::map<std::wstring, HFONT> Others;
    std::unordered_map<char32_t, HFONT> OtherFor;

    bool Outline() const { return FirstAbsent == 0; }
};

// An outline font as shaped text names it: its face, and Uniscribe's cache of it.
struct ShapingFace
{
    HFONT Font = nullptr;
    std::uint32_t Face = 0;
    SCRIPT_CACHE Cache = nullptr;
};

HFONT MakeFont(const FontRequest& Request, const std::wstring& Name, BYTE Precision)
{
    return CreateFontW(GdiHeight(Request.Height), 0, 0, 0, Request.Bold ? FW_BOLD : FW_NORMAL, Request.Italic,
                       FALSE, FALSE, DEFAULT_CHARSET, Precision, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH, Name.c_str());
}

// Whether the font selected into Context has the size asked for, within a pixel.
bool HasHeight(HDC Context, int Height)
{
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Context, &Metrics);
    const int Got = Height < 0 ? Metrics.tmHeight - Metrics.tmInternalLeading : Metrics.tmHeight;
    return std::abs(Got - std::abs(Height)) <= 1;
}

int CALLBACK AddFamily(const LOGFONTW* Font, const TEXTMETRICW*, DWORD Type, LPARAM Into)
{
    auto& List = *reinterpret_cast<std::vector<std::wstring>*>(Into);
    const std::wstring Name = Font->lfFaceName;
    const bool Outline = (Type & TRUETYPE_FONTTYPE) != 0;
    if (Outline && !Name.empty() && Name[0] != L'@' &&
        std::find(List.begin(), List.end(), Name) == List.end())
        List.push_back(Name);
    return 1;
}

// An outline family of the system and the UTF-16 code units it has glyphs for.
struct Family
{
    std::wstring Name;
    std::vector<std::pair<wchar_t, wchar_t>> Ranges; // first and last of each run
    bool Has(wchar_t Unit) const
    {
        return std::any_of(Ranges.begin(), Ranges.end(),
                           [&](const auto& R) { return R.first <= Unit && Unit <= R.second; });
    }
};

// The system's outline families, in its order, with what each covers.
std::vector<Family> Families(HDC Context)
{
    std::vector<std::wstring> Names;
    LOGFONTW Any{};
    Any.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(Context, &Any, AddFamily, reinterpret_cast<LPARAM>(&Names), 0);
    std::vector<Family> Listed;
    for (const std::wstring& Name : Names) {
        const HFONT Font =
            CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Name.c_str());
        if (!Font) continue;
        const HGDIOBJ Old = SelectObject(Context, Font);
        const DWORD Bytes = GetFontUnicodeRanges(Context, nullptr);
        Family F{Name, {}};
        if (Bytes > 0) {
            std::vector<std::uint8_t> Buffer(Bytes);
            auto* Set = reinterpret_cast<GLYPHSET*>(Buffer.data());
            if (GetFontUnicodeRanges(Context, Set))
                for (DWORD I = 0; I < Set->cRanges; ++I)
                    F.Ranges.emplace_back(
                        Set->ranges[I].wcLow,
                        static_cast<wchar_t>(Set->ranges[I].wcLow + Set->ranges[I].cGlyphs - 1));
        }
        SelectObject(Context, Old);
        DeleteObject(Font);
        if (!F.Ranges.empty()) Listed.push_back(std::move(F));
    }
    return Listed;
}

// Whether the font selected into Context came near the size asked for: not a font of fixed
// bitmaps far larger (colour emoji), whose glyphs would overflow every line.
bool ScalesTo(HDC Context, int Height)
{
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Context, &Metrics);
    return Metrics.tmHeight <= 3 * std::abs(Height);
}

// Whether the font selected into Context draws Units with glyphs of its own.
bool HasGlyphs(HDC Context, const std::wstring& Units)
{
    std::wstring Indices(Units.size(), L'\0');
    if (GetGlyphIndicesW(Context, Units.c_str(), static_cast<int>(Units.size()),
                         reinterpret_cast<WORD*>(Indices.data()), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    return Indices.find(static_cast<wchar_t>(0xFFFF)) == std::wstring::npos;
}

// The glyph of the outline font selected into Context for Units, one character; none for a
// bitmap font, or where the font has none. Characters are measured and drawn by their glyph
// rather than as text: text output shapes a lone character as a run of its script, which the
// layer does not ask for, and Wine's shaper writes past its buffers on some scripts' lone
// characters.
std::optional<WORD> OutlineGlyphOf(HDC Context, const std::wstring& Units)
{
    TEXTMETRICW Metrics{};
    if (Units.size() != 1 || !GetTextMetricsW(Context, &Metrics) ||
        !(Metrics.tmPitchAndFamily & TMPF_TRUETYPE))
        return std::nullopt;
    WORD Glyph = 0;
    if (GetGlyphIndicesW(Context, Units.c_str(), 1, &Glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        Glyph == 0xFFFF)
        return std::nullopt;
    return Glyph;
}

// Whether the glyph's black box, as the system measures it, fits a Width x Height surface. Wine
// measures some glyphs of the Noto fonts as 4294967295 pixels high and then renders them past
// its own buffers; such a glyph is left blank, keeping its advance.
bool FitsSurface(HDC Context, WORD Glyph, int Width, int Height)
{
    constexpr MAT2 Identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS Box{};
    if (GetGlyphOutlineW(Context, Glyph, GGO_METRICS | GGO_GLYPH_INDEX, &Box, 0, nullptr, &Identity) ==
        GDI_ERROR)
        return false;
    return Box.gmBlackBoxX <= static_cast<UINT>(Width) && Box.gmBlackBoxY <= static_cast<UINT>(Height);
}

// Draws the glyph of the font selected into Context with its pen at (X, Y) on a Width x Height
// surface, unless its black box is beyond the surface.
void DrawGlyphIndex(HDC Context, WORD Glyph, int X, int Y, int Width, int Height)
{
    if (FitsSurface(Context, Glyph, Width, Height))
        ExtTextOutW(Context, X, Y, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&Glyph), 1, nullptr);
}

// A white-on-black drawing surface for one glyph at a time, grown as glyphs need.
class GlyphSurface
{
public:
    explicit GlyphSurface(HDC Context) : FContext(Context) {}
    ~GlyphSurface()
    {
        if (FBitmap) DeleteObject(FBitmap);
    }
    GlyphSurface(const GlyphSurface&) = delete;
    GlyphSurface& operator=(const GlyphSurface&) = delete;

    // Cleared, at least Width x Height, selected into the context.
    const std::uint32_t* Clear(int Width, int Height);
    int Width() const { return FWidth; }

private:
    HDC FContext;
    HBITMAP FBitmap = nullptr;
    std::uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

const std::uint32_t* GlyphSurface::Clear(int Width, int Height)
{
    if (Width > FWidth || Height > FHeight) {
        FWidth = std::max(Width, FWidth);
        FHeight = std::max(Height, FHeight);
        BITMAPINFO Info = TopDownDib(FWidth, FHeight);
        void* Bits = nullptr;
        const HBITMAP Made = CreateDIBSection(FContext, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        if (!Made) throw Exception("The text cannot be drawn: no memory for a glyph");
        SelectObject(FContext, Made);
        if (FBitmap) DeleteObject(FBitmap);
        FBitmap = Made;
        FBits = static_cast<std::uint32_t*>(Bits);
    }
    GdiFlush();
    std::memset(FBits, 0, static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 4);
    return FBits;
}

// The coverage of the drawn pixels within Width x Height of Bits (Stride pixels a row),
// placed for a pen at (PenX, Baseline).
GlyphImage CoverageOf(const std::uint32_t* Bits, int Stride, int Width, int Height, int PenX, int Baseline)
{
    int Left = Width, Right = -1, Top = Height, Bottom = -1;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (Bits[Y * Stride + X] & 0xFF00) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    GlyphImage Glyph;
    if (Right < 0) return Glyph;
    Glyph.Left = Left - PenX;
    Glyph.Top = Baseline - Top;
    Glyph.Width = Right - Left + 1;
    Glyph.Rows = Bottom - Top + 1;
    Glyph.Coverage.resize(static_cast<std::size_t>(Glyph.Width) * static_cast<std::size_t>(Glyph.Rows));
    for (int Y = 0; Y < Glyph.Rows; ++Y)
        for (int X = 0; X < Glyph.Width; ++X)
            Glyph.Coverage[static_cast<std::size_t>(Y * Glyph.Width + X)] =
                static_cast<std::uint8_t>((Bits[(Top + Y) * Stride + Left + X] >> 8) & 0xFF);
    return Glyph;
}

class GdiRenderer final : public FontRenderer
{
public:
    GdiRenderer() : FContext(CreateCompatibleDC(nullptr)), FSurface(FContext)
    {
        if (!FContext) throw Exception("The font renderer cannot be started");
        SetBkMode(FContext, TRANSPARENT);
        SetTextColor(FContext, RGB(255, 255, 255));
        SetTextAlign(FContext, TA_LEFT | TA_BASELINE);
    }
    ~GdiRenderer() override
    {
        for (ShapingFace& Face : FFaces) ScriptFreeCache(&Face.Cache);
        for (auto& [Request, Size] : FSizes) {
            DeleteObject(Size.Font);
            DeleteObject(Size.Fallback);
            for (const auto& [Name, Other] : Size.Others)
                if (Other) DeleteObject(Other);
        }
        DeleteDC(FContext);
    }
    GdiRenderer(const GdiRenderer&) = delete;
    GdiRenderer& operator=(const GdiRenderer&) = delete;

    FontSize& Resolve(const TFont& Font) override;
    // Text below U+0300 one glyph a character, left to right, its index the character's code
    // and its face the size's own; other text through Uniscribe, its glyphs those of the
    // outline font that shaped them.
    ShapedText Shape(FontSize& Size, std::string_view Text) override;
    const GlyphImage& Glyph(FontSize& Size, const ShapedGlyph& Shaped) override;
    void RenderCommonGlyphs() override;
    const GlyphCache& Glyphs() const override { return FCache; }

private:
    class SizeFonts;

    int Advance(FontSize& Size, char32_t Code);
    void AppendUnshaped(GdiSize& Size, ShapedText& Into, std::string_view Text, std::size_t From,
                        std::size_t To);
    const GlyphImage& Glyph(FontSize& Size, char32_t Code);
    const GlyphImage& IndexedGlyph(GdiSize& Size, const ShapedGlyph& Shaped);
    // The image of what Draw(X, Y, Width, Height) puts on a cleared surface with its pen at
    // (X, Y), with room for glyphs that overhang their advance or the cell by up to a cell.
    template <class Drawing> GlyphImage Rendered(const GdiSize& Size, int Advance, Drawing Draw);
    ShapingFace& FaceOf(HFONT Font);
    GdiSize MakeSize(const FontRequest& Request);
    // Selects the font that draws Units: Size's own, or its fallback.
    void SelectFor(GdiSize& Size, char32_t Code, const std::wstring& Units);
    // The first of the system's families, in the system's order, that has every one of Units
    // at Size's size; nullptr if none has. The same units get the same font whatever was
    // drawn before.
    HFONT OtherFontFor(GdiSize& Size, std::wstring Units);
    // Family at Size's size; nullptr if it does not come near that size.
    HFONT SizedFamily(const GdiSize& Size, const std::wstring& Family);

    HDC FContext;
    GlyphSurface FSurface;
    std::map<FontRequest, GdiSize> FSizes;
    GlyphCache FCache{FontEngine::MaxCachedGlyphs, FontEngine::MaxCachedGlyphBytes};
    std::uint32_t FNextId = 0;
    std::vector<Family> FFamilies;  // listed when first needed
    std::deque<ShapingFace> FFaces; // the shaper holds their caches' places
};

// The fonts of one size as the shaper tries them for an item, always in the same order: the
// size's own if it has outlines, the outline fallback, then the first of the system's
// families that has every character of the item; of these, those that have a glyph for each
// character first.
class GdiRenderer::SizeFonts final : public ScriptFonts
{
public:
    SizeFonts(GdiRenderer& Renderer, GdiSize& Size) : FRenderer(Renderer), FSize(Size) {}

    std::vector<ScriptFont> FontsFor(std::wstring_view Units) override
    {
        std::vector<ScriptFont> Fonts;
        const auto Add = [&](HFONT Font) {
            if (!Font ||
                std::any_of(Fonts.begin(), Fonts.end(), [&](const ScriptFont& F) { return F.Font == Font; }))
                return;
            ShapingFace& Face = FRenderer.FaceOf(Font);
            Fonts.push_back({Face.Font, Face.Face, &Face.Cache});
        };
        const std::wstring Wanted(Units);
        if (FSize.Outline()) Add(FSize.Font);
        Add(FSize.Fallback);
        Add(FRenderer.OtherFontFor(FSize, Wanted));
        // Those with a glyph for every unit first: shaping a long text in a font that lacks
        // its script costs as much as shaping it in one that has it.
        std::stable_partition(Fonts.begin(), Fonts.end(), [&](const ScriptFont& Font) {
            SelectObject(FRenderer.FContext, Font.Font);
            return HasGlyphs(FRenderer.FContext, Wanted);
        });
        return Fonts;
    }
    void AppendUnshaped(ShapedText& Into, std::string_view Text, std::size_t From, std::size_t To) override
    {
        FRenderer.AppendUnshaped(FSize, Into, Text, From, To);
    }

private:
    GdiRenderer& FRenderer;
    GdiSize& FSize;
};

ShapingFace& GdiRenderer::FaceOf(HFONT Font)
{
    const auto Known = std::find_if(FFaces.begin(), FFaces.end(),
                                    [&](const ShapingFace& Face) { return Face.Font == Font; });
    if (Known != FFaces.end()) return *Known;
    return FFaces.emplace_back(ShapingFace{Font, FNextId++, nullptr});
}

GdiSize GdiRenderer::MakeSize(const FontRequest& Request)
{
    GdiSize Size;
    Size.Id = FNextId++;
    Size.Request = Request;
    const std::wstring Name = Utf16Of(Request.Name);
    const int Height = GdiHeight(Request.Height);
    Size.Font = MakeFont(Request, Name, OUT_DEFAULT_PRECIS);
    Size.Fallback = MakeFont(Request, L"Microsoft Sans Serif", OUT_OUTLINE_PRECIS);
    if (!Size.Font || !Size.Fallback) throw Exception("The font \"" + Request.Name + "\" cannot be made");
    SelectObject(FContext, Size.Font);
    if (!HasHeight(FContext, Height)) {
        // A bitmap font without this size: its outline namesake, else the system's.
        DeleteObject(Size.Font);
        Size.Font = MakeFont(Request, Name, OUT_OUTLINE_PRECIS);
        SelectObject(FContext, Size.Font);
        if (!HasHeight(FContext, Height)) {
            DeleteObject(Size.Font);
            Size.Font = MakeFont(Request, L"Microsoft Sans Serif", OUT_OUTLINE_PRECIS);
            SelectObject(FContext, Size.Font);
        }
    }
    TEXTMETRICW Metrics{};
    GetTextMetricsW(FContext, &Metrics);
    Size.Ascent = Metrics.tmAscent;
    Size.Descent = Metrics.tmDescent;
    if (!(Metrics.tmPitchAndFamily & TMPF_VECTOR))
        Size.FirstAbsent = static_cast<std::uint32_t>(Metrics.tmLastChar) + 1;
    OUTLINETEXTMETRICW Outline{};
    Outline.otmSize = sizeof Outline;
    const int Below =
        GetOutlineTextMetricsW(FContext, sizeof Outline, &Outline) ? -Outline.otmsUnderscorePosition : 1;
    Size.Underline = std::min(std::max(Below, 1), std::max(Size.Descent - 1, 0));
    return Size;
}

// A character the font lacks is drawn by the outline fallback, else by the first of the
// system's families that has it at this size (GDI's font linking is not everywhere, and
// Wine's does not reach these).
void GdiRenderer::SelectFor(GdiSize& Size, char32_t Code, const std::wstring& Units)
{
    SelectObject(FContext, Size.Font);
    const bool Absent = Size.FirstAbsent ? Code >= Size.FirstAbsent : !HasGlyphs(FContext, Units);
    if (!Absent) return;
    SelectObject(FContext, Size.Fallback);
    if (HasGlyphs(FContext, Units)) return;
    auto [Known, Unseen] = Size.OtherFor.try_emplace(Code, nullptr);
    if (Unseen) Known->second = OtherFontFor(Size, Units);
    SelectObject(FContext, Known->second ? Known->second : Size.Fallback);
}

HFONT GdiRenderer::OtherFontFor(GdiSize& Size, std::wstring Units)
{
    std::sort(Units.begin(), Units.end());
    Units.erase(std::unique(Units.begin(), Units.end()), Units.end());
    if (FFamilies.empty()) FFamilies = Families(FContext);
    for (const Family& Listed : FFamilies) {
        if (!std::all_of(Units.begin(), Units.end(), [&](wchar_t Unit) { return Listed.Has(Unit); }))
            continue;
        auto [Known, Unseen] = Size.Others.try_emplace(Listed.Name, nullptr);
        if (Unseen) Known->second = SizedFamily(Size, Listed.Name);
        if (!Known->second) continue;
        SelectObject(FContext, Known->second);
        if (HasGlyphs(FContext, Units)) return Known->second;
    }
    return nullptr;
}

HFONT GdiRenderer::SizedFamily(const GdiSize& Size, const std::wstring& Family)
{
    const HFONT Made = MakeFont(Size.Request, Family, OUT_OUTLINE_PRECIS);
    if (!Made) return nullptr;
    SelectObject(FContext, Made);
    if (ScalesTo(FContext, GdiHeight(Size.Request.Height))) return Made;
    SelectObject(FContext, Size.Font);
    DeleteObject(Made);
    return nullptr;
}

FontSize& GdiRenderer::Resolve(const TFont& Font)
{
    FontRequest Request = FontRequest::Of(Font);
    auto Found = FSizes.find(Request);
    if (Found == FSizes.end()) {
        GdiSize Made = MakeSize(Request);
        Found = FSizes.emplace(std::move(Request), std::move(Made)).first;
    }
    return Found->second;
}

int GdiRenderer::Advance(FontSize& Size, char32_t Code)
{
    if (const int* Known = Size.KnownAdvance(Code)) return *Known;
    const std::wstring Units = Utf16OfCode(Code);
    SelectFor(static_cast<GdiSize&>(Size), Code, Units);
    SIZE Extent{};
    if (std::optional<WORD> Glyph = OutlineGlyphOf(FContext, Units))
        GetTextExtentPointI(FContext, &*Glyph, 1, &Extent);
    else
        GetTextExtentPoint32W(FContext, Units.c_str(), static_cast<int>(Units.size()), &Extent);
    Size.RememberAdvance(Code, Extent.cx);
    return Extent.cx;
}

ShapedText GdiRenderer::Shape(FontSize& Size, std::string_view Text)
{
    auto& Sized = static_cast<GdiSize&>(Size);
    if (NeedsShaping(Text)) {
        SizeFonts Fonts(*this, Sized);
        return ShapeWithUniscribe(FContext, Text, Fonts);
    }
    ShapedText Glyphs;
    Glyphs.reserve(Text.size());
    AppendUnshaped(Sized, Glyphs, Text, 0, Text.size());
    return Glyphs;
}

void GdiRenderer::AppendUnshaped(GdiSize& Size, ShapedText& Into, std::string_view Text, std::size_t From,
                                 std::size_t To)
{
    for (std::size_t Byte = From; Byte < To; Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        Into.push_back({Size.Id, static_cast<std::uint32_t>(Code), Byte, Advance(Size, Code)});
    }
}

const GlyphImage& GdiRenderer::Glyph(FontSize& Size, const ShapedGlyph& Shaped)
{
    auto& Sized = static_cast<GdiSize&>(Size);
    if (Shaped.Face == Sized.Id) return Glyph(Size, static_cast<char32_t>(Shaped.Index));
    return IndexedGlyph(Sized, Shaped);
}

template <class Drawing> GlyphImage GdiRenderer::Rendered(const GdiSize& Size, int Advance, Drawing Draw)
{
    const int Margin = Size.Ascent + Size.Descent;
    const int Width = std::max(Advance, 0) + 2 * Margin;
    const int Height = 3 * Margin;
    const std::uint32_t* Bits = FSurface.Clear(Width, Height);
    Draw(Margin, Margin + Size.Ascent, Width, Height);
    GdiFlush();
    GlyphImage Made = CoverageOf(Bits, FSurface.Width(), Width, Height, Margin, Margin + Size.Ascent);
    Made.Advance = Advance;
    return Made;
}

const GlyphImage& GdiRenderer::Glyph(FontSize& Size, char32_t Code)
{
    auto& Sized = static_cast<GdiSize&>(Size);
    const GlyphCache::Key Key = GlyphCache::MakeKey(Sized.Id, static_cast<std::uint32_t>(Code));
    if (const GlyphImage* Cached = FCache.Find(Key)) return *Cached;
    const int Advanced = Advance(Size, Code);
    GlyphImage Made = Rendered(Sized, Advanced, [&](int X, int Y, int Width, int Height) {
        const std::wstring Units = Utf16OfCode(Code);
        SelectFor(Sized, Code, Units);
        if (std::optional<WORD> Glyph = OutlineGlyphOf(FContext, Units))
            DrawGlyphIndex(FContext, *Glyph, X, Y, Width, Height);
        else
            TextOutW(FContext, X, Y, Units.c_str(), static_cast<int>(Units.size()));
    });
    return FCache.Insert(Key, std::move(Made));
}

const GlyphImage& GdiRenderer::IndexedGlyph(GdiSize& Size, const ShapedGlyph& Shaped)
{
    const GlyphCache::Key Key = GlyphCache::MakeKey(Shaped.Face, Shaped.Index);
    if (const GlyphImage* Cached = FCache.Find(Key)) return *Cached;
    const auto Face = std::find_if(FFaces.begin(), FFaces.end(),
                                   [&](const ShapingFace& Known) { return Known.Face == Shaped.Face; });
    GlyphImage Made = Rendered(Size, Shaped.Advance, [&](int X, int Y, int Width, int Height) {
        if (Face == FFaces.end()) return;
        SelectObject(FContext, Face->Font);
        DrawGlyphIndex(FContext, static_cast<WORD>(Shaped.Index), X, Y, Width, Height);
    });
    return FCache.Insert(Key, std::move(Made));
}

void GdiRenderer::RenderCommonGlyphs()
{
    for (auto& [Request, Sized] : FSizes)
        for (char32_t Code = U' '; Code < U'\x7F'; ++Code) Glyph(Sized, Code);
}

} // namespace

std::unique_ptr<FontRenderer> MakeFontRenderer()
{
    return std::make_unique<GdiRenderer>();
}

} // namespace vcl
