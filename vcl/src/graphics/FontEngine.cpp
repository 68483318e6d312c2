#include "graphics/FontEngine.h"

#include "graphics/ColourGlyph.h"
#include "graphics/FontFallback.h"
#include "graphics/FontMatch.h"
#include "system/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace vcl {

namespace {

constexpr int DefaultPixelSize = 11;

// The em size for a Height that is not positive, within the engine's bound.
int EmPixels(int Height)
{
    if (Height == 0) return DefaultPixelSize;
    return Height < -FontEngine::MaxPixelSize ? FontEngine::MaxPixelSize : -Height;
}

int CeilPixels(FT_Pos Value)
{
    return static_cast<int>((Value + 63) >> 6);
}
int RoundPixels(FT_Pos Value)
{
    return static_cast<int>((Value + 32) >> 6);
}

constexpr int UnknownAdvance = -1;
constexpr char32_t AsciiEnd = 0x80;

// Fonts that stand in for a missing family are set narrower. The common ones have the widths
// of Arial or wider, while the classic interface fonts that layouts are sized for are narrow:
// at full width a caption fills its button to the edge, under the focus rectangle.
constexpr FT_Fixed StandInWidth = 0x10000 * 7 / 8;
constexpr FT_Fixed FullWidth = 0x10000;

// One face at one size, set at Width; the glyph cache knows its glyphs by Id. A face of fixed
// sizes only (colour emoji) is drawn from its nearest size scaled by Scale.
struct SizedFace
{
    std::uint32_t Id = 0;
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;
    double Scale = 1.0;
    FT_Fixed Width = FullWidth;
};

constexpr int NoFallback = -1;

// One face at one size, with the metrics that layout uses, and the advance of every
// character met so far: measuring asks for advances far more often than for images, and
// a glyph dropped from the cache keeps its advance here. A character the face lacks is
// taken from a fallback face at the same size, found when it is first met.
struct SizedFont : SizedFace
{
    int Ascent = 0;
    int Descent = 0;
    int Underline = 1;
    std::array<int, AsciiEnd> AsciiAdvances;
    std::unordered_map<char32_t, int> OtherAdvances;
    std::unique_ptr<FallbackFonts> FallbackList;
    std::deque<SizedFace> Fallbacks;
    std::unordered_map<char32_t, int> FallbackOf; // index into Fallbacks, or NoFallback

