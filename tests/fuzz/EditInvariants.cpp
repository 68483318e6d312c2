/*
 * Checks the text, caret and selection of an edit box against a fixed set of rules and aborts
 * through Require at the first one broken. Validity is tested before any character is decoded, and
 * the range before the offsets are looked up as boundaries.
 */
#include "EditInvariants.h"

#include "Require.h"
#include "system/Graphemes.h"
#include "system/Utf8.h"

namespace fuzz {
namespace {

bool IsControl(char32_t C)
{
    // The last range is U+0080 to U+009F, so U+00A0 passes.
    return C < 0x20 || C == 0x7F || (C >= 0x80 && C < 0xA0);
}

} // namespace

void CheckEditState(std::string_view Text, std::size_t Caret, std::size_t SelStart, std::size_t SelEnd)
{
    Require(vcl::IsValidUtf8(Text), "the text is not valid UTF-8");
    for (std::size_t I = 0; I < Text.size(); I = vcl::NextBoundary(Text, I))
        Require(!IsControl(vcl::DecodeAt(Text, I)), "the text holds a control character");
    Require(SelStart <= SelEnd && SelEnd <= Text.size(), "the selection is outside the text");
    Require(Caret == SelStart || Caret == SelEnd, "the caret is not at an end of the selection");
    Require(vcl::IsBoundary(Text, SelStart) && vcl::IsBoundary(Text, SelEnd),
            "the selection splits a character");
    Require(vcl::IsClusterBoundary(Text, SelStart) && vcl::IsClusterBoundary(Text, SelEnd),
            "the selection splits a grapheme cluster");
}

} // namespace fuzz
