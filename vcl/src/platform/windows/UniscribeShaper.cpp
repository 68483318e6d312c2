#include "platform/windows/UniscribeShaper.h"

#include "system/Graphemes.h"
#include "system/Utf8.h"

#include <algorithm>
#include <optional>

namespace vcl {
namespace {

// The text in UTF-16, as Uniscribe takes it, and the byte of the UTF-8 text where each unit's
// character starts (one more: the text's end).
struct Utf16Text
{
    std::wstring Units;
    std::vector<std::size_t> ByteOf;
};

Utf16Text Utf16WithBytes(std::string_view Text)
{
    Utf16Text Made;
    for (std::size_t Byte = 0; Byte < Text.size(); Byte = NextBoundary(Text, Byte)) {
        const char32_t Code = DecodeAt(Text, Byte);
        if (Code >= 0x10000) {
            Made.Units.push_back(static_cast<wchar_t>(0xD800 + ((Code - 0x10000) >> 10)));
            Made.Units.push_back(static_cast<wchar_t>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
            Made.ByteOf.insert(Made.ByteOf.end(), 2, Byte);
        } else {
            Made.Units.push_back(static_cast<wchar_t>(Code));
            Made.ByteOf.push_back(Byte);
        }
    }
    Made.ByteOf.push_back(Text.size());
    return Made;
}

// The items of Units, and a last one that marks their end; none if Uniscribe fails. Wine (8.0)
// gives text read right to left an even level when a base and its mark begin the line; a
// left-to-right mark before the text, which changes no level in a line read left to right,
// keeps it from that, and is taken off the items again.
std::vector<SCRIPT_ITEM> Itemize(const std::wstring& Units)
{
    const std::wstring Marked = L"\u200E" + Units;
    const SCRIPT_CONTROL Control{};
    const SCRIPT_STATE State{}; // a paragraph read left to right
    std::vector<SCRIPT_ITEM> Items(Marked.size() / 8 + 4);
    int Count = 0;
    HRESULT Result;
    // Uniscribe writes the closing item after the last, so one more than it is told of is kept.
    while ((Result = ScriptItemize(Marked.data(), static_cast<int>(Marked.size()),
                                   static_cast<int>(Items.size()) - 1, &Control, &State, Items.data(),
                                   &Count)) == E_OUTOFMEMORY)
        Items.resize(Items.size() * 2);
    if (FAILED(Result)) return {};
    Items.resize(static_cast<std::size_t>(Count) + 1);
    for (SCRIPT_ITEM& Item : Items) Item.iCharPos = std::max(Item.iCharPos - 1, 0);
    return Items;
}

// The items without the empty ones, each grown over the ones that begin inside a grapheme
// cluster or a surrogate pair: Uniscribe may give a mark an item apart from its base, which
// is then shaped with it.
std::vector<SCRIPT_ITEM> WholeClusters(const std::vector<SCRIPT_ITEM>& Items, std::string_view Text,
                                       const Utf16Text& Wide)
{
    std::vector<SCRIPT_ITEM> Kept;
    for (std::size_t I = 0; I + 1 < Items.size(); ++I) {
        const auto Unit = static_cast<std::size_t>(Items[I].iCharPos);
        if (Unit == static_cast<std::size_t>(Items[I + 1].iCharPos)) continue;
        const bool Inside =
            (Wide.Units[Unit] & 0xFC00) == 0xDC00 || !IsClusterBoundary(Text, Wide.ByteOf[Unit]);
        if (Kept.empty() || !Inside) Kept.push_back(Items[I]);
    }
    if (!Items.empty()) Kept.push_back(Items.back());
    return Kept;
}

// An item's glyphs as Uniscribe shaped and placed them, in visual order.
struct ShapedRun
{
    std::vector<WORD> Glyphs;
    std::vector<WORD> Clusters; // for each unit, the glyph its cluster starts at
    std::vector<SCRIPT_VISATTR> Attributes;
    std::vector<int> Advances;
    std::vector<GOFFSET> Offsets;
    bool Missing = false; // a character the font has no glyph for
};

// Whether Uniscribe shapes Script by its own rules (Arabic, the Indic scripts, Thai); Latin,
// Greek and Cyrillic are not.
bool IsComplex(WORD Script)
{
    const SCRIPT_PROPERTIES** Properties = nullptr;
    int Count = 0;
    return FAILED(ScriptGetProperties(&Properties, &Count)) || Script >= Count ||
           Properties[Script]->fComplex;
}

// Each glyph that advances at all advances by its own width. Kerning is left out, as the
// classic interface font has none and text that needs no shaping is measured without it;
// Uniscribe kerns where the font says so (under Wine whatever features it is told).
void WithoutKerning(HDC Context, const ScriptFont& Font, ShapedRun& Run)
{
    for (std::size_t Glyph = 0; Glyph < Run.Glyphs.size(); ++Glyph) {
        ABC Own{};
        if (Run.Advances[Glyph] != 0 &&
            SUCCEEDED(ScriptGetGlyphABCWidth(Context, Font.Cache, Run.Glyphs[Glyph], &Own)))
            Run.Advances[Glyph] = Own.abcA + static_cast<int>(Own.abcB) + Own.abcC;
    }
}

std::optional<ShapedRun> ShapeIn(HDC Context, const ScriptFont& Font, SCRIPT_ANALYSIS Analysis,
                                 std::wstring_view Units)
{
    SelectObject(Context, Font.Font);
    const int Count = static_cast<int>(Units.size());
    ShapedRun Run;
    Run.Clusters.resize(Units.size());
    // Uniscribe's advice for the glyph buffer, grown while it says it is short.
    std::size_t Room = Units.size() * 3 / 2 + 16;
    int Made = 0;
    HRESULT Result;
    do {
        Run.Glyphs.resize(Room);
        Run.Attributes.resize(Room);
        Result = ScriptShape(Context, Font.Cache, Units.data(), Count, static_cast<int>(Room), &Analysis,
                             Run.Glyphs.data(), Run.Clusters.data(), Run.Attributes.data(), &Made);
        Room *= 2;
    } while (Result == E_OUTOFMEMORY);
    if (FAILED(Result)) return std::nullopt;
    Run.Glyphs.resize(static_cast<std::size_t>(Made));
    Run.Attributes.resize(static_cast<std::size_t>(Made));
    Run.Advances.resize(static_cast<std::size_t>(Made));
    Run.Offsets.resize(static_cast<std::size_t>(Made));
    ABC Whole{};
    if (FAILED(ScriptPlace(Context, Font.Cache, Run.Glyphs.data(), Made, Run.Attributes.data(), &Analysis,
                           Run.Advances.data(), Run.Offsets.data(), &Whole)))
        return std::nullopt;
    if (!IsComplex(Analysis.eScript)) WithoutKerning(Context, Font, Run);
    SCRIPT_FONTPROPERTIES Properties{};
    Properties.cBytes = sizeof Properties;
    if (SUCCEEDED(ScriptGetFontProperties(Context, Font.Cache, &Properties)))
        Run.Missing =
            std::find(Run.Glyphs.begin(), Run.Glyphs.end(), Properties.wgDefault) != Run.Glyphs.end();
    return Run;
}

// For each glyph, the unit of the item its cluster starts at. A cluster's units name its
// first glyph in reading order; the cluster's other glyphs follow it in that order, which in
// an item read right to left is leftwards.
std::vector<std::size_t> FirstUnitOfEachGlyph(const ShapedRun& Run, bool RightToLeft)
{
    const std::size_t Count = Run.Glyphs.size();
    std::vector<std::size_t> First(Count, SIZE_MAX);
    for (std::size_t Unit = Run.Clusters.size(); Unit-- > 0;)
        if (Run.Clusters[Unit] < Count) First[Run.Clusters[Unit]] = Unit;
    std::size_t Carried = 0;
    for (std::size_t Step = 0; Step < Count; ++Step) {
        const std::size_t Glyph = RightToLeft ? Count - 1 - Step : Step;
        if (First[Glyph] == SIZE_MAX)
            First[Glyph] = Carried;
        else
            Carried = First[Glyph];
    }
    return First;
}

void AppendRun(ShapedText& Into, const ShapedRun& Run, const ScriptFont& Font, std::string_view Text,
               const Utf16Text& Wide, std::size_t FromUnit, bool RightToLeft)
{
    const std::vector<std::size_t> First = FirstUnitOfEachGlyph(Run, RightToLeft);
    for (std::size_t Glyph = 0; Glyph < Run.Glyphs.size(); ++Glyph) {
        const std::size_t Byte = ClusterStart(Text, Wide.ByteOf[FromUnit + First[Glyph]]);
        Into.push_back({Font.Face, Run.Glyphs[Glyph], Byte, Run.Advances[Glyph], Run.Offsets[Glyph].du,
                        Run.Offsets[Glyph].dv, RightToLeft});
    }
}

// Units [FromUnit, EndUnit) of an item: in the first font that has all their glyphs, else the
// first that shapes them at all, else with the font's default glyphs; what none of them shapes
// is drawn unshaped.
void AppendPiece(HDC Context, std::string_view Text, const Utf16Text& Wide, SCRIPT_ANALYSIS Analysis,
                 std::size_t FromUnit, std::size_t EndUnit, ScriptFonts& Fonts, ShapedText& Into)
{
    const std::wstring_view Units = std::wstring_view(Wide.Units).substr(FromUnit, EndUnit - FromUnit);
    const bool RightToLeft = Analysis.fRTL;
    const std::vector<ScriptFont> Candidates = Fonts.FontsFor(Units);
    std::optional<ShapedRun> Best;
    const ScriptFont* BestFont = nullptr;
    for (const ScriptFont& Font : Candidates) {
        std::optional<ShapedRun> Run = ShapeIn(Context, Font, Analysis, Units);
        if (!Run) continue;
        if (!Run->Missing) return AppendRun(Into, *Run, Font, Text, Wide, FromUnit, RightToLeft);
        if (!Best) {
            Best = std::move(Run);
            BestFont = &Font;
        }
    }
    if (!Best && !Candidates.empty()) {
        SCRIPT_ANALYSIS Undefined = Analysis;
        Undefined.eScript = SCRIPT_UNDEFINED;
        Best = ShapeIn(Context, Candidates.front(), Undefined, Units);
        BestFont = &Candidates.front();
    }
    if (Best) return AppendRun(Into, *Best, *BestFont, Text, Wide, FromUnit, RightToLeft);
    Fonts.AppendUnshaped(Into, Text, Wide.ByteOf[FromUnit], Wide.ByteOf[EndUnit]);
}

// Wine's shaping takes time that grows with the square of a run's length (1.3 s for 32,766
// Arabic letters), so a longer run is shaped in pieces of at most this many units.
constexpr std::size_t LongestPiece = 512;

// Where the units [From, End) are cut into pieces: after the last space of each piece, where
// words part anyway, else (a word longer than a piece, whose letters at the cut then show as
// at a word's end) at the last grapheme cluster boundary.
std::vector<std::size_t> PieceEnds(std::string_view Text, const Utf16Text& Wide, std::size_t From,
                                   std::size_t End)
{
    std::vector<std::size_t> Ends;
    while (End - From > LongestPiece) {
        std::size_t Cut = From + LongestPiece;
        std::size_t Space = Cut;
        while (Space > From && Wide.Units[Space - 1] != L' ') --Space;
        if (Space > From)
            Cut = Space;
        else
            while (Cut > From + 1 &&
                   ((Wide.Units[Cut] & 0xFC00) == 0xDC00 || !IsClusterBoundary(Text, Wide.ByteOf[Cut])))
                --Cut;
        Ends.push_back(Cut);
        From = Cut;
    }
    Ends.push_back(End);
    return Ends;
}

// Units [FromUnit, EndUnit) of an item, piece by piece, the pieces in visual order.
void AppendShaped(HDC Context, std::string_view Text, const Utf16Text& Wide, SCRIPT_ANALYSIS Analysis,
                  std::size_t FromUnit, std::size_t EndUnit, ScriptFonts& Fonts, ShapedText& Into)
{
    const std::vector<std::size_t> Ends = PieceEnds(Text, Wide, FromUnit, EndUnit);
    for (std::size_t Step = 0; Step < Ends.size(); ++Step) {
        const std::size_t Piece = Analysis.fRTL ? Ends.size() - 1 - Step : Step;
        const std::size_t From = Piece == 0 ? FromUnit : Ends[Piece - 1];
        AppendPiece(Context, Text, Wide, Analysis, From, Ends[Piece], Fonts, Into);
    }
}

// Whether the grapheme cluster at Byte is of characters below U+0300 only.
bool NeedsNoShaping(std::string_view Text, std::size_t Byte, std::size_t End)
{
    for (; Byte < End; Byte = NextBoundary(Text, Byte))
        if (DecodeAt(Text, Byte) >= 0x300) return false;
    return true;
}

// An item read right to left is shaped whole. One read left to right is cut between grapheme
// clusters into stretches that need shaping and stretches that do not, which take the fast
// path, so that Latin text shows in the same glyphs beside other text as alone (in the bitmap
// font, too, which Uniscribe does not shape).
void AppendItem(HDC Context, std::string_view Text, const Utf16Text& Wide, const SCRIPT_ITEM& Item,
                std::size_t EndUnit, ScriptFonts& Fonts, ShapedText& Into)
{
    const auto FromUnit = static_cast<std::size_t>(Item.iCharPos);
    if (Item.a.fRTL) return AppendShaped(Context, Text, Wide, Item.a, FromUnit, EndUnit, Fonts, Into);
    const auto UnitOf = [&](std::size_t Byte) {
        return static_cast<std::size_t>(std::lower_bound(Wide.ByteOf.begin(), Wide.ByteOf.end(), Byte) -
                                        Wide.ByteOf.begin());
    };
    const std::size_t End = Wide.ByteOf[EndUnit];
    for (std::size_t Byte = Wide.ByteOf[FromUnit]; Byte < End;) {
        const bool Plain = NeedsNoShaping(Text, Byte, std::min(NextCluster(Text, Byte), End));
        std::size_t Stretch = Byte;
        while (Stretch < End &&
               NeedsNoShaping(Text, Stretch, std::min(NextCluster(Text, Stretch), End)) == Plain)
            Stretch = std::min(NextCluster(Text, Stretch), End);
        if (Plain)
            Fonts.AppendUnshaped(Into, Text, Byte, Stretch);
        else
            AppendShaped(Context, Text, Wide, Item.a, UnitOf(Byte), UnitOf(Stretch), Fonts, Into);
        Byte = Stretch;
    }
}

} // namespace

ShapedText ShapeWithUniscribe(HDC Context, std::string_view Text, ScriptFonts& Fonts)
{
    const Utf16Text Wide = Utf16WithBytes(Text);
    const std::vector<SCRIPT_ITEM> Items = WholeClusters(Itemize(Wide.Units), Text, Wide);
    ShapedText Glyphs;
    if (Items.size() < 2) {
        Fonts.AppendUnshaped(Glyphs, Text, 0, Text.size());
        return Glyphs;
    }
    const std::size_t Count = Items.size() - 1;
    std::vector<BYTE> Levels(Count);
    for (std::size_t I = 0; I < Count; ++I) Levels[I] = static_cast<BYTE>(Items[I].a.s.uBidiLevel);
    std::vector<int> VisualToLogical(Count);
    if (FAILED(ScriptLayout(static_cast<int>(Count), Levels.data(), VisualToLogical.data(), nullptr)))
        for (std::size_t I = 0; I < Count; ++I) VisualToLogical[I] = static_cast<int>(I);
    Glyphs.reserve(Wide.Units.size());
    for (const int Logical : VisualToLogical) {
        const auto I = static_cast<std::size_t>(Logical);
        AppendItem(Context, Text, Wide, Items[I], static_cast<std::size_t>(Items[I + 1].iCharPos), Fonts,
                   Glyphs);
    }
    return Glyphs;
}

} // namespace vcl
