/*
 * Splits a caption into its shown text and the place of its mnemonic, then folds that character's
 * case by ranges of code points, without consulting the locale.
 */
#include "graphics/Mnemonic.h"

#include "system/Utf8.h"

namespace vcl {

ShownCaption StripMnemonic(std::string_view Caption)
{
    ShownCaption Shown;
    Shown.Text.reserve(Caption.size());
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] != '&') {
            Shown.Text += Caption[I];
            continue;
        }
        if (++I == Caption.size()) break;
        // The index is taken before the character is appended, so it points at its first byte:
        // "A&&B &C" gives "A&B C" and 4.
        if (Caption[I] != '&' && !Shown.Mnemonic) Shown.Mnemonic = Shown.Text.size();
        Shown.Text += Caption[I];
    }
    return Shown;
}

char32_t MnemonicCharacter(std::string_view Caption)
{
    const ShownCaption Shown = StripMnemonic(Caption);
    return Shown.Mnemonic ? FoldCase(DecodeAt(Shown.Text, *Shown.Mnemonic)) : 0;
}

char32_t FoldCase(char32_t C)
{
    const bool AsciiUpper = C >= U'A' && C <= U'Z';
    const bool Latin1Upper = C >= 0xC0 && C <= 0xDE && C != 0xD7;
    const bool GreekUpper = C >= 0x391 && C <= 0x3AB && C != 0x3A2;
    const bool CyrillicUpper = C >= 0x410 && C <= 0x42F;
    if (AsciiUpper || Latin1Upper || GreekUpper || CyrillicUpper) return C + 0x20;
    // These capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (C >= 0x400 && C <= 0x40F) return C + 0x50; // Ѐ to Џ
    const bool LatinExtendedPair = C >= 0x100 && C <= 0x137 && C % 2 == 0;
    return LatinExtendedPair ? C + 1 : C;
}

} // namespace vcl
