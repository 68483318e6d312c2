#include "graphics/FontMatch.h"

#include "vcl/System.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <strings.h>

namespace vcl {

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* Pattern) const { FcPatternDestroy(Pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

constexpr const char* NarrowStandIn = "Liberation Sans";

struct ConfigDeleter
{
    void operator()(FcConfig* Config) const { FcConfigDestroy(Config); }
};

// Loaded on the first match and released at exit; fontconfig keeps parts of it where leak
// checkers cannot see them, so it is released rather than left to the end of the process.
FcConfig* Config()
{
    static const std::unique_ptr<FcConfig, ConfigDeleter> Loaded(FcInitLoadConfigAndFonts());
    if (!Loaded) throw Exception("The font configuration cannot be loaded");
    return Loaded.get();
}

PatternPtr BestMatch(const std::string& Family, bool Bold, bool Italic)
{
    PatternPtr Pattern(FcPatternCreate());
    const auto* FamilyName = reinterpret_cast<const FcChar8*>(Family.c_str());
    FcPatternAddString(Pattern.get(), FC_FAMILY, FamilyName);
    FcPatternAddInteger(Pattern.get(), FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(Config(), Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    FcResult Result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(Config(), Pattern.get(), &Result));
}

// A font lists every family name it answers to ("DejaVu Sans", "DejaVu Sans Condensed").
bool IsOfFamily(FcPattern* Match, const std::string& Family)
{
    FcChar8* Name = nullptr;
    for (int I = 0; FcPatternGetString(Match, FC_FAMILY, I, &Name) == FcResultMatch; ++I)
        if (strcasecmp(reinterpret_cast<const char*>(Name), Family.c_str()) == 0) return true;
    return false;
}

std::optional<FontFile> FileOf(FcPattern* Match)
{
    FcChar8* Path = nullptr;
    if (!Match || FcPatternGetString(Match, FC_FILE, 0, &Path) != FcResultMatch) return std::nullopt;
    int Index = 0;
    FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
    return FontFile{reinterpret_cast<const char*>(Path), Index};
}

} // namespace

FontFile MatchFont(const std::string& Family, bool Bold, bool Italic)
{
    const PatternPtr Match = BestMatch(Family, Bold, Italic);
    std::optional<FontFile> File;
    if (Match && IsOfFamily(Match.get(), Family)) File = FileOf(Match.get());
    const bool FamilyFound = File.has_value();
    // The classic interface fonts are narrow; a font of their metrics stands in for a missing
    // one before the system's sans-serif does, so captions fit the sizes layouts give them.
    if (!File) {
        const PatternPtr StandIn = BestMatch(NarrowStandIn, Bold, Italic);
        if (StandIn && IsOfFamily(StandIn.get(), NarrowStandIn)) File = FileOf(StandIn.get());
    }
    if (!File) File = FileOf(BestMatch("sans-serif", Bold, Italic).get());
    if (!File) throw Exception("No font is installed for \"" + Family + "\"");
    File->StandsIn = !FamilyFound;
    return *File;
}

} // namespace vcl
