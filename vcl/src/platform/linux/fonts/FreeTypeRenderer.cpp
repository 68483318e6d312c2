#include "graphics/FontEngine.h"
#include "graphics/FontRenderer.h"
#include "platform/Platform.h"
#include "platform/linux/fonts/ColourGlyph.h"
#include "platform/linux/fonts/FontFallback.h"
#include "platform/linux/fonts/FontFileStream.h"
#include "platform/linux/fonts/FontMatch.h"
#include "platform/linux/fonts/Shaper.h"
#include "system/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cmath>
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

// A font standing in for a missing family is set at 8/11 of its width: the classic interface
// fonts that layouts are sized for are narrow, and at the common fonts' own widths a caption
// fills its button to the edge, under the focus rectangle. At the 11-pixel interface font this
// is a whole 8-pixel horizontal em, on which the font's hints were written to work.
constexpr FT_Fixed StandInWidth = 0x10000 * 8 / 11;

// How the glyphs of a face are fitted to the pixel grid and rendered (docs/text.md):
// - Monochrome: the face's own hinting for black and white, every ink pixel black, as the
//   classic 8-point system font is a bitmap font; for the form's font below GreyFromPixels.
// - WholePixelGrey: the auto-hinter's strong mode puts stems on whole pixels in both
//   directions, and a contrast curve darkens the partly covered pixels at their edges; for
//   the form's font from GreyFromPixels up, where grey edges no longer blur a stem.
// - Light: rows only, the design advances kept; for fallback faces of other scripts, whose
//   strokes a black and white grid would break.
enum class Fitting
{
    Monochrome,
    WholePixelGrey,
    Light,
};
constexpr int GreyFromPixels = 20;

// One face at one size; the glyph cache knows its glyphs by Id. A face of fixed sizes only
// (colour emoji) is drawn from its nearest size scaled by Scale.
struct SizedFace
{
    std::uint32_t Id = 0;
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;
    double Scale = 1.0;
    Fitting Fit = Fitting::Light;
};

constexpr int NoFallback = -1;

// One face at one size, and the advance of every character met so far. A character the face
// lacks is taken from a fallback face at the same size, found when it is first met.
struct SizedFont : FontSize, SizedFace
{
    std::unique_ptr<FallbackFonts> FallbackList;
    std::deque<SizedFace> Fallbacks;
    std::unordered_map<char32_t, int> FallbackOf; // index into Fallbacks, or NoFallback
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

// Scales the face's width to Width of its height. Hinting then fits the stems to whole pixels
// of the narrower grid, which a transform applied after hinting would split across two.
void SetWidth(FT_Face Face, FT_Fixed Width)
{
    if (!FT_IS_SCALABLE(Face)) return;
    FT_Size_RequestRec Request{};
    Request.type = FT_SIZE_REQUEST_TYPE_SCALES;
    Request.width = FT_MulFix(Face->size->metrics.x_scale, Width);
    Request.height = Face->size->metrics.y_scale;
    FT_Request_Size(Face, &Request);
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

// Raises partial coverage along a curve of exponent 1/1.8: a pixel half covered is drawn at
// 68 % ink, so the edge pixels of a whole-pixel stem read dark rather than grey.
std::uint8_t Contrasted(std::uint8_t Coverage)
{
    static const std::array<std::uint8_t, 256> Curve = [] {
        std::array<std::uint8_t, 256> Made{};
        for (std::size_t I = 0; I < Made.size(); ++I)
            Made[I] = static_cast<std::uint8_t>(
                std::lround(255.0 * std::pow(static_cast<double>(I) / 255.0, 1 / 1.8)));
        return Made;
    }();
    return Curve[Coverage];
}

void CopyCoverage(const FT_Bitmap& Bitmap, bool Contrast, GlyphImage& Glyph)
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
                Out[X] = Contrast ? Contrasted(Row[X]) : Row[X];
        }
    }
}

FT_Int32 LoadFlags(const SizedFace& Font)
{
    if (FT_HAS_COLOR(Font.Face)) return FT_LOAD_COLOR;
    switch (Font.Fit) {
    case Fitting::Monochrome:
        return FT_LOAD_TARGET_MONO;
    case Fitting::WholePixelGrey:
        return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL;
    case Fitting::Light:
        break;
    }
    return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT;
}