    SizedFont() { AsciiAdvances.fill(UnknownAdvance); }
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

// Faces with only fixed sizes (bitmap fonts) take the strike nearest to the size asked for.
void SelectNearestStrike(FT_Face Face, int PixelSize)
{
    if (Face->num_fixed_sizes <= 0) throw Exception("The font cannot be scaled to the size asked for");
    int Best = 0;
    for (int I = 1; I < Face->num_fixed_sizes; ++I)
        if (std::abs(Face->available_sizes[I].height - PixelSize) <
            std::abs(Face->available_sizes[Best].height - PixelSize))
            Best = I;
    FT_Select_Size(Face, Best);
}

void SetEmSize(FT_Face Face, int PixelSize)
{
    if (FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(PixelSize)) != 0)
        SelectNearestStrike(Face, PixelSize);
}

void SetCellHeight(FT_Face Face, int CellHeight)
{
    FT_Size_RequestRec Request{};
    Request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    Request.height = static_cast<FT_Long>(CellHeight) * 64;
    if (FT_Request_Size(Face, &Request) != 0) SelectNearestStrike(Face, CellHeight);
}

// The underline of the font, moved into the cell if the font puts it outside.
int UnderlineRows(FT_Face Face, const FT_Size_Metrics& Metrics, int Descent)
{
    const int Below =
        FT_IS_SCALABLE(Face) ? RoundPixels(-FT_MulFix(Face->underline_position, Metrics.y_scale)) : 1;
    return std::min(std::max(Below, 1), std::max(Descent - 1, 0));
}

void CopyCoverage(const FT_Bitmap& Bitmap, GlyphImage& Glyph)
{
    Glyph.Width = static_cast<int>(Bitmap.width);
    Glyph.Rows = static_cast<int>(Bitmap.rows);
    Glyph.Coverage.assign(static_cast<std::size_t>(Glyph.Width) * static_cast<std::size_t>(Glyph.Rows), 0);
    const int Stride = std::abs(Bitmap.pitch);
    for (int Y = 0; Y < Glyph.Rows; ++Y) {
        // A negative pitch means the rows are stored bottom to top.
        const int StoredRow = Bitmap.pitch >= 0 ? Y : Glyph.Rows - 1 - Y;
        const unsigned char* Row = Bitmap.buffer + static_cast<std::ptrdiff_t>(StoredRow) * Stride;
        std::uint8_t* Out = Glyph.Coverage.data() + static_cast<std::ptrdiff_t>(Y) * Glyph.Width;
        for (int X = 0; X < Glyph.Width; ++X) {
            if (Bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                Out[X] = (Row[X >> 3] & (0x80 >> (X & 7))) ? 255 : 0;
            else
                Out[X] = Row[X];
        }
    }
}

// The hinted outline in the face's glyph slot at the face's width, or a colour face's bitmap;
// false if the font has none for Index. Light hinting fits the outline to the pixel rows only,
// so advances keep the font's design widths instead of growing to whole stems.
bool LoadOutline(const SizedFace& Font, FT_UInt Index)
{
    FT_Activate_Size(Font.Size);
    FT_Matrix Width{Font.Width, 0, 0, FullWidth};
    FT_Set_Transform(Font.Face, &Width, nullptr);
    const FT_Int32 Flags =
        FT_HAS_COLOR(Font.Face) ? FT_LOAD_COLOR : FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT;
    return FT_Load_Glyph(Font.Face, Index, Flags) == 0;
}

int ScaledAdvance(const SizedFace& Font)
{
    return RoundPixels(static_cast<FT_Pos>(static_cast<double>(Font.Face->glyph->advance.x) * Font.Scale));
}

// The advance a rendered glyph would have, without rendering it.
int OutlineAdvance(const SizedFace& Font, FT_UInt Index)
{
    return LoadOutline(Font, Index) ? ScaledAdvance(Font) : 0;
}

GlyphImage Render(const SizedFace& Font, FT_UInt Index)
{
    GlyphImage Glyph;
    if (!LoadOutline(Font, Index)) return Glyph;
    const FT_GlyphSlot Slot = Font.Face->glyph;
    Glyph.Advance = ScaledAdvance(Font);
    if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) != 0) return Glyph;
    if (Slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        CopyScaledColour(Slot->bitmap, Slot->bitmap_left, Slot->bitmap_top, Font.Scale, Glyph);
        return Glyph;
    }
    const bool Readable =
        Slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || Slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!Readable) return Glyph;
    Glyph.Left = Slot->bitmap_left;
    Glyph.Top = Slot->bitmap_top;
    CopyCoverage(Slot->bitmap, Glyph);
    return Glyph;
}

} // namespace

struct FontEngine::Impl
{
    FT_Library Library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> Faces;
    std::map<FontRequest, SizedFont> Sizes;
    const FontRequest* LastRequest = nullptr;
    SizedFont* LastFont = nullptr;
    GlyphCache Glyphs{MaxCachedGlyphs, MaxCachedGlyphBytes};
    std::uint32_t NextSizeId = 0;

    Impl()
    {
        if (FT_Init_FreeType(&Library) != 0) throw Exception("The font renderer cannot be started");
    }
    // Releases every face and size with it.
    ~Impl() { FT_Done_FreeType(Library); }

    FT_Face OpenFace(const FontFile& File);
    SizedFont MakeSizedFont(const FontRequest& Request);
    SizedFont& Resolve(const TFont& Font);
    // The face that draws Code and the glyph's index in it: Font's own, else its fallback's;
    // if none has it, Font's own with its missing-glyph box.
    std::pair<const SizedFace*, FT_UInt> FaceFor(SizedFont& Font, char32_t Code);
    int FindFallback(SizedFont& Font, char32_t Code);
    const GlyphImage& Glyph(SizedFont& Font, char32_t Code);
    int Advance(SizedFont& Font, char32_t Code);
    // Calls Step(Byte, Advance) for each character of Text in turn.
    template <class StepFunction>
    void ForEachAdvance(SizedFont& Font, std::string_view Text, StepFunction Step);
};

FT_Face FontEngine::Impl::OpenFace(const FontFile& File)
{
    const auto Key = std::make_pair(File.Path, File.Index);
    if (const auto Found = Faces.find(Key); Found != Faces.end()) return Found->second;
    FT_Face Face = nullptr;
    if (FT_New_Face(Library, File.Path.c_str(), File.Index, &Face) != 0)
        throw Exception("The font file \"" + File.Path + "\" cannot be read");
    Faces.emplace(Key, Face);
    return Face;
}

