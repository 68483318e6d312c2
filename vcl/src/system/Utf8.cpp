#include "system/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vcl {
namespace {

bool IsContinuation(unsigned char Byte)
{
    return (Byte & 0xC0) == 0x80;
}

// Decodes a well-formed sequence (no overlongs, no surrogates, at most U+10FFFF).
std::size_t Decode(std::string_view Text, std::size_t Index, char32_t& CodePoint)
{
    auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    unsigned char Lead = Byte(Index);
    if (Lead < 0x80) {
        CodePoint = Lead;
        return 1;
    }
    std::size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 0;
    if (Length == 0 || Lead > 0xF4 || Index + Length > Text.size()) return 0;
    char32_t Value = Lead & (0x7F >> Length);
    for (std::size_t I = 1; I < Length; ++I) {
        if (!IsContinuation(Byte(Index + I))) return 0;
        Value = (Value << 6) | (Byte(Index + I) & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (Value < Smallest[Length] || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF)) return 0;
    CodePoint = Value;
    return Length;
}

} // namespace

std::size_t SequenceLength(std::string_view Text, std::size_t Index)
{
    char32_t Ignored;
    std::size_t Length = Decode(Text, Index, Ignored);
    return Length == 0 ? 1 : Length;
}

char32_t DecodeAt(std::string_view Text, std::size_t Index)
{
    char32_t CodePoint = 0;
    return Decode(Text, Index, CodePoint) == 0 ? U'\uFFFD' : CodePoint;
}

std::size_t NextBoundary(std::string_view Text, std::size_t Index)
{
    if (Index >= Text.size()) return Text.size();
    return Index + SequenceLength(Text, Index);
}

std::size_t PreviousBoundary(std::string_view Text, std::size_t Index)
{
    if (Index == 0) return 0;
    if (Index > Text.size()) return Text.size();
    std::size_t Previous = Index - 1;
    while (!IsBoundary(Text, Previous)) --Previous;
    return Previous;
}

// Only a well-formed sequence holds more than one byte, so a position is inside a character
// exactly when such a sequence starts in the three bytes before it and goes on past it.
bool IsBoundary(std::string_view Text, std::size_t Index)
{
    if (Index == 0 || Index >= Text.size()) return Index <= Text.size();
    char32_t Ignored;
    for (std::size_t Start = Index > 3 ? Index - 3 : 0; Start < Index; ++Start)
        if (Start + Decode(Text, Start, Ignored) > Index) return false;
    return true;
}

bool IsValidUtf8(std::string_view Text)
{
    char32_t Ignored;
    for (std::size_t I = 0; I < Text.size();) {
        std::size_t Length = Decode(Text, I, Ignored);
        if (Length == 0) return false;
        I += Length;
    }
    return true;
}

void AppendUtf8(std::string& Out, char32_t CodePoint)
{
    auto Put = [&](unsigned Value) { Out.push_back(static_cast<char>(Value)); };
    if (CodePoint < 0x80) {
        Put(CodePoint);
    } else if (CodePoint < 0x800) {
        Put(0xC0 | (CodePoint >> 6));
        Put(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Put(0xE0 | (CodePoint >> 12));
        Put(0x80 | ((CodePoint >> 6) & 0x3F));
        Put(0x80 | (CodePoint & 0x3F));
    } else {
        Put(0xF0 | (CodePoint >> 18));
        Put(0x80 | ((CodePoint >> 12) & 0x3F));
        Put(0x80 | ((CodePoint >> 6) & 0x3F));
        Put(0x80 | (CodePoint & 0x3F));
    }
}

// Eight bytes at a time while they are ASCII, each of which is a character of its own; the
// others are walked one character at a time. A box full of digits is counted as fast as it is
// copied.
std::size_t CharacterCount(std::string_view Text)
{
    constexpr std::uint64_t TopBits = 0x8080808080808080u;
    std::size_t Count = 0;
    for (std::size_t I = 0; I < Text.size();) {
        std::uint64_t Word = TopBits;
        if (I + sizeof Word <= Text.size()) std::memcpy(&Word, Text.data() + I, sizeof Word);
        if ((Word & TopBits) == 0) {
            Count += sizeof Word;
            I += sizeof Word;
        } else {
            I = NextBoundary(Text, I);
            ++Count;
        }
    }
    return Count;
}

std::string Latin1ToUtf8(std::string_view Latin1)
{
    std::string Utf8;
    Utf8.reserve(Latin1.size());
    for (const char Byte : Latin1) AppendUtf8(Utf8, static_cast<unsigned char>(Byte));
    return Utf8;
}

std::string Utf8ToLatin1(std::string_view Utf8, char Missing)
{
    std::string Latin1;
    for (std::size_t I = 0; I < Utf8.size(); I = NextBoundary(Utf8, I)) {
        const char32_t Code = DecodeAt(Utf8, I);
        Latin1 += Code <= 0xFF ? static_cast<char>(Code) : Missing;
    }
    return Latin1;
}

bool NeedsShaping(std::string_view Text)
{
    // U+0300 is the first character whose UTF-8 lead byte is 0xCC; every byte of a character
    // below it is smaller.
    return std::any_of(Text.begin(), Text.end(),
                       [](char Byte) { return static_cast<unsigned char>(Byte) >= 0xCC; });
}

} // namespace vcl