// The hinted outline in the face's glyph slot, or a colour face's bitmap; false if the font
// has none for Index.
bool LoadOutline(const SizedFace& Font, FT_UInt Index)
{
    FT_Activate_Size(Font.Size);
    return FT_Load_Glyph(Font.Face, Index, LoadFlags(Font)) == 0;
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
    const FT_Render_Mode Mode = Font.Fit == Fitting::Monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(Slot, Mode) != 0) return Glyph;
    if (Slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        CopyScaledColour(Slot->bitmap, Slot->bitmap_left, Slot->bitmap_top, Font.Scale, Glyph);
        return Glyph;
    }
    const bool Readable =
        Slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || Slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!Readable) return Glyph;
    Glyph.Left = Slot->bitmap_left;
    Glyph.Top = Slot->bitmap_top;
    CopyCoverage(Slot->bitmap, Font.Fit == Fitting::WholePixelGrey, Glyph);
    return Glyph;
}

class FreeTypeRenderer final : public FontRenderer
{
public:
    FT_Library Library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> Faces;
    std::map<FontRequest, SizedFont> Sizes;
    const FontRequest* LastRequest = nullptr;
    SizedFont* LastFont = nullptr;
    GlyphCache Cache{FontEngine::MaxCachedGlyphs, FontEngine::MaxCachedGlyphBytes};
    std::uint32_t NextSizeId = 0;

    // The TrueType interpreter of version 35 carries out a font's hints across as well as
    // down, which black and white rendering needs for whole-pixel stems.
    FreeTypeRenderer()
    {
        if (FT_Init_FreeType(&Library) != 0) throw Exception("The font renderer cannot be started");
        FT_UInt FullHinting = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(Library, "truetype", "interpreter-version", &FullHinting);
    }
    // Releases every face and size with it.
    ~FreeTypeRenderer() override { FT_Done_FreeType(Library); }

    FontSize& Resolve(const TFont& Font) override;
    ShapedText Shape(FontSize& Size, std::string_view Text) override;
    const GlyphImage& Glyph(FontSize& Size, const ShapedGlyph& Shaped) override;
    void RenderCommonGlyphs() override;
    const GlyphCache& Glyphs() const override { return Cache; }

private:
    FT_Face OpenFace(const FontFile& File);
    SizedFont MakeSizedFont(const FontRequest& Request);
    // The face that draws Code and the glyph's index in it: Font's own, else its fallback's;
    // if none has it, Font's own with its missing-glyph box.
    std::pair<const SizedFace*, FT_UInt> FaceFor(SizedFont& Font, char32_t Code);
    int FindFallback(SizedFont& Font, char32_t Code);
    int Advance(SizedFont& Font, char32_t Code, const SizedFace& Face, FT_UInt Index);
    const GlyphImage& Glyph(const SizedFace& Face, FT_UInt Index);
    ShapedText ShapeWith(Shaper& With, SizedFont& Font, std::string_view Text);
};

FT_Face FreeTypeRenderer::OpenFace(const FontFile& File)
{
    const auto Key = std::make_pair(File.Path, File.Index);
    if (const auto Found = Faces.find(Key); Found != Faces.end()) return Found->second;
    FT_Face Face = nullptr;
    if (OpenFaceByParts(Library, File.Path, File.Index, &Face) != 0)
        throw Exception("The font file \"" + File.Path + "\" cannot be read");
    Faces.emplace(Key, Face);
    return Face;
}

SizedFont FreeTypeRenderer::MakeSizedFont(const FontRequest& Request)
{
    SizedFont Font;
    Font.Id = NextSizeId++;
    const FontFile File = MatchFont(Request.Name, Request.Bold, Request.Italic);
    Font.Face = OpenFace(File);
    Font.FallbackList = std::make_unique<FallbackFonts>(Request.Name, Request.Bold, Request.Italic);
    if (FT_New_Size(Font.Face, &Font.Size) != 0) throw Exception("The font cannot be sized");
    FT_Activate_Size(Font.Size);
    const FT_Size_Metrics& Metrics = Font.Size->metrics;
    if (Request.Height > 0) {
        const int Cell = std::min(Request.Height, FontEngine::MaxPixelSize);
        SetCellHeight(Font.Face, Cell);
        if (File.StandsIn) SetWidth(Font.Face, StandInWidth);
        Font.Ascent = std::min(CeilPixels(Metrics.ascender), Cell);
        Font.Descent = Cell - Font.Ascent;
    } else {
        SetEmSize(Font.Face, EmPixels(Request.Height));
        if (File.StandsIn) SetWidth(Font.Face, StandInWidth);
        Font.Ascent = CeilPixels(Metrics.ascender);
        Font.Descent = CeilPixels(-Metrics.descender);
    }
    Font.Underline = UnderlineRows(Font.Face, Metrics, Font.Descent);
    Font.Fit = Metrics.y_ppem < GreyFromPixels ? Fitting::Monochrome : Fitting::WholePixelGrey;
    return Font;
}

