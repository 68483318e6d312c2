#include "platform/linux/fonts/fontconfig/FontconfigMatch.h"

#include "platform/linux/fonts/fontconfig/InstalledFonts.h"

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

constexpr const char* NarrowStandIn = "DejaVu Sans";

struct ConfigDeleter
{
    void operator()(FcConfig* Config) const { FcConfigDestroy(Config); }
};

// A pattern asking for Family with the given style, with Config's substitutions made.
FcPattern* StylePatternIn(FcConfig* Config, const std::string& Family, bool Bold, bool Italic)
{
    FcPattern* Pattern = FcPatternCreate();
    const auto* FamilyName = reinterpret_cast<const FcChar8*>(Family.c_str());
    FcPatternAddString(Pattern, FC_FAMILY, FamilyName);
    FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(Config, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    return Pattern;
}

// Where a match looks: a configuration's own fonts, or a set of fonts matched by its rules.
struct FontSource
{
    FcConfig* Config;
    FcFontSet* Fonts = nullptr;
};

PatternPtr BestMatch(const FontSource& Source, const std::string& Family, bool Bold, bool Italic)
{
    const PatternPtr Pattern(StylePatternIn(Source.Config, Family, Bold, Italic));
    FcResult Result = FcResultNoMatch;
    if (!Source.Fonts) return PatternPtr(FcFontMatch(Source.Config, Pattern.get(), &Result));
    FcFontSet* Sets[] = {Source.Fonts};
    return PatternPtr(FcFontSetMatch(Source.Config, Sets, 1, Pattern.get(), &Result));
}

// A font lists every family name it answers to ("DejaVu Sans", "DejaVu Sans Condensed").
bool IsOfFamily(FcPattern* Match, const std::string& Family)
{
    FcChar8* Name = nullptr;
    for (int I = 0; FcPatternGetString(Match, FC_FAMILY, I, &Name) == FcResultMatch; ++I)
        if (strcasecmp(reinterpret_cast<const char*>(Name), Family.c_str()) == 0) return true;
    return false;
}

// Whether some font of the set answers to Family. A match over the set scores every font on
// every property asked for; this reads names only, so a missing family costs one match, not two.
bool SomeFontOfFamily(const FcFontSet& Fonts, const std::string& Family)
{
    for (int I = 0; I < Fonts.nfont; ++I)
        if (IsOfFamily(Fonts.fonts[I], Family)) return true;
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

// The font of Family, else of the stand-in for the classic interface fonts.
std::optional<FontFile> FamilyOrStandIn(const FontSource& Source, const std::string& Family, bool Bold,
                                        bool Italic)
{
    // A configuration's rules may give a family of another name, so only a plain set is read.
    if (!Source.Fonts || SomeFontOfFamily(*Source.Fonts, Family)) {
        const PatternPtr Match = BestMatch(Source, Family, Bold, Italic);
        if (Match && IsOfFamily(Match.get(), Family)) return FileOf(Match.get());
    }
    // The classic interface fonts are narrow; a font of their metrics stands in for a missing
    // one before the system's sans-serif does, so captions fit the sizes layouts give them.
    const PatternPtr StandIn = BestMatch(Source, NarrowStandIn, Bold, Italic);
    if (!StandIn || !IsOfFamily(StandIn.get(), NarrowStandIn)) return std::nullopt;
    std::optional<FontFile> File = FileOf(StandIn.get());
    if (File) File->StandsIn = true;
    return File;
}

} // namespace

// Loaded on the first match that the installed fonts do not answer, and released at exit;
// fontconfig keeps parts of it where leak checkers cannot see them, so it is released rather
// than left to the end of the process. Null when it cannot be loaded.
FcConfig* FontConfiguration()
{
    static const std::unique_ptr<FcConfig, ConfigDeleter> Loaded(FcInitLoadConfigAndFonts());
    return Loaded.get();
}

FcPattern* StylePattern(const std::string& Family, bool Bold, bool Italic)
{
    return StylePatternIn(FontConfiguration(), Family, Bold, Italic);
}

std::optional<FontAnswer> FontconfigMatch(const std::string& Family, bool Bold, bool Italic)
{
    // The installed fonts answer for a family that is there by its name, without the
    // configuration's rules; those are read only for a family that is not.
    const InstalledFonts& Installed = InstalledFonts::Instance();
    if (Installed.Fonts())
        if (std::optional<FontFile> File =
                FamilyOrStandIn({Installed.Config(), Installed.Fonts()}, Family, Bold, Italic))
            return FontAnswer{*File, true};
    FcConfig* Configured = FontConfiguration();
    if (!Configured) return std::nullopt;
    if (std::optional<FontFile> File = FamilyOrStandIn({Configured}, Family, Bold, Italic))
        return FontAnswer{*File, false};
    std::optional<FontFile> File = FileOf(BestMatch({Configured}, "sans-serif", Bold, Italic).get());
    if (!File) return std::nullopt;
    File->StandsIn = true;
    return FontAnswer{*File, false};
}

} // namespace vcl
