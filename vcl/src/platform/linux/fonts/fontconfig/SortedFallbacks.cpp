/*
 * Finds, for one family and style, the first font in fontconfig's sorted order that holds a given
 * character. SortedFallbacks only stores the request; the sort is made by List on the first
 * FirstWith and kept until the order is destroyed. Each later FirstWith walks that same set from
 * its start, so a font nearer the requested family wins over one further down.
 */
#include "platform/linux/fonts/fontconfig/SortedFallbacks.h"

#include "platform/linux/fonts/fontconfig/FontconfigMatch.h"

#include <fontconfig/fontconfig.h>

namespace vcl {

namespace {

class SortedOrder final : public FallbackOrder
{
public:
    SortedOrder(std::string Family, bool Bold, bool Italic)
        : FFamily(std::move(Family)), FBold(Bold), FItalic(Italic)
    {
    }
    SortedOrder(const SortedOrder&) = delete;
    SortedOrder& operator=(const SortedOrder&) = delete;
    ~SortedOrder() override
    {
        if (FSorted) FcFontSetDestroy(FSorted);
    }

    std::optional<FontFile> FirstWith(char32_t Code, bool ColourOnly) override;

private:
    FcFontSet* List();

    std::string FFamily;
    bool FBold = false;
    bool FItalic = false;
    FcFontSet* FSorted = nullptr;
};

FcFontSet* SortedOrder::List()
{
    // Set even after a failed sort, so the sort is tried once per order.
    if (FSorted) return FSorted;
    if (FcConfig* Config = FontConfiguration()) {
        FcPattern* Pattern = StylePattern(FFamily, FBold, FItalic);
        FcResult Result = FcResultNoMatch;
        // Trimmed: a font that covers nothing the fonts before it do not is left out.
        FSorted = FcFontSort(Config, Pattern, FcTrue, nullptr, &Result);
        FcPatternDestroy(Pattern);
    }
    // Without a configuration or a result, an empty set takes the list's place: FirstWith then
    // needs no null check and returns nullopt.
    if (!FSorted) FSorted = FcFontSetCreate();
    return FSorted;
}

std::optional<FontFile> SortedOrder::FirstWith(char32_t Code, bool ColourOnly)
{
    FcFontSet* Fonts = List();
    for (int I = 0; I < Fonts->nfont; ++I) {
        FcPattern* Font = Fonts->fonts[I];
        FcCharSet* Characters = nullptr;
        if (FcPatternGetCharSet(Font, FC_CHARSET, 0, &Characters) != FcResultMatch ||
            !FcCharSetHasChar(Characters, Code))
            continue;
        // Stays false for a font that doesn't state the property, so with ColourOnly such a font
        // is passed over.
        FcBool Colour = FcFalse;
        FcPatternGetBool(Font, FC_COLOR, 0, &Colour);
        if (ColourOnly && !Colour) continue;
        FcChar8* Path = nullptr;
        if (FcPatternGetString(Font, FC_FILE, 0, &Path) != FcResultMatch) continue;
        int Index = 0;
        FcPatternGetInteger(Font, FC_INDEX, 0, &Index);
        return FontFile{reinterpret_cast<const char*>(Path), Index};
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<FallbackOrder> SortedFallbacks(const std::string& Family, bool Bold, bool Italic)
{
    return std::make_unique<SortedOrder>(Family, Bold, Italic);
}

} // namespace vcl
