// The font lookups that need fontconfig, in a module of their own (vcl-fontconfig.so, in the
// layer's private folder): fontconfig and expat are loaded only when an answer is not
// remembered from an earlier run (RememberedFonts.h) or a character needs a fallback font.
#pragma once

#include "platform/linux/fonts/FontMatch.h"

#include <memory>
#include <optional>
#include <string>

namespace vcl {

// fontconfig's fonts for a family and style, best first, as it sorts them for the pattern the
// font was matched with.
class FallbackOrder
{
public:
    virtual ~FallbackOrder() = default;
    // The first font of the order that has Code; with ColourOnly, the first colour font.
    virtual std::optional<FontFile> FirstWith(char32_t Code, bool ColourOnly) = 0;
};

// An answer of fontconfig's, and whether it came from the fonts of the usual font folders
// alone, listed from their caches without any configuration's rules (InstalledFonts): only
// such an answer is remembered (RememberedFonts.h), since a configuration may name folders of
// its own.
struct FontAnswer
{
    FontFile File;
    bool FromUsualFolders = false;
};

class FontLookup
{
public:
    virtual ~FontLookup() = default;
    // The font MatchFont describes, asked of fontconfig now; none when no font at all is found.
    virtual std::optional<FontAnswer> Match(const std::string& Family, bool Bold, bool Italic) = 0;
    // The order is sorted when its first character is looked up, not before.
    virtual std::unique_ptr<FallbackOrder> Fallbacks(const std::string& Family, bool Bold, bool Italic) = 0;
};

// The module's lookups, loaded on the first call; null if the module is missing.
FontLookup* LoadedFontLookup();

} // namespace vcl
