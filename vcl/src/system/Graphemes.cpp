/*
 * Finds where extended grapheme clusters start and end in UTF-8 text by testing one character
 * boundary at a time. IsClusterBoundary decides from the classes of the two characters around a
 * position, and looks further back only for conjuncts, emoji sequences and flags, whose rules
 * depend on more than one neighbour. The functions that walk the text step by whole characters
 * until that test succeeds. No state is kept between calls, so a walk can begin anywhere.
 */
#include "system/Graphemes.h"

#include "system/GraphemeTable.h"
#include "system/Utf8.h"

#include <algorithm>

namespace vcl {
namespace {

using C = GraphemeClass;

constexpr char32_t HangulFirst = 0xAC00;
// The 27 trailing consonants, and the case of none.
constexpr int HangulTrailingCount = 28;

// Printable ASCII is of class Other, and so are most letters of the Latin scripts: text
// typed in them never reaches the table.
C ClassOf(char32_t Code)
{
    if (Code >= 0x20 && Code < 0x7F) return C::Other;
    // Finds the first range that starts after Code, so the one before it is the only range that
    // can hold Code. This needs the table sorted and free of overlaps.
    const auto After =
        std::upper_bound(GraphemeRanges.begin(), GraphemeRanges.end(), Code,
                         [](char32_t Value, const GraphemeRange& R) { return Value < R.First; });
    if (After == GraphemeRanges.begin() || std::prev(After)->Last < Code) return C::Other;
    return std::prev(After)->Class;
}

// Index must lie before the end of Text, as its byte is read.
C ClassAt(std::string_view Text, std::size_t Index)
{
    return ClassOf(DecodeAt(Text, Index));
}

bool IsHangulLv(char32_t Code)
{
    // Meaningful only for a Hangul syllable: U+AC00 and U+AC1C (offsets 0 and 28) are LV, U+AC01
    // (offset 1) is LVT.
    return (Code - HangulFirst) % HangulTrailingCount == 0;
}

bool IsExtend(C Class)
{
    // The table keeps linkers apart from Extend, so rules that speak of Extend must accept both.
    return Class == C::Extend || Class == C::Linker;
}

// GB9c: Consonant [Extend Linker]* Linker [Extend Linker]* × Consonant, looking back from
// the boundary at Index.
bool InConjunct(std::string_view Text, std::size_t Index)
{
    // The nearest consonant before Index settles it, and joins only if a linker was passed on the
    // way. With consonant, virama, consonant the answer is true; with a plain mark in the virama's
    // place it is false.
    bool Linked = false;
    for (std::size_t At = Index; At > 0;) {
        At = PreviousBoundary(Text, At);
        const C Class = ClassAt(Text, At);
        if (Class == C::Consonant) return Linked;
        if (Class == C::Linker)
            Linked = true;
        else if (Class != C::Extend && Class != C::Zwj)
            return false;
    }
    return false;
}

// GB11: ExtPict Extend* ZWJ × ExtPict, the ZWJ just before Index.
bool InEmojiSequence(std::string_view Text, std::size_t Index)
{
    // Starts on the ZWJ, which the caller has already recognised, and steps over it before looking
    // at any class. A second ZWJ is not an Extend here and ends the search.
    for (std::size_t At = PreviousBoundary(Text, Index); At > 0;) {
        At = PreviousBoundary(Text, At);
        const C Class = ClassAt(Text, At);
        if (Class == C::Pictographic) return true;
        if (!IsExtend(Class)) return false;
    }
    return false;
}

// GB12 and GB13: regional indicators pair from the start of their run.
bool OddRegionalRunBefore(std::string_view Text, std::size_t Index)
{
    // An odd count means that the indicator before Index still lacks its partner. In a run of
    // four, one precedes the second, so they join; two precede the third, so a new flag starts
    // there.
    bool Odd = false;
    for (std::size_t At = Index; At > 0;) {
        At = PreviousBoundary(Text, At);
        if (ClassAt(Text, At) != C::RegionalIndicator) break;
        Odd = !Odd;
    }
    return Odd;
}

// The Hangul rules GB6 to GB8, the syllables told apart into LV and LVT.
bool JoinsHangul(char32_t Before, C BeforeClass, C AfterClass)
{
    // The class is tested first because IsHangulLv would answer for any code point.
    const bool Lv = BeforeClass == C::HangulSyllable && IsHangulLv(Before);
    const bool Lvt = BeforeClass == C::HangulSyllable && !Lv;
    const bool AfterSyllable = AfterClass == C::HangulSyllable;
    if (BeforeClass == C::L) return AfterClass == C::L || AfterClass == C::V || AfterSyllable;
    if (Lv || BeforeClass == C::V) return AfterClass == C::V || AfterClass == C::T;
    if (Lvt || BeforeClass == C::T) return AfterClass == C::T;
    return false;
}

} // namespace

bool IsClusterBoundary(std::string_view Text, std::size_t Index)
{
    // The loops below end because the end of the text counts as a boundary.
    if (Index == 0 || Index >= Text.size()) return true;
    const std::size_t BeforeAt = PreviousBoundary(Text, Index);
    const char32_t Before = DecodeAt(Text, BeforeAt);
    const C BeforeClass = ClassOf(Before);
    const C AfterClass = ClassAt(Text, Index);
    // Must come before the loop below, which would split CR LF.
    if (BeforeClass == C::CR && AfterClass == C::LF) return false;
    // These break ahead of every joining rule, so a combining mark after a line feed starts a
    // cluster of its own.
    for (const C Break : {C::CR, C::LF, C::Control})
        if (BeforeClass == Break || AfterClass == Break) return true;
    if (JoinsHangul(Before, BeforeClass, AfterClass)) return false;
    if (IsExtend(AfterClass) || AfterClass == C::Zwj || AfterClass == C::SpacingMark) return false;
    if (BeforeClass == C::Prepend) return false;
    // The backward scans run only once the neighbouring classes fit, which spares ordinary text
    // their cost.
    if (AfterClass == C::Consonant && InConjunct(Text, Index)) return false;
    if (BeforeClass == C::Zwj && AfterClass == C::Pictographic && InEmojiSequence(Text, Index)) return false;
    if (BeforeClass == C::RegionalIndicator && AfterClass == C::RegionalIndicator)
        return !OddRegionalRunBefore(Text, Index);
    return true;
}

std::size_t NextCluster(std::string_view Text, std::size_t Index)
{
    if (Index >= Text.size()) return Text.size();
    // Moves at least one character before testing, so a caller's loop advances even from a
    // boundary.
    do Index = NextBoundary(Text, Index);
    while (!IsClusterBoundary(Text, Index));
    return Index;
}

std::size_t PreviousCluster(std::string_view Text, std::size_t Index)
{
    if (Index == 0) return 0;
    // Steps back one character first, or a position already on a boundary would return itself. For
    // "e" with U+0301 (three bytes), 3 goes to 1 and then to 0.
    return ClusterStart(Text, PreviousBoundary(Text, std::min(Index, Text.size())));
}

std::size_t ClusterStart(std::string_view Text, std::size_t Index)
{
    // Index may lie past the end or inside a character; it is brought to a character boundary
    // before the cluster test, which decodes there.
    Index = std::min(Index, Text.size());
    while (!IsBoundary(Text, Index)) --Index;
    while (!IsClusterBoundary(Text, Index)) Index = PreviousBoundary(Text, Index);
    return Index;
}

std::size_t ClusterEnd(std::string_view Text, std::size_t Index)
{
    const std::size_t Start = ClusterStart(Text, Index);
    // A position on a boundary is its own end; one past the text comes back as the text's size.
    return Start == Index ? Index : NextCluster(Text, Start);
}

bool IsPictureCluster(std::string_view Text, std::size_t Index)
{
    const std::size_t End = NextCluster(Text, Index);
    // A cluster of one character is refused even if it is an emoji, which the loop below would
    // accept.
    if (NextBoundary(Text, Index) == End) return false;
    for (std::size_t At = Index; At < End; At = NextBoundary(Text, At)) {
        const char32_t Code = DecodeAt(Text, At);
        const C Class = ClassOf(Code);
        if (Class == C::Pictographic || Class == C::RegionalIndicator || Class == C::Zwj ||
            Code == U'\u20E3' || (Code >= U'\uFE00' && Code <= U'\uFE0F'))
            return true;
    }
    return false;
}

} // namespace vcl
