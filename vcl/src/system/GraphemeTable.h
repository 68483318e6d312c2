// The classes of characters that the extended grapheme cluster rules (Graphemes.h) tell apart,
// as ranges of code points made from the Unicode Character Database by
// scripts/make-grapheme-table. A code point in no range is of class Other.
#pragma once

#include <array>
#include <cstdint>

namespace vcl {

enum class GraphemeClass : std::uint8_t
{
    Other,
    CR,
    LF,
    Control,
    Extend,
    Zwj,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    HangulSyllable, // LV at every 28th code point from U+AC00, LVT between
    Pictographic,   // Extended_Pictographic, otherwise Other
    Consonant,      // a consonant of a script whose viramas link conjuncts, otherwise Other
    Linker,         // a virama that links a conjunct, otherwise Extend
};

struct GraphemeRange
{
    char32_t First;
    char32_t Last;
    GraphemeClass Class;
};

// Sorted, and none overlaps another.
extern const std::array<GraphemeRange, 679> GraphemeRanges;

} // namespace vcl
