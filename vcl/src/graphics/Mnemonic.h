// Captions with "&" mnemonics: "&Run" shows "Run" with the R underlined, "&&" shows one "&".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {

struct ShownCaption
{
    std::string Text;                    // what is drawn, without the markers
    std::optional<std::size_t> Mnemonic; // byte index in Text of the underlined character
};

// Only the first marked character is the mnemonic; a marker at the very end marks nothing
// and is dropped.
ShownCaption StripMnemonic(std::string_view Caption);

// The marked character in lower case, which a key typing it in either case chooses; 0 if none
// is marked.
char32_t MnemonicCharacter(std::string_view Caption);

// The lower case of the letters of the scripts whose letters have cases and mark mnemonics
// (Latin, Greek, Cyrillic); any other character as it is.
char32_t FoldCase(char32_t C);

} // namespace vcl
