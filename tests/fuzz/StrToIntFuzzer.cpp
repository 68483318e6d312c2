// StrToInt against a plain reading of its rule: blanks around an optionally signed run of
// decimal digits in the 32-bit range. Anything else is an EConvertError whose message quotes
// the text as valid UTF-8, cut to 64 characters.
#include "system/Utf8.h"
#include "vcl/System.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool Holds)
{
    if (!Holds) std::abort();
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

// Works out the answer independently of StrToInt, as the reference for the comparison; nullopt
// means that StrToInt has to throw.
std::optional<int> Expected(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    const bool Negative = !Text.empty() && Text.front() == '-';
    // One sign at most is taken off, so "+-5" still holds a '-' and fails the digit test below.
    if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) Text.remove_prefix(1);
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // For "000" the search gives npos, which min turns into the size; the text becomes empty and
    // counts as 0.
    Text.remove_prefix(std::min(Text.find_first_not_of('0'), Text.size()));
    // The largest magnitude allowed, 2147483648, has ten digits, so a longer run is out of range;
    // stopping here also keeps stoll from overflowing.
    if (Text.size() > 10) return std::nullopt;
    long long Value = Text.empty() ? 0 : std::stoll(std::string(Text));
    // Negated while still a long long, so that "-2147483648" reaches the range test intact.
    if (Negative) Value = -Value;
    if (Value < INT32_MIN || Value > INT32_MAX) return std::nullopt;
    return static_cast<int>(Value);
}

std::size_t CodePoints(std::string_view Text)
{
    std::size_t Count = 0;
    for (std::size_t I = 0; I < Text.size(); I = vcl::NextBoundary(Text, I)) ++Count;
    return Count;
}

void CheckMessage(const std::string& Text, const std::string& Message)
{
    const std::string Suffix = "' is not a valid integer value";
    Require(Message.size() > Suffix.size() && Message.front() == '\'');
    Require(Message.compare(Message.size() - Suffix.size(), Suffix.size(), Suffix) == 0);
    const std::string Quoted = Message.substr(1, Message.size() - 1 - Suffix.size());
    Require(vcl::IsValidUtf8(Quoted));
    // A cut quotation is exactly 64 characters and three dots, 67 in all; a short text that merely
    // ends in "..." does not count as cut.
    const bool Cut = Quoted.size() >= 3 && Quoted.compare(Quoted.size() - 3, 3, "...") == 0 &&
                     CodePoints(Quoted) == 64 + 3;
    Require(CodePoints(Quoted) <= 64 || Cut);
    if (vcl::IsValidUtf8(Text) && CodePoints(Text) <= 64) Require(Quoted == Text);
    // What stands before the dots has to be the start of the text itself.
    if (Cut && vcl::IsValidUtf8(Text)) Require(Text.rfind(Quoted.substr(0, Quoted.size() - 3), 0) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<int> Want = Expected(Text);
    try {
        const int Got = StrToInt(Text);
        Require(Want && *Want == Got);
        Require(StrToInt(IntToStr(Got)) == Got);
    } catch (const EConvertError& Error) {
        // An error is right only where the reference found no value.
        Require(!Want);
        CheckMessage(Text, Error.Message());
    }
    return 0;
}