// Painting asks for the same font many times in a row; the last answer is kept at hand.
FontSize& FreeTypeRenderer::Resolve(const TFont& Font)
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

std::pair<const SizedFace*, FT_UInt> FreeTypeRenderer::FaceFor(SizedFont& Font, char32_t Code)
{
    // An emoji comes in colour from a colour font where there is one, even when the font
    // asked for has a plain outline of it.
    const FT_UInt Own = FT_Get_Char_Index(Font.Face, Code);
    if (Own && !IsEmojiPresentation(Code)) return {&Font, Own};
    auto [Known, Unseen] = Font.FallbackOf.try_emplace(Code, NoFallback);
    if (Unseen) Known->second = FindFallback(Font, Code);
    if (Known->second == NoFallback) return {&Font, Own};
    const SizedFace& Fallback = Font.Fallbacks[static_cast<std::size_t>(Known->second)];
    return {&Fallback, FT_Get_Char_Index(Fallback.Face, Code)};
}

// A fallback face is sized to the em of Font, whichever way Font's size was asked for.
int FreeTypeRenderer::FindFallback(SizedFont& Font, char32_t Code)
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

// Characters that are only measured, or skipped outside a drawing's window, are never
// rendered: their outlines give their advances.
int FreeTypeRenderer::Advance(SizedFont& Font, char32_t Code, const SizedFace& Face, FT_UInt Index)
{
    if (const int* Known = Font.KnownAdvance(Code)) return *Known;
    const int Measured = OutlineAdvance(Face, Index);
    Font.RememberAdvance(Code, Measured);
    return Measured;
}

ShapedText FreeTypeRenderer::Shape(FontSize& Size, std::string_view Text)
{
    SizedFont& Font = static_cast<SizedFont&>(Size);
    if (NeedsShaping(Text))
        if (Shaper* With = LoadedShaper()) return ShapeWith(*With, Font, Text);
    ShapedText Glyphs;
    Glyphs.reserve(Text.size());
    for (std::size_t Byte = 0; Byte < Text.size(); Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        const auto [Face, Index] = FaceFor(Font, Code);
        Glyphs.push_back({Face->Id, Index, Byte, Advance(Font, Code, *Face, Index)});
    }
    return Glyphs;
}

ShapedText FreeTypeRenderer::ShapeWith(Shaper& With, SizedFont& Font, std::string_view Text)
{
    std::deque<ShapingFace> Used;
    std::vector<ShapingCharacter> Characters;
    for (std::size_t Byte = 0; Byte < Text.size(); Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        const SizedFace* Face = FaceFor(Font, Code).first;
        auto Known =
            std::find_if(Used.begin(), Used.end(), [&](const ShapingFace& F) { return F.Id == Face->Id; });
        if (Known == Used.end())
            Known =
                Used.insert(Used.end(), {Face->Face, Face->Size, LoadFlags(*Face), Face->Scale, Face->Id});
        Characters.push_back({Byte, Code, &*Known});
    }
    return With.Shape(Text, Characters);
}

const GlyphImage& FreeTypeRenderer::Glyph(const SizedFace& Face, FT_UInt Index)
{
    const GlyphCache::Key Key = GlyphCache::MakeKey(Face.Id, Index);
    if (const GlyphImage* Cached = Cache.Find(Key)) return *Cached;
    return Cache.Insert(Key, Render(Face, Index));
}

const GlyphImage& FreeTypeRenderer::Glyph(FontSize& Size, const ShapedGlyph& Shaped)
{
    SizedFont& Font = static_cast<SizedFont&>(Size);
    const auto Fallback = std::find_if(Font.Fallbacks.begin(), Font.Fallbacks.end(),
                                       [&](const SizedFace& Face) { return Face.Id == Shaped.Face; });
    return Glyph(Fallback == Font.Fallbacks.end() ? Font : *Fallback, Shaped.Index);
}

void FreeTypeRenderer::RenderCommonGlyphs()
{
    for (auto& [Request, Sized] : Sizes)
        for (char32_t Code = U' '; Code < U'\x7F'; ++Code) {
            const auto [Face, Index] = FaceFor(Sized, Code);
            Glyph(*Face, Index);
        }
}

} // namespace

std::unique_ptr<FontRenderer> MakeFontRenderer()
{
    return std::make_unique<FreeTypeRenderer>();
}

} // namespace vcl
