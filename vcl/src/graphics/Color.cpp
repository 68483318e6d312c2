/*
 * Resolves colours to plain RGB values or buffer pixels, and looks colours up by identifier. Two
 * constant tables hold the data: one pairs system colours with fixed values, the other pairs
 * spellings with colours. ColorToPixel goes through ColorToRGB first, so a system colour is
 * replaced before its bytes are rearranged. IdentToColor hands back the table's entry unresolved,
 * so a system colour found by name stays symbolic until one of the other two functions converts
 * it.
 */
#include "vcl/Graphics.h"

#include <algorithm>
#include <cctype>

namespace vcl {
namespace {

struct SystemColorValue
{
    TColor System;
    TColor Value;
};

// The classic grey three-dimensional desktop scheme. The platform has no theme to ask, so the
// system colours keep the values every layout of that era was designed against.
constexpr SystemColorValue ClassicScheme[] = {
    {clScrollBar, clSilver},    {clBackground, clTeal},
    {clActiveCaption, clNavy},  {clInactiveCaption, clGray},
    {clMenu, clSilver},         {clWindow, clWhite},
    {clWindowFrame, clBlack},   {clMenuText, clBlack},
    {clWindowText, clBlack},    {clCaptionText, clWhite},
    {clActiveBorder, clSilver}, {clInactiveBorder, clSilver},
    {clAppWorkSpace, clGray},   {clHighlight, clNavy},
    {clHighlightText, clWhite}, {clBtnFace, clSilver},
    {clBtnShadow, clGray},      {clGrayText, clGray},
    {clBtnText, clBlack},       {clInactiveCaptionText, clSilver},
    {clBtnHighlight, clWhite},  {cl3DDkShadow, clBlack},
    {cl3DLight, clSilver},      {clInfoText, clBlack},
    {clInfoBk, 0xE1FFFF},
};

struct NamedColor
{
    const char* Name;
    TColor Value;
};

constexpr NamedColor ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// Both strings must end at the same position, so a mere prefix fails: "clBtn" against "clBtnFace"
// stops at index 5 with B still at 'F'.
bool SameTextIgnoringCase(const AnsiString& A, const char* B)
{
    std::size_t I = 0;
    // The casts matter because passing std::tolower a negative char other than EOF is undefined.
    for (; I < A.size() && B[I] != '\0'; ++I)
        if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
            return false;
    return I == A.size() && B[I] == '\0';
}

} // namespace
} // namespace vcl

TColor ColorToRGB(TColor Color)
{
    // A colour without the system flag is returned untouched, including whatever its top byte
    // holds.
    if ((Color & clSystemColor) == 0) return Color;
    const auto* End = std::end(vcl::ClassicScheme);
    const auto* Found =
        std::find_if(std::begin(vcl::ClassicScheme), End,
                     [Color](const vcl::SystemColorValue& Entry) { return Entry.System == Color; });
    // A flagged value that the scheme doesn't list becomes black rather than an error.
    return Found == End ? clBlack : Found->Value;
}

std::uint32_t ColorToPixel(TColor Color)
{
    // TColor keeps red in the lowest byte, a pixel keeps blue there. The clInfoBk entry 0xE1FFFF
    // splits into red 0xFF, green 0xFF and blue 0xE1, giving the pixel 0xFFFFE1; the pixel's top
    // byte is always zero.
    const auto Rgb = static_cast<std::uint32_t>(ColorToRGB(Color));
    const std::uint32_t Red = Rgb & 0xFF;
    const std::uint32_t Green = (Rgb >> 8) & 0xFF;
    const std::uint32_t Blue = (Rgb >> 16) & 0xFF;
    return Red << 16 | Green << 8 | Blue;
}

// Color is written only on a match, so a caller's default survives an unknown identifier.
bool IdentToColor(const AnsiString& Ident, TColor& Color)
{
    for (const auto& Entry : vcl::ColorNames) {
        if (vcl::SameTextIgnoringCase(Ident, Entry.Name)) {
            Color = Entry.Value;
            return true;
        }
    }
    return false;
}
