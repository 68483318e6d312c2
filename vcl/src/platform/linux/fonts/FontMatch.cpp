/*
 * Answers a font question from the record of earlier runs where it can, and loads the fontconfig
 * module only where it cannot.
 */
#include "platform/linux/fonts/FontMatch.h"

#include "platform/linux/fonts/FontLookup.h"
#include "platform/linux/fonts/RememberedFonts.h"

#include "vcl/System.h"

namespace vcl {

FontFile MatchFont(const std::string& Family, bool Bold, bool Italic)
{
    RememberedFonts& Remembered = RememberedFonts::Instance();
    if (std::optional<FontFile> Known = Remembered.Find(Family, Bold, Italic)) return *Known;
    FontLookup* Lookup = LoadedFontLookup();
    if (!Lookup) throw Exception("The font lookup cannot be loaded");
    const std::optional<FontAnswer> Found = Lookup->Match(Family, Bold, Italic);
    if (!Found) throw Exception("No font is installed for \"" + Family + "\"");
    // The Find above has described what this answer depends on, before Match ran; without that
    // Remember keeps nothing.
    if (Found->FromUsualFolders) Remembered.Remember(Family, Bold, Italic, Found->File);
    return Found->File;
}

} // namespace vcl