SizedFont FontEngine::Impl::MakeSizedFont(const FontRequest& Request)
{
    SizedFont Font;
    Font.Id = NextSizeId++;
    const FontFile File = MatchFont(Request.Name, Request.Bold, Request.Italic);
    Font.Face = OpenFace(File);
    if (File.StandsIn) Font.Width = StandInWidth;
    Font.FallbackList = std::make_unique<FallbackFonts>(Request.Name, Request.Bold, Request.Italic);
    if (FT_New_Size(Font.Face, &Font.Size) != 0) throw Exception("The font cannot be sized");
    FT_Activate_Size(Font.Size);
    const FT_Size_Metrics& Metrics = Font.Size->metrics;
    if (Request.Height > 0) {
        const int Cell = std::min(Request.Height, MaxPixelSize);
        SetCellHeight(Font.Face, Cell);
        Font.Ascent = std::min(CeilPixels(Metrics.ascender), Cell);
        Font.Descent = Cell - Font.Ascent;
    } else {
        SetEmSize(Font.Face, EmPixels(Request.Height));
        Font.Ascent = CeilPixels(Metrics.ascender);
        Font.Descent = CeilPixels(-Metrics.descender);
    }
    Font.Underline = UnderlineRows(Font.Face, Metrics, Font.Descent);
    return Font;
}

// Painting asks for the same font many times in a row; the last answer is kept at hand.
SizedFont& FontEngine::Impl::Resolve(const TFont& Font)
{
    if (LastRequest && LastRequest->Matches(Font)) return *LastFont;
    FontRequest Request = FontRequest::Of(Font);
    auto Found = Sizes.find(Request);
    if (Found == Sizes.end()) {
        SizedFont Made = MakeSizedFont(Request);
        Found = Sizes.emplace(std::move(Request), std::move(Made)).first;
    }
    LastRequest = &Found->first;
    LastFont = &Found->second;
    return *LastFont;
}

std::pair<const SizedFace*, FT_UInt> FontEngine::Impl::FaceFor(SizedFont& Font, char32_t Code)
{
    if (const FT_UInt Own = FT_Get_Char_Index(Font.Face, Code)) return {&Font, Own};
    auto [Known, Unseen] = Font.FallbackOf.try_emplace(Code, NoFallback);
    if (Unseen) Known->second = FindFallback(Font, Code);
    if (Known->second == NoFallback) return {&Font, 0};
    const SizedFace& Fallback = Font.Fallbacks[static_cast<std::size_t>(Known->second)];
    return {&Fallback, FT_Get_Char_Index(Fallback.Face, Code)};
}

// A fallback face is sized to the em of Font, whichever way Font's size was asked for.
int FontEngine::Impl::FindFallback(SizedFont& Font, char32_t Code)
{
    const std::optional<FontFile> File = Font.FallbackList->FontFor(Code);
    if (!File) return NoFallback;
    const FT_Face Face = OpenFace(*File);
    const auto Same = std::find_if(Font.Fallbacks.begin(), Font.Fallbacks.end(),
                                   [&](const SizedFace& Sized) { return Sized.Face == Face; });
    if (Same != Font.Fallbacks.end()) return static_cast<int>(Same - Font.Fallbacks.begin());
    if (!FT_IS_SCALABLE(Face) && Face->num_fixed_sizes <= 0) return NoFallback;
    SizedFace Fallback{NextSizeId++, Face, nullptr, 1.0};
    if (FT_New_Size(Face, &Fallback.Size) != 0) return NoFallback;
    FT_Activate_Size(Fallback.Size);
    const int Em = Font.Size->metrics.y_ppem;
    SetEmSize(Face, Em);
    if (!FT_IS_SCALABLE(Face) && Fallback.Size->metrics.y_ppem > Em)
        Fallback.Scale = static_cast<double>(Em) / Fallback.Size->metrics.y_ppem;
    Font.Fallbacks.push_back(Fallback);
    return static_cast<int>(Font.Fallbacks.size() - 1);
}

