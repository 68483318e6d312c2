#include "vcl/System.h"

#include "system/TranslatedWith.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace vcl {
namespace {

// The rejected text is quoted in a message box, so a long one is cut to this many characters.
constexpr std::size_t MaxQuotedCodePoints = 64;

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

std::string_view TrimBlanks(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    return Text;
}

// A sign and decimal digits, nothing else. The magnitude is checked after every digit, so it
// never outgrows long long and an endless run of digits is given up as soon as it is too big.
std::optional<int> ParseSignedDecimal(std::string_view Text)
{
    bool Negative = false;
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    if (Text.empty()) return std::nullopt;
    const long long Limit =
        Negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    long long Magnitude = 0;
    for (const char C : Text) {
        if (!IsDigit(C)) return std::nullopt;
        Magnitude = Magnitude * 10 + (C - '0');
        if (Magnitude > Limit) return std::nullopt;
    }
    return static_cast<int>(Negative ? -Magnitude : Magnitude);
}

struct Utf8Unit
{
    std::size_t Length; // bytes taken from the text
    bool Valid;         // false: an ill-formed piece, shown as one replacement character
};

// The well-formed UTF-8 sequence at Pos, or else the longest piece of one that could still
// have been well-formed, so that each broken sequence turns into a single replacement.
Utf8Unit NextUtf8Unit(std::string_view Text, std::size_t Pos)
{
    const auto Lead = static_cast<unsigned char>(Text[Pos]);
    if (Lead < 0x80) return {1, true};
    std::size_t Length = 0;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0) Low = 0xA0;  // overlong forms
        if (Lead == 0xED) High = 0x9F; // surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0) Low = 0x90;  // overlong forms
        if (Lead == 0xF4) High = 0x8F; // beyond U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t I = 1; I < Length; ++I) {
        if (Pos + I >= Text.size()) return {I, false};
        const auto Next = static_cast<unsigned char>(Text[Pos + I]);
        if (Next < Low || Next > High) return {I, false};
        Low = 0x80;
        High = 0xBF;
    }
    return {Length, true};
}

// Text as it can be shown: valid UTF-8, at most MaxQuotedCodePoints characters and "..."
// when some were left off.
std::string ShownText(std::string_view Text)
{
    std::string Shown;
    std::size_t Count = 0;
    for (std::size_t Pos = 0; Pos < Text.size(); ++Count) {
        if (Count == MaxQuotedCodePoints) return Shown + "...";
        const Utf8Unit Unit = NextUtf8Unit(Text, Pos);
        Shown += Unit.Valid ? Text.substr(Pos, Unit.Length) : ReplacementCharacter;
        Pos += Unit.Length;
    }
    return Shown;
}

} // namespace
} // namespace vcl

int StrToInt(const AnsiString& S)
{
    if (const std::optional<int> Value = vcl::ParseSignedDecimal(vcl::TrimBlanks(S))) return *Value;
    throw EConvertError(vcl::TranslatedWith("'%s' is not a valid integer value", vcl::ShownText(S)));
}

AnsiString IntToStr(int Value)
{
    return std::to_string(Value);
}
