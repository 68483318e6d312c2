#include "platform/linux/fonts/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace vcl {

struct FallbackFonts::Impl
{
    std::string Family;
    bool Bold = false;
    bool Italic = false;
    FcFontSet* Sorted = nullptr;

    ~Impl()
    {
        if (Sorted) FcFontSetDestroy(Sorted);
    }

    FcFontSet* List();
    std::optional<FontFile> FirstWith(char32_t Code, bool ColourOnly);
};

FcFontSet* FallbackFonts::Impl::List()
{
    if (Sorted) return Sorted;
    FcPattern* Pattern = StylePattern(Family, Bold, Italic);
    FcResult Result = FcResultNoMatch;
    // Trimmed: a font that covers nothing the fonts before it do not is left out.
    Sorted = FcFontSort(FontConfiguration(), Pattern, FcTrue, nullptr, &Result);
    FcPatternDestroy(Pattern);
    if (!Sorted) Sorted = FcFontSetCreate();
    return Sorted;
}

std::optional<FontFile> FallbackFonts::Impl::FirstWith(char32_t Code, bool ColourOnly)
{
    FcFontSet* Fonts = List();
    for (int I = 0; I < Fonts->nfont; ++I) {
        FcPattern* Font = Fonts->fonts[I];
        FcCharSet* Characters = nullptr;
        if (FcPatternGetCharSet(Font, FC_CHARSET, 0, &Characters) != FcResultMatch ||
            !FcCharSetHasChar(Characters, Code))
            continue;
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

FallbackFonts::FallbackFonts(std::string Family, bool Bold, bool Italic) : FImpl(std::make_unique<Impl>())
{
    FImpl->Family = std::move(Family);
    FImpl->Bold = Bold;
    FImpl->Italic = Italic;
}
FallbackFonts::FallbackFonts(FallbackFonts&&) noexcept = default;
FallbackFonts& FallbackFonts::operator=(FallbackFonts&&) noexcept = default;
FallbackFonts::~FallbackFonts() = default;

std::optional<FontFile> FallbackFonts::FontFor(char32_t Code)
{
    if (IsEmojiPresentation(Code))
        if (auto Colour = FImpl->FirstWith(Code, true)) return Colour;
    return FImpl->FirstWith(Code, false);
}

bool IsEmojiPresentation(char32_t Code)
{
    return (Code >= 0x1F1E6 && Code <= 0x1F1FF) || (Code >= 0x1F300 && Code <= 0x1F64F) ||
           (Code >= 0x1F680 && Code <= 0x1F6FF) || (Code >= 0x1F900 && Code <= 0x1FAFF);
}

} // namespace vcl