const GlyphImage& FontEngine::Impl::Glyph(SizedFont& Font, char32_t Code)
{
    const auto [Face, Index] = FaceFor(Font, Code);
    const GlyphCache::Key Key = GlyphCache::MakeKey(Face->Id, Index);
    if (const GlyphImage* Cached = Glyphs.Find(Key)) return *Cached;
    const GlyphImage& Made = Glyphs.Insert(Key, Render(*Face, Index));
    if (!Font.KnownAdvance(Code)) Font.RememberAdvance(Code, Made.Advance);
    return Made;
}

// Characters that are only measured, or skipped outside a drawing's window, are never
// rendered: their outlines give their advances.
int FontEngine::Impl::Advance(SizedFont& Font, char32_t Code)
{
    if (const int* Known = Font.KnownAdvance(Code)) return *Known;
    const auto [Face, Index] = FaceFor(Font, Code);
    const int Measured = OutlineAdvance(*Face, Index);
    Font.RememberAdvance(Code, Measured);
    return Measured;
}

template <class StepFunction>
void FontEngine::Impl::ForEachAdvance(SizedFont& Font, std::string_view Text, StepFunction Step)
{
    for (std::size_t Byte = 0; Byte < Text.size();) {
        const unsigned char Lead = static_cast<unsigned char>(Text[Byte]);
        if (Lead < AsciiEnd && Font.AsciiAdvances[Lead] != UnknownAdvance) {
            Step(Byte, Font.AsciiAdvances[Lead]);
            ++Byte;
            continue;
        }
        Step(Byte, Advance(Font, DecodeAt(Text, Byte)));
        Byte = NextBoundary(Text, Byte);
    }
}

FontEngine::FontEngine() : FImpl(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;

FontEngine& FontEngine::Instance()
{
    static FontEngine Engine;
    return Engine;
}

int FontEngine::Ascent(const TFont& Font)
{
    return FImpl->Resolve(Font).Ascent;
}
int FontEngine::Descent(const TFont& Font)
{
    return FImpl->Resolve(Font).Descent;
}
int FontEngine::TextHeight(const TFont& Font)
{
    const SizedFont& Sized = FImpl->Resolve(Font);
    return Sized.Ascent + Sized.Descent;
}
int FontEngine::UnderlinePosition(const TFont& Font)
{
    return FImpl->Resolve(Font).Underline;
}

void FontEngine::ForEachGlyph(const TFont& Font, std::string_view Text, const GlyphVisitor& Visit,
                              PenWindow Window)
{
    SizedFont& Sized = FImpl->Resolve(Font);
    const long long Overhang = Sized.Ascent + Sized.Descent;
    const long long Left = static_cast<long long>(Window.Left) - Overhang;
    const long long Right = static_cast<long long>(Window.Right) + Overhang;
    long long Pen = 0;
    for (std::size_t Byte = 0; Byte < Text.size() && Pen < Right; Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        const int Advance = FImpl->Advance(Sized, Code);
        if (Pen + Advance > Left) Visit(FImpl->Glyph(Sized, Code), static_cast<int>(Pen), Byte);
        Pen += Advance;
    }
}

int FontEngine::TextWidth(const TFont& Font, std::string_view Text)
{
    int Width = 0;
    FImpl->ForEachAdvance(FImpl->Resolve(Font), Text, [&](std::size_t, int Advance) { Width += Advance; });
    return Width;
}

std::vector<int> FontEngine::CaretOffsets(const TFont& Font, std::string_view Text)
{
    std::vector<int> Offsets{0};
    int Pen = 0;
    FImpl->ForEachAdvance(FImpl->Resolve(Font), Text,
                          [&](std::size_t, int Advance) { Offsets.push_back(Pen += Advance); });
    return Offsets;
}

std::size_t FontEngine::HitTest(const TFont& Font, std::string_view Text, int X)
{
    std::vector<int> Offsets{0};
    std::vector<std::size_t> Boundaries{0};
    int Pen = 0;
    FImpl->ForEachAdvance(FImpl->Resolve(Font), Text, [&](std::size_t Byte, int Advance) {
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
    for (auto& [Request, Sized] : FImpl->Sizes)
        for (char32_t Code = U' '; Code < U'\x7F'; ++Code) FImpl->Glyph(Sized, Code);
}

std::size_t FontEngine::CachedGlyphCount() const
{
    return FImpl->Glyphs.Count();
}
std::size_t FontEngine::CachedGlyphBytes() const
{
    return FImpl->Glyphs.Bytes();
}

} // namespace vcl
