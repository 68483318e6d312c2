// The fonts that stand in for the characters a font lacks.
#pragma once

#include "platform/linux/fonts/FontMatch.h"

#include <memory>
#include <optional>
#include <string>

namespace vcl {

// fontconfig's fonts for a family and style, best first, as it sorts them for the same
// pattern the font was matched with (FontLookup.h). The list is asked for when the first
// character is looked up, not before: text that its own font covers costs nothing here, and
// does not load fontconfig.
class FallbackFonts
{
public:
    FallbackFonts(std::string Family, bool Bold, bool Italic);
    FallbackFonts(FallbackFonts&&) noexcept;
    FallbackFonts& operator=(FallbackFonts&&) noexcept;
    ~FallbackFonts();

    // The first font of the list that has Code. A character that is shown as a picture
    // (an emoji) is taken from a colour font where one has it. None if no font has it.
    std::optional<FontFile> FontFor(char32_t Code);

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// Whether Code is drawn as a picture rather than as text when nothing says otherwise: the
// blocks of pictographs, emoticons, transport symbols and flags.
bool IsEmojiPresentation(char32_t Code);

} // namespace vcl
